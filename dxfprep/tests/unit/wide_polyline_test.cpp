// A wide polyline's band against a plain model: the area a band of
// constant width covers is its centre line's length times the width (the
// corners add outside what they take inside), and no point of its outline
// comes nearer the centre line than half the width. And the edges a
// SOLID, TRACE or 3DFACE shows.
#include "entities/wide_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/shapes.h"
#include "entities/face_outline.h"

namespace {

using dxfprep::PolylineShape;
using dxfprep::SegmentWidths;
using dxfprep::SourceVertex;
using dxfprep::Vec2;
using dxfprep::Vec3;

struct Vertex {
  double x, y, bulge;
};

PolylineShape shapeOf(const std::vector<Vertex>& vertices, bool closed,
                      double width) {
  PolylineShape shape;
  shape.closed = closed;
  for (const Vertex& vertex : vertices) {
    shape.path.push_back({{vertex.x, vertex.y, 0}, vertex.bulge});
    shape.widths.push_back({width, width});
  }
  return shape;
}

// The arc of a bulge from a to b: its centre, radius and signed sweep, by
// the angle at the centre: four times the arc tangent of the bulge.
struct ArcModel {
  Vec2 centre;
  double radius;
  double start;  // radians
  double sweep;
};
ArcModel arcOf(Vec2 a, Vec2 b, double bulge) {
  double sweep = 4 * std::atan(bulge);
  double chord = std::hypot(b.x - a.x, b.y - a.y);
  double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
  // The centre lies off the chord's middle, to the left for a positive
  // bulge, by radius * cos(sweep / 2).
  double off = radius * std::cos(sweep / 2) * (bulge > 0 ? 1 : -1);
  Vec2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
  Vec2 left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  Vec2 centre{middle.x + off * left.x, middle.y + off * left.y};
  return {centre, radius, std::atan2(a.y - centre.y, a.x - centre.x), sweep};
}

// The area a closed path encloses, counter-clockwise positive: the chords'
// shoelace and, for each arc, the segment between it and its chord.
double areaOf(const std::vector<SourceVertex>& path) {
  double area = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    Vec2 a{path[i].point.x, path[i].point.y};
    const Vec3& next = path[(i + 1) % path.size()].point;
    Vec2 b{next.x, next.y};
    area += (a.x * b.y - b.x * a.y) / 2;
    if (path[i].bulge != 0) {
      ArcModel arc = arcOf(a, b, path[i].bulge);
      double theta = std::fabs(arc.sweep);
      double segment = arc.radius * arc.radius / 2 * (theta - std::sin(theta));
      area += path[i].bulge > 0 ? segment : -segment;
    }
  }
  return area;
}

// Points along a path, a hundred a segment.
std::vector<Vec2> samples(const std::vector<SourceVertex>& path, bool closed) {
  std::vector<Vec2> points;
  size_t segments = closed ? path.size() : path.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a{path[i].point.x, path[i].point.y};
    const Vec3& next = path[(i + 1) % path.size()].point;
    Vec2 b{next.x, next.y};
    for (int k = 0; k < 100; ++k) {
      double t = k / 100.0;
      if (path[i].bulge == 0) {
        points.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      } else {
        ArcModel arc = arcOf(a, b, path[i].bulge);
        double angle = arc.start + t * arc.sweep;
        points.push_back({arc.centre.x + arc.radius * std::cos(angle),
                          arc.centre.y + arc.radius * std::sin(angle)});
      }
    }
  }
  if (!closed) {
    points.push_back({path.back().point.x, path.back().point.y});
  }
  return points;
}

double length(const std::vector<SourceVertex>& path, bool closed) {
  double sum = 0;
  size_t segments = closed ? path.size() : path.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a{path[i].point.x, path[i].point.y};
    const Vec3& next = path[(i + 1) % path.size()].point;
    Vec2 b{next.x, next.y};
    if (path[i].bulge == 0) {
      sum += std::hypot(b.x - a.x, b.y - a.y);
    } else {
      ArcModel arc = arcOf(a, b, path[i].bulge);
      sum += arc.radius * std::fabs(arc.sweep);
    }
  }
  return sum;
}

// The distance from p to the centre line, by its samples, finely; and
// whether the nearest sample is an end of an open one, where the line
// across the end comes nearer.
double distanceToPath(Vec2 p, const std::vector<Vec2>& centre, bool closed,
                      bool& atEnd) {
  double nearest = HUGE_VAL;
  size_t nearestIndex = 0;
  for (size_t i = 0; i < centre.size(); ++i) {
    double distance = std::hypot(p.x - centre[i].x, p.y - centre[i].y);
    if (distance < nearest) {
      nearest = distance;
      nearestIndex = i;
    }
  }
  atEnd = !closed && (nearestIndex == 0 || nearestIndex + 1 == centre.size());
  return nearest;
}

struct BandCase {
  std::string name;
  std::vector<Vertex> vertices;
  bool closed;
  double width;
};

const std::vector<BandCase> bandCases = {
    {"square, closed",
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
     true,
     2},
    {"L, open", {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}}, false, 1},
    {"zigzag, open", {{0, 0, 0}, {4, 3, 0}, {8, 0, 0}, {12, 3, 0}}, false, 0.5},
    {"slot, closed: lines and half circles",
     {{0, 0, 0}, {10, 0, 1}, {10, 4, 0}, {0, 4, 1}},
     true,
     1},
    {"hook, open: a line and a quarter arc turning right",
     {{0, 0, 0}, {10, 0, -0.41421356237309503}, {13, -3, 0}},
     false,
     1},
    {"rounded square, closed, clockwise",
     {{0, 2, 0},
      {0, 8, -0.41421356237309503},
      {2, 10, 0},
      {8, 10, -0.41421356237309503},
      {10, 8, 0},
      {10, 2, -0.41421356237309503},
      {8, 0, 0},
      {2, 0, -0.41421356237309503}},
     true,
     1},
};

TEST(WidePolyline, BandsCoverTheirLengthTimesTheirWidth) {
  for (const BandCase& band : bandCases) {
    SCOPED_TRACE(band.name);
    PolylineShape shape = shapeOf(band.vertices, band.closed, band.width);
    ASSERT_TRUE(dxfprep::isWide(shape));
    dxfprep::WideOutline outline = dxfprep::wideOutline(shape);
    EXPECT_TRUE(outline.circles.empty());
    ASSERT_EQ(outline.loops.size(), band.closed ? 2u : 1u);
    double covered = 0;
    if (band.closed) {
      covered = std::fabs(std::fabs(areaOf(outline.loops[0])) -
                          std::fabs(areaOf(outline.loops[1])));
    } else {
      covered = std::fabs(areaOf(outline.loops[0]));
    }
    double expected = length(shape.path, band.closed) * band.width;
    EXPECT_NEAR(covered, expected, 1e-9 * expected);
    std::vector<Vec2> centre = samples(shape.path, band.closed);
    for (const std::vector<SourceVertex>& loop : outline.loops) {
      for (const Vec2& point : samples(loop, true)) {
        // The samples of the centre line lie a hundredth of a segment
        // apart: the nearest is at most that much farther than the line.
        bool atEnd = false;
        double distance = distanceToPath(point, centre, band.closed, atEnd);
        if (!atEnd) {
          EXPECT_GE(distance, band.width / 2 - 1e-9);
        }
      }
    }
  }
}

// How far p lies from the line or circle a centre-line segment lies on.
double offsetFrom(Vec2 p, Vec2 a, Vec2 b, double bulge) {
  if (bulge == 0) {
    double chord = std::hypot(b.x - a.x, b.y - a.y);
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
           chord;
  }
  ArcModel arc = arcOf(a, b, bulge);
  return std::fabs(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) -
                   arc.radius);
}

TEST(WidePolyline, EdgesMeetWhereTheyCrossAtCornersWithArcs) {
  // Lines and arcs meeting at angles, not tangent: each corner of each
  // edge lies half the width from both segments that meet there, and no
  // piece joins them.
  std::vector<Vertex> vertices = {
      {0, 0, 0.4}, {3, 0, 0}, {3, 2, -0.3}, {0, 2, 0.2}};
  double width = 0.5;
  PolylineShape shape = shapeOf(vertices, true, width);
  dxfprep::WideOutline outline = dxfprep::wideOutline(shape);
  ASSERT_EQ(outline.loops.size(), 2u);
  std::vector<Vec2> centre = samples(shape.path, true);
  for (const std::vector<SourceVertex>& loop : outline.loops) {
    for (const Vec2& point : samples(loop, true)) {
      bool atEnd = false;
      EXPECT_GE(distanceToPath(point, centre, true, atEnd), width / 2 - 1e-9);
    }
    ASSERT_EQ(loop.size(), vertices.size());
    for (size_t k = 0; k < loop.size(); ++k) {
      Vec2 corner{loop[k].point.x, loop[k].point.y};
      const Vertex& before = vertices[(k + vertices.size() - 1) % 4];
      const Vertex& at = vertices[k];
      const Vertex& after = vertices[(k + 1) % 4];
      EXPECT_NEAR(
          offsetFrom(corner, {before.x, before.y}, {at.x, at.y}, before.bulge),
          width / 2, 1e-12);
      EXPECT_NEAR(
          offsetFrom(corner, {at.x, at.y}, {after.x, after.y}, at.bulge),
          width / 2, 1e-12);
    }
  }
}

TEST(WidePolyline, ACornerTurnedAlmostBackIsJoinedAcross) {
  // The edges of a corner of about 11 degrees would meet some ten
  // half-widths out: a straight piece joins their ends instead.
  PolylineShape shape = shapeOf({{0, 0, 0}, {10, 0, 0}, {0, 2, 0}}, false, 1);
  dxfprep::WideOutline outline = dxfprep::wideOutline(shape);
  ASSERT_EQ(outline.loops.size(), 1u);
  for (const SourceVertex& vertex : outline.loops[0]) {
    EXPECT_LE(vertex.point.x, 10.5 + 1e-12);
  }
}

TEST(WidePolyline, ADonutIsTwoCirclesAndAFullOneIsOne) {
  PolylineShape ring = shapeOf({{0, 0, 1}, {10, 0, 1}}, true, 2);
  dxfprep::WideOutline outline = dxfprep::wideOutline(ring);
  ASSERT_EQ(outline.circles.size(), 2u);
  EXPECT_EQ(outline.circles[0].radius, 6);
  EXPECT_EQ(outline.circles[1].radius, 4);
  EXPECT_EQ(outline.circles[0].centre.x, 5);
  PolylineShape disc = shapeOf({{0, 0, -1}, {4, 0, -1}}, true, 4);
  outline = dxfprep::wideOutline(disc);
  ASSERT_EQ(outline.circles.size(), 1u);
  EXPECT_EQ(outline.circles[0].radius, 4);
}

TEST(WidePolyline, AnInnerEdgePastTheCentreShrinksToIt) {
  // A half circle of radius 1, 3 wide: its inner edge would pass the
  // centre (1, 0).
  PolylineShape shape = shapeOf({{0, 0, 1}, {2, 0, 0}}, false, 3);
  dxfprep::WideOutline outline = dxfprep::wideOutline(shape);
  ASSERT_EQ(outline.loops.size(), 1u);
  bool centreMet = false;
  for (const SourceVertex& vertex : outline.loops[0]) {
    centreMet |= vertex.point.x == 1 && vertex.point.y == 0;
  }
  EXPECT_TRUE(centreMet);
}

TEST(WidePolyline, ZeroWidthsAndSpatialPolylinesAreNotWide) {
  EXPECT_FALSE(dxfprep::isWide(shapeOf({{0, 0, 0}, {1, 0, 0}}, false, 0)));
  PolylineShape spatial = shapeOf({{0, 0, 0}, {1, 0, 0}}, false, 1);
  spatial.kind = PolylineShape::Kind::spatial;
  EXPECT_FALSE(dxfprep::isWide(spatial));
  // The widths of an open polyline's last vertex start no segment.
  PolylineShape lastOnly = shapeOf({{0, 0, 0}, {1, 0, 0}}, false, 0);
  lastOnly.widths[1] = SegmentWidths{3, 3};
  EXPECT_FALSE(dxfprep::isWide(lastOnly));
}

dxfprep::Entity faceEntity(const std::string& kind, const Vec3 (&corners)[4],
                           long hidden) {
  dxfprep::Entity entity;
  entity.name = kind;
  for (int corner = 0; corner < 4; ++corner) {
    int code = 10 + corner;
    entity.groups.push_back({code, std::to_string(corners[corner].x), 0});
    entity.groups.push_back({code + 10, std::to_string(corners[corner].y), 0});
    entity.groups.push_back({code + 20, std::to_string(corners[corner].z), 0});
  }
  entity.groups.push_back({70, std::to_string(hidden), 0});
  return entity;
}

struct FaceCase {
  std::string name;
  long hidden;
  bool triangle;
  // Each run by the corners' x (corner k at x = k, y = k * k).
  std::vector<std::vector<double>> runs;
  bool closed;
};

const std::vector<FaceCase> faceCases = {
    {"all seen", 0, false, {{1, 2, 3, 4}}, true},
    {"none seen", 15, false, {}, false},
    {"first hidden", 1, false, {{2, 3, 4, 1}}, false},
    {"last hidden", 8, false, {{1, 2, 3, 4}}, false},
    {"first and third hidden", 5, false, {{2, 3}, {4, 1}}, false},
    {"all but the second hidden", 13, false, {{2, 3}}, false},
    {"triangle, all seen", 0, true, {{1, 2, 3}}, true},
    // The third edge has no length; the fourth runs from corner 3 back.
    {"triangle, the zero edge's flag", 4, true, {{1, 2, 3}}, true},
    {"triangle, closing edge hidden", 8, true, {{1, 2, 3}}, false},
};

TEST(FaceOutline, RunsOfSeenEdges) {
  for (const FaceCase& face : faceCases) {
    SCOPED_TRACE(face.name);
    Vec3 corners[4] = {{1, 1, 0}, {2, 4, 0}, {3, 9, 0}, {4, 16, 0}};
    if (face.triangle) {
      corners[3] = corners[2];
    }
    bool closed = false;
    std::vector<std::vector<Vec3>> runs = dxfprep::seenRuns(
        dxfprep::faceOutline(faceEntity("3DFACE", corners, face.hidden)),
        closed);
    EXPECT_EQ(closed, face.closed);
    ASSERT_EQ(runs.size(), face.runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
      ASSERT_EQ(runs[r].size(), face.runs[r].size());
      for (size_t k = 0; k < runs[r].size(); ++k) {
        EXPECT_EQ(runs[r][k].x, face.runs[r][k]);
      }
    }
  }
}

TEST(FaceOutline, ASolidsCornersRunOneTwoFourThree) {
  Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  bool closed = false;
  // A SOLID has no hidden edges: group 70 is not its flags.
  std::vector<std::vector<Vec3>> runs = dxfprep::seenRuns(
      dxfprep::faceOutline(faceEntity("SOLID", corners, 15)), closed);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(closed);
  ASSERT_EQ(runs[0].size(), 4u);
  EXPECT_EQ(runs[0][2].x, 1);
  EXPECT_EQ(runs[0][2].y, 1);
  EXPECT_EQ(runs[0][3].x, 0);
  EXPECT_EQ(runs[0][3].y, 1);
  // Two distinct corners: one line.
  Vec3 flat[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  runs = dxfprep::seenRuns(dxfprep::faceOutline(faceEntity("TRACE", flat, 0)),
                           closed);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(closed);
  EXPECT_EQ(runs[0].size(), 2u);
}

}  // namespace
