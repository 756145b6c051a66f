// Times the steps of dxfprep --order on a drawing and measures the moves in
// the drawing's own order, in nearest-neighbour order alone and after the
// improvement. Not a test: figures, not verdicts.
// Usage: dxfprep_order_bench DRAWING.dxf
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "dxf/input_file.h"
#include "dxf/line_reader.h"
#include "entities/prepare.h"
#include "entities/report.h"
#include "ordering/contour_chains.h"
#include "ordering/contour_order.h"
#include "ordering/drawn_shapes.h"
#include "ordering/move_order.h"
#include "ordering/nesting.h"

namespace {

// The step is called once and hands back nothing; what it makes reaches the caller through
// references its lambda captures. The steady clock cannot be set back or forward during a step, so
// a time is never negative.
double seconds(const std::function<void()>& step) {
  auto start = std::chrono::steady_clock::now();
  step();
  std::chrono::duration<double> taken =
      std::chrono::steady_clock::now() - start;
  return taken.count();
}

// Adds up the straight distances between contours, from (0, 0) to the first entry and then from
// each exit to the next entry; the way along a contour and a return to the start are not counted.
// Entries at (3, 4) and (3, 10) with the first exit back at (3, 4) give 5 + 6 = 11.
double movesOf(const dxfprep::Contours& contours,
               const std::vector<dxfprep::Visit>& visits) {
  dxfprep::Vec2 head;
  double total = 0;
  for (const dxfprep::Visit& visit : visits) {
    total += length(dxfprep::entryOf(contours, visit) - head);
    head = dxfprep::exitOf(contours, visit);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dxfprep_order_bench DRAWING.dxf\n");
    return 1;
  }
  dxfprep::InputFile input(argv[1]);
  dxfprep::LineReader lines(input.descriptor());
  dxfprep::ShapeCollector drawing;
  dxfprep::Report report;
  double reading =
      seconds([&] { dxfprep::prepareDrawing(lines, drawing, report, {}); });
  const dxfprep::ShapeCollector& shapes = drawing;
  std::vector<size_t> all(shapes.size());
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = i;
  }

  // Empty until the timed lambda fills it, so that making the contours falls within the measured
  // time.
  std::optional<dxfprep::Contours> joined;
  double joining = seconds([&] {
    joined.emplace(
        dxfprep::joinIntoContours(shapes, all, dxfprep::OrderOptions().join));
  });
  const dxfprep::Contours& contours = *joined;
  dxfprep::Nesting nesting;
  double nestingTime =
      seconds([&] { nesting = dxfprep::findNesting(contours); });
  std::printf(
      "%zu shapes, %zu contours; reading %.2f s, joining %.2f s, "
      "nesting %.2f s\n",
      shapes.size(), contours.size(), reading, joining, nestingTime);
  std::printf("moves in the drawing's order: %.0f\n",
              dxfprep::movesInDrawingOrder(shapes));
  // Four runs over the same contours and nesting, so their figures can be compared with each
  // other. movesOf is called after the timing and adds nothing to it.
  for (bool anyStart : {false, true}) {
    for (long improvement : {0L, 2000L}) {
      std::vector<dxfprep::Visit> visits;
      double ordering = seconds([&] {
        visits =
            dxfprep::orderMoves(contours, nesting, {anyStart, improvement});
      });
      std::printf("%-10s %-26s moves %10.0f  %.2f s\n",
                  anyStart ? "any-start" : "start",
                  improvement ? "nearest neighbour improved"
                              : "nearest neighbour alone",
                  movesOf(contours, visits), ordering);
    }
  }
  return 0;
}
