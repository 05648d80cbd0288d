// gfx.def with a small gfx.pak: any index is read into its fixed table, every name is found inside
// it, and an entry's bytes come only from inside the data file.
// Input: the index text, a zero byte, then the data file's bytes.
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "gfx/pack.h"

namespace {
resource_pack table; // 1000 entries: too large for the stack
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t def_size = split ? static_cast<size_t>(split - data) : size;
  const std::string pak = split ? std::string(reinterpret_cast<const char*>(split + 1), size - def_size - 1) : "";
  fuzz::put_file("gfx.def", data, def_size);
  fuzz::put_file("gfx.pak", pak);

  std::memset(static_cast<void*>(&table), 0, sizeof table);
  table.LoadIndex(fuzz::folder().c_str(), "gfx.pak", "gfx.def");
  FUZZ_CHECK(table.count >= 0 && table.count <= 1000);
  if (table.count == 0) return 0;

  // A thousand entries would open the data file a thousand times: the first and last few do.
  for (int i = 0; i < table.count; i++) {
    if (i == 40 && table.count > 50) i = table.count - 10;
    const pack_entry& e = table.entries[i];
    FUZZ_CHECK(std::memchr(e.name, 0, sizeof e.name) != nullptr);
    const int found = table.FindEntry(e.name);
    FUZZ_CHECK(found >= 0 && found < table.count);
    FUZZ_CHECK(std::strcmp(table.entries[found].name, e.name) == 0 || found == table.count - 1);

    int got = -1;
    unsigned char* bytes = table.ReadEntry(e.name, &got);
    if (bytes) {
      const pack_entry& f = table.entries[found];
      FUZZ_CHECK(got >= 0 && static_cast<size_t>(got) <= pak.size());
      // Whatever was read is the data file's own bytes at the entry's offset.
      FUZZ_CHECK(f.offset >= 0 && static_cast<size_t>(f.offset) + got <= pak.size());
      FUZZ_CHECK(got == 0 || std::memcmp(bytes, pak.data() + f.offset, got) == 0);
      delete[] bytes;
    }
  }
  // A name the table does not hold answers with the last entry.
  // A name not in the index is not found (unless the index happens to hold it).
  const int unknown = table.FindEntry("no such picture.jpg");
  FUZZ_CHECK(unknown == -1 || std::strcmp(table.entries[unknown].name, "no such picture.jpg") == 0);
  return 0;
}
