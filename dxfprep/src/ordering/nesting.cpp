#include "ordering/nesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "ordering/box_tree.h"
#include "ordering/path_crossing.h"

namespace dxfprep {
namespace {

// The contour as a region. A closed contour of one segment comes back to
// its start within the join distance; as a region it is closed by that
// short chord.
Path regionOf(const Contours& contours, uint32_t i) {
  Path path = contours.path(i);
  if (contours[i].closed) {
    path.closed = true;
  }
  return path;
}

// A box strictly inside another starts further right: sorted by their left
// sides, every contour comes after the contours around it. Of the same left
// side (none around the other), the lower number first. A side that is no
// number (a box that holds nothing and lies inside nothing) counts as
// furthest left, so that the order is one.
bool furtherLeft(const std::vector<Box>& boxes, uint32_t a, uint32_t b) {
  auto side = [&](uint32_t i) {
    double x = boxes[i].minX;
    return std::isnan(x) ? -std::numeric_limits<double>::infinity() : x;
  };
  if (side(a) != side(b)) {
    return side(a) < side(b);
  }
  return a < b;
}

}  // namespace

Nesting findNesting(const Contours& contours) {
  std::vector<Box> boxes;
  std::vector<uint32_t> closedOnes;
  boxes.reserve(contours.size());
  for (uint32_t i = 0; i < contours.size(); ++i) {
    boxes.push_back(pathBox(regionOf(contours, i)));
    if (contours[i].closed) {
      closedOnes.push_back(i);
    }
  }

  std::vector<Box> closedBoxes;
  closedBoxes.reserve(closedOnes.size());
  for (uint32_t i : closedOnes) {
    closedBoxes.push_back(boxes[i]);
  }
  BoxTree tree(std::move(closedBoxes));

  // Outer contours first, so that the lists of the contours around a
  // contour are known when it is taken.
  std::vector<uint32_t> byLeft(contours.size());
  std::iota(byLeft.begin(), byLeft.end(), 0);
  std::sort(byLeft.begin(), byLeft.end(),
            [&](uint32_t a, uint32_t b) { return furtherLeft(boxes, a, b); });

  Nesting nesting;
  nesting.around.resize(contours.size());
  // seen[k] == inner + 1: k is known to lie around contour inner.
  std::vector<uint32_t> seen(contours.size(), 0);
  std::vector<uint32_t> candidates;
  std::vector<uint32_t> pending;
  for (uint32_t inner : byLeft) {
    // Only a box around the contour's own can hold it: a box that holds
    // its first point but not the whole contour is no candidate, and nor
    // are the many boxes of contours drawn one over another.
    candidates.clear();
    tree.findEnclosing(boxes[inner], [&](size_t found) {
      candidates.push_back(closedOnes[found]);
    });
    std::optional<Path> path;  // of the contour at hand, once it is needed
    auto take = [&](uint32_t outer) {
      if (!path) {
        path = regionOf(contours, inner);
      }
      Vec2 probe = path->vertices.front().point;
      Path outline = regionOf(contours, outer);
      if (!insidePath(probe, outline) || pathsMeet(outline, *path)) {
        return;
      }
      nesting.around[inner].push_back(outer);
      // Every contour around this one lies around the contour at hand.
      pending.assign(nesting.around[outer].begin(),
                     nesting.around[outer].end());
      while (!pending.empty()) {
        uint32_t further = pending.back();
        pending.pop_back();
        if (seen[further] != inner + 1) {
          seen[further] = inner + 1;
          pending.insert(pending.end(), nesting.around[further].begin(),
                         nesting.around[further].end());
        }
      }
    };
    // Innermost first (a contour around another starts further left): the
    // innermost candidate, and then, sorted, those not around it, which
    // rings one inside another leave none of.
    auto innermost = std::min_element(
        candidates.begin(), candidates.end(),
        [&](uint32_t a, uint32_t b) { return furtherLeft(boxes, b, a); });
    if (innermost == candidates.end()) {
      continue;
    }
    uint32_t first = *innermost;
    take(first);
    std::erase_if(candidates, [&](uint32_t outer) {
      return outer == first || seen[outer] == inner + 1;
    });
    std::sort(candidates.begin(), candidates.end(),
              [&](uint32_t a, uint32_t b) { return furtherLeft(boxes, b, a); });
    for (uint32_t outer : candidates) {
      if (seen[outer] != inner + 1) {
        take(outer);
      }
    }
  }
  return nesting;
}

std::vector<uint32_t> nestingDepths(const Nesting& nesting) {
  size_t count = nesting.around.size();
  constexpr uint32_t unknown = UINT32_MAX;
  std::vector<uint32_t> depth(count, unknown);
  std::vector<bool> pending(count, false);
  std::vector<uint32_t> walkedFor(count, unknown);
  auto countAround = [&](uint32_t contour) {
    uint32_t found = 0;
    std::vector<uint32_t> todo = nesting.around[contour];
    while (!todo.empty()) {
      uint32_t next = todo.back();
      todo.pop_back();
      if (walkedFor[next] == contour) {
        continue;
      }
      walkedFor[next] = contour;
      ++found;
      todo.insert(todo.end(), nesting.around[next].begin(),
                  nesting.around[next].end());
    }
    return found;
  };
  std::vector<uint32_t> chain;
  for (size_t first = 0; first < count; ++first) {
    chain.push_back(static_cast<uint32_t>(first));
    while (!chain.empty()) {
      uint32_t contour = chain.back();
      const std::vector<uint32_t>& around = nesting.around[contour];
      if (depth[contour] != unknown) {
        chain.pop_back();
      } else if (around.empty()) {
        depth[contour] = 0;
        chain.pop_back();
      } else if (around.size() > 1 || pending[around.front()]) {
        // Several nearest containers, or (were arithmetic ever to make
        // one) a ring of containers: the walk counts each once.
        depth[contour] = countAround(contour);
        chain.pop_back();
      } else if (depth[around.front()] == unknown) {
        pending[contour] = true;
        chain.push_back(around.front());
      } else {
        depth[contour] = depth[around.front()] + 1;
        pending[contour] = false;
        chain.pop_back();
      }
    }
  }
  return depth;
}

}  // namespace dxfprep
