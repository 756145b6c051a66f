#include "curves/spline.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/counts_in_words.h"
#include "base/dxf_error.h"

namespace dxfprep {
namespace {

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

namespace {

constexpr long closedFlag = 1;
constexpr long periodicFlag = 2;

std::string countText(size_t count, const char* one, const char* many) {
  return countOf(static_cast<long long>(count), one, many);
}

// What keeps the knots from making a curve of the control points and
// degree; empty where they do.
std::string knotProblem(const std::vector<double>& knots, size_t count,
                        int degree) {
  size_t order = static_cast<size_t>(degree) + 1;
  if (count < order) {
    return countText(count, "control point", "control points") +
           " for degree " + std::to_string(degree) + ", which needs " +
           std::to_string(order);
  }
  if (knots.size() != count + order) {
    return countText(knots.size(), "knot", "knots") + " for " +
           groupedNumber(static_cast<long long>(count)) +
           " control points of degree " + std::to_string(degree) +
           ", which need " +
           groupedNumber(static_cast<long long>(count + order));
  }
  if (!std::is_sorted(knots.begin(), knots.end())) {
    return "knots that decrease";
  }
  if (!(knots[count] > knots[static_cast<size_t>(degree)])) {
    return "knots that leave no curve";
  }
  return std::string();
}

// A count the writer gives (72 knots, 73 control points, 74 fit points)
// must be what it wrote: otherwise the file was cut or mended by hand, and
// no reading of it can be trusted.
void checkCount(const Entity& entity, int code, size_t given,
                const char* what) {
  long said = entity.integer(code, static_cast<long>(given));
  if (said < 0 || static_cast<size_t>(said) != given) {
    throw ContradictoryGroups("group " + std::to_string(code) + " says " +
                              groupedNumber(said) + " " + what + "; it gives " +
                              groupedNumber(static_cast<long long>(given)));
  }
}

// The closed periodic curve of the control points: the first `degree` of
// them repeated at the end, on uniform knots, so that the curve runs once
// round the control polygon and meets itself smoothly.
void wrapPeriodic(BSpline& spline) {
  size_t count = spline.controlPoints.size();
  auto wrapped = static_cast<size_t>(spline.degree);
  for (size_t k = 0; k < wrapped; ++k) {
    spline.controlPoints.push_back(spline.controlPoints[k % count]);
    if (!spline.weights.empty()) {
      spline.weights.push_back(spline.weights[k % count]);
    }
  }
  spline.knots.clear();
  for (size_t k = 0; k < count + 2 * wrapped + 1; ++k) {
    spline.knots.push_back(static_cast<double>(k));
  }
}

}  // namespace

BSpline readSpline(const Entity& entity, std::string& mended) {
  mended.clear();
  SplineGroups groups = collectGroups(entity);
  if (groups.controlPoints.empty()) {
    checkCount(entity, 74, groups.fitPoints.size(), "fit points");
    return interpolateFitPoints(entity, std::move(groups.fitPoints));
  }
  long degree = entity.integer(71, 3);
  if (degree > mostSplineDegree) {
    throw CurveError("a degree of " + std::to_string(degree) +
                     " is more than the " + std::to_string(mostSplineDegree) +
                     " a spline may have");
  }
  if (degree < 1) {
    throw ContradictoryGroups("a degree of " + std::to_string(degree));
  }
  BSpline spline;
  spline.degree = static_cast<int>(degree);
  spline.controlPoints = std::move(groups.controlPoints);
  size_t count = spline.controlPoints.size();
  if (!groups.weights.empty() && groups.weights.size() != count) {
    throw ContradictoryGroups(
        countText(groups.weights.size(), "weight", "weights") + " for " +
        countText(count, "control point", "control points"));
  }
  for (double weight : groups.weights) {
    if (!(weight > 0)) {
      throw ContradictoryGroups("a weight that is not positive");
    }
  }
  checkCount(entity, 72, groups.knots.size(), "knots");
  checkCount(entity, 73, count, "control points");
  spline.weights = std::move(groups.weights);
  spline.knots = std::move(groups.knots);
  std::string problem = knotProblem(spline.knots, count, spline.degree);
  if (problem.empty()) {
    return spline;
  }
  // Some writers give a closed periodic spline the knots of one period
  // only, and its control points unrepeated: what its flags say it is.
  long flags = entity.integer(70, 0);
  bool periodic = (flags & closedFlag) && (flags & periodicFlag);
  if (!periodic || count < 2) {
    throw ContradictoryGroups(problem);
  }
  wrapPeriodic(spline);
  mended = problem + "; drawn as the closed periodic curve its flags say";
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
  // Each round fills the values below j before it reads them.
  values.resize(p + 1);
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
