// Fuzz target: arbitrary bytes as a drawing, prepared by dxfprep in memory
// with --order and without it, and with --order --any-start. At most 5,000
// entities: the target takes under two seconds on as many lines apart, and
// passes its time limit where the ordering's work grows with the square of
// the entities (5,000 lines at one place).
// Ordering changes only the order, the directions and the grouping into
// polylines, so the ordered drawing must hold the records of the drawing
// as prepared without it, where a circle turned to run clockwise is written
// as two half arcs (a C record has no direction):
//   - without --any-start, as many L records, as many A records with each
//     C record counted as two half arcs, no more C records, and of each
//     kind the same lengths (sorted, each within what joining and rounding
//     can move it: the ends joined lie within the join distance, and every
//     length is worked out again from rounded coordinates);
//   - with --any-start, where a closed contour may be entered inside one of
//     its segments, which is then split in two, no more C records, at most
//     one more L or A record per closed contour besides the halves of the
//     circles turned, and the same total length.
// With the outlines clockwise and leads at both ends, only lengths are
// added: no more C records, and no less length.
// The ordered drawings must prepare again to themselves, what is drawn
// twice left in, and be refused only where the drawing is. (Ordering joins
// ends that lie within the join distance: two lines nearly on one another
// that the doubles stage passed over, at the edges of its bands of
// directions, become one polyline there and back, whose second stretch a
// second preparation would take out.)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/dxfprep_in_memory.h"

namespace {

constexpr long long mostEntities = 5'000;

// What a length may change by: the join distance and some rounding at each
// end, by the most that a move stretches any length, and the rounding of
// the length itself.
double lengthTolerance(const DrawingRecords& a, const DrawingRecords& b,
                       double join) {
  double coordinate = std::max(a.largestCoordinate, b.largestCoordinate);
  double ulp = coordinate * std::numeric_limits<double>::epsilon();
  double stretch = std::max(a.stretch, b.stretch);
  return stretch * 2 * (join + 16 * ulp) + 1e-300;
}

double total(const std::vector<double>& lengths) {
  double sum = 0;
  for (double length : lengths) {
    sum += length;
  }
  return sum;
}

double totalLength(const DrawingRecords& records) {
  return total(records.lines) + total(records.arcs) + total(records.circles);
}

void compareLengths(std::vector<double> plain, std::vector<double> ordered,
                    double tolerance, const char* kind) {
  std::sort(plain.begin(), plain.end());
  std::sort(ordered.begin(), ordered.end());
  for (size_t i = 0; i < plain.size(); ++i) {
    double allowed = tolerance + 1e-9 * plain[i];
    if (!(std::fabs(plain[i] - ordered[i]) <= allowed)) {
      finding(std::string("the ordered drawing's ") + kind +
              " records have other lengths: " + std::to_string(plain[i]) +
              " against " + std::to_string(ordered[i]));
    }
  }
}

// The ordered drawing, prepared again to itself; its records.
DrawingRecords checkOrdered(const dxfprep::CommandLine& commandLine,
                            const PrepRun& ordered) {
  dxfprep::CommandLine again = commandLine;
  again.order = false;
  again.keepDoubles = true;
  PrepRun second = prepareInMemory(again, ordered.output, false);
  if (second.end != PrepRun::End::done || second.output != ordered.output) {
    finding("the ordered drawing does not prepare again to itself " +
            second.error);
  }
  return recordsOf(ordered.output);
}

// The arcs, with each circle as the two half arcs it is written as when it
// is turned.
std::vector<double> arcsAndHalves(const DrawingRecords& records) {
  std::vector<double> arcs = records.arcs;
  for (double circle : records.circles) {
    arcs.insert(arcs.end(), 2, circle / 2);
  }
  return arcs;
}

void checkSameRecords(const DrawingRecords& plain,
                      const DrawingRecords& ordered, double join) {
  if (plain.lines.size() != ordered.lines.size() ||
      arcsAndHalves(plain).size() != arcsAndHalves(ordered).size() ||
      plain.circles.size() < ordered.circles.size()) {
    finding("the ordered drawing holds another number of records");
  }
  if (!plain.finite || !ordered.finite) {
    return;
  }
  double tolerance = lengthTolerance(plain, ordered, join);
  compareLengths(plain.lines, ordered.lines, tolerance, "L");
  compareLengths(arcsAndHalves(plain), arcsAndHalves(ordered), tolerance, "A");
}

void checkSplitRecords(const DrawingRecords& plain,
                       const DrawingRecords& ordered, long closed,
                       double join) {
  size_t plainSegments = plain.lines.size() + plain.arcs.size();
  size_t orderedSegments = ordered.lines.size() + ordered.arcs.size();
  if (plain.circles.size() < ordered.circles.size()) {
    finding("the drawing ordered with any start holds more C records");
    return;
  }
  // The halves of the circles turned.
  plainSegments += 2 * (plain.circles.size() - ordered.circles.size());
  if (orderedSegments < plainSegments ||
      orderedSegments > plainSegments + static_cast<size_t>(closed)) {
    finding("the drawing ordered with any start holds " +
            std::to_string(orderedSegments) + " L and A records for " +
            std::to_string(plainSegments));
  }
  if (!plain.finite || !ordered.finite) {
    return;
  }
  size_t records = plainSegments + plain.circles.size() + 2;
  double allowed =
      static_cast<double>(records) * lengthTolerance(plain, ordered, join) +
      1e-9 * totalLength(plain);
  double difference = std::fabs(totalLength(plain) - totalLength(ordered));
  if (!(difference <= allowed)) {
    finding("the drawing ordered with any start has another length: " +
            std::to_string(difference) + " more or less");
  }
}

void checkLeads(const DrawingRecords& plain, const DrawingRecords& led,
                double join) {
  if (led.circles.size() > plain.circles.size()) {
    finding("the drawing with leads holds more C records");
  }
  if (!plain.finite || !led.finite) {
    return;
  }
  size_t records =
      plain.lines.size() + plain.arcs.size() + 2 * plain.circles.size() + 2;
  double allowed =
      static_cast<double>(records) * lengthTolerance(plain, led, join) +
      1e-9 * totalLength(plain);
  if (!(totalLength(led) >= totalLength(plain) - allowed)) {
    finding("the drawing with leads is shorter than the drawing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  dxfprep::CommandLine commandLine = fuzzCommandLine(mostEntities);
  std::string_view drawing(reinterpret_cast<const char*>(data), size);
  PrepRun plain = prepareInMemory(commandLine, drawing, false);
  commandLine.order = true;
  PrepRun ordered = prepareInMemory(commandLine, drawing, false);
  commandLine.ordering.anyStart = true;
  PrepRun anyStart = prepareInMemory(commandLine, drawing, false);
  dxfprep::CommandLine withLeads = commandLine;
  withLeads.ordering.outlines = dxfprep::OutlineDirection::clockwise;
  withLeads.ordering.leads.inLength = 1;
  withLeads.ordering.leads.outRadius = 0.5;
  PrepRun leads = prepareInMemory(withLeads, drawing, false);
  for (const PrepRun* run : {&plain, &ordered, &anyStart, &leads}) {
    if (run->end == PrepRun::End::fileError) {
      finding("a drawing failed on a file of dxfprep's own: " + run->error);
    }
  }
  if (plain.end != PrepRun::End::done) {
    if (ordered.end == PrepRun::End::done ||
        anyStart.end == PrepRun::End::done || leads.end == PrepRun::End::done ||
        ordered.error != plain.error || anyStart.error != plain.error ||
        leads.error != plain.error) {
      finding("the drawing is refused with --order differently: '" +
              ordered.error + "', '" + plain.error + "'");
    }
    return 0;
  }
  if (ordered.end != PrepRun::End::done || anyStart.end != PrepRun::End::done ||
      leads.end != PrepRun::End::done) {
    finding("the drawing is refused with --order only: " + ordered.error +
            anyStart.error + leads.error);
  }
  DrawingRecords plainRecords = recordsOf(plain.output);
  checkSameRecords(plainRecords, checkOrdered(commandLine, ordered),
                   commandLine.ordering.join);
  checkSplitRecords(plainRecords, checkOrdered(commandLine, anyStart),
                    anyStart.order->closed, commandLine.ordering.join);
  checkLeads(plainRecords, checkOrdered(withLeads, leads),
             withLeads.ordering.join);
  return 0;
}
