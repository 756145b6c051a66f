// How much output a block makes at the least, counted before it is drawn.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dxf/block_table.h"
#include "dxf/entity.h"
#include "entities/entity_selection.h"

namespace dxfprep {

// Counts that saturate instead of wrapping: twenty levels of ten copies
// make 10^20 entities.
using EntityCount = unsigned long long;
EntityCount countTimes(EntityCount a, EntityCount b);
EntityCount countPlus(EntityCount a, EntityCount b);

// How much output a block makes at the least, worked out before it is
// drawn, so that an INSERT that would explode beyond the bound is refused at
// once rather than after writing all it can. The count is of entities and
// polyline vertices; curves and askew circles count as one entity each,
// since their vertices depend on the approximation. Each block is counted
// once, its nested blocks by multiplication; a block that refers to itself
// or nests too deep counts nothing here, since drawing it is an error.
// What the selection leaves out counts nothing; since that depends on the
// layer a block is drawn on (its entities on layer 0 take it), a block is
// counted once per such layer.
class BlockCounter {
 public:
  BlockCounter(const BlockTable& blocks, const EntitySelection& selection)
      : blocks_(blocks), selection_(selection) {}

  // The block drawn on the layer `layer`.
  EntityCount fewestOutputs(const Block& block, const std::string& layer);
  // The block and, step by step, the nested block that adds most to its
  // count, down to one that inserts nothing.
  std::vector<std::string> heaviestChain(const Block& block,
                                         const std::string& layer);

 private:
  EntityCount countBlock(const Block& block, const std::string& layer,
                         size_t depth);
  EntityCount countEntity(const Entity& entity, EntitySource& source,
                          const std::string& layer, size_t depth);
  // The block that an entity drawn in a block on `layer` draws, how often
  // and on which layer; nullptr if none.
  const Block* drawnBlock(const Entity& entity, const std::string& layer,
                          long& copies, std::string& innerLayer) const;

  const BlockTable& blocks_;
  const EntitySelection& selection_;
  long generation_ = -1;
  std::map<std::pair<const Block*, std::string>, EntityCount> counted_;
  std::set<const Block*> open_;
};

// "'A' > 'B' > 'C'": the chain of blocks for a message.
std::string blockChainText(const std::vector<std::string>& chain);

}  // namespace dxfprep
