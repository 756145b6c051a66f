/*
 * Turns one line such as "L1=0,0,10,5" into a record or a message saying why it is none.
 * parseRecordLine checks the kind letter, the record number, the field count, the direction of an
 * arc and then the numbers, and stops at the first problem. Each check relies on the ones before
 * it, so their order matters.
 */
#include "record_parser.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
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
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (!isDigit(c)) {
      return false;
    }
  }
  return true;
}

// strtod takes more than decimal numbers (inf, nan, hexadecimal); the
// leading character test keeps the words out, and a value that is not
// finite could not be drawn anyway.
std::optional<double> parseNumber(std::string_view field) {
  field = trimBlanks(field);
  if (field.empty()) {
    return std::nullopt;
  }
  char first = field.front();
  if (!isDigit(first) && first != '-' && first != '+' && first != '.') {
    return std::nullopt;
  }
  std::string copy(field);  // strtod needs a terminated string
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  // The end test refuses trailing text such as "1.5x". isfinite stops "-inf", which passes the
  // leading character test, and numbers that overflow, such as "1e999".
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Empty fields are kept, so "1,,3" gives three fields and the empty one is later refused as a
// number instead of shifting its neighbours. The views point into the caller's text.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) {
      fields.push_back(text.substr(from));
      return fields;
    }
    fields.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
}

std::size_t fieldCountOf(char kind) {
  switch (kind) {
    case 'L':
      return 4;
    case 'A':
      return 7;  // six numbers and the direction letter
    // Only C gets here, because parseRecordLine has already refused other letters.
    default:
      return 3;
  }
}

ParsedLine problem(std::string text) {
  return ParsedLine{std::nullopt, std::move(text)};
}

// Indexes without checking: v must hold 4 values for L, 6 for A and 3 for C, and the direction of
// an arc must already be N or S.
Shape shapeOf(char kind, const std::vector<double>& v, char direction) {
  if (kind == 'L') {
    return LineShape{{v[0], v[1]}, {v[2], v[3]}};
  }
  if (kind == 'A') {
    Turn turn = direction == 'N' ? Turn::counterClockwise : Turn::clockwise;
    return ArcShape{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, turn};
  }
  return CircleShape{{v[0], v[1]}, v[2]};
}

}  // namespace

ParsedLine parseRecordLine(std::string_view line) {
  std::size_t equals = line.find('=');
  // The empty test must come first, as front() needs a character.
  if (line.empty() || equals == std::string_view::npos ||
      std::string_view("LAC").find(line.front()) == std::string_view::npos) {
    return problem("not an L, A or C record");
  }
  char kind = line.front();
  // The first character is a kind letter, so equals is at least 1 and equals - 1 cannot wrap. "L="
  // leaves an empty number, which is refused.
  if (!isRecordNumber(line.substr(1, equals - 1))) {
    return problem("the record number is not a whole number");
  }
  std::vector<std::string_view> fields = splitAtCommas(line.substr(equals + 1));
  std::size_t expected = fieldCountOf(kind);
  if (fields.size() != expected) {
    return problem(std::string(kind == 'C' ? "a " : "an ") + kind +
                   " record has " + std::to_string(expected) +
                   " fields, this line has " + std::to_string(fields.size()));
  }
  char direction = 0;
  if (kind == 'A') {
    std::string_view letter = trimBlanks(fields.back());
    if (letter != "N" && letter != "S") {
      return problem("the direction is neither N nor S");
    }
    direction = letter.front();
    // With the letter gone, the six fields left of an arc can be parsed as numbers like those of
    // the other kinds.
    fields.pop_back();
  }
  std::vector<double> values;
  for (std::string_view field : fields) {
    std::optional<double> value = parseNumber(field);
    if (!value) {
      // Two values already stored mean that the third field failed, hence the 1 added.
      return problem("field " + std::to_string(values.size() + 1) +
                     " is not a number");
    }
    values.push_back(*value);
  }
  // The text is copied because line is only a view, and readDatFile reuses the buffer behind it
  // for the next line.
  return ParsedLine{Record{shapeOf(kind, values, direction), std::string(line)},
                    {}};
}
