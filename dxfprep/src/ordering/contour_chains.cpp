#include "ordering/contour_chains.h"

#include <algorithm>
#include <cstdint>

#include "base/angles.h"
#include "ordering/end_matching.h"

namespace dxfprep {
namespace {

// A piece of a chain as it is followed, worked forwards or backwards.
struct PieceLink {
  size_t piece;
  bool forward;
};

bool isWholeArc(const DrawnShape& shape) {
  return shape.kind == DrawnShape::Kind::arc &&
         sweepDegrees(shape.startDegrees, shape.endDegrees) == 360;
}

// A closed polyline, a circle and an arc that turns a whole circle; the
// rest are pieces with two free ends.
bool standsAlone(const DrawnShape& shape) {
  return shape.kind == DrawnShape::Kind::circle || isWholeArc(shape) ||
         (shape.kind == DrawnShape::Kind::polyline && shape.closed);
}

Path wholeCircle(Vec2 centre, double radius, double startDegrees) {
  // A far-out angle within a turn first: half a turn added to it would be
  // lost in the coarse doubles there.
  startDegrees = withinTurnDegrees(startDegrees);
  Path path;
  path.vertices = {{pointAtDegrees(centre, radius, startDegrees), 1},
                   {pointAtDegrees(centre, radius, startDegrees + 180), 1}};
  path.closed = true;
  return path;
}

Path pathOfPiece(const DrawnShape& shape) {
  Path path;
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      path.vertices = {{shape.start, 0}, {shape.end, 0}};
      break;
    case DrawnShape::Kind::arc: {
      double sweep = sweepDegrees(shape.startDegrees, shape.endDegrees);
      path.vertices = {{entryPoint(shape), bulgeOfSweep(sweep)},
                       {exitPoint(shape), 0}};
      break;
    }
    default:
      path.vertices = shape.vertices();
      path.vertices.back().bulge = 0;  // an open path's last bulge is unused
      break;
  }
  return path;
}

// Appends a piece to the vertices of a chain, worked forwards or backwards:
// the same vertices as joining its pathOfPiece, or the reversedPath of that,
// without making either. The joint keeps the point of the piece before it.
void appendPiece(std::vector<PolyVertex>& vertices, const DrawnShape& shape,
                 bool forward) {
  PolyVertex ends[2];
  const PolyVertex* piece = ends;
  size_t n = 2;
  switch (shape.kind) {
    case DrawnShape::Kind::line:
      ends[0] = {shape.start, 0};
      ends[1] = {shape.end, 0};
      break;
    case DrawnShape::Kind::arc:
      ends[0] = {entryPoint(shape), bulgeOfSweep(sweepDegrees(
                                        shape.startDegrees, shape.endDegrees))};
      ends[1] = {exitPoint(shape), 0};
      break;
    default:
      piece = shape.vertices().data();
      n = shape.vertices().size();
      break;
  }
  // An open path's last bulge is unused: taken as 0.
  auto bulgeAt = [&](size_t k) { return k + 1 < n ? piece[k].bulge : 0.0; };
  auto turned = [&](size_t k) {
    return forward ? PolyVertex{piece[k].point, bulgeAt(k)}
                   : PolyVertex{piece[n - 1 - k].point,
                                k + 1 < n ? -bulgeAt(n - k - 2) : 0.0};
  };
  size_t from = 0;
  if (!vertices.empty()) {
    vertices.back().bulge = turned(0).bulge;
    from = 1;
  }
  for (size_t k = from; k < n; ++k) {
    vertices.push_back(turned(k));
  }
}

size_t verticesOfPiece(const DrawnShape& shape) {
  return shape.kind == DrawnShape::Kind::polyline ? shape.vertices().size() : 2;
}

// The links of one chain from a piece, followed from end to start.
void followChain(size_t first, bool forward,
                 const std::vector<int64_t>& partner, std::vector<bool>& used,
                 std::vector<PieceLink>& links, bool& closed) {
  links.clear();
  size_t piece = first;
  closed = false;
  while (true) {
    used[piece] = true;
    links.push_back({piece, forward});
    int64_t next = partner[2 * piece + (forward ? 1 : 0)];
    if (next < 0) {
      return;
    }
    size_t nextPiece = static_cast<size_t>(next) / 2;
    if (used[nextPiece]) {
      closed = true;
      return;
    }
    piece = nextPiece;
    forward = next % 2 == 0;  // entered at its start
  }
}

// A closed chain of more than one segment gets the segment back to its
// start; a single segment that closes on itself stays as it is, as its
// closing segment would be a second one.
void closeRing(Path& path, bool closed) {
  if (closed && path.vertices.size() > 2) {
    path.vertices.pop_back();
    path.closed = true;
  }
}

}  // namespace

Path Contours::path(size_t index) const {
  const Contour& contour = contours_[index];
  if (contour.links == 0) {
    DrawnShape shape = shapes_[contour.first];
    if (contour.kind != Contour::Kind::path) {
      return wholeCircle(
          shape.centre, shape.radius,
          contour.kind == Contour::Kind::circle ? 0 : shape.startDegrees);
    }
    if (standsAlone(shape)) {
      return {shape.vertices(), true};
    }
    Path path = pathOfPiece(shape);
    closeRing(path, contour.closed);
    return path;
  }
  Path path;
  for (size_t k = contour.first; k < contour.first + contour.links; ++k) {
    appendPiece(path.vertices, shapes_[links_[k].shape()], links_[k].forward());
  }
  closeRing(path, contour.closed);
  return path;
}

// A piece's path starts at the shape's entry point and ends at its exit
// point; so does that of a shape that stands alone.
Vec2 Contours::firstPoint(size_t index) const {
  const Contour& contour = contours_[index];
  if (contour.links == 0) {
    return entryPoint(shapes_[contour.first]);
  }
  const Link& link = links_[contour.first];
  DrawnShape shape = shapes_[link.shape()];
  return link.forward() ? entryPoint(shape) : exitPoint(shape);
}

Vec2 Contours::lastPoint(size_t index) const {
  const Contour& contour = contours_[index];
  if (contour.links == 0) {
    return exitPoint(shapes_[contour.first]);
  }
  const Link& link = links_[contour.first + contour.links - 1];
  DrawnShape shape = shapes_[link.shape()];
  return link.forward() ? exitPoint(shape) : entryPoint(shape);
}

Contours joinIntoContours(const ShapeCollector& shapes,
                          const std::vector<size_t>& chosen, double join) {
  Contours result(shapes);
  std::vector<std::pair<size_t, Contour>> found;  // first shape, contour
  std::vector<size_t> pieces;                     // their shapes
  found.reserve(chosen.size());
  for (size_t index : chosen) {
    DrawnShape shape = shapes[index];
    if (!standsAlone(shape)) {
      pieces.push_back(index);
      continue;
    }
    Contour contour;
    contour.kind = shape.kind == DrawnShape::Kind::circle
                       ? Contour::Kind::circle
                   : isWholeArc(shape) ? Contour::Kind::wholeArc
                                       : Contour::Kind::path;
    contour.closed = true;
    contour.pathClosed = true;
    contour.asDrawn = true;
    contour.first = index;
    found.emplace_back(index, contour);
  }

  std::vector<int64_t> partner;
  {
    std::vector<Vec2> ends;
    ends.reserve(2 * pieces.size());
    for (size_t index : pieces) {
      DrawnShape shape = shapes[index];
      ends.push_back(entryPoint(shape));
      ends.push_back(exitPoint(shape));
    }
    partner = pairedEnds(ends, join);
  }

  std::vector<bool> used(pieces.size(), false);
  std::vector<PieceLink> links;
  auto addChain = [&](size_t first, bool forward) {
    bool closed = false;
    followChain(first, forward, partner, used, links, closed);
    size_t firstShape = pieces[first];
    size_t vertices = 1;
    for (const PieceLink& link : links) {
      firstShape = std::min(firstShape, pieces[link.piece]);
      vertices += verticesOfPiece(shapes[pieces[link.piece]]) - 1;
    }
    Contour contour;
    contour.closed = closed;
    contour.pathClosed = closed && vertices > 2;
    if (links.size() == 1) {
      // A chain of one piece is always followed forwards.
      contour.first = pieces[first];
      contour.asDrawn = !contour.pathClosed;
    } else {
      contour.first = result.links_.size();
      contour.links = links.size();
      for (const PieceLink& link : links) {
        result.links_.push_back(
            {uint64_t{pieces[link.piece]} << 1 | (link.forward ? 1u : 0u)});
      }
    }
    found.emplace_back(firstShape, contour);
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

  // Every shape is in one contour: no two have the same first shape.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  result.contours_.reserve(found.size());
  for (const auto& entry : found) {
    result.contours_.push_back(entry.second);
  }
  result.links_.shrink_to_fit();
  return result;
}

}  // namespace dxfprep
