#include "ordering/path_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/angles.h"

namespace {

using dxfprep::Path;
using dxfprep::PolyVertex;
using dxfprep::Vec2;

Path closedPath(std::vector<PolyVertex> vertices) {
  return {std::move(vertices), true};
}

// A circle as the ordering makes one: two half turns from its point at 0
// degrees, counter-clockwise.
Path circlePath(Vec2 centre, double radius, double bulge = 1) {
  return closedPath({{{centre.x + radius, centre.y}, bulge},
                     {{centre.x - radius, centre.y}, bulge}});
}

// The plain model: the path as a polygon of many short chords (each arc in
// a thousand, none more than 1e-4 from the arc here), and the crossing count
// of a ray to the right along the point's height.
std::vector<Vec2> chordPolygon(const Path& path) {
  std::vector<Vec2> corners;
  size_t n = path.vertices.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 from = path.vertices[i].point;
    Vec2 to = path.vertices[(i + 1) % n].point;
    double bulge = path.vertices[i].bulge;
    corners.push_back(from);
    if (bulge == 0) {
      continue;
    }
    Vec2 centre = dxfprep::bulgeCentre(from, to, bulge);
    double radius = dxfprep::length(from - centre);
    double start = std::atan2(from.y - centre.y, from.x - centre.x);
    double sweep = 4 * std::atan(bulge);
    constexpr int pieces = 1000;
    for (int k = 1; k < pieces; ++k) {
      double angle = start + sweep * k / pieces;
      corners.push_back({centre.x + radius * std::cos(angle),
                         centre.y + radius * std::sin(angle)});
    }
  }
  return corners;
}

bool insidePolygon(Vec2 p, const std::vector<Vec2>& corners) {
  bool inside = false;
  for (size_t i = 0; i < corners.size(); ++i) {
    Vec2 a = corners[i];
    Vec2 b = corners[(i + 1) % corners.size()];
    if ((a.y > p.y) != (b.y > p.y) &&
        p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

bool insideChords(Vec2 p, const Path& path) {
  return insidePolygon(p, chordPolygon(path));
}

// Points on the chord of an arc lie on the edge of the chord polygon and of
// the arc's region at once, and points level with a vertex on the crossing
// count's edge: each is inside or outside as the linework says.
TEST(InsidePath, PointsOnChordsAndLevelWithVertices) {
  // A 20 x 20 square with its top side bulged out (up to y = 30) or in
  // (down to y = 10), drawn counter-clockwise.
  auto square = [](double topBulge) {
    return closedPath(
        {{{0, 0}, 0}, {{20, 0}, 0}, {{20, 20}, topBulge}, {{0, 20}, 0}});
  };
  // Upper half of a disc: a side along y = 0 and a half turn over it.
  Path halfDisc = closedPath({{{0, 0}, 0}, {{20, 0}, 1}});
  Path diamond =
      closedPath({{{5, 0}, 0}, {{10, 5}, 0}, {{5, 10}, 0}, {{0, 5}, 0}});
  struct Case {
    std::string what;
    Path path;
    Vec2 point;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"a circle's centre", circlePath({0, 0}, 10), {0, 0}, true},
      {"a washer's hole's first point", circlePath({0, 0}, 10), {5, 0}, true},
      {"on the chord, left", circlePath({0, 0}, 10), {-5, 0}, true},
      {"a clockwise circle's centre", circlePath({0, 0}, 10, -1), {0, 0}, true},
      {"a clockwise circle, on the chord",
       circlePath({0, 0}, 10, -1),
       {5, 0},
       true},
      {"off a circle, level with its chord",
       circlePath({0, 0}, 10),
       {15, 0},
       false},
      {"left of a circle, level with its chord",
       circlePath({0, 0}, 10),
       {-15, 0},
       false},
      {"in the upper half", circlePath({0, 0}, 10), {0, 5}, true},
      {"in the lower half", circlePath({0, 0}, 10), {3, -9}, true},
      {"on a chord inside the bulge", square(1), {5, 20}, true},
      {"in the bulge", square(1), {10, 25}, true},
      {"on a chord above a bulge in", square(-1), {5, 20}, false},
      {"in the bulge in", square(-1), {10, 15}, false},
      {"beside the bulge in", square(-1), {1, 15}, true},
      {"in a half disc", halfDisc, {10, 5}, true},
      {"under a half disc", halfDisc, {10, -1}, false},
      {"level with a diamond's corner, inside", diamond, {2, 5}, true},
      {"level with a diamond's corner, right", diamond, {11, 5}, false},
      {"level with a diamond's corner, left", diamond, {-1, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dxfprep::insidePath(c.point, c.path), c.inside) << c.what;
    EXPECT_EQ(insideChords(c.point, c.path), c.inside) << c.what << " (model)";
  }
}

// Random rounded shapes and points on a grid of whole and half numbers, so
// that many lie on chords and level with vertices: the answer is the
// model's wherever the point lies clear of the linework.
TEST(InsidePath, AsThePlainModelSays) {
  std::mt19937 random(25);
  std::uniform_int_distribution<int> coordinate(-8, 8);
  std::uniform_int_distribution<int> bulgeTenths(-12, 12);
  int compared = 0;
  for (int shape = 0; shape < 60; ++shape) {
    Path path;
    path.closed = true;
    int corners = 2 + shape % 4;
    for (int k = 0; k < corners; ++k) {
      double bulge = k % 2 == 0 ? bulgeTenths(random) / 10.0 : 0;
      path.vertices.push_back(
          {{double(coordinate(random)), double(coordinate(random))}, bulge});
    }
    std::vector<Vec2> model = chordPolygon(path);
    for (int x = -24; x <= 24; ++x) {
      for (int y = -24; y <= 24; ++y) {
        Vec2 p{x / 2.0, y / 2.0};
        if (dxfprep::nearestOnPath(p, path).distance < 0.01) {
          continue;
        }
        ++compared;
        ASSERT_EQ(dxfprep::insidePath(p, path), insidePolygon(p, model))
            << "shape " << shape << " at (" << p.x << ", " << p.y << ")";
      }
    }
  }
  EXPECT_GT(compared, 50000);
}

}  // namespace
