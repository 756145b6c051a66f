/*
 * Turns a drawing into groups, one at a time. GroupReader settles the drawing's form at the first
 * read, then takes text groups through readTextGroup and the others through readBinaryGroup. next
 * drops comments from both, and peek holds one group back for it. Numbers are parsed only when
 * real, integer or holdsItsKindOfNumber is called, so readTextGroup passes on a malformed value
 * without complaint.
 */
#include "dxf/group_reader.h"

#include <charconv>
#include <cmath>

#include "base/dxf_error.h"
#include "dxf/binary_groups.h"
#include "dxf/group_types.h"

namespace dxfprep {
namespace {

constexpr int commentCode = 999;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Text lines hold no control characters other than tabs; a NUL or the like
// means binary data (a binary DXF file, or something else altogether).
bool looksBinary(std::string_view line) {
  for (char c : line) {
    // Where char is signed, bytes above 127 are negative; without the cast accented letters would
    // count as binary. The 0x1a let through below is Ctrl-Z, an old end mark of DOS text files.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 && c != '\t' && c != '\x1a') {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Group::trimmedValue() const {
  return std::string(trimmed(value));
}

namespace {

// std::from_chars takes neither leading blanks nor a plus sign, so " +2.5" has to become "2.5"
// first.
std::string_view withoutPlus(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  return text;
}

std::optional<double> finiteNumber(std::string_view text) {
  text = withoutPlus(text);
  double result = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(),
                                   result, std::chars_format::general);
  // The test of `end` refuses "12abc", where parsing stops after 12. from_chars also reads "inf"
  // and "nan", which isfinite turns away.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(result)) {
    return std::nullopt;
  }
  return result;
}

std::optional<long> wholeNumber(std::string_view text) {
  text = withoutPlus(text);
  long result = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), result);
  // "3.0" is refused, since parsing stops at the point, and so is a number too large for long,
  // which sets `ec`.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return result;
}

// '4,75' for 4.75: a number written with the decimal comma of some
// languages, which no DXF reader takes.
bool hasDecimalComma(std::string_view text) {
  // Exactly one comma may stand for the point: "4,75" is tried as "4.75" and passes, while
  // "1,234,5" has two and does not. This only adds a hint to the message; the value stays refused.
  size_t comma = text.find(',');
  if (comma == std::string_view::npos ||
      text.find(',', comma + 1) != std::string_view::npos) {
    return false;
  }
  std::string pointed(text);
  pointed[comma] = '.';
  return finiteNumber(pointed).has_value();
}

}  // namespace

double Group::real() const {
  if (std::optional<double> result = finiteNumber(value)) {
    return *result;
  }
  std::string what =
      quoted(value) + " is not a number (group " + std::to_string(code) + ")";
  if (hasDecimalComma(value)) {
    what += ": the drawing uses a comma as the decimal point";
  }
  throw errorAt(place, what);
}

long Group::integer() const {
  if (std::optional<long> result = wholeNumber(value)) {
    return *result;
  }
  throw errorAt(place, quoted(value) + " is not a whole number (group " +
                           std::to_string(code) + ")");
}

// Has to use the same parsers as real() and integer(): Entity::refuseFirstBadNumber relies on
// their throwing wherever this returns false.
bool Group::holdsItsKindOfNumber() const {
  ValueKind kind = valueKindOf(code);
  if (kind == ValueKind::real) {
    return finiteNumber(value).has_value();
  }
  return !holdsWholeNumber(kind) || wholeNumber(value).has_value();
}

GroupReader::GroupReader(LineReader& lines) : lines_(lines) {}

bool GroupReader::readLine(std::string& line) {
  if (atEnd_ || !lines_.next(line)) {
    atEnd_ = true;
    return false;
  }
  InputPlace at = place();
  // The sentinel of a binary file whose bytes a copy as text has changed.
  if (at.number == 1 && line.starts_with("AutoCAD Binary DXF")) {
    throw errorAt(at,
                  "a binary DXF file whose first bytes were changed "
                  "(copied as text?): copy it again as binary");
  }
  if (looksBinary(line)) {
    throw errorAt(at, "binary data; not an ASCII DXF file");
  }
  return true;
}

InputPlace GroupReader::place() const {
  // form_ is empty until the first group is asked for; up to then the place is a line number.
  if (form_ && *form_ != DrawingForm::ascii) {
    return {lines_.offset(), true};
  }
  return {lines_.lineNumber()};
}

std::optional<Group> GroupReader::readGroup() {
  if (!form_) {
    form_ = readDrawingStart(lines_);
  }
  if (*form_ == DrawingForm::ascii) {
    return readTextGroup();
  }
  Group group;
  // Once the end is reached, atEnd_ keeps readBinaryGroup from being called again.
  if (atEnd_ || !readBinaryGroup(lines_, *form_, group)) {
    atEnd_ = true;
    return std::nullopt;
  }
  return group;
}

std::optional<Group> GroupReader::readTextGroup() {
  std::string codeLine;
  if (!readLine(codeLine)) {
    return std::nullopt;
  }
  std::string_view codeText = trimmed(codeLine);
  Group group;
  auto [end, ec] = std::from_chars(
      codeText.data(), codeText.data() + codeText.size(), group.code);
  // The whole trimmed line must be the number: "  0" passes, while a blank line, "10x" and "+10"
  // do not, as withoutPlus is not applied to codes.
  if (codeText.empty() || ec != std::errc() ||
      end != codeText.data() + codeText.size()) {
    throw errorAt(place(), "expected a group code, found " + quoted(codeLine));
  }
  InputPlace codePlace = place();
  if (!readLine(group.value)) {
    throw errorAt(codePlace, "group code " + std::to_string(group.code) +
                                 " has no value line (file cut short?)");
  }
  group.place = place();
  return group;
}

std::optional<Group> GroupReader::next() {
  if (lookahead_) {
    std::optional<Group> result = std::move(lookahead_);
    lookahead_.reset();
    return result;
  }
  // Loops because several comments may follow one another. peek fills lookahead_ through here too,
  // so it never holds a comment.
  for (;;) {
    std::optional<Group> group = readGroup();
    if (!group || group->code != commentCode) {
      return group;
    }
  }
}

// The pointer leads into lookahead_, which next() empties, so a caller must be done with it before
// calling next().
const Group* GroupReader::peek() {
  if (!lookahead_) {
    lookahead_ = next();
  }
  return lookahead_ ? &*lookahead_ : nullptr;
}

}  // namespace dxfprep
