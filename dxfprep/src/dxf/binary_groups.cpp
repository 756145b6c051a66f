#include "dxf/binary_groups.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/dxf_error.h"
#include "dxf/group_types.h"

namespace dxfprep {
namespace {

// In a file of one-byte codes, this byte leads a code of two bytes.
constexpr unsigned char twoByteCodeMark = 255;

[[noreturn]] void cutShort(const LineReader& input, size_t had) {
  throw errorAt({input.offset() + static_cast<long>(had), true},
                "the file ends inside a group (cut short)");
}

// The next `count` bytes (a chunk's 255 at most), taken.
std::string_view take(LineReader& input, size_t count) {
  std::string_view bytes = input.peekBytes(count);
  if (bytes.size() < count) {
    cutShort(input, bytes.size());
  }
  input.skipBytes(count);
  return bytes;
}

// Little-endian, as every number of the file is.
uint64_t unsignedValue(std::string_view bytes) {
  uint64_t value = 0;
  for (size_t i = bytes.size(); i > 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i - 1]);
  }
  return value;
}

int64_t signedValue(std::string_view bytes) {
  uint64_t value = unsignedValue(bytes);
  unsigned bits = 8 * static_cast<unsigned>(bytes.size());
  if (bits < 64 && (value >> (bits - 1)) != 0) {
    value |= ~uint64_t{0} << bits;
  }
  return static_cast<int64_t>(value);
}

template <typename Number>
std::string shortestText(Number value) {
  std::array<char, 32> text;
  auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

int readCode(LineReader& input, DrawingForm form) {
  if (form == DrawingForm::binaryTwoByteCodes) {
    return static_cast<int>(unsignedValue(take(input, 2)));
  }
  auto code = static_cast<unsigned char>(take(input, 1)[0]);
  if (code != twoByteCodeMark) {
    return code;
  }
  return static_cast<int>(unsignedValue(take(input, 2)));
}

std::string hexText(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

std::string readValue(LineReader& input, int code, InputPlace group) {
  switch (valueKindOf(code)) {
    case ValueKind::real: {
      auto bits = unsignedValue(take(input, 8));
      return shortestText(std::bit_cast<double>(bits));
    }
    case ValueKind::int16:
      return shortestText(signedValue(take(input, 2)));
    case ValueKind::int32:
      return shortestText(signedValue(take(input, 4)));
    case ValueKind::int64:
      return shortestText(signedValue(take(input, 8)));
    case ValueKind::flag:
      return shortestText(unsignedValue(take(input, 1)));
    case ValueKind::chunk: {
      // The length is a byte: the chunk is never longer than what is left,
      // or the file is cut short.
      auto length = static_cast<size_t>(unsignedValue(take(input, 1)));
      return hexText(take(input, length));
    }
    case ValueKind::text:
      break;
  }
  std::string text;
  LineReader::TextEnd end = input.takeThroughNul(text);
  if (end == LineReader::TextEnd::inputEnded) {
    cutShort(input, 0);
  }
  if (end == LineReader::TextEnd::tooLong) {
    throw errorAt(group, "a text value longer than " +
                             std::to_string(longestLine) +
                             " bytes; not a DXF file");
  }
  // No line of an ASCII drawing holds a control character but a tab, so no
  // text value can: a line end in one would break every listing it is in.
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\x1a') {
      throw errorAt(group,
                    "a text value holding a control character; not a DXF "
                    "file");
    }
  }
  return text;
}

}  // namespace

bool readBinaryGroup(LineReader& input, DrawingForm form, Group& group) {
  if (input.peekBytes(1).empty()) {
    return false;
  }
  group.place = {input.offset(), true};
  group.code = readCode(input, form);
  group.value = readValue(input, group.code, group.place);
  return true;
}

}  // namespace dxfprep
