// What kind of value each group code holds: the one table of it, read by
// the binary reader (which stores each value in its kind's own bytes) and
// by the messages about values that are not numbers.
#pragma once

namespace dxfprep {

enum class ValueKind {
  text,   // bytes ended by a NUL in a binary file
  real,   // a double, 8 bytes
  int16,  // 2 bytes
  int32,  // 4 bytes
  int64,  // 8 bytes
  flag,   // 1 byte (290-299)
  chunk,  // a length byte and as many bytes, written as hex in ASCII
};

constexpr bool inRange(int code, int low, int high) {
  return code >= low && code <= high;
}

// Every integer is little-endian and signed in a binary file.
constexpr ValueKind valueKindOf(int code) {
  if (inRange(code, 10, 59) || inRange(code, 110, 149) ||
      inRange(code, 210, 239) || inRange(code, 460, 469) ||
      inRange(code, 1010, 1059)) {
    return ValueKind::real;
  }
  if (inRange(code, 60, 79) || inRange(code, 170, 179) ||
      inRange(code, 270, 289) || inRange(code, 370, 389) ||
      inRange(code, 400, 409) || inRange(code, 1060, 1070)) {
    return ValueKind::int16;
  }
  if (inRange(code, 90, 99) || inRange(code, 420, 459) || code == 1071) {
    return ValueKind::int32;
  }
  if (inRange(code, 160, 169)) {
    return ValueKind::int64;
  }
  if (inRange(code, 290, 299)) {
    return ValueKind::flag;
  }
  if (inRange(code, 310, 319) || code == 1004) {
    return ValueKind::chunk;
  }
  return ValueKind::text;
}

constexpr bool holdsWholeNumber(ValueKind kind) {
  return kind == ValueKind::int16 || kind == ValueKind::int32 ||
         kind == ValueKind::int64 || kind == ValueKind::flag;
}

}  // namespace dxfprep
