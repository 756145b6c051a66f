// The part's mirror and turn, and the extents of arcs and bulges, each
// against a plain model: points sampled along the curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "base/angles.h"
#include "base/shapes.h"
#include "entities/extents_survey.h"
#include "entities/part_placement.h"

namespace {

using dxfprep::PartPlacement;
using dxfprep::PlacingSink;
using dxfprep::PolyVertex;
using dxfprep::Vec2;

// Holds the last shape it was given.
struct LastShape : dxfprep::ShapeSink {
  Vec2 start, end, centre;
  double radius = 0, startDegrees = 0, endDegrees = 0;
  std::vector<PolyVertex> vertices;

  void line(Vec2 a, Vec2 b) override {
    start = a;
    end = b;
  }
  void arc(Vec2 c, double r, double a, double b) override {
    centre = c;
    radius = r;
    startDegrees = a;
    endDegrees = b;
  }
  void circle(Vec2 c, double r) override {
    centre = c;
    radius = r;
  }
  void polyline(const std::vector<PolyVertex>& v, bool) override {
    vertices = v;
  }
};

// The point of the plain model: mirrored, then turned by the rotation
// matrix, in long double, of the angle less whole turns (fmod: exact).
Vec2 modelPlace(Vec2 p, const PartPlacement& placement) {
  long double x = static_cast<long double>(placement.mirrorX ? -p.x : p.x);
  long double y = static_cast<long double>(placement.mirrorY ? -p.y : p.y);
  long double a =
      static_cast<long double>(std::fmod(placement.rotateDegrees, 360.0)) *
      3.14159265358979323846264L / 180;
  return {static_cast<double>(std::cos(a) * x - std::sin(a) * y),
          static_cast<double>(std::sin(a) * x + std::cos(a) * y)};
}

Vec2 onCircle(Vec2 centre, double radius, double degrees) {
  double a = degrees * dxfprep::pi / 180;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Where a polyline segment's arc is halfway: the sagitta off the chord's
// midpoint, to the right of the chord for a positive bulge.
Vec2 arcMiddle(Vec2 from, Vec2 to, double bulge) {
  Vec2 chord = to - from;
  Vec2 right{chord.y, -chord.x};
  return 0.5 * (from + to) + (bulge / 2) * right;
}

const PartPlacement placements[] = {
    {false, false, 90},    {false, false, 180}, {false, false, 270},
    {false, false, -90},   {false, false, 450}, {true, false, 0},
    {false, true, 0},      {true, true, 0},     {true, false, 90},
    {false, true, 30},     {true, false, -45},  {true, true, 123.4},
    {false, false, 1e300},
};

// At a multiple of 90 degrees every whole number stays whole, exactly,
// and a zero is never -0 (which the outputs would write as "-0").
TEST(PartPlacement, QuarterTurnsAndMirrorsAreExact) {
  for (const PartPlacement& placement : placements) {
    if (std::fmod(placement.rotateDegrees, 90) != 0) {
      continue;
    }
    LastShape last;
    PlacingSink sink(last, placement);
    for (Vec2 p : {Vec2{3, -7}, Vec2{0, 12345678}, Vec2{-0.0, 0}}) {
      sink.line(p, p);
      Vec2 model = modelPlace(p, placement);
      EXPECT_EQ(last.start.x, std::round(model.x) + 0.0);
      EXPECT_EQ(last.start.y, std::round(model.y) + 0.0);
      EXPECT_FALSE(std::signbit(last.start.x) && last.start.x == 0);
      EXPECT_FALSE(std::signbit(last.start.y) && last.start.y == 0);
    }
  }
}

// A placed arc still runs counter-clockwise through the placed points of
// the arc, with the same sweep.
TEST(PartPlacement, ArcsKeepTheirPoints) {
  const double arcs[][2] = {{10, 100}, {350, 20}, {0, 180}, {-30, 200}};
  for (const PartPlacement& placement : placements) {
    for (const auto& [start, end] : arcs) {
      LastShape last;
      PlacingSink sink(last, placement);
      Vec2 centre{4, -2};
      sink.arc(centre, 3, start, end);
      double sweep = dxfprep::sweepDegrees(start, end);
      EXPECT_NEAR(dxfprep::sweepDegrees(last.startDegrees, last.endDegrees),
                  sweep, 1e-9);
      for (int k = 0; k <= 10; ++k) {
        Vec2 placed =
            modelPlace(onCircle(centre, 3, start + sweep * k / 10), placement);
        // Mirrored, the arc runs the other way: its k-th point is the
        // placed arc's (10-k)-th.
        bool flips = placement.mirrorX != placement.mirrorY;
        double along = flips ? sweep * (10 - k) / 10 : sweep * k / 10;
        Vec2 point = onCircle(last.centre, 3, last.startDegrees + along);
        EXPECT_NEAR(point.x, placed.x, 1e-9);
        EXPECT_NEAR(point.y, placed.y, 1e-9);
      }
    }
  }
}

// A polyline's bulges follow: the middle of each placed arc is the placed
// middle of the arc.
TEST(PartPlacement, BulgesFollowTheMirror) {
  std::vector<PolyVertex> path = {{{0, 0}, 1}, {{4, 0}, -0.5}, {{8, 3}, 0}};
  for (const PartPlacement& placement : placements) {
    LastShape last;
    PlacingSink sink(last, placement);
    sink.polyline(path, false);
    ASSERT_EQ(last.vertices.size(), path.size());
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      Vec2 placed =
          modelPlace(arcMiddle(path[i].point, path[i + 1].point, path[i].bulge),
                     placement);
      Vec2 middle =
          arcMiddle(last.vertices[i].point, last.vertices[i + 1].point,
                    last.vertices[i].bulge);
      EXPECT_NEAR(middle.x, placed.x, 1e-9);
      EXPECT_NEAR(middle.y, placed.y, 1e-9);
    }
  }
}

// The box of many points along the curve: the extents are never smaller,
// and larger by no more than the gap between two samples.
void expectBoxOfSamples(const dxfprep::Extents& box,
                        const std::vector<Vec2>& samples, double gap) {
  dxfprep::Extents sampled;
  for (Vec2 p : samples) {
    sampled.add(p);
  }
  EXPECT_LE(box.low.x, sampled.low.x + 1e-12);
  EXPECT_LE(box.low.y, sampled.low.y + 1e-12);
  EXPECT_GE(box.high.x, sampled.high.x - 1e-12);
  EXPECT_GE(box.high.y, sampled.high.y - 1e-12);
  EXPECT_NEAR(box.low.x, sampled.low.x, gap);
  EXPECT_NEAR(box.low.y, sampled.low.y, gap);
  EXPECT_NEAR(box.high.x, sampled.high.x, gap);
  EXPECT_NEAR(box.high.y, sampled.high.y, gap);
}

// A box grows as the minimum and maximum of its sides and each point make
// it grow, whatever the points: infinities and numbers that are not numbers
// too. Which zero the minimum of 0 and -0 is, the compiler chooses (the
// library's function or its own inline form, by build): either is taken.
TEST(Extents, WidenAsTheMinimumAndMaximum) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1.0, -1.0, 2.5, -2.5, inf, -inf, nan};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
  auto same = [](double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
  };
  for (int drawing = 0; drawing < 3000; ++drawing) {
    dxfprep::Extents box;
    Vec2 low;
    Vec2 high;
    for (int k = 0; k < 12; ++k) {
      Vec2 p{values[pick(random)], values[pick(random)]};
      box.add(p);
      if (k == 0) {
        low = high = p;
      } else {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y)};
      }
      ASSERT_TRUE(same(box.low.x, low.x) && same(box.low.y, low.y) &&
                  same(box.high.x, high.x) && same(box.high.y, high.y))
          << drawing << " " << k;
    }
  }
}

TEST(Extents, ArcsReachTheirBulges) {
  const double arcs[][2] = {{30, 150}, {350, 10},  {10, 350},  {90, 90},
                            {-45, 45}, {180, 270}, {271, 269}, {0, 360}};
  constexpr int samples = 100000;
  for (const auto& [start, end] : arcs) {
    double sweep = dxfprep::sweepDegrees(start, end);
    std::vector<Vec2> points;
    for (int k = 0; k <= samples; ++k) {
      points.push_back(onCircle({5, 7}, 2, start + sweep * k / samples));
    }
    expectBoxOfSamples(dxfprep::arcExtents({5, 7}, 2, start, end), points,
                       1e-6);
  }
}

TEST(Extents, BulgesReachTheirArcs) {
  const double bulges[] = {1, -1, 0.5, -0.25, 3, -7, 1e-3, 0};
  const Vec2 chords[][2] = {{{0, 0}, {4, 0}}, {{1, 1}, {-2, 5}}};
  constexpr int samples = 100000;
  for (double bulge : bulges) {
    for (const auto& chord : chords) {
      Vec2 from = chord[0], to = chord[1];
      std::vector<Vec2> points{from, to};
      if (bulge != 0) {
        // The arc from `from` turns through 4 atan(bulge) about the centre.
        Vec2 centre = dxfprep::bulgeCentre(from, to, bulge);
        double radius = length(from - centre);
        double first = std::atan2(from.y - centre.y, from.x - centre.x);
        double turn = 4 * std::atan(bulge);
        for (int k = 0; k <= samples; ++k) {
          double a = first + turn * k / samples;
          points.push_back({centre.x + radius * std::cos(a),
                            centre.y + radius * std::sin(a)});
        }
      }
      expectBoxOfSamples(dxfprep::bulgeExtents(from, to, bulge), points, 1e-5);
    }
  }
}

// Every piece inside a block names the blocks it is drawn through; fewer
// than 100 pieces leave out no side, so nothing is far.
TEST(Extents, FarPiecesAreNamedWithTheirBlocks) {
  LastShape out;
  dxfprep::ExtentsSurvey survey(out);
  std::vector<std::string> none;
  std::vector<std::string> blocks = {"Frame", "Bolt"};
  survey.drawing("LINE", "CUT", {10}, none);
  survey.line({0, 0}, {1, 1});
  survey.drawing("CIRCLE", "MARK", {20}, blocks);
  survey.circle({1e6, 0}, 1);
  EXPECT_FALSE(survey.farLinework());
  survey.drawing("LINE", "CUT", {30}, none);
  for (int k = 0; k < 200; ++k) {
    survey.line({k * 0.01, 0}, {k * 0.01, 1});
  }
  std::optional<std::string> far = survey.farLinework();
  ASSERT_TRUE(far);
  EXPECT_NE(far->find("farthest out: CIRCLE on layer 'MARK' (line 20, in the "
                      "blocks 'Frame' > 'Bolt')"),
            std::string::npos)
      << *far;
  EXPECT_EQ(far->find("line 10"), std::string::npos) << *far;
}

}  // namespace
