// The measures of paths that the directions and the leads rest on, against
// the same paths walked in small steps: the signed area, the tangents at
// the ends, the length; and whether a point lies inside, where it lies on
// the line of an arc's chord.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/angles.h"
#include "ordering/contour_direction.h"
#include "ordering/path_geometry.h"

namespace {

using dxfprep::Path;
using dxfprep::PolyVertex;
using dxfprep::Segment;
using dxfprep::Vec2;

// The point a fraction of the way along a segment, by the arc's own
// angles: its centre and radius from its ends and its included angle.
Vec2 walk(const Segment& segment, double fraction) {
  if (segment.bulge == 0) {
    return segment.from + fraction * (segment.to - segment.from);
  }
  double angle = 4 * std::atan(segment.bulge);
  Vec2 chord = segment.to - segment.from;
  double half = dxfprep::length(chord) / 2;
  double radius = half / std::sin(std::fabs(angle) / 2);
  // The centre lies off the chord's middle, to its left for an arc of less
  // than half a turn counter-clockwise.
  double off = std::sqrt(std::max(0.0, radius * radius - half * half));
  bool left = (angle > 0) == (std::fabs(angle) < dxfprep::pi);
  Vec2 normal{-chord.y / (2 * half), chord.x / (2 * half)};
  Vec2 centre =
      0.5 * (segment.from + segment.to) + (left ? off : -off) * normal;
  Vec2 start = segment.from - centre;
  double c = std::cos(angle * fraction);
  double s = std::sin(angle * fraction);
  return centre + Vec2{c * start.x - s * start.y, s * start.x + c * start.y};
}

std::vector<Vec2> walked(const Path& path) {
  constexpr int steps = 20000;
  std::vector<Vec2> points;
  size_t n = path.vertices.size();
  size_t count = path.closed ? n : n - 1;
  for (size_t i = 0; i < count; ++i) {
    Segment segment{path.vertices[i].point, path.vertices[(i + 1) % n].point,
                    path.vertices[i].bulge};
    for (int k = 0; k < steps; ++k) {
      points.push_back(walk(segment, double(k) / steps));
    }
  }
  if (!path.closed) {
    points.push_back(path.vertices.back().point);
  }
  return points;
}

double shoelace(const std::vector<Vec2>& points) {
  double twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    twice += dxfprep::cross(points[i], points[(i + 1) % points.size()]);
  }
  return twice / 2;
}

double walkedLength(const std::vector<Vec2>& points, bool closed) {
  double total = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    total += dxfprep::distance(points[i], points[i + 1]);
  }
  if (closed) {
    total += dxfprep::distance(points.back(), points.front());
  }
  return total;
}

struct PathCase {
  const char* name;
  Path path;
};

std::vector<PathCase> paths() {
  double quarter = std::tan(dxfprep::pi / 8);
  return {
      {"circle counter-clockwise", {{{{5, 0}, 1}, {{-5, 0}, 1}}, true}},
      {"circle clockwise", {{{{5, 0}, -1}, {{-5, 0}, -1}}, true}},
      {"rectangle clockwise",
       {{{{0, 0}, 0}, {{0, 3}, 0}, {{4, 3}, 0}, {{4, 0}, 0}}, true}},
      {"rounded corners",
       {{{{1, 0}, 0},
         {{9, 0}, quarter},
         {{10, 1}, 0},
         {{10, 4}, quarter},
         {{9, 5}, 0},
         {{1, 5}, quarter},
         {{0, 4}, 0},
         {{0, 1}, quarter}},
        true}},
      {"a bite out of a square, more than half a circle",
       {{{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{3, 4}, 2.5}, {{1, 4}, 0}},
        true}},
      {"a window with one side bulging out",
       {{{{40, 5}, 0}, {{55, 5}, 0.4}, {{55, 20}, 0}, {{40, 20}, 0}}, true}},
      {"open, closed by its chord",
       {{{{0, 0}, -0.7}, {{6, 0}, 0}, {{6, 2}, 0}}, false}},
  };
}

TEST(PathGeometry, SignedAreaIsThatOfThePathWalked) {
  for (const PathCase& c : paths()) {
    SCOPED_TRACE(c.name);
    std::vector<Vec2> points = walked(c.path);
    double model = shoelace(points);
    EXPECT_NEAR(dxfprep::signedArea(c.path), model,
                1e-6 * std::fabs(model) + 1e-9);
  }
}

TEST(PathGeometry, LengthIsThatOfThePathWalked) {
  for (const PathCase& c : paths()) {
    SCOPED_TRACE(c.name);
    double model = walkedLength(walked(c.path), c.path.closed);
    EXPECT_NEAR(dxfprep::pathLength(c.path), model, 1e-6 * model);
  }
}

// The tangent at each end of every segment is the direction of the first
// and the last small step along it.
TEST(PathGeometry, TangentsAreTheDirectionsOfTheFirstAndLastSteps) {
  constexpr double step = 1e-7;
  for (const PathCase& c : paths()) {
    SCOPED_TRACE(c.name);
    size_t count = dxfprep::segmentCount(c.path);
    for (size_t i = 0; i < count; ++i) {
      Segment segment = dxfprep::segmentAt(c.path, i);
      Vec2 first = walk(segment, step) - segment.from;
      Vec2 last = segment.to - walk(segment, 1 - step);
      Vec2 start = dxfprep::startTangent(segment);
      Vec2 end = dxfprep::endTangent(segment);
      EXPECT_NEAR(dxfprep::cross(start, first) / dxfprep::length(first), 0,
                  1e-6);
      EXPECT_GT(dxfprep::dot(start, first), 0);
      EXPECT_NEAR(dxfprep::cross(end, last) / dxfprep::length(last), 0, 1e-6);
      EXPECT_GT(dxfprep::dot(end, last), 0);
      EXPECT_NEAR(dxfprep::length(start), 1, 1e-12);
    }
  }
}

// A circle of two halves has both halves on one chord: a point on the
// chord's line inside the circle lies inside, one beyond it outside, for
// a level and an upright chord and either way round.
TEST(PathGeometry, PointsOnTheLineOfAChordLieInsideExactlyOnce) {
  struct Case {
    Path path;
    Vec2 point;
    bool inside;
  };
  Path level{{{{25, 15}, 1}, {{15, 15}, 1}}, true};
  Path levelClockwise{{{{25, 15}, -1}, {{15, 15}, -1}}, true};
  Path upright{{{{20, 20}, 1}, {{20, 10}, 1}}, true};
  Case cases[] = {
      {level, {24, 15}, true},           {level, {20, 15}, true},
      {level, {16, 15}, true},           {level, {26, 15}, false},
      {level, {14, 15}, false},          {levelClockwise, {23, 15}, true},
      {levelClockwise, {30, 15}, false}, {upright, {20, 12}, true},
      {upright, {20, 19}, true},         {upright, {20, 21}, false},
      {upright, {20, 9}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dxfprep::insidePath(c.point, c.path), c.inside)
        << c.point.x << ", " << c.point.y;
  }
}

// Outlines counter-clockwise and holes clockwise, or the other way; a
// contour of no area stays as it is.
TEST(ContourDirection, OutlinesOneWayHolesTheOther) {
  using dxfprep::OutlineDirection;
  struct Case {
    size_t depth;
    double area;
    OutlineDirection outlines;
    bool turn;
    bool scrapLeft;  // after turning
  };
  Case cases[] = {
      {0, 5, OutlineDirection::counterClockwise, false, false},
      {0, -5, OutlineDirection::counterClockwise, true, false},
      {1, 5, OutlineDirection::counterClockwise, true, false},
      {1, -5, OutlineDirection::counterClockwise, false, false},
      {2, -5, OutlineDirection::counterClockwise, true, false},
      {0, 5, OutlineDirection::clockwise, true, true},
      {1, 5, OutlineDirection::clockwise, false, true},
      {3, -5, OutlineDirection::clockwise, true, true},
      {0, 0, OutlineDirection::counterClockwise, false, false},
  };
  for (const Case& c : cases) {
    bool turn = dxfprep::mustTurn(c.depth, c.area, c.outlines);
    EXPECT_EQ(turn, c.turn) << c.depth << " " << c.area;
    if (c.area != 0) {
      EXPECT_EQ(dxfprep::scrapOnLeft(c.depth, turn ? -c.area : c.area),
                c.scrapLeft)
          << c.depth << " " << c.area;
    }
  }
}

}  // namespace
