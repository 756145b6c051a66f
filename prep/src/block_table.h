#pragma once

#include <map>
#include <string>
#include <vector>

#include "entity.h"
#include "group_reader.h"

namespace dxfprep {

struct Block {
  std::string name;
  Vec3 basePoint;
  std::vector<Entity> entities;
};

// The block definitions of a drawing, held in memory for the references to
// them; names are compared without regard to case, as CAD programs do.
class BlockTable {
 public:
  // Reads the BLOCKS section up to its ENDSEC.
  void readSection(GroupReader& reader);
  const Block* find(const std::string& name) const;

 private:
  std::map<std::string, Block> blocks_;
};

}  // namespace dxfprep
