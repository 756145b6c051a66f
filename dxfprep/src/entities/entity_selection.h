// Which entities are drawn: the layers shown, chosen or left out, and
// whether dimensions are drawn.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dxf/entity.h"
#include "dxf/layer_table.h"
#include "entities/report.h"

namespace dxfprep {

struct SelectionOptions {
  bool allLayers = false;                   // hidden layers drawn too
  std::vector<std::string> layers;          // only these; empty: every one
  std::vector<std::string> excludedLayers;  // never these
  bool dimensions = false;                  // dimensions drawn
};

// Which entities of a drawing are drawn, by the rules CAD programs show and
// plot them by. A layer that is off, frozen or not plotted (Defpoints, or
// group 290 is 0) is hidden. An entity flagged invisible is left out, and
// with it all it holds. What an entity draws, its linework, is left out
// when its layer is hidden, excluded or not among those chosen. An INSERT
// (or a dimension, where drawn) is left out with all it holds when its
// layer is frozen or excluded; on a layer that is only off or not plotted,
// it hides just what takes its layer. In a block, an entity on layer 0 is
// on the layer of the reference that draws the block.
class EntitySelection {
 public:
  EntitySelection(const SelectionOptions& options, const LayerTable& layers);

  // The layer the entity is drawn on; `inherited` is the layer of the
  // reference being drawn, nullptr in model space.
  static std::string effectiveLayer(const Entity& entity,
                                    const std::string* inherited);
  // Why the entity, on that layer, is not drawn; nothing when it is.
  std::optional<LeftOut> reasonToLeaveOut(const Entity& entity,
                                          const std::string& layer) const;
  // Whether a kind that gets here draws the entities of a block.
  bool drawsBlock(const std::string& kind) const;
  bool dimensions() const {
    return dimensions_;
  }

 private:
  std::optional<LeftOut> layerReason(const std::string& layer,
                                     bool holdsBlock) const;

  const LayerTable& layers_;
  bool allLayers_;
  std::set<std::string> chosen_;  // folded names
  std::set<std::string> excluded_;
  bool dimensions_;
};

// Whether a kind of entity is a dimension, of any kind.
bool isDimension(const std::string& kind);

}  // namespace dxfprep
