// The layers of a drawing and what its LAYER table says of each: on, off,
// frozen or not plotted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dxf/group_reader.h"
#include "dxf/linetype_table.h"
#include "dxf/style_table.h"

namespace dxfprep {

// What the LAYER table says of a layer.
struct LayerState {
  std::string name;         // as the table spells it
  bool off = false;         // a negative colour
  bool frozen = false;      // flag bit 1
  bool notPlotted = false;  // group 290 is 0, or Defpoints, never plotted
  long colour = 7;          // |62|: what BYLAYER entities take
  std::string linetype = "CONTINUOUS";  // group 6

  bool hidden() const {
    return off || frozen || notPlotted;
  }
  // "on", or what hides it: "off", "frozen", "off, frozen", "not plotted".
  std::string text() const;
};

// The layers of a drawing, from the LAYER table of its TABLES section. A
// layer that the table does not hold is on and plotted (Defpoints
// excepted).
class LayerTable {
 public:
  // Reads a TABLES section up to its ENDSEC, keeping the LAYER entries
  // here, the LTYPE entries in `linetypes` and the STYLE ones in `styles`.
  void readSection(GroupReader& reader, LinetypeTable& linetypes,
                   StyleTable& styles);
  LayerState find(const std::string& name) const;
  // Every layer of the table, by folded name.
  const std::map<std::string, LayerState>& layers() const {
    return layers_;
  }

 private:
  std::map<std::string, LayerState> layers_;
};

}  // namespace dxfprep
