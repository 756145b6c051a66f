// How much output a block makes at the least, counted before it is drawn.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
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
// What the selection leaves out counts nothing, and linework drawn as dashes
// counts nothing here either (a dash pattern may begin with a gap longer
// than the line); since what is left out depends on the appearance a block
// is drawn with (its entities on layer 0 take its layer, BYBLOCK ones its
// linetype and colour), a block is counted once per such appearance.
class BlockCounter {
 public:
  BlockCounter(const BlockTable& blocks, const EntitySelection& selection)
      : blocks_(blocks), selection_(selection) {}

  // The block drawn by a reference of that appearance.
  EntityCount fewestOutputs(const Block& block, const Appearance& reference);
  // The block and, step by step, the nested block that adds most to its
  // count, down to one that inserts nothing.
  std::vector<std::string> heaviestChain(const Block& block,
                                         const Appearance& reference);

 private:
  using Key = std::tuple<const Block*, std::string, std::string, long>;

  EntityCount countBlock(const Block& block, const Appearance& reference,
                         size_t depth);
  EntityCount countEntity(const Entity& entity, EntitySource& source,
                          const Appearance& reference, size_t depth);
  // The block that an entity drawn in a block by `reference` draws, how
  // often and with which appearance; nullptr if none.
  const Block* drawnBlock(const Entity& entity, const Appearance& reference,
                          long& copies, Appearance& inner) const;

  const BlockTable& blocks_;
  const EntitySelection& selection_;
  long generation_ = -1;
  std::map<Key, EntityCount> counted_;
  std::set<const Block*> open_;
};

// "'A' > 'B' > 'C'": the chain of blocks for a message.
std::string blockChainText(const std::vector<std::string>& chain);

}  // namespace dxfprep
