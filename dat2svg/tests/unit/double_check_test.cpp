// Records drawn twice: small drawings worked out by hand, and many random
// ones against comparing every record with every other.
#include "double_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry.h"

namespace {

using Shapes = std::vector<Shape>;
constexpr Turn ccw = Turn::counterClockwise;
constexpr Turn cw = Turn::clockwise;

std::vector<DrawnTwice> check(const Shapes& shapes) {
  DoubleCheck doubles;
  doubles.reserve(shapes.size(), shapes.size(), shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    doubles.add(static_cast<std::uint32_t>(i + 1), shapes[i]);
  }
  return doubles.finish();
}

LineShape line(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y2}};
}

struct DoubleCase {
  const char* name;
  Shapes shapes;
  std::vector<std::uint32_t> drawnTwice;  // the later record of each pair
};

const DoubleCase doubleCases[] = {
    {"the same line", {line(0, 0, 10, 5), line(0, 0, 10, 5)}, {2}},
    {"the same line reversed", {line(0, 0, 10, 5), line(10, 5, 0, 0)}, {2}},
    {"within the resolution",
     {line(0, 0, 10, 5), line(10.00001, 4.99999, -0.00001, 0)},
     {2}},
    {"two units apart", {line(0, 0, 10, 5), line(10.00002, 5, 0, 0)}, {}},
    {"nearly upright, the ends in the other order",
     {line(0.00001, 0, 0, 10), line(0, 0, 0.00001, 10)},
     {2}},
    {"three copies",
     {line(0, 0, 1, 1), line(1, 1, 0, 0), line(0, 0, 1, 1)},
     {2, 3}},
    {"an arc and the same arc the other way round",
     {ArcShape{{0, 0}, {1, 0}, {0, 1}, ccw},
      ArcShape{{0, 0}, {0, 1}, {1, 0}, cw}},
     {2}},
    {"the two arcs between the same ends",
     {ArcShape{{0, 0}, {1, 0}, {0, 1}, ccw},
      ArcShape{{0, 0}, {1, 0}, {0, 1}, cw}},
     {}},
    {"the same ends, another centre",
     {ArcShape{{0, 0}, {1, 0}, {0, 1}, ccw},
      ArcShape{{1, 1}, {1, 0}, {0, 1}, ccw}},
     {}},
    {"a circle, its negative and a full turn",
     {CircleShape{{5, 5}, 2}, CircleShape{{5, 5}, -2},
      ArcShape{{5, 5}, {5, 7}, {5, 7}, cw}},
     {2, 3}},
    {"circles of other sizes",
     {CircleShape{{5, 5}, 2}, CircleShape{{5, 5}, 3}},
     {}},
    {"a line is no arc",
     {line(1, 0, 0, 1), ArcShape{{0, 0}, {1, 0}, {0, 1}, ccw}},
     {}},
};

TEST(DoubleCheck, SmallDrawings) {
  for (const DoubleCase& c : doubleCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> found;
    for (const DrawnTwice& twice : check(c.shapes)) {
      found.push_back(twice.lineNumber);
      EXPECT_LT(twice.earlierLine, twice.lineNumber);
    }
    EXPECT_EQ(found, c.drawnTwice);
  }
}

bool sameShape(const Shape& a, const Shape& b) {
  if (a.index() != b.index()) {
    return false;
  }
  if (const auto* p = std::get_if<LineShape>(&a)) {
    const auto& q = std::get<LineShape>(b);
    return (meets(p->start, q.start) && meets(p->end, q.end)) ||
           (meets(p->start, q.end) && meets(p->end, q.start));
  }
  if (const auto* p = std::get_if<ArcShape>(&a)) {
    const auto& q = std::get<ArcShape>(b);
    if (!meets(p->centre, q.centre)) {
      return false;
    }
    return p->turn == q.turn ? meets(p->start, q.start) && meets(p->end, q.end)
                             : meets(p->start, q.end) && meets(p->end, q.start);
  }
  const auto& p = std::get<CircleShape>(a);
  const auto& q = std::get<CircleShape>(b);
  return meets(p.centre, q.centre) &&
         sameCoordinate(std::fabs(p.radius), std::fabs(q.radius));
}

// Shapes from a few points, each nudged by up to two units of the last
// decimal, so that many are the same or nearly the same. No arc here has
// ends that meet: a full turn is compared as a circle, not as an arc.
Shapes randomDrawing(std::mt19937& random, int records) {
  std::uniform_int_distribution<int> cell(0, 3);
  std::uniform_int_distribution<int> nudge(-2, 2);
  std::uniform_int_distribution<int> kind(0, 2);
  auto point = [&] {
    return Point{cell(random) + nudge(random) * 1e-5,
                 cell(random) * 1e-5 + nudge(random) * 1e-5};
  };
  Shapes shapes;
  while (shapes.size() < static_cast<std::size_t>(records)) {
    Point a = point();
    Point b = point();
    int k = kind(random);
    if (k == 0) {
      shapes.push_back(LineShape{a, b});
    } else if (k == 1 && !meets(a, b)) {
      shapes.push_back(ArcShape{point(), a, b, random() % 2 ? ccw : cw});
    } else if (k == 2) {
      shapes.push_back(CircleShape{
          a,
          (1 + cell(random)) * (random() % 2 ? 1 : -1) + nudge(random) * 1e-5});
    }
  }
  return shapes;
}

TEST(DoubleCheck, SameAsEveryRecordAgainstEveryOther) {
  std::mt19937 random(23);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Shapes shapes = randomDrawing(random, 300);
    std::vector<std::uint32_t> plain;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (sameShape(shapes[i], shapes[j])) {
          plain.push_back(static_cast<std::uint32_t>(i + 1));
          break;
        }
      }
    }
    std::vector<std::uint32_t> fast;
    for (const DrawnTwice& twice : check(shapes)) {
      fast.push_back(twice.lineNumber);
      ASSERT_TRUE(sameShape(shapes[twice.lineNumber - 1],
                            shapes[twice.earlierLine - 1]));
    }
    EXPECT_EQ(fast, plain);
  }
}

}  // namespace
