#include "entities/hatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "curves/ocs.h"
#include "curves/spline.h"

namespace dxfprep {
namespace {

// Of a boundary path (group 92).
constexpr long externalPath = 1;
constexpr long polylinePath = 2;
constexpr long textBoxPath = 8;
constexpr long outermostPath = 16;

// Of the hatch (group 75).
constexpr long styleOuter = 1;
constexpr long styleIgnore = 2;

// A pattern shorter than this is drawn as a solid line.
constexpr double shortestPattern = 1e-9;
// Line numbers beyond this are not told apart by doubles.
constexpr double farthestLineNumber = 4503599627370496.0;  // 2^52

// A boundary edge, flat in the hatch's plane: a segment from a to b, or an
// arc counter-clockwise from `start` through `sweep` degrees.
struct Edge {
  bool arc = false;
  Vec2 a, b;
  Vec2 centre;
  double radius = 0;
  double start = 0;
  double sweep = 0;
};

// A path as read: its flags, and its polyline or its edges.
struct BoundaryPath {
  long flags = 0;
};

struct PatternLine {
  double angle = 0;
  Vec2 base, offset;
  std::vector<double> dashes;
};

// An edge as read, before it is made flat geometry.
struct RawEdge {
  long type = 0;
  Vec2 p10, p11;
  double r40 = 0, a50 = 0, a51 = 360;
  bool ccw = true;
  std::vector<Group> spline;  // as the groups of a SPLINE entity
};

struct RawHatch {
  double elevation = 0;
  bool solid = false;
  long style = 0;
  std::vector<BoundaryPath> paths;
  std::vector<std::vector<PolyVertex>> polylines;  // per path, if any
  std::vector<std::vector<RawEdge>> rawEdges;      // per path
  std::vector<PatternLine> pattern;
};

Group renamed(const Group& group, int code) {
  Group copy = group;
  copy.code = code;
  return copy;
}

// The groups of a spline edge, as a SPLINE entity holds them.
void addSplineGroup(RawEdge& edge, const Group& group) {
  static const std::pair<int, int> codes[] = {
      {94, 71}, {40, 40}, {10, 10}, {20, 20}, {42, 41}, {11, 11},
      {21, 21}, {12, 12}, {22, 22}, {13, 13}, {23, 23}};
  for (auto [from, to] : codes) {
    if (group.code == from) {
      edge.spline.push_back(renamed(group, to));
      return;
    }
  }
}

void setX(Vec2& point, const Group& group) {
  point.x = group.real();
}
void setY(Vec2& point, const Group& group) {
  point.y = group.real();
}

void readEdgeGroup(RawEdge& edge, const Group& group) {
  if (edge.type == 4) {
    addSplineGroup(edge, group);
    return;
  }
  switch (group.code) {
    case 10:
      setX(edge.p10, group);
      break;
    case 20:
      setY(edge.p10, group);
      break;
    case 11:
      setX(edge.p11, group);
      break;
    case 21:
      setY(edge.p11, group);
      break;
    case 40:
      edge.r40 = group.real();
      break;
    case 50:
      edge.a50 = group.real();
      break;
    case 51:
      edge.a51 = group.real();
      break;
    case 73:
      edge.ccw = group.integer() != 0;
      break;
    default:
      break;
  }
}

// The groups in their order: the entity's own up to the number of paths
// (91), then the paths (each from its 92), then from the style (75) or the
// pattern type (76) the pattern, each definition line from its angle (53).
RawHatch readHatch(const Entity& entity) {
  RawHatch hatch;
  bool mpolygon = entity.name == "MPOLYGON";
  enum class Part { head, paths, pattern } part = Part::head;
  bool bulges = false;
  for (const Group& group : entity.groups) {
    int code = group.code;
    if (part == Part::head) {
      if (code == 30) {
        hatch.elevation = group.real();
      } else if (code == (mpolygon ? 71 : 70)) {
        hatch.solid = group.integer() & 1;
      } else if (code == 2) {
        hatch.solid = hatch.solid || group.trimmedValue() == "SOLID";
      } else if (code == 91) {
        part = Part::paths;
      }
      continue;
    }
    // An MPOLYGON may go from its paths to its pattern type (76) without
    // a style.
    if (code == 75 || (part == Part::paths && (code == 76 || code == 78))) {
      part = Part::pattern;
      if (code == 75) {
        hatch.style = group.integer();
      }
      continue;
    }
    if (part == Part::paths) {
      if (code == 92) {
        hatch.paths.push_back({group.integer()});
        hatch.polylines.emplace_back();
        hatch.rawEdges.emplace_back();
        bulges = false;
        continue;
      }
      if (hatch.paths.empty()) {
        continue;
      }
      if (hatch.paths.back().flags & polylinePath) {
        std::vector<PolyVertex>& vertices = hatch.polylines.back();
        if (code == 72) {
          bulges = group.integer() != 0;
        } else if (code == 10) {
          vertices.push_back({{group.real(), 0}, 0});
        } else if (code == 20 && !vertices.empty()) {
          vertices.back().point.y = group.real();
        } else if (code == 42 && bulges && !vertices.empty()) {
          vertices.back().bulge = group.real();
        }
        continue;
      }
      std::vector<RawEdge>& edges = hatch.rawEdges.back();
      if (code == 72) {
        edges.push_back({});
        edges.back().type = group.integer();
      } else if (!edges.empty()) {
        readEdgeGroup(edges.back(), group);
      }
      continue;
    }
    std::vector<PatternLine>& lines = hatch.pattern;
    if (code == 53) {
      lines.push_back({});
      lines.back().angle = group.real();
    } else if (lines.empty()) {
      continue;
    } else if (code == 43) {
      setX(lines.back().base, group);
    } else if (code == 44) {
      setY(lines.back().base, group);
    } else if (code == 45) {
      setX(lines.back().offset, group);
    } else if (code == 46) {
      setY(lines.back().offset, group);
    } else if (code == 49) {
      lines.back().dashes.push_back(group.real());
    }
  }
  return hatch;
}

Edge segment(Vec2 a, Vec2 b) {
  Edge edge;
  edge.a = a;
  edge.b = b;
  return edge;
}

Edge arcEdge(Vec2 centre, double radius, double start, double sweep) {
  Edge edge;
  edge.arc = true;
  edge.centre = centre;
  edge.radius = radius;
  edge.start = start;
  edge.sweep = sweep;
  return edge;
}

// The segment of a bulge: an arc counter-clockwise from the one end whose
// turn it is to the other.
Edge bulgeEdge(Vec2 from, Vec2 to, double bulge) {
  if (bulge == 0 || length(to - from) == 0) {
    return segment(from, to);
  }
  Vec2 centre = bulgeCentre(from, to, bulge);
  Vec2 first = bulge > 0 ? from : to;
  double sweep = 4 * std::atan(std::fabs(bulge)) * (180 / pi);
  return arcEdge(centre, length(first - centre),
                 directionDegrees(first - centre), sweep);
}

// A clockwise arc or ellipse of a hatch stands with its angles mirrored:
// the counter-clockwise range is from 360 - end to 360 - start.
std::pair<double, double> forwardAngles(const RawEdge& edge) {
  if (edge.ccw) {
    return {edge.a50, edge.a51};
  }
  return {360 - edge.a51, 360 - edge.a50};
}

class EdgeMaker {
 public:
  EdgeMaker(PlanarMapper& mapper, MapResult& result, InputPlace place)
      : mapper_(mapper), result_(result), place_(place) {}

  void add(const RawEdge& raw, std::vector<Edge>& edges) {
    switch (raw.type) {
      case 1:
        edges.push_back(segment(raw.p10, raw.p11));
        break;
      case 2: {
        auto [start, end] = forwardAngles(raw);
        double sweep =
            std::fabs(end - start) >= 360 ? 360 : sweepDegrees(start, end);
        // A radius below zero is taken as its size.
        edges.push_back(arcEdge(raw.p10, std::fabs(raw.r40), start, sweep));
        break;
      }
      case 3:
        addEllipse(raw, edges);
        break;
      case 4:
        addSpline(raw, edges);
        break;
      default:
        break;
    }
  }

 private:
  void addApproximation(const CurveApproximation& curve,
                        std::vector<Edge>& edges) {
    const std::vector<PolyVertex>& vertices = curve.vertices;
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
      edges.push_back(bulgeEdge(vertices[i].point, vertices[i + 1].point,
                                vertices[i].bulge));
    }
    result_.kind = MapKind::approximated;
    if (!vertices.empty()) {
      result_.segments += static_cast<long>(vertices.size()) - 1;
    }
  }

  void addEllipse(const RawEdge& raw, std::vector<Edge>& edges) {
    Vec2 centre = raw.p10;
    Vec2 major = raw.p11;
    Vec2 minor = raw.r40 * Vec2{-major.y, major.x};
    auto [start, end] = forwardAngles(raw);
    double sweep =
        std::fabs(end - start) >= 360 ? 360 : sweepDegrees(start, end);
    double t0 = radiansOf(start);
    double t1 = t0 + radiansOf(sweep);
    CurveFunction curve = [&](double t) {
      return centre + std::cos(t) * major + std::sin(t) * minor;
    };
    addApproximation(mapper_.approximate(curve, evenBreaks(t0, t1, pi / 2)),
                     edges);
  }

  void addSpline(const RawEdge& raw, std::vector<Edge>& edges) {
    Entity entity{"SPLINE", place_, raw.spline};
    std::string mended;
    BSpline spline = readSpline(entity, mended);
    if (!mended.empty()) {
      // A boundary is not guessed at: the hatch is left out, with a word.
      throw ContradictoryGroups(
          "a spline edge whose knots do not fit its "
          "control points and degree");
    }
    std::vector<Vec2> points;
    for (Vec3 point : spline.controlPoints) {
      points.push_back(flatten(point));
    }
    std::vector<double> scratch;
    CurveFunction curve = [&](double t) {
      return evaluate(spline, points, t, scratch);
    };
    std::vector<double> breaks = spline.spans();
    if (static_cast<long long>(breaks.size()) - 1 > mapper_.mostSegments()) {
      throw CurveError("a spline edge's knots cut it into more than " +
                       std::to_string(mapper_.mostSegments()) +
                       " pieces (--max-segments)");
    }
    addApproximation(mapper_.approximate(curve, breaks), edges);
  }

  PlanarMapper& mapper_;
  MapResult& result_;
  InputPlace place_;
};

// Whether the hatch style lets the path take part.
bool takesPart(long style, long flags) {
  if (flags & textBoxPath) {
    return false;
  }
  if (style == styleIgnore) {
    return flags & externalPath;
  }
  if (style == styleOuter) {
    return flags & (externalPath | outermostPath);
  }
  return true;
}

// A piece of an edge along which the distance from the pattern line's base
// only grows or only falls: it crosses each line at most once. Distances d
// are across the lines (along their normal), t along them.
struct Piece {
  double d0 = 0, d1 = 0;
  bool arc = false;
  double t0 = 0, t1 = 0;  // a segment's ends along the lines
  double centreD = 0, centreT = 0, radius = 0;
  double side = 1;  // +1 where the arc's points lie on the side of +t
};

struct Crossing {
  double line;  // its number k: the line through base + k * offset
  double t;
  bool operator<(const Crossing& other) const {
    return line != other.line ? line < other.line : t < other.t;
  }
};

class PatternClipper {
 public:
  PatternClipper(const PatternLine& line, const std::vector<Edge>& edges)
      : line_(line) {
    CosSin cs = cosSinDegrees(line.angle);
    along_ = {cs.c, cs.s};
    // On the right of the lines, as ezdxf takes it: a line that lies on an
    // edge is drawn where the edge bounds the hatch on the left of it.
    across_ = {cs.s, -cs.c};
    normalDegrees_ = line.angle - 90;
    spacing_ = dot(across_, line.offset);
    if (spacing_ < 0) {
      line_.offset = -1 * line_.offset;
      spacing_ = -spacing_;
    }
    shift_ = dot(along_, line_.offset);
    for (const Edge& edge : edges) {
      addPieces(edge);
    }
  }

  bool drawsNothing() const {
    return !(spacing_ > 0) || pieces_.empty();
  }

  // How many crossings the lines make with the edges; infinity where the
  // line numbers lie beyond what doubles tell apart.
  double crossingCount() const {
    double total = 0;
    for (const Piece& piece : pieces_) {
      auto [first, last] = lineRange(piece);
      if (std::fabs(first) > farthestLineNumber ||
          std::fabs(last) > farthestLineNumber) {
        return std::numeric_limits<double>::infinity();
      }
      total += std::max(0.0, last - first + 1);
    }
    return total;
  }

  // The stretches inside, by line: pairs of crossings in order along each
  // line, by the odd-even rule.
  std::vector<Crossing> crossings() const {
    std::vector<Crossing> all;
    for (const Piece& piece : pieces_) {
      auto [first, last] = lineRange(piece);
      for (double k = first; k <= last; ++k) {
        all.push_back({k, crossingAt(piece, k * spacing_)});
      }
    }
    std::sort(all.begin(), all.end());
    return all;
  }

  // How many dashes (and gaps) are gone through to draw the stretch.
  double dashSteps(double k, double ta, double tb) const {
    double length = patternLength();
    if (length < shortestPattern) {
      return 1;
    }
    double da = ta - k * shift_;
    double db = tb - k * shift_;
    return (std::floor(db / length) - std::floor(da / length) + 1) *
           static_cast<double>(line_.dashes.size());
  }

  // Draws the stretch of line k from ta to tb along it, in its dashes.
  template <typename Draw>
  void drawStretch(double k, double ta, double tb, Draw draw) const {
    double length = patternLength();
    auto point = [&](double t) {
      return line_.base + (k * spacing_) * across_ + t * along_;
    };
    if (length < shortestPattern) {
      draw(point(ta), point(tb));
      return;
    }
    double origin = k * shift_;
    double da = ta - origin;
    double db = tb - origin;
    // Counted in whole numbers: far out, adding one to a double may not
    // move it.
    double first = std::floor(da / length);
    auto periods = static_cast<long long>(std::floor(db / length) - first) + 1;
    for (long long i = 0; i < periods; ++i) {
      double position = (first + static_cast<double>(i)) * length;
      for (double dash : line_.dashes) {
        double end = position + std::fabs(dash);
        double from = std::max(position, da);
        double to = std::min(end, db);
        if (dash > 0 && to > from) {
          draw(point(origin + from), point(origin + to));
        }
        position = end;
      }
    }
  }

 private:
  double patternLength() const {
    double length = 0;
    for (double dash : line_.dashes) {
      length += std::fabs(dash);
    }
    return length;
  }

  double distanceOf(Vec2 p) const {
    return dot(across_, p - line_.base);
  }
  double alongOf(Vec2 p) const {
    return dot(along_, p - line_.base);
  }

  void addPieces(const Edge& edge) {
    if (!edge.arc) {
      Piece piece;
      piece.d0 = distanceOf(edge.a);
      piece.d1 = distanceOf(edge.b);
      piece.t0 = alongOf(edge.a);
      piece.t1 = alongOf(edge.b);
      pieces_.push_back(piece);
      return;
    }
    // Split where the arc turns along the normal: at the normal's angle
    // and opposite it, where the distance is the centre's plus or minus
    // the radius.
    double start = edge.start;
    double end = edge.start + edge.sweep;
    double split =
        normalDegrees_ + 180 * std::floor((start - normalDegrees_) / 180) + 180;
    std::vector<double> angles{start};
    for (; split < end; split += 180) {
      if (split > start) {
        angles.push_back(split);
      }
    }
    angles.push_back(end);
    double centreD = distanceOf(edge.centre);
    double centreT = alongOf(edge.centre);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      Piece piece;
      piece.arc = true;
      piece.centreD = centreD;
      piece.centreT = centreT;
      piece.radius = edge.radius;
      bool firstSplit = i > 0;
      bool lastSplit = i + 2 < angles.size();
      piece.d0 = distanceAt(edge, angles[i], firstSplit);
      piece.d1 = distanceAt(edge, angles[i + 1], lastSplit);
      double middle = (angles[i] + angles[i + 1]) / 2;
      piece.side = cosSinDegrees(middle - normalDegrees_).s > 0 ? 1.0 : -1.0;
      pieces_.push_back(piece);
    }
  }

  // At a split the cosine is exactly plus or minus one.
  double distanceAt(const Edge& edge, double angle, bool atSplit) const {
    double c = cosSinDegrees(angle - normalDegrees_).c;
    if (atSplit) {
      c = c > 0 ? 1 : -1;
    }
    return distanceOf(edge.centre) + edge.radius * c;
  }

  // The numbers of the lines that cross the piece: those at distances h
  // with low <= h < high, so that a line through a vertex is crossed once.
  std::pair<double, double> lineRange(const Piece& piece) const {
    double low = std::min(piece.d0, piece.d1);
    double high = std::max(piece.d0, piece.d1);
    if (!(high > low)) {
      return {1, 0};
    }
    double first = std::ceil(low / spacing_);
    double last = std::ceil(high / spacing_) - 1;
    if (std::fabs(first) > farthestLineNumber ||
        std::fabs(last) > farthestLineNumber) {
      return {first, last};
    }
    while (first * spacing_ < low) {
      ++first;
    }
    while ((first - 1) * spacing_ >= low) {
      --first;
    }
    while (last * spacing_ >= high) {
      --last;
    }
    while ((last + 1) * spacing_ < high) {
      ++last;
    }
    return {first, last};
  }

  double crossingAt(const Piece& piece, double h) const {
    if (!piece.arc) {
      double f = (h - piece.d0) / (piece.d1 - piece.d0);
      return piece.t0 + f * (piece.t1 - piece.t0);
    }
    double v = std::clamp((h - piece.centreD) / piece.radius, -1.0, 1.0);
    return piece.centreT + piece.side * piece.radius * std::sqrt(1 - v * v);
  }

  PatternLine line_;
  Vec2 along_, across_;
  double normalDegrees_ = -90;
  double spacing_ = 0;
  double shift_ = 0;  // the offset along the lines
  std::vector<Piece> pieces_;
};

// The stretches inside, in order: the crossings of each line paired by the
// odd-even rule. A line that touches an arc at its nearest point crosses it
// twice there: the stretch of no length is dropped, the two it parts are
// one.
std::vector<std::pair<Crossing, Crossing>> stretchesOf(
    const PatternClipper& clipper) {
  std::vector<std::pair<Crossing, Crossing>> stretches;
  if (clipper.drawsNothing()) {
    return stretches;
  }
  std::vector<Crossing> all = clipper.crossings();
  for (size_t i = 0; i + 1 < all.size();) {
    if (all[i].line != all[i + 1].line) {
      ++i;  // a lone crossing left by rounding
      continue;
    }
    if (all[i + 1].t > all[i].t) {
      if (!stretches.empty() && stretches.back().second.line == all[i].line &&
          stretches.back().second.t == all[i].t) {
        stretches.back().second = all[i + 1];
      } else {
        stretches.push_back({all[i], all[i + 1]});
      }
    }
    i += 2;
  }
  return stretches;
}

std::string tooMany(long long mostLines) {
  return "its pattern would make more than " + std::to_string(mostLines) +
         " lines (--max-entities)";
}

}  // namespace

HatchDrawing drawHatch(const Entity& entity, const Affine& placement,
                       PlanarMapper& mapper, long long mostLines) {
  RawHatch hatch = readHatch(entity);
  HatchDrawing drawing;
  EdgeMaker maker(mapper, drawing.result, entity.place);
  std::vector<Edge> edges;
  for (size_t i = 0; i < hatch.paths.size(); ++i) {
    if (!takesPart(hatch.style, hatch.paths[i].flags)) {
      continue;
    }
    // A polyline path is closed, whatever its flag says.
    const std::vector<PolyVertex>& vertices = hatch.polylines[i];
    for (size_t v = 0; vertices.size() > 1 && v < vertices.size(); ++v) {
      const PolyVertex& to = vertices[(v + 1) % vertices.size()];
      edges.push_back(
          bulgeEdge(vertices[v].point, to.point, vertices[v].bulge));
    }
    for (const RawEdge& raw : hatch.rawEdges[i]) {
      maker.add(raw, edges);
    }
  }
  Affine map = compose(placement, ocsToWorld(entity.extrusion()));
  auto at = [&](Vec2 p) { return Vec3{p.x, p.y, hatch.elevation}; };
  if (hatch.solid) {
    drawing.solid = true;
    for (const Edge& edge : edges) {
      if (!edge.arc) {
        mapper.lines(map, at(edge.a), at(edge.b));
        continue;
      }
      MapResult piece = edge.sweep >= 360
                            ? mapper.circle(map, at(edge.centre), edge.radius)
                            : mapper.arc(map, at(edge.centre), edge.radius,
                                         edge.start, edge.start + edge.sweep);
      // Askew, an arc is an ellipse, approximated.
      if (piece.kind == MapKind::approximated) {
        drawing.result.kind = MapKind::approximated;
        drawing.result.segments += piece.segments;
      }
      drawing.result.raisedTolerance =
          std::max(drawing.result.raisedTolerance, piece.raisedTolerance);
    }
    return drawing;
  }
  // Each definition line is clipped to every edge.
  if (static_cast<double>(hatch.pattern.size()) *
          static_cast<double>(edges.size()) >
      static_cast<double>(mostLines)) {
    throw CurveError(std::to_string(hatch.pattern.size()) +
                     " pattern lines on " + std::to_string(edges.size()) +
                     " boundary edges would pass the bound of " +
                     std::to_string(mostLines) + " (--max-entities)");
  }
  // Twice through the definition lines, one at a time so that only one
  // line's pieces and crossings are held: first counting, then drawing.
  double crossings = 0;
  for (const PatternLine& line : hatch.pattern) {
    PatternClipper clipper(line, edges);
    if (!clipper.drawsNothing()) {
      crossings += clipper.crossingCount();
    }
  }
  if (crossings > 2 * static_cast<double>(mostLines)) {
    throw CurveError(tooMany(mostLines));
  }
  double steps = 0;
  for (const PatternLine& line : hatch.pattern) {
    PatternClipper clipper(line, edges);
    for (const auto& [from, to] : stretchesOf(clipper)) {
      steps += clipper.dashSteps(from.line, from.t, to.t);
    }
  }
  if (steps > static_cast<double>(mostLines)) {
    throw CurveError(tooMany(mostLines));
  }
  for (const PatternLine& line : hatch.pattern) {
    PatternClipper clipper(line, edges);
    for (const auto& [from, to] : stretchesOf(clipper)) {
      clipper.drawStretch(from.line, from.t, to.t, [&](Vec2 a, Vec2 b) {
        mapper.lines(map, at(a), at(b));
        ++drawing.lines;
      });
    }
  }
  return drawing;
}

}  // namespace dxfprep
