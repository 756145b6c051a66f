// The block definitions of a drawing, held for the references to them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dxf/entity.h"
#include "dxf/group_reader.h"

namespace dxfprep {

struct Block {
  std::string name;
  Vec3 basePoint;
  std::vector<Entity> entities;
};

// Deeper nesting of blocks than this is taken for a broken drawing.
inline constexpr size_t deepestNesting = 64;

// The block definitions of a drawing, held in memory for the references to
// them; names are compared without regard to case, as CAD programs do.
class BlockTable {
 public:
  // Reads the BLOCKS section up to its ENDSEC.
  void readSection(GroupReader& reader);
  const Block* find(const std::string& name) const;
  // Every block, by folded name.
  const std::map<std::string, Block>& blocks() const {
    return blocks_;
  }
  // Changes whenever a definition may have changed.
  long generation() const {
    return generation_;
  }

 private:
  std::map<std::string, Block> blocks_;
  long generation_ = 0;
};

}  // namespace dxfprep
