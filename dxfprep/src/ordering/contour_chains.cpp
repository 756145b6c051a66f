#include "ordering/contour_chains.h"

#include <algorithm>
#include <cstdint>

#include "base/angles.h"
#include "ordering/end_matching.h"

namespace dxfprep {
namespace {

// A piece with two free ends: a line, an arc or an open polyline.
struct Piece {
  size_t shape;
  Path path;
};

struct Link {
  size_t piece;
  bool forward;
};

Contour wholeCircle(Contour::Kind kind, Vec2 centre, double radius,
                    double startDegrees, size_t shape) {
  Contour contour;
  contour.kind = kind;
  contour.path.vertices = {
      {pointAtDegrees(centre, radius, startDegrees), 1},
      {pointAtDegrees(centre, radius, startDegrees + 180), 1}};
  contour.path.closed = true;
  contour.closed = true;
  contour.shape = shape;
  return contour;
}

Path pathOfPiece(const DrawnShape& shape) {
  Path path;
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      path.vertices = {{shape.start, 0}, {shape.end, 0}};
      break;
    case DrawnShape::Kind::arc: {
      double sweep = normalizedDegrees(shape.endDegrees - shape.startDegrees);
      path.vertices = {{entryPoint(shape), bulgeOfSweep(sweep)},
                       {exitPoint(shape), 0}};
      break;
    }
    default:
      path.vertices = shape.vertices;
      path.vertices.back().bulge = 0;  // an open path's last bulge is unused
      break;
  }
  return path;
}

// The links of one chain from a piece, followed from end to start.
std::vector<Link> followChain(size_t first, bool forward,
                              const std::vector<int64_t>& partner,
                              std::vector<bool>& used, bool& closed) {
  std::vector<Link> links;
  size_t piece = first;
  closed = false;
  while (true) {
    used[piece] = true;
    links.push_back({piece, forward});
    int64_t next = partner[2 * piece + (forward ? 1 : 0)];
    if (next < 0) {
      return links;
    }
    size_t nextPiece = static_cast<size_t>(next) / 2;
    if (used[nextPiece]) {
      closed = true;
      return links;
    }
    piece = nextPiece;
    forward = next % 2 == 0;  // entered at its start
  }
}

Contour contourOfChain(const std::vector<Piece>& pieces,
                       const std::vector<Link>& links, bool closed) {
  Contour contour;
  contour.closed = closed;
  std::vector<PolyVertex>& vertices = contour.path.vertices;
  for (const Link& link : links) {
    const Path& drawn = pieces[link.piece].path;
    Path turned = link.forward ? drawn : reversedPath(drawn);
    if (vertices.empty()) {
      vertices = turned.vertices;
      continue;
    }
    // The joint keeps the point of the piece before it.
    vertices.back().bulge = turned.vertices.front().bulge;
    vertices.insert(vertices.end(), turned.vertices.begin() + 1,
                    turned.vertices.end());
  }
  // A single segment that closes on itself stays as it is: its closing
  // segment would be a second one.
  if (closed && vertices.size() > 2) {
    vertices.pop_back();
    contour.path.closed = true;
  }
  if (links.size() == 1 && links.front().forward && !contour.path.closed) {
    contour.shape = pieces[links.front().piece].shape;
  }
  return contour;
}

}  // namespace

std::vector<Contour> joinIntoContours(const std::vector<DrawnShape>& shapes,
                                      const std::vector<size_t>& chosen,
                                      double join) {
  std::vector<std::pair<size_t, Contour>> found;  // first shape, contour
  std::vector<Piece> pieces;
  for (size_t index : chosen) {
    const DrawnShape& shape = shapes[index];
    if (shape.kind == DrawnShape::Kind::circle) {
      found.emplace_back(index, wholeCircle(Contour::Kind::circle, shape.centre,
                                            shape.radius, 0, index));
    } else if (shape.kind == DrawnShape::Kind::arc &&
               normalizedDegrees(shape.endDegrees - shape.startDegrees) == 0) {
      found.emplace_back(index,
                         wholeCircle(Contour::Kind::wholeArc, shape.centre,
                                     shape.radius, shape.startDegrees, index));
    } else if (shape.kind == DrawnShape::Kind::polyline && shape.closed) {
      Contour contour;
      contour.path = {shape.vertices, true};
      contour.closed = true;
      contour.shape = index;
      found.emplace_back(index, std::move(contour));
    } else {
      pieces.push_back({index, pathOfPiece(shape)});
    }
  }

  std::vector<Vec2> ends;
  ends.reserve(2 * pieces.size());
  for (const Piece& piece : pieces) {
    ends.push_back(piece.path.vertices.front().point);
    ends.push_back(piece.path.vertices.back().point);
  }
  std::vector<int64_t> partner = pairedEnds(ends, join);

  std::vector<bool> used(pieces.size(), false);
  auto addChain = [&](size_t first, bool forward) {
    bool closed = false;
    std::vector<Link> links =
        followChain(first, forward, partner, used, closed);
    size_t firstShape = pieces[first].shape;
    for (const Link& link : links) {
      firstShape = std::min(firstShape, pieces[link.piece].shape);
    }
    found.emplace_back(firstShape, contourOfChain(pieces, links, closed));
  };
  // Open chains first, each followed from a free end; what is left are
  // rings, each started where its first drawn piece starts.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!used[i] && (partner[2 * i] < 0 || partner[2 * i + 1] < 0)) {
      addChain(i, partner[2 * i] < 0);
    }
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!used[i]) {
      addChain(i, true);
    }
  }

  std::stable_sort(
      found.begin(), found.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Contour> contours;
  contours.reserve(found.size());
  for (auto& entry : found) {
    contours.push_back(std::move(entry.second));
  }
  return contours;
}

}  // namespace dxfprep
