#include "dxf/group_reader.h"

#include <charconv>
#include <cmath>

#include "base/dxf_error.h"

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

double Group::real() const {
  std::string_view text = trimmed(value);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  double result = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(),
                                   result, std::chars_format::general);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(result)) {
    throw errorAtLine(line, quoted(value) + " is not a number (group " +
                                std::to_string(code) + ")");
  }
  return result;
}

long Group::integer() const {
  std::string_view text = trimmed(value);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  long result = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), result);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    throw errorAtLine(line, quoted(value) + " is not a whole number (group " +
                                std::to_string(code) + ")");
  }
  return result;
}

GroupReader::GroupReader(LineReader& lines) : lines_(lines) {}

bool GroupReader::readLine(std::string& line) {
  if (atEnd_ || !lines_.next(line)) {
    atEnd_ = true;
    return false;
  }
  long lineNo = lines_.lineNumber();
  if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) {
    line.erase(0, 3);
  }
  if (lineNo == 1 && line.starts_with("AutoCAD Binary DXF")) {
    throw errorAtLine(lineNo, "a binary DXF file; only ASCII DXF is read");
  }
  if (looksBinary(line)) {
    throw errorAtLine(lineNo, "binary data; not an ASCII DXF file");
  }
  return true;
}

std::optional<Group> GroupReader::readGroup() {
  std::string codeLine;
  if (!readLine(codeLine)) {
    return std::nullopt;
  }
  std::string_view codeText = trimmed(codeLine);
  Group group;
  auto [end, ec] = std::from_chars(
      codeText.data(), codeText.data() + codeText.size(), group.code);
  if (codeText.empty() || ec != std::errc() ||
      end != codeText.data() + codeText.size()) {
    throw errorAtLine(lineNumber(),
                      "expected a group code, found " + quoted(codeLine));
  }
  long codeLineNo = lineNumber();
  if (!readLine(group.value)) {
    throw errorAtLine(codeLineNo, "group code " + std::to_string(group.code) +
                                      " has no value line (file cut short?)");
  }
  group.line = lineNumber();
  return group;
}

std::optional<Group> GroupReader::next() {
  if (lookahead_) {
    std::optional<Group> result = std::move(lookahead_);
    lookahead_.reset();
    return result;
  }
  for (;;) {
    std::optional<Group> group = readGroup();
    if (!group || group->code != commentCode) {
      return group;
    }
  }
}

const Group* GroupReader::peek() {
  if (!lookahead_) {
    lookahead_ = next();
  }
  return lookahead_ ? &*lookahead_ : nullptr;
}

}  // namespace dxfprep
