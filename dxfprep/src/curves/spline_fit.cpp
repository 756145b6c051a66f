#include <cmath>

#include "base/dxf_error.h"
#include "curves/spline.h"

namespace dxfprep {
namespace {

Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The derivative at u0 of the parabola through three points at u0, u1, u2.
Vec3 parabolaSlope(Vec3 q0, Vec3 q1, Vec3 q2, double u0, double u1, double u2) {
  double c0 = (2 * u0 - u1 - u2) / ((u0 - u1) * (u0 - u2));
  double c1 = (u0 - u2) / ((u1 - u0) * (u1 - u2));
  double c2 = (u0 - u1) / ((u2 - u0) * (u2 - u1));
  return c0 * q0 + c1 * q1 + c2 * q2;
}

// The end derivatives: along the stored tangents when the file has them,
// with the length of the whole chord, which the unit parameter range takes.
void endDerivatives(const Entity& entity, const std::vector<Vec3>& q,
                    const std::vector<double>& u, double chord, Vec3& start,
                    Vec3& end) {
  size_t n = q.size() - 1;
  if (n == 1) {
    start = end = q[1] - q[0];
  } else {
    start = parabolaSlope(q[0], q[1], q[2], u[0], u[1], u[2]);
    end = parabolaSlope(q[n], q[n - 1], q[n - 2], u[n], u[n - 1], u[n - 2]);
  }
  if (entity.find(12) && length(entity.point(12)) > 0) {
    start = chord * normalized(entity.point(12));
  }
  if (entity.find(13) && length(entity.point(13)) > 0) {
    end = chord * normalized(entity.point(13));
  }
}

}  // namespace

BSpline interpolateFitPoints(const Entity& entity, std::vector<Vec3> fit) {
  std::vector<Vec3> q;
  for (Vec3 point : fit) {
    if (q.empty() || length(point - q.back()) > 0) {
      q.push_back(point);
    }
  }
  if (q.size() < 2) {
    throw errorAt(entity.place,
                  "a SPLINE with neither control points nor "
                  "two distinct fit points");
  }
  size_t n = q.size() - 1;
  std::vector<double> u(n + 1, 0.0);
  for (size_t k = 1; k <= n; ++k) {
    u[k] = u[k - 1] + length(q[k] - q[k - 1]);
  }
  double chord = u[n];
  for (double& parameter : u) {
    parameter /= chord;
  }
  u[n] = 1;

  BSpline spline;
  spline.degree = 3;
  spline.knots = {0, 0, 0, 0};
  for (size_t k = 1; k < n; ++k) {
    spline.knots.push_back(u[k]);
  }
  spline.knots.insert(spline.knots.end(), {1, 1, 1, 1});
  Vec3 startSlope, endSlope;
  endDerivatives(entity, q, u, chord, startSlope, endSlope);
  std::vector<Vec3>& p = spline.controlPoints;
  p.assign(n + 3, Vec3{});
  p[0] = q[0];
  p[1] = q[0] + (spline.knots[4] / 3) * startSlope;
  p[n + 1] = q[n] + (-(1 - spline.knots[n + 2]) / 3) * endSlope;
  p[n + 2] = q[n];

  // Each inner fit point k lies at u[k], where only the basis functions of
  // P[k], P[k+1] and P[k+2] are not zero: a tridiagonal system for P[2] to
  // P[n], solved by forward elimination and back substitution.
  std::vector<double> values;
  std::vector<double> diagonal(n + 1), upper(n + 1);
  std::vector<Vec3> rhs(n + 1);
  for (size_t k = 1; k < n; ++k) {
    size_t first = basisFunctions(spline.knots, 3, n + 3, u[k], values);
    double a = 0, b = 0, c = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      size_t index = first + i;
      if (index == k) {
        a = values[i];
      }
      if (index == k + 1) {
        b = values[i];
      }
      if (index == k + 2) {
        c = values[i];
      }
    }
    Vec3 right = q[k];
    if (k == 1) {
      right = right + (-a) * p[1];
    }
    if (k == n - 1) {
      right = right + (-c) * p[n + 1];
    }
    if (k > 1) {
      double factor = a / diagonal[k - 1];
      b -= factor * upper[k - 1];
      right = right + (-factor) * rhs[k - 1];
    }
    diagonal[k] = b;
    upper[k] = c;
    rhs[k] = right;
  }
  for (size_t k = n - 1; k >= 1; --k) {
    Vec3 right = rhs[k];
    if (k < n - 1) {
      right = right + (-upper[k]) * p[k + 2];
    }
    p[k + 1] = (1 / diagonal[k]) * right;
  }
  return spline;
}

}  // namespace dxfprep
