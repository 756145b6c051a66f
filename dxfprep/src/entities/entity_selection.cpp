#include "entities/entity_selection.h"

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// The kinds whose own groups draw lines and curves.
const std::set<std::string> drawnKinds = {"LINE",     "CIRCLE",     "ARC",
                                          "POLYLINE", "LWPOLYLINE", "ELLIPSE",
                                          "SPLINE",   "HELIX",      "MLINE"};

const std::set<std::string> dimensionKinds = {"DIMENSION", "ARC_DIMENSION",
                                              "LARGE_RADIAL_DIMENSION"};

// Notes on a drawing, not parts of the part.
const std::set<std::string> otherAnnotations = {"LEADER", "MULTILEADER",
                                                "MLEADER", "TOLERANCE"};

std::set<std::string> foldedNames(const std::vector<std::string>& names) {
  std::set<std::string> folded;
  for (const std::string& name : names) {
    folded.insert(foldedName(name));
  }
  return folded;
}

}  // namespace

bool isDimension(const std::string& kind) {
  return dimensionKinds.count(kind) != 0;
}

EntitySelection::EntitySelection(const SelectionOptions& options,
                                 const LayerTable& layers)
    : layers_(layers),
      allLayers_(options.allLayers),
      chosen_(foldedNames(options.layers)),
      excluded_(foldedNames(options.excludedLayers)),
      dimensions_(options.dimensions) {}

std::string EntitySelection::effectiveLayer(const Entity& entity,
                                            const std::string* inherited) {
  std::string layer = entity.text(8);
  // No layer group is layer 0 too.
  if (layer.empty() || layer == "0") {
    return inherited ? *inherited : std::string(1, '0');
  }
  return layer;
}

bool EntitySelection::drawsBlock(const std::string& kind) const {
  return kind == "INSERT" || (dimensions_ && isDimension(kind));
}

std::optional<LeftOut> EntitySelection::reasonToLeaveOut(
    const Entity& entity, const std::string& layer) const {
  const std::string& kind = entity.name;
  if (entity.integer(67, 0) == 1) {
    return LeftOut::paperSpace;
  }
  bool holdsBlock = drawsBlock(kind);
  if (!holdsBlock && (isDimension(kind) || otherAnnotations.count(kind))) {
    return LeftOut::annotation;
  }
  if (!holdsBlock && !drawnKinds.count(kind)) {
    return LeftOut::kindNotDrawn;
  }
  if (entity.integer(60, 0) == 1) {
    return LeftOut::invisible;
  }
  return layerReason(layer, holdsBlock);
}

std::optional<LeftOut> EntitySelection::layerReason(const std::string& layer,
                                                    bool holdsBlock) const {
  if (!allLayers_) {
    // Only a frozen layer hides what a reference holds on other layers.
    LayerState state = layers_.find(layer);
    if (holdsBlock ? state.frozen : state.hidden()) {
      return LeftOut::hiddenLayer;
    }
  }
  std::string folded = foldedName(layer);
  if (excluded_.count(folded)) {
    return LeftOut::layerNotChosen;
  }
  // A reference is not itself linework: what it holds is chosen by layer.
  if (!holdsBlock && !chosen_.empty() && !chosen_.count(folded)) {
    return LeftOut::layerNotChosen;
  }
  return std::nullopt;
}

}  // namespace dxfprep
