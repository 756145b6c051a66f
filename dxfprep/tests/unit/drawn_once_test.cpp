/*
 * Tests the stage that drops whatever a drawing draws a second time. throughStage feeds shapes to
 * redraw, then has writeDrawnOnce pass what is left to a collector, and the results are mostly
 * compared as text. For drawings on whole numbers the expected result comes from Model, which
 * marks unit steps of lines and degrees of circles as covered; both sides must agree in order,
 * direction and cutting points. Other tests use written-out results, or compare the stage with
 * itself on fractional and extreme input.
 */
#include "doubles/drawn_once.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "base/angles.h"
#include "ordering/drawn_shapes.h"

namespace {

using namespace dxfprep;

// Handed to writeDrawnOnce as the join distance. The hand-made cases sit on both sides of it, with
// offsets such as 0.000004 and 0.00002, so those numbers depend on it.
constexpr double join = 1e-5;

// The plain model: drawings on a whole-number grid, where lying on one
// supporting line or circle is exact, and covering is counted in the least
// steps each can take (lattice steps along a line, single degrees around a
// circle), entity by entity against everything drawn before, with no
// sorting and no tolerance.
struct IntPoint {
  long long x = 0;
  long long y = 0;
};

// Key of lines_. Segments on one supporting line must give equal keys whichever way they are
// drawn, which is why the step is reduced and its sign settled.
struct ModelLine {
  IntPoint step;         // the least step along the line, pointing right or up
  long long offset = 0;  // cross(step, a point of the line)
  bool operator<(const ModelLine& other) const {
    return std::tie(step.x, step.y, offset) <
           std::tie(other.step.x, other.step.y, other.offset);
  }
};

// Gives the line's key and, in from and to, the whole steps at which p and q lie along it. The
// points must differ, or g is 0 and the division fails; kept turns such lines away first. For p =
// (7,3) and q = (0,0) the step is (7,3), size 58, from 1 and to 0.
ModelLine supportOf(IntPoint p, IntPoint q, long long& from, long long& to) {
  long long dx = q.x - p.x;
  long long dy = q.y - p.y;
  long long g = std::gcd(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  IntPoint step{dx / g, dy / g};
  if (step.x < 0 || (step.x == 0 && step.y < 0)) {
    step = {-step.x, -step.y};
  }
  // The points of the line are those whose dot product with the step is
  // `along` and a whole number of steps.
  long long size = step.x * step.x + step.y * step.y;
  auto steps = [&](IntPoint a) {
    long long dot = a.x * step.x + a.y * step.y;
    // Division rounded down, also below zero, where plain division would round up. With step
    // (2,1), size 5, the points (0,1) and (-2,0) have dot products 1 and -4, giving steps 0 and -1
    // and the same remainder 1.
    return dot >= 0 ? dot / size : -((-dot + size - 1) / size);
  };
  from = steps(p);
  to = steps(q);
  long long along = p.x * step.x + p.y * step.y - from * size;
  // along is the same for the lattice points of one line and less than size, so it stays apart
  // from the cross product as long as size is at most 1000.
  return {step, (step.x * p.y - step.y * p.x) * 1000 + along};
}

// Coverage builds up in lines_ and circles_ during run, so an object serves for one run. The
// shapes are held by reference and must outlive it.
class Model {
 public:
  explicit Model(const std::vector<DrawnShape>& shapes) : shapes_(shapes) {}

  std::vector<DrawnShape> run() {
    // Polylines first, each in its place afterwards: what is left of it.
    std::vector<std::vector<DrawnShape>> polylines;
    // Polylines mark their coverage before lines, arcs and circles do, so a line loses even what a
    // later polyline draws.
    for (const DrawnShape& shape : shapes_) {
      if (shape.kind == DrawnShape::Kind::polyline) {
        polylines.push_back(polylineLeft(shape));
      }
    }
    std::vector<DrawnShape> out;
    // Both passes meet the polylines in the same order, so this count picks the matching entry.
    size_t polyline = 0;
    for (const DrawnShape& shape : shapes_) {
      switch (shape.kind) {
        case DrawnShape::Kind::polyline:
          for (const DrawnShape& part : polylines[polyline]) {
            out.push_back(part);
          }
          ++polyline;
          break;
        case DrawnShape::Kind::line:
          // kept marks the line as well as answering, so a second call for the same shape would
          // find nothing left.
          for (auto [p, q] : kept(point(shape.start), point(shape.end))) {
            DrawnShape piece;
            piece.start = {double(p.x), double(p.y)};
            piece.end = {double(q.x), double(q.y)};
            out.push_back(piece);
          }
          break;
        case DrawnShape::Kind::arc:
        case DrawnShape::Kind::circle:
          arcPieces(shape, out);
          break;
      }
    }
    return out;
  }

 private:
  // Rounding loses a fraction, so drawings given to the model must have whole coordinates.
  static IntPoint point(Vec2 p) {
    return {std::llround(p.x), std::llround(p.y)};
  }

  // The polyline whole where none of its segments lost anything; else its
  // kept stretches, joined into open polylines wherever one ends where the
  // next begins, and across the closing vertex. A segment of no length goes;
  // a closed polyline that loses nothing else stays closed.
  std::vector<DrawnShape> polylineLeft(const DrawnShape& shape) {
    const std::vector<PolyVertex>& v = shape.vertices();
    size_t n = v.size();
    bool whole = true;
    std::vector<std::pair<IntPoint, IntPoint>> stretches;
    // There are n - 1 segments, or n when closed, the last leading back to vertex 0 through the
    // modulo. Writing s + 1 < n avoids n - 1, which would wrap for an empty polyline.
    for (size_t s = 0; s + 1 < n || (shape.closed && n > 1 && s < n); ++s) {
      IntPoint p = point(v[s].point);
      IntPoint q = point(v[(s + 1) % n].point);
      // No gap is recorded here, so the neighbours of the dropped segment still join at the shared
      // point.
      if (p.x == q.x && p.y == q.y) {
        whole = false;
        continue;
      }
      auto pieces = kept(p, q);
      // Uncut means one piece with the segment's own ends. Earlier segments of the same polyline
      // have marked their coverage too, so one that doubles back loses the return.
      bool all = pieces.size() == 1 && pieces[0].first.x == p.x &&
                 pieces[0].first.y == p.y && pieces[0].second.x == q.x &&
                 pieces[0].second.y == q.y;
      whole = whole && all;
      // A segment lost entirely must break the run even when the next stretch starts where the
      // last one ended. After A to B and B to A are both lost, a stretch from A would otherwise be
      // joined to what came before them.
      if (pieces.empty()) {
        stretches.push_back({{0, 0}, {0, 0}});  // a gap
        stretches.back().first.x = gap;
      }
      for (auto piece : pieces) {
        stretches.push_back(piece);
      }
    }
    if (whole) {
      return {shape};
    }
    std::vector<std::vector<IntPoint>> runs;
    std::vector<IntPoint> run;
    auto same = [](IntPoint a, IntPoint b) { return a.x == b.x && a.y == b.y; };
    auto flush = [&] {
      if (run.size() > 1) {
        runs.push_back(run);
      }
      run.clear();
    };
    for (auto [p, q] : stretches) {
      if (p.x == gap) {
        flush();
        continue;
      }
      // A stretch that continues the run adds just its far end, so the shared vertex appears once;
      // otherwise the run is ended and a new one starts at p.
      bool meets = !run.empty() && same(run.back(), p);
      if (same(p, q) && !meets) {
        continue;
      }
      if (!meets) {
        flush();
        run.push_back(p);
      }
      run.push_back(q);
    }
    flush();
    // Joins the last run to the first and puts the result at the end. For (4,2) (2,2) (2,-1)
    // (4,-1) closed, with (2,2) to (2,0) covered, the runs (4,2) (2,2) and (2,0) (2,-1) (4,-1)
    // (4,2) become (2,0) (2,-1) (4,-1) (4,2) (2,2).
    if (shape.closed && runs.size() > 1 &&
        same(runs.back().back(), runs.front().front())) {
      runs.back().pop_back();
      runs.back().insert(runs.back().end(), runs.front().begin(),
                         runs.front().end());
      runs.erase(runs.begin());
    }
    // A single run that returns to its start goes out closed and without its last vertex, which
    // closing implies. With several runs the parts are open.
    bool closed = shape.closed && runs.size() == 1 &&
                  same(runs.front().front(), runs.front().back());
    if (closed) {
      runs.front().pop_back();
    }
    std::vector<DrawnShape> parts;
    for (const auto& points : runs) {
      DrawnShape part;
      part.kind = DrawnShape::Kind::polyline;
      part.closed = closed;
      for (IntPoint p : points) {
        part.ownVertices.push_back({{double(p.x), double(p.y)}, 0});
      }
      parts.push_back(part);
    }
    return parts;
  }
  // Stands in a stretch's first x to mark it as a gap; no grid coordinate comes near this value.
  static constexpr long long gap = LLONG_MIN;

  // Marks the line covered; returns its stretches not covered before, from
  // p towards q. A line of no length has none.
  std::vector<std::pair<IntPoint, IntPoint>> kept(IntPoint p, IntPoint q) {
    if (p.x == q.x && p.y == q.y) {
      return {};
    }
    long long from = 0;
    long long to = 0;
    ModelLine line = supportOf(p, q, from, to);
    // supportOf may have turned the step round, so going from p to q can mean counting down.
    long long direction = to > from ? 1 : -1;
    IntPoint step = line.step;
    std::set<long long>& covered = lines_[line];
    std::vector<std::pair<IntPoint, IntPoint>> pieces;
    // Positions are taken relative to p, whose count is from, so the line needs no origin of its
    // own.
    auto at = [&](long long t) {
      return IntPoint{p.x + (t - from) * step.x, p.y + (t - from) * step.y};
    };
    bool open = false;
    long long start = 0;
    for (long long t = from; t != to; t += direction) {
      // A unit goes by its lower end, so both ways of drawing mark the same ones: 0 to 3 and 3 to
      // 0 each mark 0, 1 and 2.
      long long unit = std::min(t, t + direction);
      bool isNew = covered.insert(unit).second;
      // A piece starts at the first new unit and ends where a covered one begins. From 10 to 0
      // with unit 3 covered, the pieces are 10 to 4 and 3 to 0.
      if (isNew && !open) {
        start = t;
        open = true;
      } else if (!isNew && open) {
        pieces.push_back({at(start), at(t)});
        open = false;
      }
    }
    if (open) {
      pieces.push_back({at(start), at(to)});
    }
    return pieces;
  }

  void arcPieces(const DrawnShape& shape, std::vector<DrawnShape>& out) {
    if (shape.radius < 1) {
      return;  // of zero length
    }
    bool circle = shape.kind == DrawnShape::Kind::circle;
    long long start = circle ? 0 : std::llround(shape.startDegrees);
    // Brought into 0 to 359, since % keeps the sign: 350 to 20 gives -330, then 30. An arc of
    // exactly a full turn would come out as 0, so drawings for the model must not contain one.
    long long sweep =
        circle ? 360
               : ((std::llround(shape.endDegrees) - start) % 360 + 360) % 360;
    start = (start % 360 + 360) % 360;
    auto key = std::make_tuple(std::llround(shape.centre.x),
                               std::llround(shape.centre.y),
                               std::llround(shape.radius));
    std::vector<bool>& covered = circles_[key];
    // Sets up 360 clear flags on first use and leaves the marks alone later.
    covered.resize(360);
    // New degrees are recorded relative to start, so an arc's run across 0 degrees stays in one
    // piece.
    std::vector<bool> isNew(sweep);
    for (long long d = 0; d < sweep; ++d) {
      isNew[d] = !covered[(start + d) % 360];
      covered[(start + d) % 360] = true;
    }
    std::vector<std::pair<long long, long long>> runs;
    for (long long d = 0; d < sweep; ++d) {
      if (isNew[d] && (d == 0 || !isNew[d - 1])) {
        runs.push_back({d, d});
      }
      if (isNew[d]) {
        runs.back().second = d + 1;
      }
    }
    // A circle that nothing had touched stays a circle; as an arc it would run from 0 to 0.
    if (circle && runs.size() == 1 && runs[0] == std::pair{0LL, 360LL}) {
      out.push_back(shape);
      return;
    }
    // Where a circle starts means nothing, so runs meeting at 0 degrees are one arc. With 10 to 20
    // covered, the runs 0 to 10 and 20 to 360 become 20 to 370, written as 20 to 10.
    if (circle && runs.size() > 1 && runs.front().first == 0 &&
        runs.back().second == 360) {
      runs.back().second = 360 + runs.front().second;
      runs.erase(runs.begin());
    }
    for (auto [from, to] : runs) {
      DrawnShape piece = shape;
      piece.kind = DrawnShape::Kind::arc;
      piece.startDegrees = double((start + from) % 360);
      piece.endDegrees = double((start + to) % 360);
      out.push_back(piece);
    }
  }

  const std::vector<DrawnShape>& shapes_;
  std::map<ModelLine, std::set<long long>> lines_;
  // From whole-number centre and radius to one flag a degree, where flag d covers d to d + 1.
  std::map<std::tuple<long long, long long, long long>, std::vector<bool>>
      circles_;
};

DrawnShape lineOf(IntPoint p, IntPoint q) {
  DrawnShape shape;
  shape.start = {double(p.x), double(p.y)};
  shape.end = {double(q.x), double(q.y)};
  return shape;
}

DrawnShape lineAt(Vec2 p, Vec2 q) {
  DrawnShape shape;
  shape.start = p;
  shape.end = q;
  return shape;
}

DrawnShape arcOf(Vec2 centre, double radius, double start, double end) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::arc;
  shape.centre = centre;
  shape.radius = radius;
  shape.startDegrees = start;
  shape.endDegrees = end;
  return shape;
}

DrawnShape circleOf(Vec2 centre, double radius) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::circle;
  shape.centre = centre;
  shape.radius = radius;
  return shape;
}

// Ten digits hide small rounding differences from the expected text. Bulges are left out of
// polylines; exactTexts has them.
std::string text(const DrawnShape& s) {
  std::ostringstream out;
  out.precision(10);
  // Folds angles into one turn, so -30 and 330 read alike. The inner fmod keeps the sign, hence
  // the added 360.
  auto degrees = [](double d) {
    return std::fmod(std::fmod(d, 360) + 360, 360);
  };
  switch (s.kind) {
    case DrawnShape::Kind::line:
      out << "L " << s.start.x << "," << s.start.y << " " << s.end.x << ","
          << s.end.y;
      break;
    case DrawnShape::Kind::arc:
      out << "A " << s.centre.x << "," << s.centre.y << " r" << s.radius << " "
          << degrees(s.startDegrees) << ".." << degrees(s.endDegrees);
      break;
    case DrawnShape::Kind::circle:
      out << "C " << s.centre.x << "," << s.centre.y << " r" << s.radius;
      break;
    case DrawnShape::Kind::polyline:
      out << "P";
      for (const PolyVertex& v : s.vertices()) {
        out << " " << v.point.x << "," << v.point.y;
      }
      out << (s.closed ? " closed" : "");
      break;
  }
  return out.str();
}

std::vector<std::string> texts(const std::vector<DrawnShape>& shapes) {
  std::vector<std::string> result;
  for (const DrawnShape& shape : shapes) {
    result.push_back(text(shape));
  }
  return result;
}

// The shapes are all held before writeDrawnOnce is called, so the result for one can depend on
// those after it. The counts go where summary points, if it is given.
std::vector<DrawnShape> throughStage(const std::vector<DrawnShape>& shapes,
                                     DoublesSummary* summary = nullptr) {
  HeldDrawing held;
  for (const DrawnShape& shape : shapes) {
    redraw(shape, held);
  }
  ShapeCollector out;
  DoublesSummary result = writeDrawnOnce(held, join, out);
  if (summary) {
    *summary = result;
  }
  // Each shape with its own copy of its vertices, as the collector goes.
  std::vector<DrawnShape> kept;
  for (size_t i = 0; i < out.size(); ++i) {
    DrawnShape shape = out[i];
    // Copied before the pointer is cleared, so the shape keeps its vertices once held and out are
    // gone.
    shape.ownVertices = shape.vertices();
    shape.polyline = nullptr;
    kept.push_back(std::move(shape));
  }
  return kept;
}

// Needs whole coordinates, radii and degrees, and polylines without bulges, for the model to be
// exact. The order and direction of the pieces count as well.
void expectAsModel(const std::vector<DrawnShape>& shapes) {
  EXPECT_EQ(texts(throughStage(shapes)), texts(Model(shapes).run()));
}

// Few directions, none with a common factor, so that random lines often fall on the same
// supporting line.
const IntPoint steps[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {2, 1}, {1, 2}};

// Of the draws 0 to 19, 0 to 11 give lines, 12 and 13 a copy of an earlier shape, 14 to 16 arcs,
// 17 a circle, and 18 and 19 polylines. With nothing yet to copy, 12 and 13 give an arc.
std::vector<DrawnShape> randomDrawing(unsigned seed, int count) {
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<DrawnShape> shapes;
  for (int k = 0; k < count; ++k) {
    int what = pick(0, 19);
    if (what < 12) {
      IntPoint step = steps[pick(0, 5)];
      IntPoint base{pick(0, 3), pick(0, 3)};
      int s0 = pick(-5, 5);
      // Draw 0 forces a line of zero length, which would otherwise come up just by chance.
      int s1 = what == 0 ? s0 : pick(-5, 5);
      shapes.push_back(lineOf({base.x + s0 * step.x, base.y + s0 * step.y},
                              {base.x + s1 * step.x, base.y + s1 * step.y}));
    } else if (what < 14 && !shapes.empty()) {
      DrawnShape again = shapes[pick(0, int(shapes.size()) - 1)];
      if (again.kind == DrawnShape::Kind::line && pick(0, 1)) {
        std::swap(again.start, again.end);
      }
      shapes.push_back(again);
    } else if (what < 18) {
      Vec2 centre{double(pick(0, 1) * 5), double(pick(0, 1) * 5)};
      double radius = pick(1, 2);
      if (what == 17) {
        shapes.push_back(circleOf(centre, radius));
      } else {
        // Multiples of 15 degrees suit the model's flags, and sweeps of 15 to 345 keep clear of
        // both zero and the full turn.
        int start = 15 * pick(-24, 24);
        int sweep = 15 * pick(1, 23);
        shapes.push_back(arcOf(centre, radius, start, start + sweep));
      }
    } else {
      DrawnShape polyline;
      polyline.kind = DrawnShape::Kind::polyline;
      polyline.closed = pick(0, 1);
      IntPoint at{pick(0, 3), pick(0, 3)};
      for (int v = pick(2, 4); v > 0; --v) {
        polyline.ownVertices.push_back({{double(at.x), double(at.y)}, 0});
        IntPoint step = steps[pick(0, 5)];
        // A 0 here repeats the point and so gives a segment of no length.
        int s = pick(-3, 3);
        at = {at.x + s * step.x, at.y + s * step.y};
      }
      shapes.push_back(polyline);
    }
  }
  return shapes;
}

TEST(DrawnOnce, RandomDrawingsAsTheModel) {
  // The sizes run from 1 to 60 shapes, five times over.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    expectAsModel(randomDrawing(seed, int(seed % 60) + 1));
  }
}

TEST(DrawnOnce, DegenerateDrawingsAsTheModel) {
  std::vector<DrawnShape> copies;
  for (int k = 0; k < 2000; ++k) {
    copies.push_back(k % 2 ? lineOf({0, 0}, {7, 3}) : lineOf({7, 3}, {0, 0}));
  }
  std::vector<DrawnShape> fan;
  // These are 168 lines from one point; those in the same direction, such as (1,1) and (2,2),
  // overlap from there outwards.
  for (int a = -6; a <= 6; ++a) {
    for (int b = -6; b <= 6; ++b) {
      if (a != 0 || b != 0) {
        fan.push_back(lineOf({3, 3}, {3 + a, 3 + b}));
      }
    }
  }
  std::vector<DrawnShape> chain;
  for (int k = 0; k < 500; ++k) {
    chain.push_back(k % 3 ? lineOf({k, 0}, {k + 3, 0})
                          : lineOf({k + 3, 0}, {k, 0}));
  }
  std::vector<DrawnShape> rings;
  for (int k = 0; k < 300; ++k) {
    // k = 0 gives the circle, which covers the whole ring, so the 299 shapes after it must leave
    // nothing.
    int start = (k * 37) % 360;
    rings.push_back(k % 50 ? arcOf({1, 1}, 2, start, start + 40)
                           : circleOf({1, 1}, 2));
  }
  for (const auto& drawing : {copies, fan, chain, rings}) {
    expectAsModel(drawing);
  }
  DoublesSummary summary;
  EXPECT_EQ(throughStage(copies, &summary).size(), 1u);
  EXPECT_EQ(summary.lines, 1999);
  // Each link of the chain overlaps the one before by two of its three
  // units and keeps its last one.
  EXPECT_EQ(texts(throughStage(chain)).size(), 500u);
}

// Every number of the shapes, exactly.
std::vector<std::string> exactTexts(const std::vector<DrawnShape>& shapes) {
  std::vector<std::string> result;
  for (const DrawnShape& s : shapes) {
    std::ostringstream out;
    // Hexadecimal output loses no digits, so finite numbers read the same just when they are the
    // same, down to the sign of zero.
    out << std::hexfloat << int(s.kind) << " " << s.start.x << " " << s.start.y
        << " " << s.end.x << " " << s.end.y << " " << s.centre.x << " "
        << s.centre.y << " " << s.radius << " " << s.startDegrees << " "
        << s.endDegrees << " " << s.closed;
    for (const PolyVertex& v : s.vertices()) {
      out << " " << v.point.x << " " << v.point.y << " " << v.bulge;
    }
    result.push_back(out.str());
  }
  return result;
}

// An arc, circle or bulged segment alone among the centres is left as it is
// where it stays whole when swept on its own, and swept where it does not;
// with a circle far off on the same column of centres it is swept with its
// column. Both give the same, at the edges of the join distance, across
// the turn and at far-out angles.
TEST(DrawnOnce, ArcAloneAsWhenSweptWithItsColumn) {
  std::mt19937 random(11);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int dropped = 0;
  for (int k = 0; k < 6000; ++k) {
    SCOPED_TRACE(k);
    double radius = std::pow(10.0, uniform(-5, 3));
    // The angle whose arc is as long as the join distance: about 0.00057 degrees at radius 1, and
    // about 57 at the smallest radius, 1e-5.
    double joinDegrees = join / radius * (180 / pi);
    // Mostly values at or near a full turn. At 1e17 neighbouring doubles are 16 apart, so adding a
    // sweep under 8 gives the start back unchanged.
    const double starts[] = {
        uniform(-720, 720), 0,     360,  -360,
        360 - 1e-12,        1e-13, 1e17, uniform(350, 360)};
    double start = starts[pick(0, 7)];
    // The first two lie close around the join distance, the others at or near a full turn,
    // anywhere within it, and next to nothing.
    const double sweeps[] = {joinDegrees * (1 + uniform(-1e-12, 1e-12)),
                             joinDegrees * uniform(0.5, 2),
                             360,
                             360 - 1e-12,
                             uniform(0, 360),
                             1e-14};
    double sweep = sweeps[pick(0, 5)];
    Vec2 centre{uniform(-100, 100), uniform(-100, 100)};
    DrawnShape shape;
    switch (pick(0, 2)) {
      case 0:
        shape =
            arcOf(centre, pick(0, 3) ? radius : -radius, start, start + sweep);
        break;
      case 1:
        shape = circleOf(centre, radius * uniform(0.3, 2e5));
        break;
      default: {
        // One bulged segment, turning by the sweep either way.
        double b = std::tan(sweep * (pi / 180) / 4) * (pick(0, 1) ? 1 : -1);
        Vec2 from = centre;
        Vec2 to{centre.x + radius * std::cos(start),
                centre.y + radius * std::sin(start)};
        shape.kind = DrawnShape::Kind::polyline;
        shape.ownVertices = {{from, b}, {to, 0}};
        centre = bulgeCentre(from, to, b);
        // Leaves this round of the loop, not just the switch: without a finite centre the far
        // circle cannot be placed on the same column.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
          continue;
        }
      }
    }
    std::vector<std::string> alone = exactTexts(throughStage({shape}));
    // The same x puts it on the shape's column, and 1000 higher keeps the two centres apart.
    DrawnShape far = circleOf({centre.x, centre.y + 1000}, 1);
    std::vector<std::string> swept = exactTexts(throughStage({shape, far}));
    ASSERT_FALSE(swept.empty());
    // What is left comes out in the order it went in, so the far circle is last and must be
    // unchanged; without it the rest compares with the shape alone.
    EXPECT_EQ(swept.back(), exactTexts({far}).front());
    swept.pop_back();
    EXPECT_EQ(alone, swept);
    // Adds one for a shape of which nothing came out.
    dropped += alone.empty();
  }
  // Both ways of the arc alone were taken.
  EXPECT_GT(dropped, 0);
}

// Near doubles within the join distance are found; what lies further off,
// only touches or crosses stays; what is left keeps its end points.
TEST(DrawnOnce, WithinTheJoinDistance) {
  struct Case {
    const char* what;
    std::vector<DrawnShape> in;
    std::vector<std::string> out;
  };
  // In the arcs case, -30 to 10 is 330 to 370; the first arc has covered 350 to 370, which leaves
  // 330 to 350.
  const Case cases[] = {
      {"reversed within the join distance",
       {lineOf({0, 0}, {10, 0}),
        [] {
          DrawnShape s;
          // The ends lie 0.000005 and about 0.0000045 from those of the first line, inside the
          // join distance.
          s.start = {10.000004, 0.000003};
          s.end = {0.000002, -0.000004};
          return s;
        }()},
       {"L 0,0 10,0"}},
      {"parallel beyond it",
       {lineOf({0, 0}, {10, 0}),
        [] {
          DrawnShape s;
          // Twice the join distance away, so both lines stay.
          s.start = {0, 0.00002};
          s.end = {10, 0.00002};
          return s;
        }()},
       {"L 0,0 10,0", "L 0,2e-05 10,2e-05"}},
      {"touching end to end",
       {lineOf({0, 0}, {5, 0}), lineOf({5, 0}, {10, 0})},
       {"L 0,0 5,0", "L 5,0 10,0"}},
      {"crossing",
       {lineOf({0, 0}, {4, 4}), lineOf({0, 4}, {4, 0})},
       {"L 0,0 4,4", "L 0,4 4,0"}},
      {"overlap by less than the join distance",
       {lineOf({0, 0}, {5, 0}),
        [] {
          DrawnShape s;
          // The shared 0.000004 is less than the join distance, so neither line is cut.
          s.start = {4.999996, 0};
          s.end = {10, 0};
          return s;
        }()},
       {"L 0,0 5,0", "L 4.999996,0 10,0"}},
      {"inside, split in two",
       {lineOf({3, 0}, {4, 0}), lineOf({10, 0}, {0, 0})},
       {"L 3,0 4,0", "L 10,0 4,0", "L 3,0 0,0"}},
      {"a zero-length line and a tiny arc",
       {lineOf({1, 1}, {1, 1}), arcOf({0, 0}, 1, 0, 0.0000001),
        circleOf({0, 0}, 0.000004)},
       {}},
      {"arcs across 0 degrees",
       {arcOf({0, 0}, 1, 350, 20), arcOf({0, 0}, 1, -30, 10)},
       {"A 0,0 r1 350..20", "A 0,0 r1 330..350"}},
      {"a circle after an arc",
       {arcOf({0, 0}, 1, 10, 20), circleOf({0, 0}, 1)},
       {"A 0,0 r1 10..20", "A 0,0 r1 20..10"}},
      {"concentric circles",
       {circleOf({0, 0}, 1), circleOf({0, 0}, 1.00002)},
       {"C 0,0 r1", "C 0,0 r1.00002"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts(throughStage(c.in)), c.out) << c.what;
  }
}

// What nothing covers comes out as it went in, and is not counted: arcs
// across 0 degrees split and joined again, angles far beyond a turn.
TEST(DrawnOnce, WhatIsDrawnOnceStaysAsItWas) {
  // Different radii keep the arcs from covering one another. From 1e308 to -1e308 the plain
  // difference overflows a double, and the fourth arc falls short of a full turn by far less than
  // the join distance but must not close into a circle.
  const std::vector<DrawnShape> shapes = {
      arcOf({0, 0}, 1, 350.1, 20.3),
      arcOf({0, 0}, 2, 1e308, -1e308),
      arcOf({0, 0}, 3, -719.9, 10.7),
      arcOf({0, 0}, 4, 0, 359.9999999),
      circleOf({0, 0}, 5),
      lineOf({0, 0}, {1, 0}),
      lineOf({1, 0}, {1, 1}),
      lineAt({0.1, 0.3}, {0.7, 0.2}),
  };
  DoublesSummary summary;
  std::vector<DrawnShape> out = throughStage(shapes, &summary);
  EXPECT_EQ(summary.total(), 0);
  // Stops the test here on a mismatch, as the loop indexes out by the positions in shapes.
  ASSERT_EQ(out.size(), shapes.size());
  for (size_t k = 0; k < shapes.size(); ++k) {
    // The angles are compared directly because text folds them into one turn and rounds them.
    EXPECT_EQ(out[k].startDegrees, shapes[k].startDegrees) << k;
    EXPECT_EQ(out[k].endDegrees, shapes[k].endDegrees) << k;
    EXPECT_EQ(text(out[k]), text(shapes[k]));
  }
}

DrawnShape polylineOf(std::vector<PolyVertex> vertices, bool closed) {
  DrawnShape shape;
  shape.kind = DrawnShape::Kind::polyline;
  shape.ownVertices = std::move(vertices);
  shape.closed = closed;
  return shape;
}

// A map of closed squares on a grid, each drawn from any corner either way
// round, sharing their borders, with lines drawn over some of them.
TEST(DrawnOnce, SharedBordersAsTheModel) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<DrawnShape> shapes;
    for (int k = pick(2, 12); k > 0; --k) {
      int x = pick(0, 3);
      int y = pick(0, 3);
      int size = pick(1, 2);
      std::vector<PolyVertex> corners = {
          {{double(x), double(y)}, 0},
          {{double(x + size), double(y)}, 0},
          {{double(x + size), double(y + size)}, 0},
          {{double(x), double(y + size)}, 0}};
      // Any starting corner and either direction must lead to the same borders being recognised.
      std::rotate(corners.begin(), corners.begin() + pick(0, 3), corners.end());
      if (pick(0, 1)) {
        std::reverse(corners.begin(), corners.end());
      }
      // One in four on average is left open and so lacks the edge from its last corner to its
      // first.
      shapes.push_back(polylineOf(corners, pick(0, 3) != 0));
      if (pick(0, 2) == 0) {
        // Runs along the square's lower border from its left corner and may go past the right one.
        shapes.push_back(lineOf({x, y}, {x + pick(1, 3), y}));
      }
    }
    expectAsModel(shapes);
  }
}

// Polylines that share a stretch cut it once; a bulged segment drawn again
// leaves arcs; a polyline drawn twice goes; what shares nothing stays whole.
TEST(DrawnOnce, PolylinesThatShareAStretch) {
  struct Case {
    const char* what;
    std::vector<DrawnShape> in;
    std::vector<std::string> out;
    DoublesSummary summary;
  };
  // A polyline that loses a stretch counts as one overlap, even when it is left in two parts as in
  // the fifth case; one that goes whole counts as a polyline instead. The arc left there reads
  // 0..90 although its segment ran clockwise, since arcs go counterclockwise from start to end.
  const Case cases[] = {
      {"two squares sharing an edge",
       {polylineOf({{{0, 0}, 0}, {{2, 0}, 0}, {{2, 2}, 0}, {{0, 2}, 0}}, true),
        polylineOf({{{2, 0}, 0}, {{4, 0}, 0}, {{4, 2}, 0}, {{2, 2}, 0}}, true)},
       {"P 0,0 2,0 2,2 0,2 closed", "P 2,0 4,0 4,2 2,2"},
       {0, 0, 0, 1, 0, 0}},
      {"the shared edge in the middle of the second, and part of another",
       {polylineOf({{{0, 0}, 0}, {{2, 0}, 0}, {{2, 2}, 0}, {{0, 2}, 0}}, true),
        polylineOf({{{4, 2}, 0}, {{2, 2}, 0}, {{2, -1}, 0}, {{4, -1}, 0}},
                   true)},
       {"P 0,0 2,0 2,2 0,2 closed", "P 2,0 2,-1 4,-1 4,2 2,2"},
       {0, 0, 0, 1, 0, 0}},
      {"one drawn twice, from another corner",
       {polylineOf({{{0, 0}, 0}, {{2, 0}, 0}, {{2, 2}, 0}}, true),
        polylineOf({{{2, 2}, 0}, {{0, 0}, 0}, {{2, 0}, 0}}, true)},
       {"P 0,0 2,0 2,2 closed"},
       {0, 0, 0, 0, 0, 1}},
      // Clockwise half and quarter circles about (1, 0), through (1, 1).
      {"a bulged segment drawn again, half of it",
       {polylineOf({{{0, 0}, -1}, {{2, 0}, 0}}, false),
        polylineOf({{{0, 0}, -std::tan(pi / 8)}, {{1, 1}, 0}, {{1, 3}, 0}},
                   false)},
       {"P 0,0 2,0", "P 1,1 1,3"},
       {0, 0, 0, 1, 0, 0}},
      {"a bulged segment partly drawn before",
       {polylineOf({{{0, 0}, -std::tan(pi / 8)}, {{1, 1}, 0}}, false),
        polylineOf({{{-1, 3}, 0}, {{0, 0}, -1}, {{2, 0}, 0}}, false)},
       {"P 0,0 1,1", "P -1,3 0,0", "A 1,0 r1 0..90"},
       {0, 0, 0, 1, 0, 0}},
      {"sharing nothing, only touching",
       {polylineOf({{{0, 0}, 0}, {{2, 0}, 0}}, false),
        polylineOf({{{2, 0}, 0}, {{2, 2}, 0}, {{0, 2}, 0.5}}, false)},
       {"P 0,0 2,0", "P 2,0 2,2 0,2"},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    DoublesSummary summary;
    EXPECT_EQ(texts(throughStage(c.in, &summary)), c.out) << c.what;
    EXPECT_EQ(summary.overlaps, c.summary.overlaps) << c.what;
    EXPECT_EQ(summary.polylines, c.summary.polylines) << c.what;
    // The total catches a count that turned up under another kind.
    EXPECT_EQ(summary.total(), c.summary.total()) << c.what;
  }
}

TEST(DrawnOnce, ReportSaysWhatWent) {
  // The values cover a plural, a singular and a kind with none, which the sentence must leave out.
  DoublesSummary summary{2, 0, 1, 3, 1, 1};
  std::ostringstream out;
  summary.print(out, "dxfprep");
  EXPECT_EQ(out.str(),
            "dxfprep: removed 2 lines, 1 circle and 1 polyline drawn twice, "
            "3 overlaps and 1 piece of zero length\n");
  std::ostringstream none;
  // With nothing removed, print must write nothing at all, not even the program's name.
  DoublesSummary().print(none, "dxfprep");
  EXPECT_EQ(none.str(), "");
}

}  // namespace
