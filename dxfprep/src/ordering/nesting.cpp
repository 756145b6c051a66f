#include "ordering/nesting.h"

#include <utility>

#include "ordering/box_tree.h"
#include "ordering/path_crossing.h"

namespace dxfprep {
namespace {

// A closed contour of one segment comes back to its start within the join
// distance; as a region it is closed by that short chord.
Path ringOf(const Contour& contour) {
  Path ring = contour.path;
  ring.closed = true;
  return ring;
}

}  // namespace

Nesting findNesting(const std::vector<Contour>& contours) {
  std::vector<Path> rings;
  std::vector<Box> boxes;
  std::vector<uint32_t> closedOnes;
  rings.reserve(contours.size());
  boxes.reserve(contours.size());
  for (uint32_t i = 0; i < contours.size(); ++i) {
    const Contour& contour = contours[i];
    bool ring = contour.closed && !contour.path.closed;
    rings.push_back(ring ? ringOf(contour) : Path{});
    const Path& path = ring ? rings.back() : contour.path;
    boxes.push_back(pathBox(path));
    if (contour.closed) {
      closedOnes.push_back(i);
    }
  }
  auto pathOf = [&](uint32_t i) -> const Path& {
    return rings[i].vertices.empty() ? contours[i].path : rings[i];
  };

  std::vector<Box> closedBoxes;
  closedBoxes.reserve(closedOnes.size());
  for (uint32_t i : closedOnes) {
    closedBoxes.push_back(boxes[i]);
  }
  BoxTree tree(std::move(closedBoxes));

  Nesting nesting;
  nesting.around.resize(contours.size());
  for (uint32_t inner = 0; inner < contours.size(); ++inner) {
    const Path& path = pathOf(inner);
    if (path.vertices.empty()) {
      continue;
    }
    Vec2 probe = path.vertices.front().point;
    // Only a box around the contour's own can hold it: a box that holds
    // the probe but not the whole contour is no candidate, and nor are the
    // many boxes of contours drawn one over another.
    tree.findEnclosing(boxes[inner], [&](size_t found) {
      uint32_t outer = closedOnes[found];
      const Path& outline = pathOf(outer);
      if (insidePath(probe, outline) && !pathsMeet(outline, path)) {
        nesting.around[inner].push_back(outer);
      }
    });
  }
  return nesting;
}

}  // namespace dxfprep
