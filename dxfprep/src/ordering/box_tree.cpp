#include "ordering/box_tree.h"

#include <algorithm>
#include <queue>
#include <tuple>
#include <utility>

namespace dxfprep {
BoxTree::BoxTree(std::vector<Box> boxes, uint32_t leafSize)
    : leafSize_(leafSize),
      boxes_(std::move(boxes)),
      order_(boxes_.size()),
      leafOf_(boxes_.size(), -1),
      active_(boxes_.size(), false) {
  for (uint32_t i = 0; i < order_.size(); ++i) {
    order_[i] = i;
  }
  if (!boxes_.empty()) {
    build(0, static_cast<uint32_t>(order_.size()), -1);
  }
}

int32_t BoxTree::build(uint32_t first, uint32_t count, int32_t parent) {
  int32_t index = static_cast<int32_t>(nodes_.size());
  nodes_.push_back({});
  Box box;
  Box centres;
  for (uint32_t i = first; i < first + count; ++i) {
    box.add(boxes_[order_[i]]);
    centres.add(boxes_[order_[i]].centre());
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
  bool alongX = centres.maxX - centres.minX >= centres.maxY - centres.minY;
  auto key = [&](uint32_t item) {
    Vec2 centre = boxes_[item].centre();
    return std::pair(alongX ? centre.x : centre.y, item);
  };
  uint32_t half = count / 2;
  auto begin = order_.begin() + first;
  std::nth_element(begin, begin + half, begin + count,
                   [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  int32_t left = build(first, half, index);
  int32_t right = build(first + half, count - half, index);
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

void BoxTree::findContaining(Vec2 p,
                             const std::function<void(size_t)>& found) const {
  if (nodes_.empty()) {
    return;
  }
  std::vector<int32_t> pending{0};
  while (!pending.empty()) {
    const Node& node = nodes_[pending.back()];
    pending.pop_back();
    if (!node.box.contains(p)) {
      continue;
    }
    if (node.left >= 0) {
      pending.push_back(node.right);
      pending.push_back(node.left);
      continue;
    }
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      if (boxes_[order_[i]].contains(p)) {
        found(order_[i]);
      }
    }
  }
}

void BoxTree::findEnclosing(const Box& inner,
                            const std::function<void(size_t)>& found) const {
  if (nodes_.empty()) {
    return;
  }
  std::vector<int32_t> pending{0};
  while (!pending.empty()) {
    const Node& node = nodes_[pending.back()];
    pending.pop_back();
    if (!inner.strictlyInside(node.box)) {
      continue;
    }
    if (node.left >= 0) {
      pending.push_back(node.right);
      pending.push_back(node.left);
      continue;
    }
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      if (inner.strictlyInside(boxes_[order_[i]])) {
        found(order_[i]);
      }
    }
  }
}

namespace {

// The items kept so far, nearest first.
class Nearest {
 public:
  explicit Nearest(size_t count) : count_(count) {}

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

// A branch still to look into, by the distance of its box and its lowest
// switched-on number: the nearest first.
struct Branch {
  double distance;
  uint32_t lowest;
  int32_t node;

  bool operator>(const Branch& other) const {
    return std::tie(distance, lowest, node) >
           std::tie(other.distance, other.lowest, other.node);
  }
};

}  // namespace

// Branches are taken nearest box first (best first, not depth first): a
// query at the centre of a ring of items, next to items of its own, finds
// its own before it looks into the ring. Once the nearest branch left is
// beaten, so is every other.
std::vector<size_t> BoxTree::nearest(
    Vec2 p, size_t count, const std::function<double(size_t)>& distance) const {
  Nearest kept(count);
  if (nodes_.empty() || count == 0 || nodes_[0].active == 0) {
    return {};
  }
  std::priority_queue<Branch, std::vector<Branch>, std::greater<>> pending;
  pending.push({nodes_[0].box.distanceTo(p), nodes_[0].lowestActive, 0});
  while (!pending.empty()) {
    Branch next = pending.top();
    pending.pop();
    if (kept.beaten(next.distance, next.lowest)) {
      break;
    }
    const Node& node = nodes_[next.node];
    if (node.left < 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        uint32_t item = order_[i];
        if (active_[item] && !kept.beaten(boxes_[item].distanceTo(p), item)) {
          kept.offer(distance(item), item);
        }
      }
      continue;
    }
    for (int32_t child : {node.left, node.right}) {
      const Node& branch = nodes_[child];
      double away = branch.box.distanceTo(p);
      if (branch.active > 0 && !kept.beaten(away, branch.lowestActive)) {
        pending.push({away, branch.lowestActive, child});
      }
    }
  }
  return kept.items();
}

}  // namespace dxfprep
