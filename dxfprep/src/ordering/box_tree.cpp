#include "ordering/box_tree.h"

#include <algorithm>
#include <utility>

namespace dxfprep {
BoxTree::BoxTree(std::vector<Box> boxes, uint32_t leafSize)
    : leafSize_(leafSize),
      boxes_(std::move(boxes)),
      order_(boxes_.size()),
      leafOf_(boxes_.size(), -1),
      active_(boxes_.size(), false) {
  // The centres are needed only here. Leaves of a split hold at least
  // half a leaf, which bounds the nodes.
  std::vector<Vec2> centres(boxes_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) {
    order_[i] = i;
    centres[i] = boxes_[i].centre();
  }
  nodes_.reserve(4 * boxes_.size() / (leafSize_ + 1) + 2);
  if (!boxes_.empty()) {
    build(0, static_cast<uint32_t>(order_.size()), -1, centres);
  }
}

int32_t BoxTree::build(uint32_t first, uint32_t count, int32_t parent,
                       const std::vector<Vec2>& centres) {
  int32_t index = static_cast<int32_t>(nodes_.size());
  nodes_.push_back({});
  Box box;
  Box spread;  // of the centres
  for (uint32_t i = first; i < first + count; ++i) {
    box.add(boxes_[order_[i]]);
    spread.add(centres[order_[i]]);
  }
  nodes_[index].box = box;
  nodes_[index].first = first;
  nodes_[index].count = count;
  nodes_[index].parent = parent;
  if (count <= leafSize_) {
    for (uint32_t i = first; i < first + count; ++i) {
      leafOf_[order_[i]] = index;
    }
    return index;
  }
  bool alongX = spread.maxX - spread.minX >= spread.maxY - spread.minY;
  auto key = [&](uint32_t item) {
    return std::pair(alongX ? centres[item].x : centres[item].y, item);
  };
  uint32_t half = count / 2;
  auto begin = order_.begin() + first;
  std::nth_element(begin, begin + half, begin + count,
                   [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  int32_t left = build(first, half, index, centres);
  int32_t right = build(first + half, count - half, index, centres);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

uint32_t BoxTree::lowestActiveIn(const Node& node) const {
  if (node.left >= 0) {
    return std::min(nodes_[node.left].lowestActive,
                    nodes_[node.right].lowestActive);
  }
  uint32_t lowest = noItem;
  for (uint32_t i = node.first; i < node.first + node.count; ++i) {
    if (active_[order_[i]]) {
      lowest = std::min(lowest, order_[i]);
    }
  }
  return lowest;
}

void BoxTree::setActive(size_t item, bool active) {
  if (active_[item] == active) {
    return;
  }
  active_[item] = active;
  for (int32_t node = leafOf_[item]; node >= 0; node = nodes_[node].parent) {
    Node& here = nodes_[node];
    if (active) {
      ++here.active;
    } else {
      --here.active;
    }
    here.lowestActive = lowestActiveIn(here);
  }
}

// A point is a box of no size: the boxes that contain it are those it
// overlaps.
void BoxTree::findContaining(Vec2 p,
                             const std::function<void(size_t)>& found) const {
  Box point;
  point.add(p);
  findOverlapping(point, [&](size_t item) {
    found(item);
    return true;
  });
}

// Every item whose box passes `wanted`, until `found` returns false; a
// node's box holds those of its items, so a test that its box fails, they
// fail too, and the branch is passed over whole.
template <typename Wanted>
void BoxTree::walk(const Wanted& wanted,
                   const std::function<bool(size_t)>& found) const {
  if (nodes_.empty()) {
    return;
  }
  std::vector<int32_t> pending{0};
  while (!pending.empty()) {
    const Node& node = nodes_[pending.back()];
    pending.pop_back();
    if (!wanted(node.box)) {
      continue;
    }
    if (node.left >= 0) {
      pending.push_back(node.right);
      pending.push_back(node.left);
      continue;
    }
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      if (wanted(boxes_[order_[i]]) && !found(order_[i])) {
        return;
      }
    }
  }
}

void BoxTree::findOverlapping(const Box& box,
                              const std::function<bool(size_t)>& found) const {
  walk([&](const Box& other) { return other.overlaps(box); }, found);
}

void BoxTree::findEnclosing(const Box& inner,
                            const std::function<void(size_t)>& found) const {
  walk([&](const Box& other) { return inner.strictlyInside(other); },
       [&](size_t item) {
         found(item);
         return true;
       });
}

// The items kept so far, nearest first.
class BoxTree::Kept {
 public:
  explicit Kept(size_t count) : count_(count) {}

  bool full() const {
    return best_.size() == count_;
  }
  // Whether nothing at that distance, numbered from `lowest` on, would be
  // kept.
  bool beaten(double d, size_t lowest) const {
    return full() && (d > best_.back().first || (d == best_.back().first &&
                                                 lowest > best_.back().second));
  }
  void offer(double d, size_t item) {
    std::pair candidate(d, item);
    if (full() && !(candidate < best_.back())) {
      return;
    }
    if (full()) {
      best_.pop_back();
    }
    best_.insert(std::upper_bound(best_.begin(), best_.end(), candidate),
                 candidate);
  }
  std::vector<size_t> items() const {
    std::vector<size_t> items;
    for (const auto& entry : best_) {
      items.push_back(entry.second);
    }
    return items;
  }

 private:
  size_t count_;
  std::vector<std::pair<double, size_t>> best_;  // sorted
};

void BoxTree::offerLeaf(const Node& node, Vec2 p, Kept& kept,
                        const std::function<double(size_t)>& distance) const {
  for (uint32_t i = node.first; i < node.first + node.count; ++i) {
    uint32_t item = order_[i];
    if (active_[item] &&
        !(kept.full() && kept.beaten(boxes_[item].distanceTo(p), item))) {
      kept.offer(distance(item), item);
    }
  }
}

// Depth first, the nearer half first: the cheapest search where the nearest
// items lie down the first way taken. False once it has taken `budget`
// branches.
bool BoxTree::depthFirst(int32_t index, Vec2 p, Kept& kept,
                         const std::function<double(size_t)>& distance,
                         long& budget) const {
  if (--budget < 0) {
    return false;
  }
  const Node& node = nodes_[index];
  if (node.left < 0) {
    offerLeaf(node, p, kept, distance);
    return true;
  }
  Branch left{nodes_[node.left].box.distanceTo(p),
              nodes_[node.left].lowestActive, node.left};
  Branch right{nodes_[node.right].box.distanceTo(p),
               nodes_[node.right].lowestActive, node.right};
  if (right < left) {
    std::swap(left, right);
  }
  for (const Branch& half : {left, right}) {
    if (nodes_[half.node].active > 0 &&
        !kept.beaten(half.distance, half.lowest) &&
        !depthFirst(half.node, p, kept, distance, budget)) {
      return false;
    }
  }
  return true;
}

// Best first: the branches in order of the distance of their boxes, so
// that a query at the centre of a ring of items, next to items of its own,
// finds its own before it looks further into the ring than one way down.
// From each branch taken the way goes on down its nearer half, the other
// half left waiting; once the nearest branch left waiting is beaten, so is
// every other.
void BoxTree::bestFirst(Vec2 p, Kept& kept,
                        const std::function<double(size_t)>& distance) const {
  std::vector<Branch>& waiting = waiting_;
  waiting.clear();
  auto branchAt = [&](int32_t index) {
    const Node& node = nodes_[index];
    return Branch{node.box.distanceTo(p), node.lowestActive, index};
  };
  Branch here = branchAt(0);
  bool goingDown = true;  // `here` is the nearer half just reached
  while (true) {
    if (!goingDown) {
      if (waiting.empty()) {
        break;
      }
      std::pop_heap(waiting.begin(), waiting.end(), std::greater<>());
      here = waiting.back();
      waiting.pop_back();
    }
    goingDown = false;
    // A way down is taken only where it is not beaten, and nothing is kept
    // before it is looked into: a beaten branch is one that waited, the
    // nearest of those still waiting.
    if (kept.beaten(here.distance, here.lowest)) {
      break;
    }
    const Node& node = nodes_[here.node];
    if (node.left < 0) {
      offerLeaf(node, p, kept, distance);
      continue;
    }
    Branch left = branchAt(node.left);
    Branch right = branchAt(node.right);
    if (right < left) {
      std::swap(left, right);
    }
    for (const Branch& half : {left, right}) {
      if (nodes_[half.node].active == 0 ||
          kept.beaten(half.distance, half.lowest)) {
        continue;
      }
      if (!goingDown) {
        here = half;
        goingDown = true;
      } else {
        waiting.push_back(half);
        std::push_heap(waiting.begin(), waiting.end(), std::greater<>());
      }
    }
  }
}

// Depth first while that stays cheap; where it does not, as from the
// centre of a ring of items, best first from the start. Both find the same
// items, so the bound on the first search changes only the time:
// O(log n) a query either way for items in general position.
std::vector<size_t> BoxTree::nearest(
    Vec2 p, size_t count, const std::function<double(size_t)>& distance) const {
  if (nodes_.empty() || count == 0 || nodes_[0].active == 0) {
    return {};
  }
  constexpr long depthFirstBranches = 64;
  Kept kept(count);
  long budget = depthFirstBranches;
  if (depthFirst(0, p, kept, distance, budget)) {
    return kept.items();
  }
  Kept anew(count);
  bestFirst(p, anew, distance);
  return anew.items();
}

}  // namespace dxfprep
