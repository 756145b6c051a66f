#include "curves/spline.h"

#include <algorithm>
#include <array>

#include "base/dxf_error.h"

namespace dxfprep {
namespace {

std::vector<double> clampedUniformKnots(int degree, size_t count) {
  std::vector<double> knots;
  size_t inner = count - static_cast<size_t>(degree) - 1;
  for (int i = 0; i <= degree; ++i) {
    knots.push_back(0);
  }
  for (size_t i = 1; i <= inner; ++i) {
    knots.push_back(static_cast<double>(i));
  }
  for (int i = 0; i <= degree; ++i) {
    knots.push_back(static_cast<double>(inner + 1));
  }
  return knots;
}

struct SplineGroups {
  std::vector<double> knots, weights;
  std::vector<Vec3> controlPoints, fitPoints;
};

// Groups 10/20/30 and 11/21/31 repeat once per point, in order.
SplineGroups collectGroups(const Entity& entity) {
  SplineGroups groups;
  for (const Group& group : entity.groups) {
    switch (group.code) {
      case 40:
        groups.knots.push_back(group.real());
        break;
      case 41:
        groups.weights.push_back(group.real());
        break;
      case 10:
        groups.controlPoints.push_back({group.real(), 0, 0});
        break;
      case 20:
        if (!groups.controlPoints.empty()) {
          groups.controlPoints.back().y = group.real();
        }
        break;
      case 30:
        if (!groups.controlPoints.empty()) {
          groups.controlPoints.back().z = group.real();
        }
        break;
      case 11:
        groups.fitPoints.push_back({group.real(), 0, 0});
        break;
      case 21:
        if (!groups.fitPoints.empty()) {
          groups.fitPoints.back().y = group.real();
        }
        break;
      case 31:
        if (!groups.fitPoints.empty()) {
          groups.fitPoints.back().z = group.real();
        }
        break;
      default:
        break;
    }
  }
  return groups;
}

}  // namespace

std::vector<double> BSpline::spans() const {
  std::vector<double> result;
  double first = firstParameter();
  double last = lastParameter();
  for (double knot : knots) {
    if (knot < first || knot > last) {
      continue;
    }
    if (result.empty() || knot > result.back()) {
      result.push_back(knot);
    }
  }
  return result;
}

BSpline readSpline(const Entity& entity) {
  SplineGroups groups = collectGroups(entity);
  if (groups.controlPoints.empty()) {
    return interpolateFitPoints(entity, std::move(groups.fitPoints));
  }
  long degree = entity.integer(71, 3);
  if (degree > mostSplineDegree) {
    throw CurveError("a degree of " + std::to_string(degree) +
                     " is more than the " + std::to_string(mostSplineDegree) +
                     " a spline may have");
  }
  BSpline spline;
  spline.controlPoints = std::move(groups.controlPoints);
  size_t count = spline.controlPoints.size();
  if (degree < 1 || count < static_cast<size_t>(degree) + 1) {
    throw errorAtLine(
        entity.line, "a SPLINE of degree " + std::to_string(degree) + " with " +
                         std::to_string(count) + " control points");
  }
  spline.degree = static_cast<int>(degree);
  spline.knots = std::move(groups.knots);
  if (spline.knots.size() != count + static_cast<size_t>(spline.degree) + 1 ||
      !std::is_sorted(spline.knots.begin(), spline.knots.end())) {
    spline.knots = clampedUniformKnots(spline.degree, count);
  }
  if (groups.weights.size() == count) {
    for (double weight : groups.weights) {
      if (weight <= 0) {
        throw errorAtLine(entity.line, "a SPLINE weight that is not positive");
      }
    }
    spline.weights = std::move(groups.weights);
  }
  if (!(spline.lastParameter() > spline.firstParameter())) {
    throw errorAtLine(entity.line, "a SPLINE whose knots leave no curve");
  }
  return spline;
}

size_t basisFunctions(const std::vector<double>& knots, int degree,
                      size_t controlPointCount, double t,
                      std::vector<double>& values) {
  size_t p = static_cast<size_t>(degree);
  // The span: knots[span] <= t < knots[span + 1], the last one closed.
  auto after =
      std::upper_bound(knots.begin() + static_cast<long>(p),
                       knots.begin() + static_cast<long>(controlPointCount), t);
  size_t span = static_cast<size_t>(after - knots.begin());
  span = std::clamp(span == 0 ? p : span - 1, p, controlPointCount - 1);
  values.assign(p + 1, 0.0);
  values[0] = 1;
  // The differences to the knots on either side, on the stack for every
  // degree a spline may have: this runs for each point of each curve.
  constexpr size_t stackDegree = static_cast<size_t>(mostSplineDegree);
  std::array<double, stackDegree + 1> leftOnStack, rightOnStack;
  std::vector<double> leftOnHeap, rightOnHeap;
  double* left = leftOnStack.data();
  double* right = rightOnStack.data();
  if (p > stackDegree) {
    leftOnHeap.resize(p + 1);
    rightOnHeap.resize(p + 1);
    left = leftOnHeap.data();
    right = rightOnHeap.data();
  }
  left[0] = right[0] = 0;
  for (size_t j = 1; j <= p; ++j) {
    left[j] = t - knots[span + 1 - j];
    right[j] = knots[span + j] - t;
    double saved = 0;
    for (size_t r = 0; r < j; ++r) {
      double denominator = right[r + 1] + left[j - r];
      double share = denominator == 0 ? 0 : values[r] / denominator;
      values[r] = saved + right[r + 1] * share;
      saved = left[j - r] * share;
    }
    values[j] = saved;
  }
  return span - p;
}

Vec2 evaluate(const BSpline& spline, const std::vector<Vec2>& points, double t,
              std::vector<double>& scratch) {
  size_t first =
      basisFunctions(spline.knots, spline.degree, points.size(), t, scratch);
  double x = 0, y = 0, w = 0;
  for (size_t i = 0; i < scratch.size(); ++i) {
    double weight =
        scratch[i] * (spline.weights.empty() ? 1 : spline.weights[first + i]);
    x += weight * points[first + i].x;
    y += weight * points[first + i].y;
    w += weight;
  }
  return {x / w, y / w};
}

}  // namespace dxfprep
