#include "record_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "output/dat_format.h"
#include "translators/powers_of_ten.h"

namespace {

// The most fields a record has: an A record's.
constexpr std::size_t mostFields = arcRecordFields;

constexpr char counterClockwiseLetter =
    static_cast<char>(ArcDirection::counterClockwise);
constexpr char clockwiseLetter = static_cast<char>(ArcDirection::clockwise);

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isRecordKind(char c) {
  return c == lineRecordKind || c == arcRecordKind || c == circleRecordKind;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The record number is padded on the left and may be negative once a
// counter has wrapped; its value plays no part in the picture.
bool isRecordNumber(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
  }
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Up to this many digits an integer is exact in a double, and so is ten
// to the power of this.
constexpr int mostExactDigits = 15;
static_assert(mostExactDigits <= maxExactPower);

// The form the DAT file writes, digits with a few decimals, read without
// the general conversion: the digits as an integer and the power of ten
// are both exact, so the one division rounds the value once, as the
// general conversion does.
std::optional<double> parseShortDecimal(std::string_view field) {
  bool negative = !field.empty() && field.front() == '-';
  if (negative) {
    field.remove_prefix(1);
  }
  std::uint64_t digits = 0;
  int digitCount = 0;
  int decimals = -1;  // no point yet
  for (char c : field) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (isDigit(c) && digitCount < mostExactDigits) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++digitCount;
      decimals += decimals >= 0;
    } else {
      return std::nullopt;
    }
  }
  if (digitCount == 0) {
    return std::nullopt;
  }
  double value = static_cast<double>(digits) /
                 exactPowersOfTen[decimals < 0 ? 0 : decimals];
  return negative ? -value : value;
}

// Plain decimal numbers with an optional sign and exponent. The leading
// character test keeps the words (inf, nan) out, and a value that is not
// finite could not be drawn anyway.
std::optional<double> parseNumber(std::string_view field) {
  field = trimBlanks(field);
  bool plus = !field.empty() && field.front() == '+';
  if (plus) {
    field.remove_prefix(1);  // from_chars takes no plus sign
  }
  if (field.empty() || !(isDigit(field.front()) || field.front() == '.' ||
                         (field.front() == '-' && !plus))) {
    return std::nullopt;
  }
  if (std::optional<double> quick = parseShortDecimal(field)) {
    return quick;
  }
  const char* end = field.data() + field.size();
  double value = 0;
  auto [stop, error] = std::from_chars(field.data(), end, value);
  if (stop != end) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    // A value too small for a double is as good as zero; strtod says
    // which way it went out of range.
    std::string copy(field);
    value = std::strtod(copy.c_str(), nullptr);
  }
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::size_t fieldCountOf(char kind) {
  switch (kind) {
    case lineRecordKind:
      return lineRecordFields;
    case arcRecordKind:
      return arcRecordFields;
    default:
      return circleRecordFields;
  }
}

ParsedLine problem(std::string text) {
  return ParsedLine{std::nullopt, std::move(text)};
}

Shape shapeOf(char kind, const double* v, char direction) {
  if (kind == lineRecordKind) {
    return LineShape{{v[0], v[1]}, {v[2], v[3]}};
  }
  if (kind == arcRecordKind) {
    Turn turn = direction == counterClockwiseLetter ? Turn::counterClockwise
                                                    : Turn::clockwise;
    return ArcShape{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, turn};
  }
  return CircleShape{{v[0], v[1]}, v[2]};
}

}  // namespace

ParsedLine parseRecordLine(std::string_view line) {
  std::size_t equals = line.find('=');
  if (line.empty() || equals == std::string_view::npos ||
      !isRecordKind(line.front())) {
    return problem("not an L, A or C record");
  }
  char kind = line.front();
  if (!isRecordNumber(line.substr(1, equals - 1))) {
    return problem("the record number is not a whole number");
  }
  std::string_view rest = line.substr(equals + 1);
  std::size_t expected = fieldCountOf(kind);
  // Where each field starts and ends (the comma after it), found in one
  // pass that stops at one comma too many.
  std::size_t starts[mostFields];
  std::size_t ends[mostFields];
  std::size_t fieldCount = 0;
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = rest.find(',', from);
    if (fieldCount < expected) {
      starts[fieldCount] = from;
      ends[fieldCount] = comma == std::string_view::npos ? rest.size() : comma;
    }
    ++fieldCount;
    if (comma == std::string_view::npos || fieldCount > expected) {
      break;
    }
    from = comma + 1;
  }
  if (fieldCount != expected) {
    fieldCount =
        1 + static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ','));
    return problem(std::string(kind == circleRecordKind ? "a " : "an ") + kind +
                   " record has " + std::to_string(expected) +
                   " fields, this line has " + std::to_string(fieldCount));
  }
  auto fieldAt = [&](std::size_t i) {
    return rest.substr(starts[i], ends[i] - starts[i]);
  };
  std::size_t numberCount = expected;
  char direction = 0;
  if (kind == arcRecordKind) {
    std::string_view letter = trimBlanks(fieldAt(--numberCount));
    if (letter.size() != 1 || (letter.front() != counterClockwiseLetter &&
                               letter.front() != clockwiseLetter)) {
      return problem("the direction is neither N nor S");
    }
    direction = letter.front();
  }
  double values[mostFields];
  for (std::size_t i = 0; i < numberCount; ++i) {
    std::optional<double> value = parseNumber(fieldAt(i));
    if (!value) {
      return problem("field " + std::to_string(i + 1) + " is not a number");
    }
    values[i] = *value;
  }
  return ParsedLine{shapeOf(kind, values, direction), {}};
}
