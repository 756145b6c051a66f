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

// The bulge of the arc from a through m to b; 0 when they are collinear.
double bulgeThrough(Vec2 a, Vec2 m, Vec2 b) {
  Vec2 toStart = a - m;
  Vec2 toEnd = b - m;
  double turn = cross(toStart, toEnd);
  if (turn == 0) {
    return 0;
  }
  return -(length(toStart) * length(toEnd) + dot(toStart, toEnd)) / turn;
}

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 chord = b - a;
  double squared = dot(chord, chord);
  double along = squared > 0 ? dot(p - a, chord) / squared : 0;
  along = std::fmin(1.0, std::fmax(0.0, along));
  return length(p - (a + along * chord));
}

struct Arc {
  Vec2 centre;
  double radius;
};

Arc arcOfBulge(Vec2 a, Vec2 b, double bulge) {
  Vec2 centre = bulgeCentre(a, b, bulge);
  return {centre, length(a - centre)};
}

using Samples = std::array<Vec2, samplesPerPiece>;

std::string toleranceText(double tolerance) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", tolerance);
  return text;
}

class Approximator {
 public:
  Approximator(const CurveFunction& curve, double tolerance,
               long long mostSegments)
      : curve_(curve),
        tolerance_(tolerance),
        allowed_(tolerance / 2),
        mostSegments_(mostSegments) {}

  void piece(double t0, double t1, Vec2 start, Vec2 end, int depth) {
    double middle = (t0 + t1) / 2;
    Vec2 mid = curve_(middle);
    Samples samples;
    for (int k = 1; k <= samplesPerPiece; ++k) {
      samples[static_cast<size_t>(k - 1)] =
          curve_(t0 + (t1 - t0) * k / (samplesPerPiece + 1));
    }
    if (fitsChord(samples, start, end)) {
      addSegment({start, 0});
      return;
    }
    double bulge = bulgeThrough(start, mid, end);
    if (std::fabs(bulge) <= largestBulge &&
        fitsArc(samples, start, end, bulge)) {
      addSegment({start, bulge});
      return;
    }
    if (depth >= deepestSplit) {
      throw CurveError("cannot be approximated within the tolerance " +
                       toleranceText(tolerance_));
    }
    piece(t0, middle, start, mid, depth + 1);
    piece(middle, t1, mid, end, depth + 1);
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
  bool fitsChord(const Samples& samples, Vec2 a, Vec2 b) const {
    for (Vec2 p : samples) {
      if (distanceToSegment(p, a, b) > allowed_) {
        return false;
      }
    }
    return true;
  }

  bool fitsArc(const Samples& samples, Vec2 a, Vec2 b, double bulge) const {
    if (bulge == 0) {
      return false;
    }
    Arc arc = arcOfBulge(a, b, bulge);
    for (Vec2 p : samples) {
      if (std::fabs(length(p - arc.centre) - arc.radius) > allowed_) {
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
  long long mostSegments_;
};

double largestCoordinate(Vec2 point) {
  return std::fmax(std::fabs(point.x), std::fabs(point.y));
}

// The finest tolerance that the coordinates of the curve can carry: a few
// spacings of doubles at the largest of them, looked at on every break and
// at evenly spaced parameters between.
double toleranceFloor(const CurveFunction& curve,
                      const std::vector<double>& breaks) {
  double largest = 0;
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    for (int k = 0; k <= samplesPerPiece + 1; ++k) {
      double t =
          breaks[i] + (breaks[i + 1] - breaks[i]) * k / (samplesPerPiece + 1);
      largest = std::fmax(largest, largestCoordinate(curve(t)));
    }
  }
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
  tolerance = std::fmax(tolerance, toleranceFloor(curve, breaks));
  Approximator approximator(curve, tolerance, mostSegments);
  Vec2 start = curve(breaks.front());
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    Vec2 end = curve(breaks[i + 1]);
    approximator.piece(breaks[i], breaks[i + 1], start, end, 0);
    start = end;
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
