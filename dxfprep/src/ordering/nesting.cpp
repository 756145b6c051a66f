#include "ordering/nesting.h"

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

  Nesting nesting;
  nesting.around.resize(contours.size());
  std::optional<Path> path;  // of the contour at hand, once it is needed
  for (uint32_t inner = 0; inner < contours.size(); ++inner) {
    path.reset();
    // Only a box around the contour's own can hold it: a box that holds
    // its first point but not the whole contour is no candidate, and nor
    // are the many boxes of contours drawn one over another.
    tree.findEnclosing(boxes[inner], [&](size_t found) {
      if (!path) {
        path = regionOf(contours, inner);
      }
      Vec2 probe = path->vertices.front().point;
      uint32_t outer = closedOnes[found];
      Path outline = regionOf(contours, outer);
      if (insidePath(probe, outline) && !pathsMeet(outline, *path)) {
        nesting.around[inner].push_back(outer);
      }
    });
  }
  return nesting;
}

}  // namespace dxfprep
