/*
 * Builds the drawing's layers from its TABLES section and tells the state of any layer asked for.
 * readSection walks the section once and hands LTYPE and STYLE entries to their own tables, so a
 * single pass fills all three. Layers read and layers absent both get their state from stateOf,
 * under the same rules.
 */
#include "dxf/layer_table.h"

#include "base/folded_name.h"
#include "dxf/entity.h"

namespace dxfprep {
namespace {

constexpr long frozen = 1;
constexpr const char* neverPlotted = "DEFPOINTS";

LayerState stateOf(const std::string& name, long flags, long colour,
                   long plotted, const std::string& linetype) {
  LayerState state;
  state.name = name;
  // The sign and the size of group 62 are separate facts: -3 is a layer that is off and has colour
  // 3.
  state.off = colour < 0;
  state.colour = colour < 0 ? -colour : colour;
  if (!linetype.empty()) {
    state.linetype = linetype;
  }
  state.frozen = (flags & frozen) != 0;
  // The name is compared folded, so neverPlotted must be spelt the way foldedName spells it.
  state.notPlotted = plotted == 0 || foldedName(name) == neverPlotted;
  return state;
}

}  // namespace

std::string LayerState::text() const {
  if (!hidden()) {
    return "on";
  }
  std::string text;
  for (auto [hides, word] : {std::pair{off, "off"}, std::pair{frozen, "frozen"},
                             std::pair{notPlotted, "not plotted"}}) {
    if (hides) {
      text += (text.empty() ? "" : ", ") + std::string(word);
    }
  }
  return text;
}

void LayerTable::readSection(GroupReader& reader, LinetypeTable& linetypes,
                             StyleTable& styles) {
  SectionSource source(reader, "TABLES");
  while (std::optional<Entity> entity = source.next()) {
    if (entity->name == "LTYPE") {
      linetypes.add(*entity);
      continue;
    }
    if (entity->name == "STYLE") {
      styles.add(*entity);
      continue;
    }
    if (entity->name != "LAYER") {
      continue;  // the tables' own entries and those of other tables
    }
    std::string name = entity->text(2);
    // Of two entries with the same folded name the later one stays. Groups 70, 62 and 290, where
    // missing, read as not frozen, colour 7 and plotted.
    layers_[foldedName(name)] =
        stateOf(name, entity->integer(70, 0), entity->integer(62, 7),
                entity->integer(290, 1), entity->text(6));
  }
}

LayerState LayerTable::find(const std::string& name) const {
  auto found = layers_.find(foldedName(name));
  if (found != layers_.end()) {
    return found->second;
  }
  // The same defaults as for missing groups; the empty linetype leaves CONTINUOUS in place.
  return stateOf(name, 0, 7, 1, std::string());
}

}  // namespace dxfprep
