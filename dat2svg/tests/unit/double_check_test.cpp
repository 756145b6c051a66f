// Records drawn twice: small drawings worked out by hand, and many random
// ones, crowds of nearly the same records among them, against comparing
// every record with every other.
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
  std::vector<DrawnTwice> drawnTwice;
};

const DoubleCase doubleCases[] = {
    {"the same line", {line(0, 0, 10, 5), line(0, 0, 10, 5)}, {{2, 1}}},
    {"the same line reversed",
     {line(0, 0, 10, 5), line(10, 5, 0, 0)},
     {{2, 1}}},
    {"within the resolution",
     {line(0, 0, 10, 5), line(10.00001, 4.99999, -0.00001, 0)},
     {{2, 1}}},
    {"two units apart", {line(0, 0, 10, 5), line(10.00002, 5, 0, 0)}, {}},
    {"nearly upright, the ends in the other order",
     {line(0.00001, 0, 0, 10), line(0, 0, 0.00001, 10)},
     {{2, 1}}},
    {"three copies name the first",
     {line(0, 0, 1, 1), line(1, 1, 0, 0), line(0, 0, 1, 1)},
     {{2, 1}, {3, 1}}},
    {"a chain of neighbours one unit apart",
     {line(0, 0, 1, 1), line(0.00001, 0, 1, 1), line(0.00002, 0, 1, 1)},
     {{2, 1}, {3, 2}}},
    {"an arc and the same arc the other way round",
     {ArcShape{{0, 0}, {1, 0}, {0, 1}, ccw},
      ArcShape{{0, 0}, {0, 1}, {1, 0}, cw}},
     {{2, 1}}},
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
     {{2, 1}, {3, 1}}},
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
    std::vector<DrawnTwice> found = check(c.shapes);
    ASSERT_EQ(found.size(), c.drawnTwice.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].lineNumber, c.drawnTwice[i].lineNumber);
      EXPECT_EQ(found[i].earlierLine, c.drawnTwice[i].earlierLine);
    }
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

// Copies of a few records, each copy as written or turned round, and
// nudged by a fifth of a unit of the last decimal up to two units, so
// that crowds of records lie nearly on each other, some the same as only
// part of another crowd; or far out, where neighbouring doubles are more
// than a unit apart.
Shapes crowdedDrawing(std::mt19937& random, int records, double origin) {
  std::uniform_int_distribution<int> which(0, 5);
  std::uniform_int_distribution<int> nudge(-10, 10);
  std::uniform_int_distribution<int> ulps(-2, 2);
  auto near = [&](double v) {
    if (origin > 1e10) {
      for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) {
        v = std::nextafter(v, n > 0 ? 2 * v : 0);
      }
      return v;
    }
    return v + nudge(random) * 2e-6;
  };
  auto point = [&](double x, double y) {
    return Point{near(origin + x), near(origin + y)};
  };
  Shapes shapes;
  while (shapes.size() < static_cast<std::size_t>(records)) {
    bool turned = random() % 2 != 0;
    switch (which(random)) {
      case 0:
      case 1: {
        Point a = point(0, 0);
        Point b = point(which(random) < 3 ? 0.00001 : 3, 4);
        shapes.push_back(turned ? LineShape{b, a} : LineShape{a, b});
        break;
      }
      case 2:
        // No length at all: every one of them at one point.
        shapes.push_back(LineShape{point(1, 1), point(1, 1)});
        break;
      case 3: {
        Point c = point(0, 0);
        Point a = point(5, 0);
        Point b = point(0, 5);
        shapes.push_back(turned ? ArcShape{c, b, a, cw}
                                : ArcShape{c, a, b, ccw});
        break;
      }
      default:
        shapes.push_back(
            CircleShape{point(2, 2), (turned ? -1 : 1) * near(origin + 1)});
    }
  }
  return shapes;
}

std::vector<std::uint32_t> plainDrawnTwice(const Shapes& shapes) {
  std::vector<std::uint32_t> plain;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (sameShape(shapes[i], shapes[j])) {
        plain.push_back(static_cast<std::uint32_t>(i + 1));
        break;
      }
    }
  }
  return plain;
}

// Each record found repeats an earlier one, and those found are those
// that comparing every two finds.
void expectAsPlain(const Shapes& shapes) {
  std::vector<std::uint32_t> fast;
  for (const DrawnTwice& twice : check(shapes)) {
    fast.push_back(twice.lineNumber);
    ASSERT_LT(twice.earlierLine, twice.lineNumber);
    ASSERT_TRUE(
        sameShape(shapes[twice.lineNumber - 1], shapes[twice.earlierLine - 1]));
  }
  EXPECT_EQ(fast, plainDrawnTwice(shapes));
}

TEST(DoubleCheck, CrowdsAsEveryRecordAgainstEveryOther) {
  std::mt19937 random(31);
  for (double origin : {0.0, -250.0, 0x1p36, 1e12, 1e300}) {
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(testing::Message() << origin << " " << round);
      expectAsPlain(crowdedDrawing(random, 400, origin));
    }
  }
}

TEST(DoubleCheck, ThousandsOfCopiesNameTheFirst) {
  Shapes shapes(5000, LineShape{{1, 2}, {3, 4}});
  for (std::size_t i = 1; i < shapes.size(); i += 2) {
    shapes[i] = LineShape{{3, 4}, {1, 2}};
  }
  std::vector<DrawnTwice> found = check(shapes);
  ASSERT_EQ(found.size(), shapes.size() - 1);
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].lineNumber, i + 2);
    EXPECT_EQ(found[i].earlierLine, 1u);
  }
}

TEST(DoubleCheck, SameAsEveryRecordAgainstEveryOther) {
  std::mt19937 random(23);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    expectAsPlain(randomDrawing(random, 300));
  }
}

}  // namespace
