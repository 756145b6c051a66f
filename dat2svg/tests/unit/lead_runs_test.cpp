// Leads told from open ends: small files of records worked out by hand,
// run through the end check as dat2svg --check --leads runs them.
#include "lead_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "end_check.h"

namespace {

using Shapes = std::vector<Shape>;

LineShape line(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y2}};
}

// The shapes are records numbered from 1 by their position. The open ends are compared as a
// vector, so their order counts too, and leadEnds counts ends, not leads: a lead-in and a lead-out
// give 2.
struct LeadCase {
  const char* name;
  Shapes shapes;
  std::vector<EndCode> open;
  std::uint64_t leadEnds;
};

// The square from (0, 0) round to (0, 0), counter-clockwise.
const Shapes square = {line(0, 0, 10, 0), line(10, 0, 10, 10),
                       line(10, 10, 0, 10), line(0, 10, 0, 0)};

// Keeps the parts in the order given, which the cases depend on: a lead counts only where it
// stands next to its loop in the file.
Shapes joined(std::initializer_list<Shapes> parts) {
  Shapes all;
  for (const Shapes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A quarter turn that leaves the square's corner (0, 0) and ends outside it at (-1, -1).
const ArcShape arcOut{{-1, 0}, {0, 0}, {-1, -1}, Turn::clockwise};

// In endCodeOf, false is a record's start and true its end. In the last case the square takes
// records 1 to 4; record 5 touches nothing, so both its ends are open, while record 6 ends on the
// corner (10, 10) and only its start is open. The square must stay defined above this table, since
// these globals are initialised from top to bottom.
const LeadCase leadCases[] = {
    {"a straight lead-in and an arc lead-out",
     joined({{line(0, -2, 0, 0)}, square, {arcOut}}),
     {},
     2},
    {"a lead-in into one arc that comes back to its start, and a lead-out",
     {line(3, 0, 1, 0), ArcShape{{0, 0}, {1, 0}, {1, 0}, Turn::clockwise},
      line(1, 0, 1, 1)},
     {},
     2},
    {"two squares, each with its lead-in",
     joined({{line(0, -2, 0, 0)},
             square,
             {line(20, -2, 20, 0), line(20, 0, 30, 0), line(30, 0, 30, 10),
              line(30, 10, 20, 10), line(20, 10, 20, 0)}}),
     {},
     2},
    {"an open chain has no loop, so its ends stay open",
     {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 9)},
     {endCodeOf(1, false), endCodeOf(3, true)},
     0},
    {"a line of no length is no loop",
     {line(0, 0, 0, 0), line(0, 0, 5, 0)},
     {endCodeOf(2, true)},
     0},
    {"a circle between the lead and the square breaks the run",
     joined({{line(0, -2, 0, 0), CircleShape{{50, 50}, 1}}, square}),
     {endCodeOf(1, false)},
     0},
    {"a line that goes on from the lead-out's end stays open",
     joined({square, {arcOut, line(-1, -1, -5, -5)}}),
     {endCodeOf(6, true)},
     0},
    {"a line that touches the square, not next to it, stays open",
     joined({square, {line(40, 40, 30, 30), line(20, 20, 10, 10)}}),
     {endCodeOf(5, false), endCodeOf(5, true), endCodeOf(6, false)},
     0},
};

class LeadCases : public testing::TestWithParam<LeadCase> {};

TEST_P(LeadCases, leadEndsAreNotOpen) {
  const LeadCase& c = GetParam();
  EndCheck ends;
  LeadRuns leads;
  // Both collectors get the same shapes under the same numbers, so that what the leads find refers
  // to the records the end check knows.
  for (std::size_t i = 0; i < c.shapes.size(); ++i) {
    ends.add(static_cast<std::uint32_t>(i + 1), c.shapes[i]);
    leads.add(static_cast<std::uint32_t>(i + 1), c.shapes[i]);
  }
  OpenEnds found = ends.finish(0.01, leads.finish());
  EXPECT_EQ(found.ends, c.open) << c.name;
  EXPECT_EQ(found.leadEnds, c.leadEnds) << c.name;
  EXPECT_TRUE(found.gaps.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, LeadCases, testing::ValuesIn(leadCases),
                         [](const testing::TestParamInfo<LeadCase>& param) {
                           // GoogleTest allows no spaces or commas in a test's name, so the row's
                           // index is used and the checks print the readable name instead.
                           return "case" + std::to_string(param.index);
                         });

}  // namespace
