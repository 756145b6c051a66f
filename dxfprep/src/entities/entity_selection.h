// Which entities are drawn: the layers shown, chosen or left out, and
// whether dimensions are drawn.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dxf/entity.h"
#include "dxf/layer_table.h"
#include "dxf/linetype_table.h"
#include "entities/report.h"

namespace dxfprep {

struct SelectionOptions {
  bool allLayers = false;                   // hidden layers drawn too
  std::vector<std::string> layers;          // only these; empty: every one
  std::vector<std::string> excludedLayers;  // never these
  bool dimensions = false;                  // dimensions drawn
  bool hatches = false;                     // hatch patterns drawn
  bool text = false;          // TEXT, MTEXT and attributes lettered
  bool allLinetypes = false;  // linework of gapped linetypes drawn, solid
  bool dashes = false;        // and drawn as its dash pattern
  std::vector<std::string> linetypes;          // only these; empty: every one
  std::vector<std::string> excludedLinetypes;  // never these
  std::vector<long> colours;                   // only these; empty: every one
  std::vector<long> excludedColours;           // never these
};

// How an entity is drawn, as CAD programs resolve it: its layer (on layer
// 0 in a block, the layer of the reference that draws the block), its
// linetype and its colour number. A linetype BYLAYER (or none given) is
// its layer's, BYBLOCK the reference's; colour 256 (or none) is its
// layer's, 0 the reference's. In model space BYBLOCK is CONTINUOUS and
// colour 7.
struct Appearance {
  std::string layer;
  std::string linetype;
  long colour = 7;
};

// Which entities of a drawing are drawn, by the rules CAD programs show and
// plot them by. A layer that is off, frozen or not plotted (Defpoints, or
// group 290 is 0) is hidden. An entity flagged invisible is left out, and
// with it all it holds. What an entity draws, its linework, is left out
// when its layer is hidden, excluded or not among those chosen. An INSERT
// (or a dimension, where drawn) is left out with all it holds when its
// layer is frozen or excluded; on a layer that is only off or not plotted,
// it hides just what takes its layer. In a block, an entity on layer 0 is
// on the layer of the reference that draws the block. Linework is left out
// too when its linetype or colour is excluded or not among those chosen,
// and, unless --all-linetypes, --dashes or --linetypes names it, when its
// linetype is not a continuous line (centre lines, hidden edges).
class EntitySelection {
 public:
  EntitySelection(const SelectionOptions& options, const LayerTable& layers,
                  const LinetypeTable& linetypes);

  // The layer the entity is drawn on; `inherited` is the layer of the
  // reference being drawn, nullptr in model space.
  static std::string effectiveLayer(const Entity& entity,
                                    const std::string* inherited);
  // How the entity is drawn; `reference` is the appearance of the
  // reference being drawn, nullptr in model space.
  Appearance appearanceOf(const Entity& entity,
                          const Appearance* reference) const;
  // Why the entity, drawn so, is not drawn; nothing when it is.
  std::optional<LeftOut> reasonToLeaveOut(const Entity& entity,
                                          const Appearance& appearance) const;
  // Whether linework of the linetype is drawn as its dash pattern: with
  // --dashes, where the pattern has a dash (dots are not drawn).
  bool dashes(const std::string& linetype) const;
  const std::vector<double>& pattern(const std::string& linetype) const {
    return linetypes_.pattern(linetype);
  }
  // Whether a kind that gets here draws the entities of a block.
  bool drawsBlock(const std::string& kind) const;
  bool dimensions() const {
    return dimensions_;
  }
  // Whether the kind is lettered text: TEXT, MTEXT, ATTRIB.
  static bool isText(const std::string& kind);

 private:
  std::optional<LeftOut> layerReason(const std::string& layer,
                                     bool holdsBlock) const;
  std::optional<LeftOut> linetypeReason(const Appearance& appearance,
                                        bool lettered) const;

  const LayerTable& layers_;
  const LinetypeTable& linetypes_;
  bool allLayers_;
  std::set<std::string> chosen_;  // folded names
  std::set<std::string> excluded_;
  bool dimensions_;
  bool hatches_;
  bool text_;
  bool allLinetypes_;
  bool dashes_;
  std::set<std::string> chosenLinetypes_;  // folded names
  std::set<std::string> excludedLinetypes_;
  std::set<long> chosenColours_;
  std::set<long> excludedColours_;
};

// Whether a kind of entity is a dimension, of any kind.
bool isDimension(const std::string& kind);
// Whether a kind of entity is a hatch: HATCH or MPOLYGON.
bool isHatch(const std::string& kind);

}  // namespace dxfprep
