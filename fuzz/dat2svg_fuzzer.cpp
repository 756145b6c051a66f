// Fuzz target: arbitrary bytes as a DAT file, checked and drawn by dat2svg
// in memory twice: as "dat2svg --check --moves --arrows every" would, and
// with the default options. Either run ends with a reason, or gives a
// picture that holds no number that is not finite (no "inf" or "nan" in any
// attribute: every coordinate, radius and size is a plain number) and is
// well-formed: the XML declaration, then one svg element in which every
// tag is closed in order, every attribute quoted, every character entity
// known. Every record the check counted is drawn as one element: a line
// per L record, a path per A record, a circle per C record (the arrowheads,
// moves and open ends are elements of their own).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check_and_draw.h"
#include "check_report.h"
#include "fuzz/finding.h"
#include "fuzz/memory_file.h"

namespace {

void checkText(std::string_view text) {
  for (size_t at = text.find('&'); at != std::string_view::npos;
       at = text.find('&', at + 1)) {
    std::string_view rest = text.substr(at);
    if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") &&
        !rest.starts_with("&gt;") && !rest.starts_with("&quot;")) {
      finding("the picture holds an unknown entity");
    }
  }
}

struct Elements {
  std::uint64_t lines = 0;
  std::uint64_t paths = 0;
  std::uint64_t circles = 0;
};

// One start tag's name and attributes, between its < and > (or />).
void readStartTag(std::string_view tag, std::string& name,
                  std::string& classes) {
  size_t end = tag.find_first_of(" \n");
  name = std::string(tag.substr(0, end));
  if (name.empty()) {
    finding("the picture holds a tag without a name");
  }
  classes.clear();
  while (end != std::string_view::npos) {
    tag.remove_prefix(end);
    size_t start = tag.find_first_not_of(" \n");
    if (start == std::string_view::npos) {
      return;
    }
    tag.remove_prefix(start);
    size_t equals = tag.find("=\"");
    if (equals == std::string_view::npos || equals == 0) {
      finding("the picture holds an attribute without a quoted value");
    }
    std::string_view attribute = tag.substr(0, equals);
    size_t close = tag.find('"', equals + 2);
    if (close == std::string_view::npos) {
      finding("the picture holds an attribute value without its end");
    }
    std::string_view value = tag.substr(equals + 2, close - equals - 2);
    checkText(value);
    if (value.find('<') != std::string_view::npos) {
      finding("the picture holds a < in an attribute value");
    }
    if (holdsNonFinite(value)) {
      finding("the picture holds a number that is not finite: " +
              std::string(attribute) + "=\"" + std::string(value) + "\"");
    }
    if (attribute == "class") {
      classes = std::string(value);
    }
    end = close + 1;
  }
}

Elements checkPicture(std::string_view svg) {
  constexpr std::string_view declaration = "<?xml version=\"1.0\"";
  if (!svg.starts_with(declaration)) {
    finding("the picture has no XML declaration");
  }
  size_t at = svg.find("?>");
  if (at == std::string_view::npos) {
    finding("the picture's XML declaration has no end");
  }
  at += 2;
  Elements elements;
  std::vector<std::string> open;
  int roots = 0;
  std::string name;
  std::string classes;
  while (true) {
    size_t start = svg.find('<', at);
    std::string_view text =
        svg.substr(at, start == std::string_view::npos ? std::string_view::npos
                                                       : start - at);
    checkText(text);
    if (open.empty() && text.find_first_not_of(" \n") != std::string::npos) {
      finding("the picture holds text outside its svg element");
    }
    if (start == std::string_view::npos) {
      break;
    }
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) {
      finding("the picture ends inside a tag");
    }
    std::string_view tag = svg.substr(start + 1, end - start - 1);
    at = end + 1;
    if (tag.starts_with("/")) {
      if (open.empty() || open.back() != tag.substr(1)) {
        finding("the picture closes a tag that is not open: " +
                std::string(tag));
      }
      open.pop_back();
      continue;
    }
    bool empty = tag.ends_with("/");
    if (empty) {
      tag.remove_suffix(1);
    }
    readStartTag(tag, name, classes);
    if (open.empty()) {
      if (++roots > 1 || name != "svg") {
        finding("the picture's root is not one svg element");
      }
    }
    if (!empty) {
      elements.lines += name == "line" && classes != "move";
      elements.paths += name == "path" && classes != "arrow";
      elements.circles += name == "circle" && classes != "open-end";
      open.push_back(name);
    }
  }
  if (!open.empty() || roots != 1) {
    finding("the picture leaves its tags open");
  }
  return elements;
}

// The null device, where the messages go: they are read by no one here.
std::FILE* nowhere() {
  static std::FILE* stream = std::fopen("/dev/null", "w");
  if (!stream) {
    std::abort();
  }
  return stream;
}

void drawOnce(const MemoryFile& file, const Options& options) {
  Messages messages(nowhere());
  DatInput input;
  try {
    input.open(file.path());
  } catch (const ReadError& error) {
    finding(std::string("the input cannot be opened: ") + error.what());
  }
  std::ostringstream picture;
  CheckFindings findings;
  try {
    checkAndDraw(input, options, "fuzz.dat", picture, messages, findings);
  } catch (const ReadError& error) {
    if (std::string_view(error.what()).empty()) {
      finding("the check ends without a reason");
    }
    return;
  }
  Elements drawn = checkPicture(picture.str());
  const RecordSummary& summary = findings.summary;
  if (drawn.lines != summary.lines || drawn.paths != summary.arcs ||
      drawn.circles != summary.circles) {
    finding("the picture draws other records than the check counts");
  }
  reportSummary(messages, input.name(), findings, options.gap, options.moves,
                options.leads);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  MemoryFile file(data, size);
  Options everything;
  everything.check = true;
  everything.moves = true;
  everything.arrows = ArrowRule::every;
  everything.leads = true;
  drawOnce(file, everything);
  drawOnce(file, Options());
  return 0;
}
