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
  NearestOrder(const Contours& contours, const Nesting& nesting, bool anyStart);
  std::vector<Visit> run();

 private:
  bool whole(uint32_t contour) const {
    return anyStart_ && canStartAnywhere(contours_[contour]);
  }
  Vec2 pointOf(const Target& target) const;
  void setActive(uint32_t contour, bool active);

  const Contours& contours_;
  const Nesting& nesting_;
  bool anyStart_;
  std::vector<Target> targets_;
  std::vector<size_t> firstTarget_;  // per contour, and one past the end
  std::optional<BoxTree> tree_;
};

NearestOrder::NearestOrder(const Contours& contours, const Nesting& nesting,
                           bool anyStart)
    : contours_(contours), nesting_(nesting), anyStart_(anyStart) {
  size_t count = 0;
  for (uint32_t c = 0; c < contours.size(); ++c) {
    count += whole(c) || contours[c].closed ? 1 : 2;
  }
  targets_.reserve(count);
  firstTarget_.reserve(contours.size() + 1);
  std::vector<Box> boxes;
  boxes.reserve(count);
  for (uint32_t c = 0; c < contours.size(); ++c) {
    firstTarget_.push_back(targets_.size());
    targets_.push_back({c, false});
    if (whole(c)) {
      boxes.push_back(pathBox(contours.path(c)));
      continue;
    }
    boxes.emplace_back().add(pointOf(targets_.back()));
    if (!contours[c].closed) {
      targets_.push_back({c, true});
      boxes.emplace_back().add(pointOf(targets_.back()));
    }
  }
  firstTarget_.push_back(targets_.size());
  // Leaves of many targets keep the tree small beside the targets.
  tree_.emplace(std::move(boxes), 32);
}

Vec2 NearestOrder::pointOf(const Target& target) const {
  return target.atEnd ? contours_.lastPoint(target.contour)
                      : contours_.firstPoint(target.contour);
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
      return nearestOnPath(head, contours_.path(target.contour)).distance;
    }
    const Box& point = tree_->box(item);  // the target's point
    return dxfprep::distance({point.minX, point.minY}, head);
  };
  std::vector<Visit> visits;
  visits.reserve(contours_.size());
  while (visits.size() < contours_.size()) {
    std::vector<size_t> found = tree_->nearest(head, 1, away);
    if (found.empty()) {
      break;  // cannot happen: nesting runs one way only
    }
    const Target& target = targets_[found.front()];
    Visit visit{target.contour, target.atEnd, std::nullopt};
    if (whole(target.contour)) {
      visit.start = nearestOnPath(head, contours_.path(target.contour));
    }
    visits.push_back(visit);
    head = exitOf(contours_, visit);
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
// nearest to the head again. The visits are let go meanwhile: all that is
// kept of them besides the stops is each contour's direction and whether it
// starts where the head is.
void improve(const Contours& contours, const Nesting& nesting,
             const MoveOptions& options, std::vector<Visit>& visits) {
  constexpr uint8_t reversed = 1;
  constexpr uint8_t started = 2;
  std::vector<Stop> stops(contours.size());
  std::vector<uint32_t> tour;
  std::vector<uint8_t> chosen(contours.size(), 0);
  tour.reserve(visits.size());
  for (const Visit& visit : visits) {
    stops[visit.contour] = {entryOf(contours, visit), exitOf(contours, visit),
                            false};
    tour.push_back(visit.contour);
    chosen[visit.contour] = static_cast<uint8_t>(
        (visit.reversed ? reversed : 0) | (visit.start ? started : 0));
  }
  std::vector<Visit>().swap(visits);
  improveTour(tour, stops, nesting.around,
              options.improvementPerContour * static_cast<long>(tour.size()));
  visits.reserve(tour.size());
  Vec2 head;
  for (uint32_t c : tour) {
    Visit visit{c, (chosen[c] & reversed) != 0, std::nullopt};
    // Turning a closed contour changes nothing: it ends where it starts.
    if (!contours[c].closed) {
      visit.reversed = visit.reversed != stops[c].turned;
    }
    if (chosen[c] & started) {
      visit.start = nearestOnPath(head, contours.path(c));
    }
    visits.push_back(visit);
    head = exitOf(contours, visit);
  }
}

}  // namespace

bool canStartAnywhere(const Contour& contour) {
  return contour.kind == Contour::Kind::path && contour.pathClosed;
}

std::vector<Visit> orderMoves(const Contours& contours, const Nesting& nesting,
                              const MoveOptions& options) {
  std::vector<Visit> visits =
      NearestOrder(contours, nesting, options.anyStart).run();
  if (options.improvementPerContour > 0) {
    improve(contours, nesting, options, visits);
  }
  return visits;
}

// A closed contour is never reversed: its last point matters only for an
// open one.
Vec2 entryOf(const Contours& contours, const Visit& visit) {
  if (visit.start) {
    return visit.start->point;
  }
  return visit.reversed ? contours.lastPoint(visit.contour)
                        : contours.firstPoint(visit.contour);
}

Vec2 exitOf(const Contours& contours, const Visit& visit) {
  if (contours[visit.contour].closed) {
    return entryOf(contours, visit);
  }
  return visit.reversed ? contours.firstPoint(visit.contour)
                        : contours.lastPoint(visit.contour);
}

}  // namespace dxfprep
