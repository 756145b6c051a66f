// Open ends and gaps: small drawings worked out by hand, and many random
// ones (crowds of ends at nearly one point, open ends packed closer than
// the gap among them) against the plain way of comparing every end with
// every other.
#include "end_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "arc_end_slack.h"
#include "geometry.h"

namespace {

using Shapes = std::vector<Shape>;

OpenEnds check(const Shapes& shapes, double gap) {
  EndCheck ends;
  ends.reserve(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    ends.add(static_cast<std::uint32_t>(i + 1), shapes[i]);
  }
  return ends.finish(gap);
}

LineShape line(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y2}};
}

constexpr EndCode startOfLine(std::uint32_t n) {
  return endCodeOf(n, false);
}
constexpr EndCode endOfLine(std::uint32_t n) {
  return endCodeOf(n, true);
}

struct GapWanted {
  EndCode code;
  EndCode nearest;
  double distance;
};

struct EndCase {
  const char* name;
  Shapes shapes;
  double gap;
  std::vector<EndCode> open;
  std::vector<GapWanted> gaps;
  std::uint64_t gapCount;
};

const EndCase endCases[] = {
    {"closed square",
     {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
      line(0, 10, 0, 0)},
     0.01,
     {},
     {},
     0},
    {"open chain",
     {line(0, 0, 1, 0), line(1, 0, 2, 1), line(2, 1, 3, 1)},
     0.01,
     {startOfLine(1), endOfLine(3)},
     {},
     0},
    {"ends one unit of the last decimal apart meet",
     {line(0, 0, 5, 5), line(5.00001, 4.99999, 0.00001, 0)},
     0.01,
     {},
     {},
     0},
    {"ends two units apart do not",
     {line(0, 0, 5, 5), line(5.00002, 5, 0, 0)},
     0.01,
     {endOfLine(1), startOfLine(2)},
     {{endOfLine(1), startOfLine(2), 0.00002},
      {startOfLine(2), endOfLine(1), 0.00002}},
     1},
    {"a record of no length meets itself", {line(3, 3, 3, 3)}, 0.01, {}, {}, 0},
    {"a full turn meets itself, a circle has no ends",
     {ArcShape{{0, 0}, {1, 0}, {1, 0}, Turn::clockwise},
      CircleShape{{5, 5}, 1}},
     0.01,
     {},
     {},
     0},
    {"a square one side short",
     {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
      line(0, 10, 0, 0.02)},
     0.03,
     {startOfLine(1), endOfLine(4)},
     {{startOfLine(1), endOfLine(4), 0.02},
      {endOfLine(4), startOfLine(1), 0.02}},
     1},
    {"the same square, the gap asked for smaller",
     {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
      line(0, 10, 0, 0.02)},
     0.01,
     {startOfLine(1), endOfLine(4)},
     {},
     0},
    {"three ends in a row make two gaps",
     {line(-1, 0, 0, 0), line(0.004, 0, 0.004, 1), line(0.009, 0, 1, 1)},
     0.01,
     {startOfLine(1), endOfLine(1), startOfLine(2), endOfLine(2),
      startOfLine(3), endOfLine(3)},
     {{endOfLine(1), startOfLine(2), 0.004},
      {startOfLine(2), endOfLine(1), 0.004},
      {startOfLine(3), startOfLine(2), 0.005}},
     2},
    {"a record's own ends make no gap",
     {line(0, 0, 0.005, 0)},
     0.01,
     {startOfLine(1), endOfLine(1)},
     {},
     0},
    // A full turn of radius 1000 made by the converter from 0 and 360
    // degrees ends at (1000, -0.00011): its pi moves the end by
    // 1000 2 pi 1.7058e-8 = 0.000107, which with the resolution lets an
    // end meet up to 0.000117 away.
    {"an arc's end meets within the converter's error",
     {ArcShape{{0, 0}, {0, 1000}, {1000, -0.00011}, Turn::counterClockwise},
      line(1000, 0, 2000, 0)},
     0.01,
     {startOfLine(1), endOfLine(2)},
     {},
     0},
    {"and not beyond it",
     {ArcShape{{0, 0}, {0, 1000}, {1000, -0.00011}, Turn::counterClockwise},
      line(1000, 0.00001, 2000, 0)},
     0.01,
     {startOfLine(1), endOfLine(1), startOfLine(2), endOfLine(2)},
     {{endOfLine(1), startOfLine(2), 0.00012},
      {startOfLine(2), endOfLine(1), 0.00012}},
     1},
    {"an arc's end meets where two lines met already",
     {line(0, 0, 1000, 0), line(1000, 0, 1000, 5),
      ArcShape{{0, 0}, {0, 1000}, {1000, -0.00011}, Turn::counterClockwise}},
     0.01,
     {startOfLine(1), endOfLine(2), startOfLine(3)},
     {},
     0},
    {"an end that meets where two records join",
     {line(0, 0, 1, 0), line(1, 0, 2, 0), line(5, 5, 1, 0)},
     0.01,
     {startOfLine(1), endOfLine(2), startOfLine(3)},
     {},
     0},
};

TEST(EndCheck, SmallDrawings) {
  for (const EndCase& c : endCases) {
    SCOPED_TRACE(c.name);
    OpenEnds found = check(c.shapes, c.gap);
    EXPECT_EQ(found.ends, c.open);
    ASSERT_EQ(found.gaps.size(), c.gaps.size());
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
      EXPECT_EQ(found.gaps[i].code, c.gaps[i].code) << i;
      EXPECT_EQ(found.gaps[i].nearest, c.gaps[i].nearest) << i;
      EXPECT_NEAR(found.gaps[i].distance, c.gaps[i].distance, 1e-12) << i;
    }
    EXPECT_EQ(found.gapCount, c.gapCount);
  }
}

struct PlainEnd {
  Point at;
  EndCode code;
  double slack;
};

// The slack of an arc's end, rounded up to a float as the check keeps it.
double plainSlack(const Shape& shape, Point end) {
  const auto* arc = std::get_if<ArcShape>(&shape);
  if (!arc) {
    return 0;
  }
  double slack = arcEndSlack(arc->centre, end, arcRadius(*arc));
  auto rounded = static_cast<float>(slack);
  if (static_cast<double>(rounded) < slack) {
    rounded = std::nextafter(rounded, HUGE_VALF);
  }
  return static_cast<double>(rounded);
}

// Every end against every other: the open ends, and for each the nearest
// open end of another record closer than the gap.
OpenEnds plainCheck(const Shapes& shapes, double gap) {
  std::vector<PlainEnd> ends;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (!std::holds_alternative<CircleShape>(shapes[i])) {
      auto n = static_cast<std::uint32_t>(i + 1);
      Point start = startOf(shapes[i]);
      Point end = endOf(shapes[i]);
      ends.push_back(
          {start, endCodeOf(n, false), plainSlack(shapes[i], start)});
      ends.push_back({end, endCodeOf(n, true), plainSlack(shapes[i], end)});
    }
  }
  std::vector<PlainEnd> open;
  for (const PlainEnd& p : ends) {
    bool met = false;
    for (const PlainEnd& q : ends) {
      met = met ||
            (q.code != p.code && meetsWithin(p.at, q.at, p.slack + q.slack));
    }
    if (!met) {
      open.push_back(p);
    }
  }
  OpenEnds found;
  std::vector<std::pair<EndCode, EndCode>> pairs;
  for (const PlainEnd& p : open) {
    found.ends.push_back(p.code);
    Gap nearest{p.code, 0, gap};
    for (const PlainEnd& q : open) {
      double distance = std::hypot(q.at.x - p.at.x, q.at.y - p.at.y);
      if (lineOf(q.code) != lineOf(p.code) &&
          (distance < nearest.distance ||
           (distance == nearest.distance && q.code < nearest.nearest))) {
        nearest = {p.code, q.code, distance};
      }
    }
    if (nearest.nearest != 0) {
      found.gaps.push_back(nearest);
      pairs.emplace_back(std::min(p.code, nearest.nearest),
                         std::max(p.code, nearest.nearest));
    }
  }
  std::sort(found.ends.begin(), found.ends.end());
  std::sort(found.gaps.begin(), found.gaps.end(),
            [](const Gap& a, const Gap& b) { return a.code < b.code; });
  std::sort(pairs.begin(), pairs.end());
  found.gapCount = static_cast<std::uint64_t>(
      std::unique(pairs.begin(), pairs.end()) - pairs.begin());
  return found;
}

// Ends on a coarse grid, so that many meet, nudged by up to two units of
// the last decimal (or of nudgeUnit) so that many nearly do; chains,
// circles and arcs about centre among them.
Shapes randomDrawing(std::mt19937& random, int records, Point centre = {0, 0},
                     double nudgeUnit = 1e-5) {
  std::uniform_int_distribution<int> cell(0, 12);
  std::uniform_int_distribution<int> nudge(-2, 2);
  std::uniform_int_distribution<int> kind(0, 9);
  auto point = [&] {
    return Point{cell(random) * 0.004 + nudge(random) * nudgeUnit,
                 cell(random) * 0.004 + nudge(random) * nudgeUnit};
  };
  Shapes shapes;
  Point last = point();
  for (int i = 0; i < records; ++i) {
    int k = kind(random);
    Point start = k < 4 ? last : point();
    Point end = point();
    if (k == 9) {
      shapes.push_back(CircleShape{start, 0.01});
    } else if (k == 8) {
      shapes.push_back(ArcShape{centre, start, end, Turn::clockwise});
    } else {
      shapes.push_back(LineShape{start, end});
    }
    last = end;
  }
  return shapes;
}

void expectAsPlain(const Shapes& shapes, double gap) {
  SCOPED_TRACE(gap);
  OpenEnds fast = check(shapes, gap);
  OpenEnds plain = plainCheck(shapes, gap);
  ASSERT_EQ(fast.ends, plain.ends);
  ASSERT_EQ(fast.gaps.size(), plain.gaps.size());
  for (std::size_t i = 0; i < plain.gaps.size(); ++i) {
    EXPECT_EQ(fast.gaps[i].code, plain.gaps[i].code);
    EXPECT_EQ(fast.gaps[i].nearest, plain.gaps[i].nearest);
    EXPECT_EQ(fast.gaps[i].distance, plain.gaps[i].distance);
  }
  EXPECT_EQ(fast.gapCount, plain.gapCount);
}

TEST(EndCheck, SameAsEveryEndAgainstEveryOther) {
  std::mt19937 random(19);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    Shapes shapes = randomDrawing(random, 300);
    for (double gap : {0.0, 0.003, 0.01}) {
      expectAsPlain(shapes, gap);
    }
  }
}

// Arcs of large radius, whose ends the converter's pi may have moved by
// some units of the last decimal: their slack meets ends that the
// resolution does not, and ends near the edge of it.
TEST(EndCheck, ArcEndsWithSlackSameAsEveryEndAgainstEveryOther) {
  std::mt19937 random(23);
  const Point centres[] = {{-3000, 0}, {0, -900}, {-700, 700}};
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    Shapes shapes = randomDrawing(random, 300, centres[round % 3], 4e-5);
    for (double gap : {0.0, 0.01}) {
      expectAsPlain(shapes, gap);
    }
  }
}

// Ends in a few crowds at nearly one point, each crowd a few tenths of a
// unit of the last decimal wide and the crowds a unit and a bit apart, so
// that an end meets part of a neighbouring crowd; or far out, where
// neighbouring doubles are more than a unit apart.
Shapes crowdedDrawing(std::mt19937& random, int records, double origin) {
  std::uniform_int_distribution<int> crowd(0, 2);
  std::uniform_int_distribution<int> nudge(0, 3);
  std::uniform_int_distribution<int> ulps(0, 3);
  auto near = [&](double v) {
    if (origin > 1e10) {
      for (int n = ulps(random); n > 0; --n) {
        v = std::nextafter(v, 2 * v);
      }
      return v;
    }
    return v + crowd(random) * 1.2e-5 + nudge(random) * 1e-6;
  };
  auto point = [&] { return Point{near(origin), near(origin)}; };
  Shapes shapes;
  for (int i = 0; i < records; ++i) {
    Point start = point();
    Point end = point();
    if (i % 7 == 6) {
      end = {origin + 1, origin + i};  // an open end far from the rest
    }
    shapes.push_back(LineShape{start, end});
  }
  return shapes;
}

TEST(EndCheck, CrowdsAsEveryEndAgainstEveryOther) {
  std::mt19937 random(37);
  for (double origin : {0.0, -3.0, 0x1p36, 1e12, 1e300}) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(testing::Message() << origin << " " << round);
      // Sparse crowds too, where an end is often alone in its cell.
      Shapes shapes = crowdedDrawing(random, 10 + round * round * 2, origin);
      for (double gap : {0.0, 0.01, 1e6}) {
        expectAsPlain(shapes, gap);
      }
    }
  }
}

// Open ends a little more than the resolution apart, hundreds of them
// within the gap of one another: the sweep hands each to the k-d tree.
// On a grid many lie at the same distance, and the earlier is named.
TEST(EndCheck, PackedOpenEndsAsEveryEndAgainstEveryOther) {
  std::mt19937 random(41);
  std::uniform_int_distribution<int> cell(0, 40);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Shapes shapes;
    for (int i = 0; i < 300; ++i) {
      Point start{cell(random) * 2e-5, cell(random) * 2e-5};
      Point end = round % 2 == 0 ? Point{cell(random) * 3e-5, 7 + i * 0.5}
                                 : Point{start.x + 1.5e-5, start.y};
      shapes.push_back(LineShape{start, end});
    }
    for (double gap : {0.00003, 0.01, 100.0}) {
      expectAsPlain(shapes, gap);
    }
  }
}

}  // namespace
