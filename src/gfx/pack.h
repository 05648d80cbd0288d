// The resource pack: gfx.def names each picture's bytes inside gfx.pak.
#pragma once
#include <cstddef>

struct pack_entry {
  char name[32];
  int offset;
  int size;
};

class resource_pack {
public:
  char def_path[255];
  char pak_path[255];
  int count;
  pack_entry entries[1000];

  // Reads the index; an index that cannot be read ends the game (fatal_exit) with a message.
  void LoadIndex(const char* dir, const char* pak_name, const char* def_name);
  int FindEntry(const char* name) const; // -1 for a name not in the index
  // A new buffer (free with delete[]) with the entry's bytes, or nullptr when the entry
  // cannot be read; *size receives its length.
  unsigned char* ReadEntry(const char* name, int* size) const;
};

extern resource_pack pack;
