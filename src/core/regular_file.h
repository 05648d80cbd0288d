// Opening and reading only regular files: a FIFO, a device or a folder in a file's place is
// refused at once instead of blocking the game or being read as junk.
#pragma once
#include <cstddef>
#include <string>

// Opens path read-only when it is a regular file (checked on the opened descriptor itself, so
// nothing can be swapped in between). Returns the descriptor, or -1 with *why set: empty when
// the file is simply not there, otherwise the reason ("not a regular file", or the system's).
int open_regular_file(const std::string& path, std::string* why = nullptr);

// Reads at most max_bytes of a regular file into bytes. Returns false when it cannot be opened
// or is not a regular file; *why as for open_regular_file.
bool read_small_file(const std::string& path, std::string& bytes, size_t max_bytes,
                     std::string* why = nullptr);
