#pragma once

// The one home of what a drawing's linetypes are: the LTYPE table's dash
// patterns, and which linetypes are not continuous lines.

#include <map>
#include <string>
#include <vector>

#include "dxf/entity.h"

namespace dxfprep {

// A linetype of the LTYPE table: its dash pattern (group 49), each element
// a dash (positive), a gap (negative) or a dot (0), in drawing units.
struct Linetype {
  std::string name;  // as the table spells it
  std::vector<double> pattern;
};

// The linetypes of a drawing, by folded name.
class LinetypeTable {
 public:
  // An LTYPE entry of the TABLES section.
  void add(const Entity& entry);
  // The pattern of the linetype; empty when the table gives none.
  const std::vector<double>& pattern(const std::string& name) const;
  // Whether the linetype draws a line without gaps: its pattern has no gap
  // and no dot. One the table gives no pattern for is continuous, unless
  // its name is one of the standard dashed ones (CENTER, HIDDEN, ...,
  // ACAD_ISO02W100, ...), which some writers leave without pattern.
  bool continuous(const std::string& name) const;
  // Every linetype of the table, by folded name.
  const std::map<std::string, Linetype>& linetypes() const {
    return linetypes_;
  }

 private:
  std::map<std::string, Linetype> linetypes_;
};

// Whether the name is one of the standard dashed linetypes.
bool isStandardDashedName(const std::string& name);

}  // namespace dxfprep
