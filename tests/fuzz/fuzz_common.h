// Shared by the fuzz targets: a folder of the process's own for the files a reader opens, and a
// check that stops the run when the game's own guarantees about what it read do not hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// This process's own scratch folder, with a trailing slash; made on first use, removed at exit.
const std::string& folder();
// Writes the bytes as folder() + name, replacing the file that was there.
void put_file(const std::string& name, const void* data, size_t size);
void put_file(const std::string& name, const std::string& bytes);
// Opens the mixer on the dummy audio driver, as the game opens it.
void open_audio();
// Reports what did not hold and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* file, int line, const char* what);

} // namespace fuzz

#define FUZZ_CHECK(cond)                                                                        \
  do {                                                                                          \
    if (!(cond)) fuzz::fail(__FILE__, __LINE__, #cond);                                         \
  } while (0)
