#include "ordering/move_order.h"

#include "ordering/box_tree.h"
#include "ordering/tour_improvement.h"

namespace dxfprep {
namespace {

// A point the head can make for: the start of a contour, or the end of an
// open one. With any start allowed, a closed path as a whole.
struct Target {
  uint32_t contour;
  bool atEnd;
};

class NearestOrder {
 public:
  NearestOrder(const std::vector<Contour>& contours, const Nesting& nesting,
               bool anyStart);
  std::vector<Visit> run();

 private:
  bool whole(uint32_t contour) const {
    return anyStart_ && canStartAnywhere(contours_[contour]);
  }
  Vec2 pointOf(const Target& target) const;
  void setActive(uint32_t contour, bool active);

  const std::vector<Contour>& contours_;
  const Nesting& nesting_;
  bool anyStart_;
  std::vector<Target> targets_;
  std::vector<size_t> firstTarget_;  // per contour, and one past the end
  std::vector<Box> boxes_;
  std::optional<BoxTree> tree_;
};

NearestOrder::NearestOrder(const std::vector<Contour>& contours,
                           const Nesting& nesting, bool anyStart)
    : contours_(contours), nesting_(nesting), anyStart_(anyStart) {
  for (uint32_t c = 0; c < contours.size(); ++c) {
    firstTarget_.push_back(targets_.size());
    const Contour& contour = contours[c];
    targets_.push_back({c, false});
    if (whole(c)) {
      boxes_.push_back(pathBox(contour.path));
      continue;
    }
    boxes_.emplace_back().add(pointOf(targets_.back()));
    if (!contour.closed) {
      targets_.push_back({c, true});
      boxes_.emplace_back().add(pointOf(targets_.back()));
    }
  }
  firstTarget_.push_back(targets_.size());
  tree_.emplace(boxes_);
}

Vec2 NearestOrder::pointOf(const Target& target) const {
  const std::vector<PolyVertex>& vertices =
      contours_[target.contour].path.vertices;
  return target.atEnd ? vertices.back().point : vertices.front().point;
}

void NearestOrder::setActive(uint32_t contour, bool active) {
  for (size_t t = firstTarget_[contour]; t < firstTarget_[contour + 1]; ++t) {
    tree_->setActive(t, active);
  }
}

std::vector<Visit> NearestOrder::run() {
  std::vector<long> holesLeft(contours_.size(), 0);
  for (const std::vector<uint32_t>& around : nesting_.around) {
    for (uint32_t outer : around) {
      ++holesLeft[outer];
    }
  }
  for (uint32_t c = 0; c < contours_.size(); ++c) {
    if (holesLeft[c] == 0) {
      setActive(c, true);
    }
  }
  Vec2 head;
  auto away = [&](size_t item) {
    const Target& target = targets_[item];
    if (whole(target.contour)) {
      return nearestOnPath(head, contours_[target.contour].path).distance;
    }
    return dxfprep::distance(pointOf(target), head);
  };
  std::vector<Visit> visits;
  visits.reserve(contours_.size());
  while (visits.size() < contours_.size()) {
    std::vector<size_t> found = tree_->nearest(head, 1, away);
    if (found.empty()) {
      break;  // cannot happen: nesting runs one way only
    }
    const Target& target = targets_[found.front()];
    const Contour& contour = contours_[target.contour];
    Visit visit{target.contour, target.atEnd, std::nullopt};
    if (whole(target.contour)) {
      visit.start = nearestOnPath(head, contour.path);
    }
    visits.push_back(visit);
    head = exitOf(contour, visit);
    setActive(target.contour, false);
    for (uint32_t outer : nesting_.around[target.contour]) {
      if (--holesLeft[outer] == 0) {
        setActive(outer, true);
      }
    }
  }
  return visits;
}

// Improves the order with each contour's points fixed where the nearest
// order put them, then lets the closed paths that may start anywhere start
// nearest to the head again.
void improve(const std::vector<Contour>& contours, const Nesting& nesting,
             const MoveOptions& options, std::vector<Visit>& visits) {
  std::vector<Stop> stops(contours.size());
  std::vector<uint32_t> tour;
  std::vector<Visit> byContour(contours.size());
  for (const Visit& visit : visits) {
    const Contour& contour = contours[visit.contour];
    stops[visit.contour] = {entryOf(contour, visit), exitOf(contour, visit),
                            false};
    tour.push_back(visit.contour);
    byContour[visit.contour] = visit;
  }
  improveTour(tour, stops, nesting.around,
              options.improvementPerContour * static_cast<long>(tour.size()));
  visits.clear();
  Vec2 head;
  for (uint32_t c : tour) {
    Visit visit = byContour[c];
    // Turning a closed contour changes nothing: it ends where it starts.
    if (!contours[c].closed) {
      visit.reversed = visit.reversed != stops[c].turned;
    }
    if (visit.start) {
      visit.start = nearestOnPath(head, contours[c].path);
    }
    visits.push_back(visit);
    head = exitOf(contours[c], visit);
  }
}

}  // namespace

bool canStartAnywhere(const Contour& contour) {
  return contour.kind == Contour::Kind::path && contour.path.closed;
}

std::vector<Visit> orderMoves(const std::vector<Contour>& contours,
                              const Nesting& nesting,
                              const MoveOptions& options) {
  std::vector<Visit> visits =
      NearestOrder(contours, nesting, options.anyStart).run();
  if (options.improvementPerContour > 0) {
    improve(contours, nesting, options, visits);
  }
  return visits;
}

Vec2 entryOf(const Contour& contour, const Visit& visit) {
  if (visit.start) {
    return visit.start->point;
  }
  const std::vector<PolyVertex>& vertices = contour.path.vertices;
  return visit.reversed ? vertices.back().point : vertices.front().point;
}

Vec2 exitOf(const Contour& contour, const Visit& visit) {
  if (contour.closed) {
    return entryOf(contour, visit);
  }
  const std::vector<PolyVertex>& vertices = contour.path.vertices;
  return visit.reversed ? vertices.front().point : vertices.back().point;
}

}  // namespace dxfprep
