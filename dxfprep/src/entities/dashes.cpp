#include "entities/dashes.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"
#include "entities/layer_listing.h"

namespace dxfprep {
namespace {

// Shorter pieces than this share of the pattern are rounding's leftovers.
constexpr double shortestPiece = 1e-9;

// The point a share `t` of the way along the segment from a to b.
Vec2 pointAlong(Vec2 a, Vec2 b, double bulge, double t) {
  if (bulge == 0) {
    return a + t * (b - a);
  }
  Vec2 chord = b - a;
  double turn = 4 * std::atan(bulge);
  // The centre lies off the chord's middle, to the left for a short
  // counter-clockwise arc.
  double offset = 0.5 / std::tan(turn / 2);
  Vec2 centre = a + 0.5 * chord + offset * Vec2{-chord.y, chord.x};
  Vec2 radius = a - centre;
  double c = std::cos(t * turn);
  double s = std::sin(t * turn);
  return centre +
         Vec2{c * radius.x - s * radius.y, s * radius.x + c * radius.y};
}

// The bulge of the share `part` of a segment of that bulge.
double partBulge(double bulge, double part) {
  return bulge == 0 ? 0 : std::tan(std::atan(bulge) * part);
}

}  // namespace

void DashingSink::setPattern(std::vector<double> pattern) {
  pattern_ = std::move(pattern);
  period_ = 0;
  for (double element : pattern_) {
    period_ += std::fabs(element);
  }
  // Dashes too short to be told from their gaps' ends are dots.
  dashesPerRound_ = 0;
  for (double& element : pattern_) {
    if (element > 0 && element <= period_ * shortestPiece) {
      element = 0;
    }
    dashesPerRound_ += element > 0;
  }
  // A pattern of no length, or without a dash, draws the shape whole.
  if (!(period_ > 0) || !std::isfinite(period_) || dashesPerRound_ == 0) {
    pattern_.clear();
  }
}

template <typename Draw>
void DashingSink::eachDash(double length, Draw draw) const {
  // Each whole round draws its dashes, each an entity at the least.
  double least =
      std::floor(length / period_) * static_cast<double>(dashesPerRound_);
  constexpr double mostCounted = 1e18;
  out_.ensureRoom(least < mostCounted ? static_cast<EntityCount>(least)
                                      : static_cast<EntityCount>(mostCounted));
  double shortest = period_ * shortestPiece;
  for (double round = 0;; ++round) {
    double at = round * period_;
    if (at >= length) {
      return;
    }
    bool drawn = false;
    for (double element : pattern_) {
      if (at >= length) {
        break;
      }
      if (element > 0) {
        double to = std::min(at + element, length);
        if (to - at > shortest) {
          draw(at, to);
          drawn = true;
        }
      }
      at += std::fabs(element);
    }
    // Far along, where the coordinates cannot tell a dash's ends apart:
    // the rest solid.
    if (!drawn && at < length) {
      draw(round * period_, length);
      return;
    }
  }
}

void DashingSink::line(Vec2 start, Vec2 end) {
  double length = dxfprep::length(end - start);
  if (pattern_.empty() || length == 0) {
    out_.line(start, end);
    return;
  }
  Vec2 along = end - start;
  eachDash(length, [&](double from, double to) {
    out_.line(start + (from / length) * along,
              to == length ? end : start + (to / length) * along);
  });
}

void DashingSink::arc(Vec2 centre, double radius, double startDegrees,
                      double endDegrees) {
  double sweep = normalizedDegrees(endDegrees - startDegrees);
  if (sweep == 0) {
    sweep = 360;  // the record runs from its start point round to it
  }
  double length = std::fabs(radius) * sweep * (pi / 180);
  if (pattern_.empty() || length == 0) {
    out_.arc(centre, radius, startDegrees, endDegrees);
    return;
  }
  eachDash(length, [&](double from, double to) {
    double end =
        to == length ? endDegrees : startDegrees + sweep * (to / length);
    out_.arc(centre, radius,
             normalizedDegrees(startDegrees + sweep * (from / length)),
             normalizedDegrees(end));
  });
}

void DashingSink::circle(Vec2 centre, double radius) {
  double length = 2 * pi * std::fabs(radius);
  if (pattern_.empty() || length == 0) {
    out_.circle(centre, radius);
    return;
  }
  eachDash(length, [&](double from, double to) {
    if (from == 0 && to == length) {
      out_.circle(centre, radius);
      return;
    }
    out_.arc(centre, radius, 360 * (from / length),
             to == length ? 0 : 360 * (to / length));
  });
}

void DashingSink::polyline(const std::vector<PolyVertex>& vertices,
                           bool closed) {
  if (pattern_.empty()) {
    out_.polyline(vertices, closed);
    return;
  }
  size_t count = vertices.size();
  size_t segments = count < 2 ? 0 : (closed ? count : count - 1);
  // Where each segment starts along the polyline.
  std::vector<double> starts{0};
  for (size_t i = 0; i < segments; ++i) {
    starts.push_back(starts.back() +
                     segmentLength(vertices[i].point,
                                   vertices[(i + 1) % count].point,
                                   vertices[i].bulge));
  }
  double length = starts.back();
  if (length == 0) {
    out_.polyline(vertices, closed);
    return;
  }
  eachDash(length, [&](double from, double to) {
    if (from == 0 && to == length) {
      out_.polyline(vertices, closed);
      return;
    }
    std::vector<PolyVertex> piece;
    size_t i = std::upper_bound(starts.begin(), starts.end(), from) -
               starts.begin() - 1;
    double at = from;
    while (i < segments) {
      Vec2 a = vertices[i].point;
      Vec2 b = vertices[(i + 1) % count].point;
      double bulge = vertices[i].bulge;
      double span = starts[i + 1] - starts[i];
      if (span == 0) {
        ++i;
        continue;
      }
      double t0 = (at - starts[i]) / span;
      double t1 = std::min(1.0, (to - starts[i]) / span);
      piece.push_back({pointAlong(a, b, bulge, t0), partBulge(bulge, t1 - t0)});
      if (to <= starts[i + 1]) {
        piece.push_back({t1 == 1 ? b : pointAlong(a, b, bulge, t1), 0});
        break;
      }
      at = starts[++i];
    }
    if (piece.size() >= 2) {
      out_.polyline(piece, false);
    }
  });
}

}  // namespace dxfprep
