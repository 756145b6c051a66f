// The box tree's searches against a plain look at every item: the nearest
// switched-on items by distance, then number; the boxes around a box; the
// boxes that meet a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "base/angles.h"
#include "ordering/box_tree.h"

namespace {

using dxfprep::Box;
using dxfprep::BoxTree;
using dxfprep::Vec2;

Box pointBox(Vec2 p) {
  Box box;
  box.add(p);
  return box;
}

// The distance of an item as the orderer asks for it: from its point, or
// for a box that stands for a larger shape, further than the box itself.
double itemDistance(const std::vector<Box>& boxes, size_t item, Vec2 p) {
  const Box& box = boxes[item];
  if (box.minX == box.maxX && box.minY == box.maxY) {
    return dxfprep::distance({box.minX, box.minY}, p);
  }
  return box.distanceTo(p) + 0.25 * (box.maxX - box.minX);
}

std::vector<size_t> modelNearest(const std::vector<Box>& boxes,
                                 const std::vector<bool>& active, Vec2 p,
                                 size_t count) {
  std::vector<std::pair<double, size_t>> all;
  for (size_t item = 0; item < boxes.size(); ++item) {
    if (active[item]) {
      all.emplace_back(itemDistance(boxes, item, p), item);
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<size_t> items;
  for (size_t k = 0; k < std::min(count, all.size()); ++k) {
    items.push_back(all[k].second);
  }
  return items;
}

struct Layout {
  const char* name;
  std::vector<Box> boxes;
  std::vector<Vec2> queries;
};

std::vector<Layout> layouts() {
  std::mt19937_64 random(7);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<Layout> cases;
  Layout scattered{"scattered", {}, {}};
  for (int k = 0; k < 500; ++k) {
    scattered.boxes.push_back(pointBox({uniform(0, 100), uniform(0, 100)}));
  }
  for (int k = 0; k < 50; ++k) {
    Box box = pointBox({uniform(0, 100), uniform(0, 100)});
    box.add(Vec2{box.minX + uniform(0, 20), box.minY + uniform(0, 20)});
    scattered.boxes.push_back(box);
  }
  // Many items at a few points, and a ring around the origin at one
  // distance from it: ties everywhere, broken by number.
  Layout piled{"piled", {}, {{0, 0}, {1, 1}, {5, 0}, {3, 4}, {-7, 2}}};
  for (int k = 0; k < 400; ++k) {
    Vec2 at[] = {{1, 1}, {3, 4}, {1, 1}, {-4, 3}};
    piled.boxes.push_back(pointBox(at[k % 4]));
  }
  for (int k = 0; k < 360; ++k) {
    double angle = k * (dxfprep::pi / 180);
    piled.boxes.push_back(pointBox({5 * std::cos(angle), 5 * std::sin(angle)}));
  }
  // A lattice: four items at each equal distance from a lattice point.
  Layout lattice{"lattice", {}, {{2, 2}, {0, 0}, {2.5, 2.5}, {9, -1}}};
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) {
      lattice.boxes.push_back(pointBox({double(x), double(y)}));
    }
  }
  // A ring of many items around a few of its own at the centre: a search
  // that looks into the ring first would take every one of them.
  Layout ring{"ring", {}, {{0, 0}, {0.5, 0}, {100, 0}}};
  for (int k = 0; k < 5000; ++k) {
    double angle = k * (2 * dxfprep::pi / 5000);
    ring.boxes.push_back(
        pointBox({100 * std::cos(angle), 100 * std::sin(angle)}));
    if (k % 1000 == 0) {
      ring.boxes.push_back(pointBox({0, 0}));
    }
  }
  cases = {scattered, piled, lattice, ring};
  for (Layout& layout : cases) {
    for (int k = 0; k < 20; ++k) {
      layout.queries.push_back({uniform(-10, 110), uniform(-10, 110)});
    }
  }
  return cases;
}

// Items are switched on, then off in an order of their own, as the orderer
// does; after each change every query finds what the plain look finds.
TEST(BoxTreeModel, NearestItemsAreThoseOfAPlainLook) {
  for (const Layout& layout : layouts()) {
    SCOPED_TRACE(layout.name);
    BoxTree tree(layout.boxes);
    std::vector<bool> active(layout.boxes.size(), false);
    std::mt19937_64 random(3);
    std::vector<size_t> order(layout.boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    auto check = [&] {
      for (Vec2 p : layout.queries) {
        auto away = [&](size_t item) {
          return itemDistance(layout.boxes, item, p);
        };
        for (size_t count : {1, 3, 10}) {
          ASSERT_EQ(tree.nearest(p, count, away),
                    modelNearest(layout.boxes, active, p, count))
              << p.x << " " << p.y << " count " << count;
        }
      }
    };
    for (size_t k = 0; k < order.size(); ++k) {
      tree.setActive(order[k], true);
      active[order[k]] = true;
      if (k % 97 == 0) {
        check();
      }
    }
    check();
    std::shuffle(order.begin(), order.end(), random);
    for (size_t k = 0; k < order.size(); ++k) {
      tree.setActive(order[k], false);
      active[order[k]] = false;
      if (k % 89 == 0) {
        check();
      }
    }
    check();
  }
}

// The boxes around a box: those around it with no side in common, in the
// order in which findContaining meets them, also where one box is drawn
// many times over.
TEST(BoxTreeModel, EnclosingBoxesAreThoseOfAPlainLook) {
  std::mt19937_64 random(5);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<Box> boxes;
  for (int k = 0; k < 300; ++k) {
    Box box = pointBox({uniform(0, 50), uniform(0, 50)});
    box.add(Vec2{box.minX + uniform(0, 40), box.minY + uniform(0, 40)});
    boxes.push_back(box);
  }
  for (int k = 0; k < 100; ++k) {  // one box drawn many times over
    boxes.push_back(boxes[7]);
  }
  BoxTree tree(boxes);
  for (const Box& inner : boxes) {
    std::vector<size_t> found;
    tree.findEnclosing(inner, [&](size_t item) { found.push_back(item); });
    std::vector<size_t> model;
    tree.findContaining({inner.minX, inner.minY}, [&](size_t item) {
      if (inner.strictlyInside(boxes[item])) {
        model.push_back(item);
      }
    });
    ASSERT_EQ(found, model);
    std::vector<size_t> all;
    for (size_t item = 0; item < boxes.size(); ++item) {
      if (inner.strictlyInside(boxes[item])) {
        all.push_back(item);
      }
    }
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, all);
  }
}

// The boxes that meet a box, touching ones too, each once: those a look at
// every box finds.
TEST(BoxTreeModel, OverlappingBoxesAreThoseOfAPlainLook) {
  std::mt19937_64 random(11);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<Box> boxes;
  for (int k = 0; k < 400; ++k) {
    Box box = pointBox({uniform(0, 100), uniform(0, 100)});
    box.add(Vec2{box.minX + uniform(0, 8), box.minY + uniform(0, 8)});
    boxes.push_back(box);
  }
  boxes.push_back(pointBox({50, 50}));  // a point, and a box touching it
  Box touching = pointBox({50, 50});
  touching.add(Vec2{60, 40});
  boxes.push_back(touching);
  BoxTree tree(boxes);
  std::vector<Box> queries = boxes;
  for (int k = 0; k < 50; ++k) {
    Box box = pointBox({uniform(-10, 110), uniform(-10, 110)});
    box.add(Vec2{box.minX + uniform(0, 30), box.minY + uniform(0, 2)});
    queries.push_back(box);
  }
  for (const Box& query : queries) {
    std::vector<size_t> found;
    tree.findOverlapping(query, [&](size_t item) {
      found.push_back(item);
      return true;
    });
    std::sort(found.begin(), found.end());
    std::vector<size_t> all;
    for (size_t item = 0; item < boxes.size(); ++item) {
      if (query.overlaps(boxes[item])) {
        all.push_back(item);
      }
    }
    ASSERT_EQ(found, all);
    size_t seen = 0;  // and no more once told to stop
    tree.findOverlapping(query, [&](size_t) { return ++seen < 3; });
    ASSERT_EQ(seen, std::min<size_t>(3, all.size()));
  }
}

}  // namespace
