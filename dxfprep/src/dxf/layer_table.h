// The layers of a drawing and what its LAYER table says of each: on, off,
// frozen or not plotted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dxf/group_reader.h"

namespace dxfprep {

// What the LAYER table says of a layer.
struct LayerState {
  std::string name;         // as the table spells it
  bool off = false;         // a negative colour
  bool frozen = false;      // flag bit 1
  bool notPlotted = false;  // group 290 is 0, or Defpoints, never plotted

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
  // Reads a TABLES section up to its ENDSEC, keeping the LAYER entries.
  void readSection(GroupReader& reader);
  LayerState find(const std::string& name) const;
  // Every layer of the table, by folded name.
  const std::map<std::string, LayerState>& layers() const {
    return layers_;
  }

 private:
  std::map<std::string, LayerState> layers_;
};

}  // namespace dxfprep
