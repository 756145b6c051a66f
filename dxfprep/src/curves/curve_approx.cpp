#include "curves/curve_approx.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

constexpr int samplesPerPiece = 9;
// A piece halved this often and still not fitting is a curve that is not
// smooth there (or numbers beyond the range of a double): an error, never a
// segment that misses the tolerance.
constexpr int deepestSplit = 30;
// Beyond this bulge (an arc of about 106 degrees) a piece is split anyway,
// so that the samples sit on the part of the circle that the arc covers.
constexpr double largestBulge = 0.5;
// Within these bounds distances are compared by their squares, which
// neither overflow nor lose their digits there; beyond them by hypot.
const double squaredReach = std::ldexp(1.0, 500);
const double squaredFinest = std::ldexp(1.0, -500);

// The curve's points at a tenth of a piece apart, its two ends included:
// the middle one is where the piece is halved, and each half takes every
// other point from them, so that halving evaluates only five new points.
constexpr int pointsPerPiece = samplesPerPiece + 2;
constexpr int middlePoint = pointsPerPiece / 2;
using PiecePoints = std::array<Vec2, pointsPerPiece>;

std::string toleranceText(double tolerance) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", tolerance);
  return text;
}

// Points 0 and pointsPerPiece - 1 are the piece's ends; the others are
// filled in here, except, where `everyOtherKnown`, those that the halved
// piece hands down at every other place.
void fillPoints(const CurveFunction& curve, double t0, double t1,
                PiecePoints& points, bool everyOtherKnown) {
  for (int k = 1; k < pointsPerPiece - 1; ++k) {
    if (everyOtherKnown && k % 2 == 0) {
      continue;
    }
    double t = k == middlePoint ? (t0 + t1) / 2
                                : t0 + (t1 - t0) * k / (pointsPerPiece - 1);
    points[static_cast<size_t>(k)] = curve(t);
  }
}

class Approximator {
 public:
  Approximator(const CurveFunction& curve, double tolerance, double reach,
               long long mostSegments)
      : curve_(curve),
        tolerance_(tolerance),
        allowed_(tolerance / 2),
        allowedSquared_(allowed_ * allowed_),
        bySquares_(reach < squaredReach && allowed_ > squaredFinest),
        mostSegments_(mostSegments) {}

  void piece(double t0, double t1, const PiecePoints& points, int depth) {
    Vec2 start = points.front();
    Vec2 end = points.back();
    if (fitsChord(points, start, end)) {
      addSegment({start, 0});
      return;
    }
    double bulge = bulgeThrough(start, points[middlePoint], end);
    if (std::fabs(bulge) <= largestBulge &&
        fitsArc(points, start, end, bulge)) {
      addSegment({start, bulge});
      return;
    }
    if (depth >= deepestSplit) {
      throw CurveError("cannot be approximated within the tolerance " +
                       toleranceText(tolerance_));
    }
    double middle = (t0 + t1) / 2;
    PiecePoints half;
    for (size_t k = 0; k <= middlePoint; ++k) {
      half[2 * k] = points[k];
    }
    fillPoints(curve_, t0, middle, half, true);
    piece(t0, middle, half, depth + 1);
    for (size_t k = 0; k <= middlePoint; ++k) {
      half[2 * k] = points[middlePoint + k];
    }
    fillPoints(curve_, middle, t1, half, true);
    piece(middle, t1, half, depth + 1);
  }

  // The segment that starts at the vertex.
  void addSegment(PolyVertex vertex) {
    if (static_cast<long long>(vertices_.size()) >= mostSegments_) {
      throw CurveError("more than " + std::to_string(mostSegments_) +
                       " segments would be needed to stay within the "
                       "tolerance " +
                       toleranceText(tolerance_) + " (--max-segments)");
    }
    vertices_.push_back(vertex);
  }

  std::vector<PolyVertex> vertices_;

 private:
  double distance(Vec2 a) const {
    return bySquares_ ? std::sqrt(dot(a, a)) : length(a);
  }

  bool beyondAllowed(Vec2 offset) const {
    return bySquares_ ? dot(offset, offset) > allowedSquared_
                      : length(offset) > allowed_;
  }

  // The bulge of the arc from a through m to b; 0 when they are collinear.
  double bulgeThrough(Vec2 a, Vec2 m, Vec2 b) const {
    Vec2 toStart = a - m;
    Vec2 toEnd = b - m;
    double turn = cross(toStart, toEnd);
    if (turn == 0) {
      return 0;
    }
    return -(length(toStart) * length(toEnd) + dot(toStart, toEnd)) / turn;
  }

  bool fitsChord(const PiecePoints& points, Vec2 a, Vec2 b) const {
    Vec2 chord = b - a;
    double squared = dot(chord, chord);
    for (int k = 1; k < pointsPerPiece - 1; ++k) {
      Vec2 p = points[static_cast<size_t>(k)];
      double along = squared > 0 ? dot(p - a, chord) / squared : 0;
      along = std::fmin(1.0, std::fmax(0.0, along));
      if (beyondAllowed(p - (a + along * chord))) {
        return false;
      }
    }
    return true;
  }

  bool fitsArc(const PiecePoints& points, Vec2 a, Vec2 b, double bulge) const {
    if (bulge == 0) {
      return false;
    }
    Vec2 centre = bulgeCentre(a, b, bulge);
    double radius = distance(a - centre);
    double outer = radius + allowed_;
    double inner = radius - allowed_;
    // A nearly straight piece may have its centre so far out that the
    // squares overflow: it is measured by hypot.
    bool bySquares = bySquares_ && outer * outer < HUGE_VAL;
    if (bySquares_ && !bySquares) {
      radius = length(a - centre);
    }
    for (int k = 1; k < pointsPerPiece - 1; ++k) {
      Vec2 p = points[static_cast<size_t>(k)];
      if (bySquares) {
        double squared = dot(p - centre, p - centre);
        if (squared > outer * outer || (inner > 0 && squared < inner * inner)) {
          return false;
        }
      } else if (std::fabs(length(p - centre) - radius) > allowed_) {
        return false;
      }
      // The sample must lie on the arc's side of the chord.
      if (cross(b - a, p - a) * bulge > 0) {
        return false;
      }
    }
    return true;
  }

  const CurveFunction& curve_;
  double tolerance_;
  double allowed_;
  double allowedSquared_;
  bool bySquares_;
  long long mostSegments_;
};

double largestCoordinate(Vec2 point) {
  return std::fmax(std::fabs(point.x), std::fabs(point.y));
}

// The finest tolerance that coordinates up to `largest` can carry: a few
// spacings of doubles there.
double toleranceFloor(double largest) {
  double spacing =
      std::nextafter(largest, std::numeric_limits<double>::infinity()) -
      largest;
  return floorSpacings * spacing;
}

}  // namespace

CurveApproximation approximateCurve(const CurveFunction& curve,
                                    const std::vector<double>& breaks,
                                    double tolerance, long long mostSegments) {
  if (breaks.size() < 2) {
    return {{}, tolerance};
  }
  // The points of the first pieces, between the breaks, show how far out
  // the curve lies before any piece is tried.
  std::vector<PiecePoints> firstPieces(breaks.size() - 1);
  Vec2 start = curve(breaks.front());
  double largest = largestCoordinate(start);
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    PiecePoints& points = firstPieces[i];
    points.front() = start;
    points.back() = curve(breaks[i + 1]);
    fillPoints(curve, breaks[i], breaks[i + 1], points, false);
    for (Vec2 point : points) {
      largest = std::fmax(largest, largestCoordinate(point));
    }
    start = points.back();
  }
  tolerance = std::fmax(tolerance, toleranceFloor(largest));
  Approximator approximator(curve, tolerance, largest, mostSegments);
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    approximator.piece(breaks[i], breaks[i + 1], firstPieces[i], 0);
  }
  approximator.vertices_.push_back({start, 0});  // the end of the last
  return {std::move(approximator.vertices_), tolerance};
}

std::vector<double> evenBreaks(double t0, double t1, double step) {
  std::vector<double> breaks{t0};
  double direction = t1 >= t0 ? 1 : -1;
  double k =
      direction > 0 ? std::floor(t0 / step) + 1 : std::ceil(t0 / step) - 1;
  // At most one break a step: the count is bounded by the range, also where
  // far out adding one to k no longer changes it.
  double most = std::fabs(t1 - t0) / step + 2;
  for (double made = 0; made < most; ++made, k += direction) {
    double t = k * step;
    if (direction * (t1 - t) <= 0) {
      break;
    }
    breaks.push_back(t);
  }
  breaks.push_back(t1);
  return breaks;
}

}  // namespace dxfprep
