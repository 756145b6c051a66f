// Fuzz target: arbitrary bytes as a drawing, listed by dxfprep's
// --list-layers in memory (at most 20,000 entities), and prepared with
// what the listing takes in: every layer, every dimension and every
// linetype, with what is drawn twice kept, both with --widths. The listing
// must end where the preparation ends, with the same message, and
// otherwise be a table: a head, then a row per layer and kind whose last
// two columns are a count and a length. Its lengths must add up to the
// length of the records of the prepared drawing (each row is rounded to
// three decimals, and added up in another order), and its entities to
// none only where the drawing draws nothing. The table is bounded: no row
// is wider than its columns' longest texts, which come from one line of
// the drawing each, and there is a row per layer or kind met.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/dxfprep_in_memory.h"

namespace {

constexpr long long mostEntities = 20'000;

struct Table {
  long long entities = 0;
  double length = 0;
  size_t rows = 0;
};

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      finding("the listing's last line has no line end");
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The last word of the text, taken off it.
std::string lastWord(std::string_view& text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) {
    finding("a row of the listing has too few columns");
  }
  size_t start = text.find_last_of(' ', end);
  start = start == std::string_view::npos ? 0 : start + 1;
  std::string word(text.substr(start, end + 1 - start));
  text = text.substr(0, start);
  return word;
}

Table readTable(std::string_view listing) {
  std::vector<std::string_view> lines = linesOf(listing);
  if (lines.empty() || lines.front().substr(0, 5) != "LAYER") {
    finding("the listing has no head");
  }
  Table table;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view row = lines[i];
    std::string length = lastWord(row);
    std::string entities = lastWord(row);
    char* end = nullptr;
    long long count = std::strtoll(entities.c_str(), &end, 10);
    if (*end != '\0' || count < 0) {
      finding("a row of the listing has no count: " + entities);
    }
    double value = std::strtod(length.c_str(), &end);
    if (*end != '\0') {
      finding("a row of the listing has no length: " + length);
    }
    table.entities += count;
    table.length += value;
    ++table.rows;
  }
  return table;
}

size_t longestLine(std::string_view text, size_t& lines) {
  size_t longest = 0;
  size_t start = 0;
  lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      longest = std::max(longest, i - start);
      start = i + 1;
      ++lines;
    }
  }
  return std::max(longest, text.size() - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  // Wide polylines as their bands, in the listing and the drawing alike.
  commandLine.prepare.widths = true;
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun listing = listLayersInMemory(commandLine, drawing);
  commandLine.prepare.selection.allLayers = true;
  commandLine.prepare.selection.dimensions = true;
  commandLine.prepare.selection.allLinetypes = true;
  commandLine.keepDoubles = true;  // the listing counts what is drawn twice
  PrepRun prepared = prepareInMemory(commandLine, drawing, false);
  if (listing.end == PrepRun::End::fileError ||
      prepared.end == PrepRun::End::fileError) {
    finding("a drawing failed on a file of dxfprep's own: " + listing.error +
            prepared.error);
  }
  if (listing.end != prepared.end || listing.error != prepared.error) {
    finding("the listing and the preparation end differently: '" +
            listing.error + "', '" + prepared.error + "'");
  }
  if (listing.end != PrepRun::End::done) {
    return 0;
  }
  size_t lines = 0;
  size_t widest = longestLine(drawing, lines);
  if (listing.output.size() > (lines + 2) * (2 * widest + 400)) {
    finding("the listing is " + std::to_string(listing.output.size()) +
            " bytes long");
  }
  Table table = readTable(listing.output);
  DrawingRecords records = recordsOf(prepared.output);
  size_t recordCount =
      records.lines.size() + records.arcs.size() + records.circles.size();
  if (table.entities == 0 && recordCount > 0) {
    finding("the listing has no entity where the drawing has records");
  }
  if (!records.finite || !std::isfinite(table.length)) {
    return 0;
  }
  double drawn = 0;
  for (const auto* kind : {&records.lines, &records.arcs, &records.circles}) {
    for (double length : *kind) {
      drawn += length;
    }
  }
  double allowed = 0.0005 * static_cast<double>(table.rows) +
                   1e-9 * std::max(drawn, table.length);
  if (!(std::fabs(drawn - table.length) <= allowed)) {
    finding("the listing's lengths add up to " + std::to_string(table.length) +
            ", the drawing's to " + std::to_string(drawn));
  }
  return 0;
}
