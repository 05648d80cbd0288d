// The stream of 64-bit keys the board hashes are made of (splitmix64): the same seed always gives
// the same keys, so a board's hash is the same in every run.
#pragma once
#include <cstdint>

struct key_stream {
  uint64_t state;
  explicit key_stream(uint64_t seed) : state(seed) {}
  uint64_t next() {
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
};
