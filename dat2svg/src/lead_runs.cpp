#include "lead_runs.h"

#include <algorithm>

#include "arc_end_slack.h"
#include "geometry.h"

namespace {

struct EndSlacks {
  double start = 0;
  double end = 0;
};

// What the converter's arithmetic may have moved an arc's ends, as the end
// check allows it.
EndSlacks slacksOf(const Shape& shape) {
  const auto* arc = std::get_if<ArcShape>(&shape);
  if (!arc) {
    return {};
  }
  double radius = arcRadius(*arc);
  return {arcEndSlack(arc->centre, arc->start, radius),
          arcEndSlack(arc->centre, arc->end, radius)};
}

}  // namespace

void LeadRuns::add(std::uint32_t lineNumber, const Shape& shape) {
  if (std::holds_alternative<CircleShape>(shape)) {
    // A circle has no ends: nothing runs into it or on from it.
    first_.reset();
    second_.reset();
    lastEnd_.reset();
    closedLast_ = false;
    return;
  }
  Point start = startOf(shape);
  Point end = endOf(shape);
  EndSlacks slacks = slacksOf(shape);
  RunStart here{start, slacks.start, lineNumber};
  bool joined =
      lastEnd_ && meetsWithin(*lastEnd_, start, lastSlack_ + slacks.start);
  if (!joined || closedLast_) {
    if (joined) {
      leadEnds_.push_back(endCodeOf(lineNumber, true));
    }
    first_ = here;
    second_.reset();
  } else if (!second_) {
    second_ = here;
  }
  closedLast_ = false;
  // A line that ends where it starts has no length, and closes nothing.
  auto closes = [&](const RunStart& run) {
    return (run.lineNumber != lineNumber ||
            std::holds_alternative<ArcShape>(shape)) &&
           meetsWithin(end, run.at, slacks.end + run.slack);
  };
  if (closes(*first_)) {
    closedLast_ = true;
  } else if (second_ && closes(*second_)) {
    closedLast_ = true;
    leadEnds_.push_back(endCodeOf(first_->lineNumber, false));
  }
  lastEnd_ = end;
  lastSlack_ = slacks.end;
}

std::vector<EndCode> LeadRuns::finish() {
  std::vector<EndCode> found;
  found.swap(leadEnds_);
  std::sort(found.begin(), found.end());
  return found;
}
