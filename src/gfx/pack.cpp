// The resource pack: reads the gfx.def index once and hands out the bytes of one picture at a
// time from gfx.pak.
#include "gfx/pack.h"

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/scan.h"

resource_pack pack;

namespace {
// The index is a short text file; anything past this is not part of a sane index.
const size_t max_index_bytes = 1 << 20;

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
  if (!join_path(def_path, dir, def_name)) {
    std::fprintf(stderr, "Couldn't load %s%s: path too long\n", dir ? dir : "", def_name ? def_name : "");
    std::exit(0);
  }
  // An over-long data path leaves pak_path empty; every picture then fails to load by itself.
  if (!join_path(pak_path, dir, pak_name))
    std::fprintf(stderr, "Couldn't load %s%s: path too long\n", dir ? dir : "", pak_name ? pak_name : "");

  std::string bytes;
  if (!read_small_file(def_path, bytes, max_index_bytes)) {
    std::fprintf(stderr, "Couldn't load %s\n", def_path);
    std::exit(0);
  }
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
  for (int i = 0; i < count - 1; i++)
    if (std::strcmp(entries[i].name, name) == 0) return i;
  // The last entry answers every name not found before it, without a comparison.
  return count - 1;
}

unsigned char* resource_pack::ReadEntry(const char* name, int* size) const {
  *size = 0;
  int i = FindEntry(name);
  if (i < 0 || i >= count) {
    SDL_SetError("no entry in the resource pack");
    return nullptr;
  }
  const pack_entry& e = entries[i];
  // The index is not trusted: an entry must lie inside gfx.pak before any memory is given to it.
  if (e.offset < 0 || e.size < 0) {
    SDL_SetError("bad entry in the resource pack");
    return nullptr;
  }
  if (pak_path[0] == '\0') {
    SDL_SetError("resource pack path too long");
    return nullptr;
  }
  FILE* f = std::fopen(pak_path, "rb");
  if (!f) {
    SDL_SetError("Couldn't open %s", pak_path);
    return nullptr;
  }
  // The size comes from the file system, and only a plain file has one to trust: a seek to the
  // end of a folder gives a huge number on one machine and an error on another.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    SDL_SetError("%s is not a file", pak_path);
    return nullptr;
  }
  const long long file_size = st.st_size;
  if (static_cast<long long>(e.offset) + e.size > file_size) {
    std::fclose(f);
    SDL_SetError("entry reaches past the end of the resource pack");
    return nullptr;
  }
  if (std::fseek(f, e.offset, SEEK_SET) != 0) {
    std::fclose(f);
    SDL_SetError("Couldn't seek in %s", pak_path);
    return nullptr;
  }
  // One spare byte so that an empty entry still gets a buffer of its own.
  unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(e.size) + 1];
  if (!buffer) std::exit(2); // memory that cannot be had ends the game
  size_t got = std::fread(buffer, 1, static_cast<size_t>(e.size), f);
  std::fclose(f);
  // The size was checked against the file, so a short read means the file changed or failed.
  if (got != static_cast<size_t>(e.size)) {
    delete[] buffer;
    SDL_SetError("Couldn't read %s", pak_path);
    return nullptr;
  }
  *size = e.size;
  return buffer;
}
