#include "ordering/box_tree.h"

#include <algorithm>
#include <utility>

namespace dxfprep {
namespace {

constexpr uint32_t leafSize = 8;

}  // namespace

BoxTree::BoxTree(const std::vector<Box>& boxes)
    : boxes_(boxes),
      centres_(boxes.size()),
      order_(boxes.size()),
      leafOf_(boxes.size(), -1),
      active_(boxes.size(), false) {
  for (uint32_t i = 0; i < order_.size(); ++i) {
    order_[i] = i;
    centres_[i] = boxes_[i].centre();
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
    centres.add(centres_[order_[i]]);
  }
  nodes_[index].box = box;
  nodes_[index].first = first;
  nodes_[index].count = count;
  nodes_[index].parent = parent;
  if (count <= leafSize) {
    for (uint32_t i = first; i < first + count; ++i) {
      leafOf_[order_[i]] = index;
    }
    return index;
  }
  bool alongX = centres.maxX - centres.minX >= centres.maxY - centres.minY;
  auto key = [&](uint32_t item) {
    return std::pair(alongX ? centres_[item].x : centres_[item].y, item);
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

void BoxTree::setActive(size_t item, bool active) {
  if (active_[item] == active) {
    return;
  }
  active_[item] = active;
  for (int32_t node = leafOf_[item]; node >= 0; node = nodes_[node].parent) {
    if (active) {
      ++nodes_[node].active;
    } else {
      --nodes_[node].active;
    }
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

struct BoxTree::Search {
  Vec2 p;
  size_t count;
  const std::function<double(size_t)>& distance;
  std::vector<std::pair<double, size_t>> best;  // sorted, nearest first

  bool full() const {
    return best.size() == count;
  }
  void offer(double d, size_t item) {
    std::pair candidate(d, item);
    if (full() && !(candidate < best.back())) {
      return;
    }
    if (full()) {
      best.pop_back();
    }
    best.insert(std::upper_bound(best.begin(), best.end(), candidate),
                candidate);
  }
};

void BoxTree::search(int32_t index, Search& state) const {
  const Node& node = nodes_[index];
  if (node.active == 0) {
    return;
  }
  if (state.full() && node.box.distanceTo(state.p) > state.best.back().first) {
    return;
  }
  if (node.left < 0) {
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      uint32_t item = order_[i];
      if (!active_[item]) {
        continue;
      }
      if (state.full() &&
          boxes_[item].distanceTo(state.p) > state.best.back().first) {
        continue;
      }
      state.offer(state.distance(item), item);
    }
    return;
  }
  double toLeft = nodes_[node.left].box.distanceTo(state.p);
  double toRight = nodes_[node.right].box.distanceTo(state.p);
  if (toLeft <= toRight) {
    search(node.left, state);
    search(node.right, state);
  } else {
    search(node.right, state);
    search(node.left, state);
  }
}

std::vector<size_t> BoxTree::nearest(
    Vec2 p, size_t count, const std::function<double(size_t)>& distance) const {
  std::vector<size_t> items;
  if (nodes_.empty() || count == 0) {
    return items;
  }
  Search state{p, count, distance, {}};
  search(0, state);
  for (const auto& entry : state.best) {
    items.push_back(entry.second);
  }
  return items;
}

}  // namespace dxfprep
