// The resource pack: reads the gfx.def index once and hands out the bytes of one picture at a
// time from gfx.pak.
#include "gfx/pack.h"

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/process.h"
#include "core/scan.h"

resource_pack pack;

namespace {
// The index is a short text file; anything past this is not part of a sane index.
const size_t max_index_bytes = 1 << 20;
// No entry is a picture larger than this (the game's largest is some 150 KB).
const int max_entry_bytes = 16 << 20;

// Joins folder and file name into a path slot of 255 bytes. A longer path is refused (the slot
// is left empty) rather than cut, since a cut path would name some other file.
bool join_path(char (&out)[255], const char* dir, const char* name) {
  std::string joined = std::string(dir ? dir : "") + (name ? name : "");
  if (joined.size() > sizeof out - 1) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return true;
}
} // namespace

void resource_pack::LoadIndex(const char* dir, const char* pak_name, const char* def_name) {
  // An over-long index path cannot be opened; the game ends as it does for a missing index.
  if (!join_path(def_path, dir, def_name))
    fatal_exit(1, "Couldn't load %s%s: path too long", dir ? dir : "", def_name ? def_name : "");
  // An over-long data path leaves pak_path empty; every picture then fails to load by itself.
  if (!join_path(pak_path, dir, pak_name))
    std::fprintf(stderr, "Couldn't load %s%s: path too long\n", dir ? dir : "", pak_name ? pak_name : "");

  std::string bytes, why;
  // Without the index no picture can be found: the game cannot be shown, and says so.
  if (!read_small_file(def_path, bytes, max_index_bytes, &why))
    fatal_exit(1, "Couldn't load %s%s%s", def_path, why.empty() ? "" : ": ", why.c_str());
  text_scanner in(bytes);
  const int capacity = static_cast<int>(sizeof entries / sizeof entries[0]);
  count = capacity;
  for (int i = 0; i < capacity; i++) {
    pack_entry& e = entries[i];
    e.name[0] = '\0';
    // A name longer than its slot is cut to 31 bytes; the rest of the word is skipped.
    in.read_word(e.name, sizeof e.name);
    // Failed reads keep the previous numbers, as the index format allows.
    in.read_int(e.offset);
    in.read_int(e.size);
    if (std::strcmp(e.name, "end") == 0) {
      count = i;
      break;
    }
  }
}

int resource_pack::FindEntry(const char* name) const {
  if (!name) name = "";
  // Mend: every entry is compared, the last one too; a name not in the index is not found,
  // rather than answered by the last entry's picture.
  for (int i = 0; i < count; i++)
    if (std::strcmp(entries[i].name, name) == 0) return i;
  return -1;
}

unsigned char* resource_pack::ReadEntry(const char* name, int* size) const {
  *size = 0;
  int i = FindEntry(name);
  if (i < 0 || i >= count) {
    SDL_SetError("not in the resource pack's index");
    return nullptr;
  }
  const pack_entry& e = entries[i];
  // The index is not trusted: an entry must lie inside gfx.pak before any memory is given to it.
  if (e.offset < 0 || e.size < 0) {
    SDL_SetError("bad entry in the resource pack");
    return nullptr;
  }
  // Larger than any picture file the game reads: refused before memory is given to it.
  if (e.size > max_entry_bytes) {
    SDL_SetError("an entry of %d bytes in the resource pack", e.size);
    return nullptr;
  }
  if (pak_path[0] == '\0') {
    SDL_SetError("resource pack path too long");
    return nullptr;
  }
  std::string why;
  const int fd = open_regular_file(pak_path, &why);
  if (fd < 0) {
    SDL_SetError("Couldn't open %s%s%s", pak_path, why.empty() ? "" : ": ", why.c_str());
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || static_cast<long long>(e.offset) + e.size > st.st_size) {
    ::close(fd);
    SDL_SetError("entry reaches past the end of the resource pack");
    return nullptr;
  }
  // One spare byte so that an empty entry still gets a buffer of its own.
  unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(e.size) + 1];
  if (!buffer) {
    ::close(fd);
    fatal_exit(2, "Out of memory reading %s from %s", name ? name : "", pak_path);
  }
  size_t got = 0;
  while (got < static_cast<size_t>(e.size)) {
    const ssize_t n = pread(fd, buffer + got, static_cast<size_t>(e.size) - got, e.offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // The size was checked against the file, so a short read means the file changed or failed.
  if (got != static_cast<size_t>(e.size)) {
    delete[] buffer;
    SDL_SetError("Couldn't read %s", pak_path);
    return nullptr;
  }
  *size = e.size;
  return buffer;
}
