// MLINE entities and their styles: elements, joints and caps.
#pragma once

#include <map>
#include <string>

#include "curves/planar_mapper.h"
#include "dxf/entity.h"
#include "dxf/group_reader.h"

namespace dxfprep {

// The MLINESTYLE objects of a drawing, for what a style draws besides its
// element lines: joints at the vertices and caps at the ends.
class MlineStyles {
 public:
  // Reads an OBJECTS section up to its ENDSEC, keeping the MLINESTYLEs.
  void readSection(GroupReader& reader);
  // The style's flags (group 70) by its handle or, failing that, its name;
  // 0 (element lines only) for a style the drawing does not hold.
  long flags(const std::string& handle, const std::string& name) const;

 private:
  std::map<std::string, long> byHandle_;
  std::map<std::string, long> byName_;  // folded names
};

// Draws an MLINE: each element as a polyline through its points at the
// vertices (the vertex moved along the miter by the element's offset),
// closed when the MLINE is; then, as its style says, a line across all
// elements at each inner vertex, and at each end of an open MLINE a line
// across, a half circle joining the outer elements and half circles joining
// the inner pairs, each bulging away from the MLINE.
MapResult drawMline(const Entity& entity, const MlineStyles& styles,
                    const Affine& placement, PlanarMapper& mapper);

}  // namespace dxfprep
