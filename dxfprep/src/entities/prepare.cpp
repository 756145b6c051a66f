/*
 * Walks a whole DXF file once, section by section, handing shapes to the sink and gathering the
 * facts returned to the caller. The tables, blocks and header values are filled as their sections
 * pass, and entities are converted while they are read, so what an entity depends on has to come
 * earlier in the file. The scale factor is settled at the first ENTITIES section, or at EOF where
 * there was none. Only the EOF keyword ends the run normally; running out of groups throws.
 */
#include "entities/prepare.h"

#include <cmath>

#include "base/dxf_error.h"
#include "dxf/block_table.h"
#include "dxf/entity.h"
#include "dxf/group_reader.h"
#include "entities/entity_converter.h"
#include "entities/mline.h"

namespace dxfprep {
namespace {

// Passes over a section whose contents do not matter here.
void skipSection(GroupReader& reader, const std::string& name) {
  // Only a group 0 holding ENDSEC ends the section; the same word under another code is data and
  // is passed over.
  while (std::optional<Group> group = reader.next()) {
    if (group->code == 0 && group->trimmedValue() == "ENDSEC") {
      return;
    }
  }
  throw errorAt(reader.place(),
                "the file ends inside the " + name + " section (cut short?)");
}

// An entity without a layer group is on layer 0.
std::string layerOf(const Entity& entity) {
  std::string layer = entity.text(8);
  return layer.empty() ? std::string(1, '0') : layer;
}

// The layer is noted before the conversion, so the layer of an entity that is then left out is
// named too. The converter also gets the source, since a POLYLINE is followed by VERTEX entities
// that belong to it.
void convertSection(GroupReader& reader, EntityConverter& converter,
                    const Affine& placement, DrawingNames& layerNames) {
  SectionSource source(reader, "ENTITIES");
  while (std::optional<Entity> entity = source.next()) {
    layerNames.add(layerOf(*entity));
    converter.convert(*entity, source, {placement, nullptr});
  }
}

// The table's spellings first, then those of the blocks' entities.
void addLayerNames(const LayerTable& layers, const BlockTable& blocks,
                   DrawingNames& layerNames) {
  // layerNames already holds the names met in ENTITIES, so a fresh list is built in the wanted
  // order and then takes its place.
  DrawingNames all;
  for (const auto& [folded, state] : layers.layers()) {
    all.add(state.name);
  }
  for (const auto& [folded, block] : blocks.blocks()) {
    for (const Entity& entity : block.entities) {
      all.add(layerOf(entity));
    }
  }
  all.addAll(layerNames);
  layerNames = std::move(all);
}

// The table's linetypes (but BYLAYER and BYBLOCK, which no entity is
// drawn with) and those met.
void addLinetypeNames(DrawingFacts& facts, const EntityConverter& converter) {
  for (const auto& [folded, linetype] : facts.linetypes.linetypes()) {
    // The keys are folded, so the test does not depend on how the table spells the two names.
    if (folded != "BYLAYER" && folded != "BYBLOCK") {
      facts.linetypeNames.add(linetype.name);
    }
  }
  facts.linetypeNames.addAll(converter.linetypesMet());
  facts.colourNames = converter.coloursMet();
}

// Peeks first, so that a group other than 2 stays unread: an ENDSEC straight after SECTION is
// still there for skipSection to stop at. An empty result means the section has no name.
std::string sectionName(GroupReader& reader) {
  const Group* group = reader.peek();
  if (!group || group->code != 2) {
    return std::string();
  }
  return reader.next()->trimmedValue();
}

// The units and the factor of --scale and --units, once the header has been
// read: chosen once, before the first entity, so that the report says what
// was done to every one.
void chooseFactor(const PrepareOptions& options, const HeaderUnits& header,
                  DrawingFacts& facts, bool& chosen) {
  if (chosen) {
    return;
  }
  chosen = true;
  facts.units = chooseUnits(header, options.units);
  // A scale of 2 and a unit factor of 25.4 give 50.8. Two finite factors can still overflow, as
  // 1e200 times 1e200 does, so the product is what gets checked.
  double factor = options.scale * facts.units.factor;
  if (!std::isfinite(factor)) {
    throw DxfError(
        "--scale and --units together multiply every coordinate by more "
        "than the range of a double");
  }
  facts.factor = factor;
}

// The three vectors are the images of the axes, so a factor of 2 takes (3, 4, 5) to (6, 8, 10).
Affine scaling(double factor) {
  Affine map;
  if (factor == 1) {
    return map;  // the numbers are copied exactly
  }
  map.ex = {factor, 0, 0};
  map.ey = {0, factor, 0};
  map.ez = {0, 0, factor};
  map.identity = false;
  return map;
}

}  // namespace

DrawingFacts prepareDrawing(LineReader& lines, ShapeSink& sink, Report& report,
                            const PrepareOptions& options) {
  GroupReader reader(lines);
  DrawingFacts facts;
  BlockTable blocks;
  MlineStyles mlineStyles;
  // The layer, linetype and block tables are still empty here; the loop below fills them as their
  // sections turn up.
  EntitySelection selection(options.selection, facts.layers, facts.linetypes);
  EntityConverter converter(sink, report, blocks, selection, options.tolerance,
                            options.maxEntities, options.maxSegments,
                            options.placement);
  if (options.selection.text) {
    converter.letterWith(StrokeFont::find(options.textFont), facts.styles);
  }
  converter.drawWidths(options.widths);
  converter.useBlockCurves(options.blockCurves);
  if (options.listing) {
    converter.listTo(*options.listing);
  }
  HeaderUnits header;
  bool factorChosen = false;
  if (options.survey) {
    converter.surveyTo(*options.survey);
  }
  bool anyGroup = false;
  while (std::optional<Group> group = reader.next()) {
    anyGroup = true;
    if (group->code != 0) {
      continue;  // stray groups between sections
    }
    std::string keyword = group->trimmedValue();
    if (keyword == "EOF") {
      // MLINEs are drawn only now, because their styles stand in the OBJECTS section, which
      // follows the entities.
      converter.finish(mlineStyles);
      // Does nothing once an ENTITIES section has fixed the factor; without one, the units are
      // still chosen and reported.
      chooseFactor(options, header, facts, factorChosen);
      addLayerNames(facts.layers, blocks, facts.layerNames);
      addLinetypeNames(facts, converter);
      return facts;
    }
    if (keyword != "SECTION") {
      continue;
    }
    std::string name = sectionName(reader);
    if (name == "ENTITIES") {
      chooseFactor(options, header, facts, factorChosen);
      // Dash lengths have to grow with the coordinates: a linetype scale of 0.5 in a drawing
      // multiplied by 25.4 becomes 12.7.
      converter.setLinetypeScale(header.linetypeScale * facts.factor);
      convertSection(reader, converter, scaling(facts.factor),
                     facts.layerNames);
    } else if (name == "BLOCKS") {
      blocks.readSection(reader);
    } else if (name == "HEADER") {
      header = readHeaderUnits(reader);
    } else if (name == "TABLES") {
      facts.layers.readSection(reader, facts.linetypes, facts.styles);
    } else if (name == "OBJECTS") {
      mlineStyles.readSection(reader);
    } else {
      skipSection(reader, name.empty() ? "unnamed" : name);
    }
  }
  if (!anyGroup) {
    throw DxfError("the file is empty; not a DXF drawing");
  }
  throw errorAt(reader.place(), "the file ends without EOF (cut short?)");
}

}  // namespace dxfprep
