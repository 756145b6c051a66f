// The generator's numbers, whole millionths, and their text.
#pragma once

#include <cstddef>
#include <cstdint>

// Reals are carried as whole millionths so that the drawing is made without
// any floating-point arithmetic and prints with exactly six decimals.
inline constexpr std::int64_t microsPerUnit = 1'000'000;

// Room for the longest text formatMicros can produce ("-9223372036854.775808").
inline constexpr std::size_t maxMicrosText = 24;

// Writes micros / 10^6 as exporters do: optional minus, integer part,
// point, six decimals ("123.456789", "-0.500000"). Returns the length.
std::size_t formatMicros(std::int64_t micros, char* out);

// Writes a non-negative value right-justified in a field of at least width
// characters, padded with blanks (" 10", "     1"). Returns the length.
std::size_t formatRightJustified(std::uint64_t value, std::size_t width,
                                 char* out);

// Writes value in upper-case hexadecimal without leading zeros, as entity
// handles are written ("2F"). Returns the length.
std::size_t formatHex(std::uint64_t value, char* out);
