#include "entities/block_curves.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "entities/prepare.h"

namespace {

using dxfprep::PolyVertex;
using dxfprep::Vec2;

struct Polyline {
  std::vector<PolyVertex> vertices;
  bool closed;
};

// What the preparation draws; the curves are all polylines.
class PolylineSink : public dxfprep::ShapeSink {
 public:
  void line(Vec2, Vec2) override {}
  void arc(Vec2, double, double, double) override {}
  void circle(Vec2, double) override {}
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override {
    drawn.push_back({vertices, closed});
  }
  std::vector<Polyline> drawn;
};

void groups(std::string& text, int code, const std::string& value) {
  char line[64];
  std::snprintf(line, sizeof line, "%3d\n", code);
  text += line;
  text += value;
  text += '\n';
}

void groups(std::string& text, int code, double value) {
  char number[64];
  std::snprintf(number, sizeof number, "%.17g", value);
  groups(text, code, std::string(number));
}

void spline(std::string& text, const std::vector<double>& weights) {
  const double points[][2] = {{0, 0}, {2, 5}, {5, -3}, {8, 4}, {10, 0}};
  const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  groups(text, 0, "SPLINE");
  groups(text, 70, weights.empty() ? "8" : "12");
  groups(text, 71, "3");
  for (double knot : knots) {
    groups(text, 40, knot);
  }
  for (double weight : weights) {
    groups(text, 41, weight);
  }
  for (const auto& point : points) {
    groups(text, 10, point[0]);
    groups(text, 20, point[1]);
    groups(text, 30, 0.0);
  }
}

void ellipse(std::string& text, double start, double end, double normalX) {
  groups(text, 0, "ELLIPSE");
  groups(text, 10, 4.0);
  groups(text, 20, -3.0);
  groups(text, 30, 1.0);
  groups(text, 11, 3.0);
  groups(text, 21, 1.0);
  groups(text, 31, 0.0);
  groups(text, 210, normalX);
  groups(text, 220, 0.0);
  groups(text, 230, 1.0);
  groups(text, 40, 0.5);
  groups(text, 41, start);
  groups(text, 42, end);
}

struct Insert {
  const char* block;
  double x, y, scaleX, scaleY, turn, normalZ;
};

void insert(std::string& text, const Insert& at) {
  groups(text, 0, "INSERT");
  groups(text, 2, at.block);
  groups(text, 10, at.x);
  groups(text, 20, at.y);
  groups(text, 41, at.scaleX);
  groups(text, 42, at.scaleY);
  groups(text, 50, at.turn);
  groups(text, 230, at.normalZ);
}

// A block of curves (ellipses whole and in part, one in a tilted plane, a
// spline plain and one with weights), a block that nests it turned and
// mirrored, and references to both at placements of every kind.
std::string drawing(const std::vector<Insert>& inserts) {
  std::string text;
  groups(text, 0, "SECTION");
  groups(text, 2, "BLOCKS");
  groups(text, 0, "BLOCK");
  groups(text, 2, "CURVES");
  groups(text, 10, 1.0);
  groups(text, 20, 2.0);
  ellipse(text, 0, 2 * 3.141592653589793, 0);
  ellipse(text, 0.3, 4, 0);
  ellipse(text, 5, 1, 0.4);
  spline(text, {});
  spline(text, {1, 0.5, 2, 1, 3});
  groups(text, 0, "ENDBLK");
  groups(text, 0, "BLOCK");
  groups(text, 2, "PAIR");
  insert(text, {"CURVES", 0, 0, 1, 1, 15, 1});
  insert(text, {"CURVES", 20, 0, -1, 1, 0, 1});
  groups(text, 0, "ENDBLK");
  groups(text, 0, "ENDSEC");
  groups(text, 0, "SECTION");
  groups(text, 2, "ENTITIES");
  for (const Insert& at : inserts) {
    insert(text, at);
  }
  groups(text, 0, "ENDSEC");
  groups(text, 0, "EOF");
  return text;
}

std::vector<Polyline> prepared(const std::string& text, double tolerance,
                               bool blockCurves,
                               std::vector<std::string>* warnings = nullptr) {
  int descriptor = memfd_create("drawing", MFD_CLOEXEC);
  EXPECT_EQ(write(descriptor, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  lseek(descriptor, 0, SEEK_SET);
  dxfprep::LineReader lines(descriptor);
  PolylineSink sink;
  dxfprep::Report report;
  dxfprep::PrepareOptions options;
  options.tolerance = tolerance;
  options.blockCurves = blockCurves;
  options.units.refuseGuesses = false;
  dxfprep::prepareDrawing(lines, sink, report, options);
  if (warnings) {
    *warnings = report.warnings();
  }
  close(descriptor);
  return sink.drawn;
}

double distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Each curve placed from its approximation in the block has the vertices of
// the curve approximated where it is drawn, but for rounding; unmoved it is
// the same to the bit.
TEST(BlockCurves, PlacedCurvesAreThoseApproximatedWhereDrawn) {
  const std::vector<Insert> inserts = {
      {"CURVES", 1, 2, 1, 1, 0, 1},      // at the base point: bit for bit
      {"CURVES", 100, 50, 1, 1, 37, 1},  // turned and moved
      {"CURVES", -20, 7, 2.5, 2.5, 123.4, 1},
      {"CURVES", 5, 5, -1, 1, 15, 1},   // mirrored
      {"CURVES", 5, 5, 1, -1, 200, 1},  // mirrored the other way
      {"CURVES", 1000, -300, 0.01, 0.01, 271, 1},
      {"CURVES", 3e4, 2e4, 1000, 1000, -45, 1},
      {"CURVES", 0, 0, 2, 0.5, 30, 1},       // not uniform: the plain path
      {"CURVES", 10, 10, 1.5, 1.5, 60, -1},  // seen from below
      {"PAIR", 300, 400, 1.5, 1.5, 77, 1},   // nested
      {"PAIR", 300, 400, 2, 0.5, 77, 1},
  };
  std::string text = drawing(inserts);
  for (double tolerance : {0.001, 0.05}) {
    std::vector<Polyline> cached = prepared(text, tolerance, true);
    std::vector<Polyline> plain = prepared(text, tolerance, false);
    ASSERT_EQ(cached.size(), plain.size());
    ASSERT_EQ(cached.size(), 5u * (inserts.size() + 2));
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      const Polyline& a = cached[i];
      const Polyline& b = plain[i];
      ASSERT_EQ(a.closed, b.closed) << "curve " << i;
      ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "curve " << i;
      for (size_t k = 0; k < a.vertices.size(); ++k) {
        const PolyVertex& p = a.vertices[k];
        const PolyVertex& q = b.vertices[k];
        double size = 1 + std::fmax(std::fabs(q.point.x), std::fabs(q.point.y));
        EXPECT_LE(distance(p.point, q.point), 1e-9 * size)
            << "curve " << i << " vertex " << k;
        EXPECT_NEAR(p.bulge, q.bulge, 1e-9) << "curve " << i << " vertex " << k;
        differing += p.point.x != q.point.x || p.point.y != q.point.y;
        if (i < 5) {  // the unmoved block
          EXPECT_EQ(p.point.x, q.point.x);
          EXPECT_EQ(p.point.y, q.point.y);
          EXPECT_EQ(p.bulge, q.bulge);
        }
      }
    }
    EXPECT_GT(differing, 0u);  // the cached path was taken
  }
}

// A closed periodic spline of degree 1 whose knots are one short, which is
// mended with a warning, and one whose count of control points (73) is not
// what it gives, which is left out with a warning.
void contradictorySplines(std::string& text) {
  const double points[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int said : {4, 5}) {
    groups(text, 0, "SPLINE");
    groups(text, 70, "15");
    groups(text, 71, "1");
    groups(text, 72, "5");
    groups(text, 73, std::to_string(said));
    for (double knot : {0, 1, 2, 3, 4}) {
      groups(text, 40, knot);
    }
    for (double weight : {1, 2, 1, 2}) {
      groups(text, 41, weight);
    }
    for (const auto& point : points) {
      groups(text, 10, point[0]);
      groups(text, 20, point[1]);
      groups(text, 30, 0.0);
    }
  }
}

// Splines of a block that are mended or left out take the plain path at
// every placement: the same curves and the same warnings as without the
// cache.
TEST(BlockCurves, MendedAndLeftOutSplinesWarnAsThePlainPath) {
  std::string text;
  groups(text, 0, "SECTION");
  groups(text, 2, "BLOCKS");
  groups(text, 0, "BLOCK");
  groups(text, 2, "MENDED");
  groups(text, 10, 0.0);
  groups(text, 20, 0.0);
  contradictorySplines(text);
  spline(text, {});
  groups(text, 0, "ENDBLK");
  groups(text, 0, "ENDSEC");
  groups(text, 0, "SECTION");
  groups(text, 2, "ENTITIES");
  const std::vector<Insert> inserts = {
      {"MENDED", 0, 0, 1, 1, 0, 1},
      {"MENDED", 100, 50, 2, 2, 37, 1},
      {"MENDED", 5, 5, -1, 1, 15, 1},
      {"MENDED", 0, 0, 2, 0.5, 30, 1},
  };
  for (const Insert& at : inserts) {
    insert(text, at);
  }
  groups(text, 0, "ENDSEC");
  groups(text, 0, "EOF");
  std::vector<std::string> cachedWarnings;
  std::vector<std::string> plainWarnings;
  std::vector<Polyline> cached = prepared(text, 0.01, true, &cachedWarnings);
  std::vector<Polyline> plain = prepared(text, 0.01, false, &plainWarnings);
  EXPECT_EQ(cachedWarnings, plainWarnings);
  ASSERT_EQ(plainWarnings.size(), 2u);
  EXPECT_NE(plainWarnings[0].find("drawn as the closed periodic curve"),
            std::string::npos)
      << plainWarnings[0];
  EXPECT_NE(plainWarnings[1].find("left out"), std::string::npos)
      << plainWarnings[1];
  // The mended spline and the plain one at each placement.
  ASSERT_EQ(plain.size(), 2 * inserts.size());
  ASSERT_EQ(cached.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i += 2) {
    const Polyline& a = cached[i];
    const Polyline& b = plain[i];
    EXPECT_EQ(a.closed, b.closed) << "curve " << i;
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "curve " << i;
    for (size_t k = 0; k < a.vertices.size(); ++k) {
      EXPECT_EQ(a.vertices[k].point.x, b.vertices[k].point.x);
      EXPECT_EQ(a.vertices[k].point.y, b.vertices[k].point.y);
      EXPECT_EQ(a.vertices[k].bulge, b.vertices[k].bulge);
    }
  }
}

}  // namespace
