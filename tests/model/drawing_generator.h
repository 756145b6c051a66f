// Drawings made to put the converter's reader and conversions on their
// edges: entities mixed with stray groups, value lines of every odd kind,
// carriage returns in odd places, Ctrl-Z, and lines of every length after
// lines of every other length, so that lines fall on every chunk and block
// edge. The same seed gives the same drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A drawing of about `size` bytes.
std::string generateDrawing(std::uint64_t seed, std::size_t size);

// Value lines of every length from 0 to 130 characters after lines of every
// other length, inside LINE entities; `seed` picks what the lines hold and
// `shift` how far the first one lies from the start of the data.
std::string generateLengthPairs(std::uint64_t seed, std::size_t shift);
