/*
 * Files the entities between each BLOCK and its ENDBLK under the block's folded name, the key by
 * which find looks them up.
 */
#include "dxf/block_table.h"

#include "base/folded_name.h"

namespace dxfprep {

void BlockTable::readSection(GroupReader& reader) {
  ++generation_;
  SectionSource source(reader, "BLOCKS");
  Block* current = nullptr;
  while (std::optional<Entity> entity = source.next()) {
    if (entity->name == "BLOCK") {
      std::string name = entity->text(2);
      if (name.empty()) {
        name = entity->text(3);
      }
      Block& block = blocks_[foldedName(name)];
      // A name met again replaces the earlier definition, entities included.
      block = Block{name, entity->point(10), {}};
      // Stays valid while blocks are added: map elements do not move.
      current = &block;
    } else if (entity->name == "ENDBLK") {
      current = nullptr;
    } else if (current) {
      current->entities.push_back(std::move(*entity));
    }
  }
}

const Block* BlockTable::find(const std::string& name) const {
  auto found = blocks_.find(foldedName(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

}  // namespace dxfprep
