// Which contours lie inside which, against the plainest reading of the
// rule: every contour tested against every closed one, and the lists of
// the nesting followed out to every contour they lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "ordering/contour_chains.h"
#include "ordering/drawn_shapes.h"
#include "ordering/nesting.h"
#include "ordering/path_crossing.h"

namespace {

using dxfprep::Contours;
using dxfprep::Path;
using dxfprep::PolyVertex;
using dxfprep::ShapeCollector;
using dxfprep::Vec2;
using Around = std::vector<std::set<uint32_t>>;

Path regionOf(const Contours& contours, size_t i) {
  Path path = contours.path(i);
  path.closed = path.closed || contours[i].closed;
  return path;
}

// Contour i lies inside closed contour j when its box lies strictly inside
// j's, its first point inside j, and the two have no point in common.
Around modelAround(const Contours& contours) {
  Around around(contours.size());
  for (size_t i = 0; i < contours.size(); ++i) {
    Path inner = regionOf(contours, i);
    for (size_t j = 0; j < contours.size(); ++j) {
      if (j == i || !contours[j].closed) {
        continue;
      }
      Path outer = regionOf(contours, j);
      if (dxfprep::pathBox(inner).strictlyInside(dxfprep::pathBox(outer)) &&
          dxfprep::insidePath(inner.vertices.front().point, outer) &&
          !dxfprep::pathsMeet(outer, inner)) {
        around[i].insert(static_cast<uint32_t>(j));
      }
    }
  }
  return around;
}

// Every contour the lists lead to from each contour.
Around followedOut(const dxfprep::Nesting& nesting) {
  Around around(nesting.around.size());
  for (size_t i = 0; i < nesting.around.size(); ++i) {
    std::vector<uint32_t> pending = nesting.around[i];
    while (!pending.empty()) {
      uint32_t outer = pending.back();
      pending.pop_back();
      if (around[i].insert(outer).second) {
        pending.insert(pending.end(), nesting.around[outer].begin(),
                       nesting.around[outer].end());
      }
    }
  }
  return around;
}

Around nestingOf(const ShapeCollector& shapes, Around& model) {
  std::vector<size_t> all(shapes.size());
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = i;
  }
  Contours contours = dxfprep::joinIntoContours(shapes, all, 1e-6);
  model = modelAround(contours);
  dxfprep::Nesting nesting = dxfprep::findNesting(contours);
  // No contour listed is around another listed for the same contour.
  Around followed = followedOut(nesting);
  for (size_t i = 0; i < nesting.around.size(); ++i) {
    for (uint32_t a : nesting.around[i]) {
      for (uint32_t b : nesting.around[i]) {
        EXPECT_FALSE(followed[a].count(b))
            << i << " lists " << a << " and " << b << ", which is around it";
      }
    }
  }
  return followed;
}

void addSquare(ShapeCollector& shapes, Vec2 centre, double half) {
  shapes.polyline({{{centre.x - half, centre.y - half}, 0},
                   {{centre.x + half, centre.y - half}, 0},
                   {{centre.x + half, centre.y + half}, 0},
                   {{centre.x - half, centre.y + half}, 0}},
                  true);
}

// Rings one inside another, with washers (circles about one centre) and a
// square across them all: every ring lies inside every ring around it.
TEST(NestingModel, RingsOneInsideAnother) {
  ShapeCollector shapes;
  for (int k = 1; k <= 30; ++k) {
    if (k % 3 == 0) {
      shapes.circle({0, 0}, k);
    } else {
      addSquare(shapes, {0, 0}, k * 0.7);
    }
  }
  addSquare(shapes, {25, 0}, 12);  // crosses the outer rings
  shapes.circle({25, 0}, 1);       // inside it and inside some of them
  Around model;
  Around found = nestingOf(shapes, model);
  EXPECT_EQ(found, model);
  EXPECT_EQ(model[0].size(), 29u);  // the innermost square
}

// Squares and circles of whole sizes at half-whole places, and short
// lines: many touching, crossing or one inside another, some drawn twice.
TEST(NestingModel, AsThePlainModelSays) {
  std::mt19937 random(2025);
  std::uniform_int_distribution<int> place(-10, 10);
  std::uniform_int_distribution<int> size(1, 12);
  for (int drawing = 0; drawing < 150; ++drawing) {
    ShapeCollector shapes;
    int count = 5 + drawing % 40;
    for (int k = 0; k < count; ++k) {
      Vec2 centre{double(place(random)) / 2, double(place(random)) / 2};
      auto kind = random() % 5;
      if (kind == 0) {
        shapes.line(centre, {centre.x + 1, centre.y + 0.5});
      } else if (kind % 2 == 0) {
        shapes.circle(centre, size(random));
      } else {
        addSquare(shapes, centre, size(random));
      }
    }
    Around model;
    Around found = nestingOf(shapes, model);
    ASSERT_EQ(found, model) << "drawing " << drawing;
  }
}

}  // namespace
