/*
 * Walks the top level of a DXF file and sends each section to its reader: ENTITIES to the
 * converter, BLOCKS to the block table, the rest to skipSection. The converter and the block table
 * are made once and serve the whole file. Reaching EOF at the top level is the only normal way
 * out; running out of input throws.
 */
#include "prepare.h"

#include "block_table.h"
#include "dxf_error.h"
#include "entity.h"
#include "entity_converter.h"
#include "group_reader.h"

namespace dxfprep {
namespace {

// Passes over a section whose contents do not matter here.
void skipSection(GroupReader& reader, const std::string& name) {
  // Only a group with code 0 can end the section, so the text ENDSEC under another code is passed
  // over.
  while (std::optional<Group> group = reader.next()) {
    if (group->code == 0 && group->trimmedValue() == "ENDSEC")
      return;
  }
  throw errorAtLine(reader.lineNumber(), "the file ends inside the " + name +
                                             " section (cut short?)");
}

void convertSection(GroupReader& reader, EntityConverter& converter) {
  SectionSource source(reader, "ENTITIES");
  while (std::optional<Entity> entity = source.next()) {
    converter.convert(*entity, source, Affine{});
  }
}

// Peeks first, so a group that is not a name stays unread. In a section without a name that holds
// only ENDSEC, skipSection must still find that group.
std::string sectionName(GroupReader& reader) {
  const Group* group = reader.peek();
  if (!group || group->code != 2)
    return std::string();
  return reader.next()->trimmedValue();
}

}  // namespace

void prepareDrawing(LineReader& lines, ShapeSink& sink, Report& report,
                    const PrepareOptions& options) {
  GroupReader reader(lines);
  BlockTable blocks;
  EntityConverter converter(sink, report, blocks, options.tolerance,
                            options.maxEntities);
  bool anyGroup = false;
  while (std::optional<Group> group = reader.next()) {
    anyGroup = true;
    if (group->code != 0)
      continue;  // stray groups between sections
    std::string keyword = group->trimmedValue();
    if (keyword == "EOF")
      return;
    if (keyword != "SECTION")
      continue;
    std::string name = sectionName(reader);
    if (name == "ENTITIES") {
      convertSection(reader, converter);
    } else if (name == "BLOCKS") {
      blocks.readSection(reader);
    } else {
      skipSection(reader, name.empty() ? "unnamed" : name);
    }
  }
  // Separates an input without a single group from one that breaks off.
  if (!anyGroup)
    throw DxfError("the file is empty; not a DXF drawing");
  throw errorAtLine(reader.lineNumber(),
                    "the file ends without EOF (cut short?)");
}

}  // namespace dxfprep
