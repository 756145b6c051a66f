#include "foreign_input.h"

#include <algorithm>

namespace {

constexpr std::string_view prepareIt = "; prepare it with dxfprep";

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The line at the front of text, taken off it.
std::string_view takeLine(std::string_view& text) {
  std::size_t feed = text.find('\n');
  std::string_view line = text.substr(0, feed);
  text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
  return trimBlanks(line);
}

bool isGroupCode(std::string_view line) {
  return !line.empty() && line.size() <= 4 &&
         std::all_of(line.begin(), line.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// A byte that no text file holds: tab, line feed, carriage return and the
// Ctrl-Z that old systems left at a text file's end are text.
bool isBinaryByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' &&
          byte != 0x1a) ||
         byte == 0x7f;
}

}  // namespace

std::optional<std::string> foreignInput(std::string_view head) {
  constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
  if (head.starts_with(utf8Mark)) {
    head.remove_prefix(utf8Mark.size());
  }
  bool binary = std::any_of(head.begin(), head.end(), isBinaryByte);
  // A DXF drawing saved in binary opens with a line naming its form; a DWG
  // drawing with its version, AC10 and two digits.
  std::string_view firstBytes = head.substr(0, head.find('\n'));
  if (binary && firstBytes.find("Binary DXF") != std::string_view::npos) {
    return "it looks like a binary DXF drawing" + std::string(prepareIt);
  }
  if (binary && head.starts_with("AC10")) {
    return std::string(
               "it looks like a DWG drawing; save it as DXF from the "
               "CAD program") +
           std::string(prepareIt);
  }
  if (binary) {
    return "it holds binary data";
  }
  // An ASCII DXF file opens with a group code line, "0" before SECTION, or
  // 999 before a comment.
  std::string_view rest = head;
  std::string_view first = takeLine(rest);
  std::string_view second = takeLine(rest);
  if (isGroupCode(first) && (first == "999" || (first.find_first_not_of('0') ==
                                                    std::string_view::npos &&
                                                second == "SECTION"))) {
    return "it looks like a DXF drawing" + std::string(prepareIt);
  }
  return std::nullopt;
}
