/*
 * Works out the layer, linetype and colour an entity is drawn with, and whether the options let it
 * be drawn. appearanceOf comes first, since reasonToLeaveOut judges the resolved appearance and
 * not the entity's raw groups. The tests run from kind through visibility and layer to linetype
 * and colour, and the first that fails gives the reported reason. Names are folded on both sides
 * of each comparison with the options.
 */
#include "entities/entity_selection.h"

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// The kinds whose own groups draw lines and curves.
const std::set<std::string> drawnKinds = {
    "LINE",   "CIRCLE", "ARC",   "POLYLINE", "LWPOLYLINE", "ELLIPSE",
    "SPLINE", "HELIX",  "MLINE", "SOLID",    "TRACE",      "3DFACE"};

// The kinds lettered with --text.
const std::set<std::string> textKinds = {"TEXT", "MTEXT", "ATTRIB"};

const std::set<std::string> dimensionKinds = {"DIMENSION", "ARC_DIMENSION",
                                              "LARGE_RADIAL_DIMENSION"};

// Notes on a drawing, not parts of the part.
const std::set<std::string> otherAnnotations = {"LEADER", "MULTILEADER",
                                                "MLEADER", "TOLERANCE"};

// Compared with folded names, so this and byBlock must be spelled as foldedName returns them.
constexpr const char* byLayer = "BYLAYER";
constexpr const char* byBlock = "BYBLOCK";
// Stands in, like modelColour, where a BYBLOCK entity has no reference to take its value from.
constexpr const char* modelByBlock = "CONTINUOUS";
constexpr long colourByLayer = 256;
constexpr long colourByBlock = 0;
constexpr long modelColour = 7;

// Only elements above zero count as dashes: {5, -2} has one, {0, -2} has none.
bool hasDash(const std::vector<double>& pattern) {
  for (double element : pattern) {
    if (element > 0) {
      return true;
    }
  }
  return false;
}

// Lookups in the resulting sets must fold their key too, or a name differing only in case would be
// missed.
std::set<std::string> foldedNames(const std::vector<std::string>& names) {
  std::set<std::string> folded;
  for (const std::string& name : names) {
    folded.insert(foldedName(name));
  }
  return folded;
}

}  // namespace

bool EntitySelection::isText(const std::string& kind) {
  return textKinds.count(kind) != 0;
}

bool isDimension(const std::string& kind) {
  return dimensionKinds.count(kind) != 0;
}

bool isHatch(const std::string& kind) {
  return kind == "HATCH" || kind == "MPOLYGON";
}

// An empty list of chosen layers, linetypes or colours sets no limit; it doesn't mean that nothing
// is chosen.
EntitySelection::EntitySelection(const SelectionOptions& options,
                                 const LayerTable& layers,
                                 const LinetypeTable& linetypes)
    : layers_(layers),
      linetypes_(linetypes),
      allLayers_(options.allLayers),
      chosen_(foldedNames(options.layers)),
      excluded_(foldedNames(options.excludedLayers)),
      dimensions_(options.dimensions),
      hatches_(options.hatches),
      text_(options.text),
      allLinetypes_(options.allLinetypes),
      dashes_(options.dashes),
      chosenLinetypes_(foldedNames(options.linetypes)),
      excludedLinetypes_(foldedNames(options.excludedLinetypes)),
      chosenColours_(options.colours.begin(), options.colours.end()),
      excludedColours_(options.excludedColours.begin(),
                       options.excludedColours.end()) {}

std::string EntitySelection::effectiveLayer(const Entity& entity,
                                            const std::string* inherited) {
  std::string layer = entity.text(8);
  // No layer group is layer 0 too.
  if (layer.empty() || layer == "0") {
    // The inherited layer is already resolved, so layer 0 passes through nested blocks: an entity
    // on 0, in a block inserted on 0, in a block inserted on CUT, ends on CUT.
    return inherited ? *inherited : std::string(1, '0');
  }
  return layer;
}

Appearance EntitySelection::appearanceOf(const Entity& entity,
                                         const Appearance* reference) const {
  Appearance appearance;
  appearance.layer =
      effectiveLayer(entity, reference ? &reference->layer : nullptr);
  // The layer must be resolved before this lookup, because BYLAYER linetype and colour come from
  // it. An entity on layer 0 in a block inserted on CUT takes those of CUT.
  LayerState layer = layers_.find(appearance.layer);
  std::string linetype = entity.text(6);
  std::string folded = foldedName(linetype);
  if (linetype.empty() || folded == byLayer) {
    appearance.linetype = layer.linetype;
  } else if (folded == byBlock) {
    appearance.linetype = reference ? reference->linetype : modelByBlock;
  } else {
    appearance.linetype = linetype;
  }
  // A missing group 62 reads as 256, so it means BYLAYER.
  long colour = entity.integer(62, colourByLayer);
  if (colour == colourByLayer) {
    appearance.colour = layer.colour;
  } else if (colour == colourByBlock) {
    appearance.colour = reference ? reference->colour : modelColour;
  } else {
    // Only the magnitude names the colour: -3 becomes 3, and so matches a chosen or excluded 3.
    appearance.colour = colour < 0 ? -colour : colour;
  }
  return appearance;
}

bool EntitySelection::dashes(const std::string& linetype) const {
  return dashes_ && !linetypes_.continuous(linetype) &&
         hasDash(linetypes_.pattern(linetype));
}

// With dimensions off, a dimension is no block holder, and reasonToLeaveOut then reports it as an
// annotation.
bool EntitySelection::drawsBlock(const std::string& kind) const {
  return kind == "INSERT" || (dimensions_ && isDimension(kind));
}

std::optional<LeftOut> EntitySelection::reasonToLeaveOut(
    const Entity& entity, const Appearance& appearance) const {
  const std::string& kind = entity.name;
  // Tested first, so that paper space is the reason given whatever else would rule the entity out;
  // the converter keeps entities with this reason out of the listing.
  if (entity.integer(67, 0) == 1) {
    return LeftOut::paperSpace;
  }
  bool holdsBlock = drawsBlock(kind);
  // Must precede the test of drawn kinds, which has none of these names and would report them as
  // kindNotDrawn.
  if (!holdsBlock && (isDimension(kind) || otherAnnotations.count(kind))) {
    return LeftOut::annotation;
  }
  bool lettered = text_ && textKinds.count(kind);
  if (!holdsBlock && !drawnKinds.count(kind) && !(hatches_ && isHatch(kind)) &&
      !lettered) {
    return LeftOut::kindNotDrawn;
  }
  // An attribute may be hidden by its own flag (group 70, 1).
  if (entity.integer(60, 0) == 1 ||
      (kind == "ATTRIB" && (entity.integer(70, 0) & 1))) {
    return LeftOut::invisible;
  }
  if (std::optional<LeftOut> reason =
          layerReason(appearance.layer, holdsBlock)) {
    return reason;
  }
  // A reference is not itself linework: what it holds is chosen by its
  // own linetype and colour.
  return holdsBlock ? std::nullopt : linetypeReason(appearance, lettered);
}

std::optional<LeftOut> EntitySelection::linetypeReason(
    const Appearance& appearance, bool lettered) const {
  std::string folded = foldedName(appearance.linetype);
  // Exclusion is tested before choice, so a linetype named in both lists is left out.
  if (excludedLinetypes_.count(folded)) {
    return LeftOut::linetypeNotChosen;
  }
  bool named = chosenLinetypes_.count(folded) != 0;
  if (!chosenLinetypes_.empty() && !named) {
    return LeftOut::linetypeNotChosen;
  }
  // Colour is judged before the linetype can accept the entity, so a continuous line of an
  // unchosen colour is still left out.
  if (excludedColours_.count(appearance.colour) ||
      (!chosenColours_.empty() && !chosenColours_.count(appearance.colour))) {
    return LeftOut::colourNotChosen;
  }
  // Lettering is drawn solid whatever its linetype, as CAD programs show it.
  if (linetypes_.continuous(appearance.linetype) || allLinetypes_ || named ||
      lettered) {
    return std::nullopt;
  }
  // With --dashes a pattern of dots and gaps alone would draw nothing; a
  // linetype the table gives no pattern for is drawn solid.
  const std::vector<double>& pattern = linetypes_.pattern(appearance.linetype);
  // With dashes on, {5, -2} and an empty pattern pass here, while {0, -2} falls through to
  // notContinuous.
  if (dashes_ && (pattern.empty() || hasDash(pattern))) {
    return std::nullopt;
  }
  return LeftOut::notContinuous;
}

std::optional<LeftOut> EntitySelection::layerReason(const std::string& layer,
                                                    bool holdsBlock) const {
  // Taking all layers lifts only the frozen and hidden states; the excluded and chosen lists below
  // still apply.
  if (!allLayers_) {
    // Only a frozen layer hides what a reference holds on other layers.
    LayerState state = layers_.find(layer);
    if (holdsBlock ? state.frozen : state.hidden()) {
      return LeftOut::hiddenLayer;
    }
  }
  std::string folded = foldedName(layer);
  // Exclusion holds for references too: an INSERT on an excluded layer is dropped with its whole
  // content, even entities on other layers.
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
