// The saves in the browser: the page's files go with the page, so every save is also kept in the
// page's storage, and put back before start-up.
#pragma once
#include <string>

// The file keeper of the browser build: keeps the bytes of a save under its file name (and the
// layout the page plays). False when the page's storage refuses them.
bool web_keep_file(const std::string& path, const std::string& bytes);
// Writes the kept opt.tll and cont.tll, where the page has them, into the media folder.
void web_restore_saves(const std::string& folder);
