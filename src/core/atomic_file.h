// Saving a small file so that a crash or a full disk never leaves it half written.
#pragma once
#include <string>

// Writes bytes to a fresh temporary file beside path (a name of its own, created exclusively and
// never through a link), syncs it, then renames it over path. Returns false (and leaves the old
// file whole) when any step fails.
bool write_file_atomically(const std::string& path, const std::string& bytes);
