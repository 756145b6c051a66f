#include "entities/face_outline.h"

namespace dxfprep {
namespace {

bool samePoint(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

bool isFaceKind(const std::string& kind) {
  return kind == "SOLID" || kind == "TRACE" || kind == "3DFACE";
}

FaceOutline faceOutline(const Entity& entity) {
  FaceOutline outline;
  Vec3 third = entity.point(12);
  // Without a fourth corner the face is the triangle of the first three.
  Vec3 fourth = entity.point(13, third);
  std::vector<Vec3> round;
  std::vector<bool> seen;
  if (entity.name == "3DFACE") {
    round = {entity.point(10), entity.point(11), third, fourth};
    // Bits 1, 2, 4 and 8 of group 70 hide the first to the fourth edge.
    long hidden = entity.integer(70, 0);
    for (int edge = 0; edge < 4; ++edge) {
      seen.push_back((hidden & (1L << edge)) == 0);
    }
  } else {
    // A SOLID's or a TRACE's corners run 1, 2, 4, 3 round its outline.
    round = {entity.point(10), entity.point(11), fourth, third};
    seen.assign(4, true);
    outline.inObjectCoordinates = true;
    outline.extrusion = entity.extrusion();
  }
  // An edge of no length goes; the edge that follows it starts where it
  // did.
  for (size_t edge = 0; edge < round.size(); ++edge) {
    if (!samePoint(round[edge], round[(edge + 1) % round.size()])) {
      outline.corners.push_back(round[edge]);
      outline.seen.push_back(seen[edge]);
    }
  }
  return outline;
}

std::vector<std::vector<Vec3>> seenRuns(const FaceOutline& outline,
                                        bool& closed) {
  closed = false;
  std::vector<std::vector<Vec3>> runs;
  size_t count = outline.corners.size();
  if (count < 2) {
    return runs;
  }
  if (count == 2) {
    // Both edges lie on the one line between the corners: it is drawn once.
    if (outline.seen[0] || outline.seen[1]) {
      runs.push_back(outline.corners);
    }
    return runs;
  }
  size_t firstHidden = count;
  for (size_t edge = 0; edge < count; ++edge) {
    if (!outline.seen[edge]) {
      firstHidden = edge;
      break;
    }
  }
  if (firstHidden == count) {
    closed = true;
    runs.push_back(outline.corners);
    return runs;
  }
  // From the edge after the first hidden one, once round.
  std::vector<Vec3> run;
  for (size_t step = 1; step <= count; ++step) {
    size_t edge = (firstHidden + step) % count;
    if (outline.seen[edge]) {
      if (run.empty()) {
        run.push_back(outline.corners[edge]);
      }
      run.push_back(outline.corners[(edge + 1) % count]);
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) {
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace dxfprep
