// The masks that keep the first n bytes of a 16-byte register: the one table
// of them, for the line reader and the value-line conversion.
#pragma once

#include <emmintrin.h>

#include <cstddef>

struct ByteMasks {
  unsigned char rows[17][16];
};

// Row n keeps the first n bytes of a 16-byte load and clears the rest.
constexpr ByteMasks makeByteMasks() {
  ByteMasks masks{};
  for (int n = 0; n <= 16; ++n) {
    for (int i = 0; i < 16; ++i) {
      masks.rows[n][i] = i < n ? 0xff : 0;
    }
  }
  return masks;
}
alignas(16) inline constexpr ByteMasks byteMasks = makeByteMasks();

// The mask of the first n bytes, n from 0 to 16.
inline __m128i firstBytesMask(std::size_t n) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(byteMasks.rows[n]));
}
