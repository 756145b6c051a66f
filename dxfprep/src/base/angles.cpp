#include "base/angles.h"

#include <cmath>

namespace dxfprep {

CosSin cosSinDegrees(double degrees) {
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) {
    turn += 360.0;
  }
  if (turn == 0) {
    return {1, 0};
  }
  if (turn == 90) {
    return {0, 1};
  }
  if (turn == 180) {
    return {-1, 0};
  }
  if (turn == 270) {
    return {0, -1};
  }
  double radians = radiansOf(degrees);
  return {std::cos(radians), std::sin(radians)};
}

double directionDegrees(Vec2 v) {
  if (v.y == 0) {
    return v.x < 0 ? 180.0 : 0.0;
  }
  if (v.x == 0) {
    return v.y < 0 ? 270.0 : 90.0;
  }
  return std::atan2(v.y, v.x) * (180.0 / pi);
}

double normalizedDegrees(double degrees) {
  double result = std::fmod(degrees, 360.0);
  if (result < 0) {
    result += 360.0;
  }
  if (result >= 360.0) {
    result -= 360.0;
  }
  return result;
}

double sweepDegrees(double startDegrees, double endDegrees) {
  double sweep = normalizedDegrees(endDegrees - startDegrees);
  return sweep == 0 ? 360 : sweep;
}

}  // namespace dxfprep
