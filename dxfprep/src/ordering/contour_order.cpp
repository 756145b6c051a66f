/*
 * Joins the drawn shapes into contours, decides which way round each closed one is cut, puts them
 * in cutting order and writes them to a sink. Nesting is worked out first, because the depths, the
 * directions and the order of visits all rest on it. The depths and directions are then looked up
 * by contour number as a writer handles one visit at a time, adding leads or replacing a contour
 * with its kerf loops. What it writes passes through a counting sink, so the totals describe the
 * drawing as written. Shapes that cannot be ordered follow at the end, and one summary, filled
 * along the way, is printed afterwards.
 */
#include "ordering/contour_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/angles.h"
#include "base/counts_in_words.h"
#include "entities/extents_survey.h"
#include "ordering/contour_chains.h"
#include "ordering/kerf_writing.h"
#include "ordering/move_order.h"
#include "ordering/nesting.h"

namespace dxfprep {
namespace {

// Tells whether a shape can take part in joining and ordering. Those refused are not lost:
// writeInOrder redraws them after the ordered contours.
bool orderable(const DrawnShape& shape) {
  if (shape.kind == DrawnShape::Kind::polyline && shape.vertices().size() < 2) {
    return false;  // draws nothing that has a place
  }
  // A coordinate that is infinite or not a number would give distances that cannot be compared, so
  // such a shape stays out of the ordering.
  return isFinite(shape);
}

// Hands each shape on to the output, adding up the moves to it as they
// would be added up over the written drawing.
class MoveCounter : public ShapeSink {
 public:
  // Keeps a reference only, so the output must outlive the counter.
  explicit MoveCounter(ShapeSink& out) : out_(out) {}

  double total() const {
    return tally_.total();
  }
  double cutLength() const {
    return cut_;
  }

  void line(Vec2 start, Vec2 end) override {
    DrawnShape shape;
    shape.start = start;
    shape.end = end;
    add(shape, distance(start, end));
    out_.line(start, end);
  }
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::arc;
    shape.centre = centre;
    shape.radius = radius;
    shape.startDegrees = startDegrees;
    shape.endDegrees = endDegrees;
    // Equal start and end angles give a sweep of 0, which stands for a full circle and not for an
    // empty arc. Otherwise the length is radius times the sweep in radians: a sweep of 90 at
    // radius 2 gives 2 * 90 * pi / 180, about 3.142.
    double sweep = normalizedDegrees(endDegrees - startDegrees);
    add(shape, radius * (sweep == 0 ? 2 * pi : sweep * (pi / 180)));
    out_.arc(centre, radius, startDegrees, endDegrees);
  }
  void circle(Vec2 centre, double radius) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::circle;
    shape.centre = centre;
    shape.radius = radius;
    add(shape, 2 * pi * radius);
    out_.circle(centre, radius);
  }
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override {
    DrawnShape shape;
    shape.kind = DrawnShape::Kind::polyline;
    // The shape only borrows the caller's vertices, so it is good no longer than this call.
    shape.polyline = &vertices;
    shape.closed = closed;
    add(shape, pathLength({vertices, closed}));
    out_.polyline(vertices, closed);
  }

 private:
  // What lies beyond the range of a double is cut nowhere.
  void add(const DrawnShape& shape, double cut) {
    tally_.add(shape);
    // The length is tested as well as the shape, since finite numbers can still overflow: a circle
    // of radius 1e308 has a circumference beyond a double. One such value added in would spoil the
    // sum for good.
    if (isFinite(shape) && std::isfinite(cut)) {
      cut_ += cut;
    }
  }

  ShapeSink& out_;
  MoveTally tally_;
  double cut_ = 0;
};

// The way round of each closed contour: whether it is turned, and on
// which side of its way, once turned, the scrap lies.
struct Direction {
  bool turn = false;
  bool scrapLeft = false;
};

// Gives one entry per contour, at the contour's own number, and expects the depths in the same
// numbering. Open contours keep the default entry, which turns nothing.
std::vector<Direction> decideDirections(const Contours& contours,
                                        const std::vector<uint32_t>& depths,
                                        OutlineDirection outlines) {
  std::vector<Direction> directions(contours.size());
  for (size_t c = 0; c < contours.size(); ++c) {
    if (!contours[c].closed) {
      continue;  // an open contour keeps the direction it was drawn in
    }
    Path region = contours.path(c);
    // Set on a copy, so that the area is that of a closed region whatever flag the contour's path
    // carries.
    region.closed = true;
    double area = signedArea(region);
    size_t depth = depths[c];
    Direction& direction = directions[c];
    direction.turn = mustTurn(depth, area, outlines);
    // Turning a path flips the sign of its area: one of 50 counts as -50 once turned. The scrap
    // side thus holds for the path as cut, which is how the leads are placed.
    direction.scrapLeft = scrapOnLeft(depth, direction.turn ? -area : area);
  }
  return directions;
}

// The contour's path as it is cut: entered where the visit says, and
// turned where its direction says. A closed path turned keeps its start.
Path cutPath(const Contours& contours, const Visit& visit, bool turn,
             double snap) {
  Path path = contours.path(visit.contour);
  if (visit.reversed) {
    path = reversedPath(path);
  }
  // The start goes in before the turn, because it names its segment by index along the path as it
  // was drawn. After a turn the same index would mean another segment.
  if (visit.start) {
    path = startedAt(path, *visit.start, snap);
  }
  if (turn) {
    path = reversedPath(path);
  }
  return path;
}

// Where else a closed path could be entered: its vertices and the middles
// of its segments, the nearest to the point first, a few of them.
std::vector<PathPoint> otherStarts(const Path& path, Vec2 near) {
  // Bounds the work, as write() may build a path and place leads anew for each candidate.
  constexpr size_t mostTried = 16;
  std::vector<PathPoint> starts;
  size_t count = segmentCount(path);
  for (size_t i = 0; i < count; ++i) {
    Segment segment = segmentAt(path, i);
    // Each segment offers its first vertex and its middle, so a square gives 8 candidates, while
    // nine segments give 18, of which 16 are kept.
    starts.push_back({i, segment.from, distance(segment.from, near)});
    Vec2 chordMiddle = 0.5 * (segment.from + segment.to);
    Vec2 middle = chordMiddle;
    if (segment.isArc()) {
      // The arc's middle lies off the chord's by the bulge's share of
      // half the chord, on the arc's side.
      Vec2 chord = segment.to - segment.from;
      // From (0,0) to (2,0) with bulge 1, a half circle, the chord's middle is (1,0) and the
      // vector across the chord is (0,2). Half of that taken away gives (1,-1), the lowest point
      // of the arc.
      middle = chordMiddle - (segment.bulge / 2) * Vec2{-chord.y, chord.x};
    }
    starts.push_back({i, middle, distance(middle, near)});
  }
  // Stable, so candidates equally far away stay in path order and the same drawing gives the same
  // result each time.
  std::stable_sort(starts.begin(), starts.end(),
                   [](const PathPoint& a, const PathPoint& b) {
                     return a.distance < b.distance;
                   });
  // Cut only after sorting, so that the nearest ones remain.
  if (starts.size() > mostTried) {
    starts.resize(mostTried);
  }
  return starts;
}

// An arc goes out as an open polyline of two vertices, since the bulge describes it without a
// centre or angles having to be worked out. The last vertex begins no segment, hence its bulge of
// 0.
void writeLead(const Segment& lead, ShapeSink& sink) {
  if (!lead.isArc()) {
    sink.line(lead.from, lead.to);
    return;
  }
  sink.polyline({{lead.from, lead.bulge}, {lead.to, 0}}, false);
}

// Books one lead in the summary. `placed` refers to the summary's own counter for leads in or
// leads out, and a lead can count as both placed and shortened.
void countLead(const PlacedLead& lead, long& placed, OrderSummary& summary,
               const char* which, Vec2 at) {
  constexpr size_t mostNotes = 5;
  if (lead.segment) {
    ++placed;
  }
  if (lead.shortened) {
    ++summary.leadsShortened;
  }
  if (!lead.leftOut) {
    return;
  }
  // The counter goes up for each lead left out, but only the first five, in and out together, get
  // a note. print() works out the rest from the difference, so the notes must hold nothing else.
  if (++summary.leadsLeftOut <= static_cast<long>(mostNotes)) {
    summary.notes.push_back(std::string("no room for the ") + which + " at (" +
                            extentNumber(at.x) + ", " + extentNumber(at.y) +
                            "): left out");
  }
}

// Writes contours one visit at a time and books pierces, turns and leads in the summary. It holds
// references to everything it is given, so all of that must outlive it; the depths and directions
// are indexed by contour number.
class ContourWriter {
 public:
  ContourWriter(const ShapeCollector& shapes, const Contours& contours,
                const std::vector<uint32_t>& depths,
                const std::vector<Direction>& directions,
                const OrderOptions& options, OrderSummary& summary)
      : shapes_(shapes),
        contours_(contours),
        depths_(depths),
        directions_(directions),
        options_(options),
        summary_(summary) {
    // The placer exists only when leads are asked for, and its presence is what the other methods
    // test.
    if (options.leads.any()) {
      leads_.emplace(contours, options.leads, options.join);
    }
  }

  void write(const Visit& visit, ShapeSink& sink);

 private:
  void writeKerfLoops(const Visit& visit, const Direction& direction,
                      ShapeSink& sink);
  void countLeads(const PlacedLeads& leads, Vec2 start);

  const ShapeCollector& shapes_;
  const Contours& contours_;
  const std::vector<uint32_t>& depths_;
  const std::vector<Direction>& directions_;
  const OrderOptions& options_;
  OrderSummary& summary_;
  std::optional<LeadPlacer> leads_;
};

// Takes the simplest form that still says what is cut: a contour with nothing to change is redrawn
// from its own shape, and the rest become a path with its leads around it. With a kerf, closed
// contours go to writeKerfLoops instead.
void ContourWriter::write(const Visit& visit, ShapeSink& sink) {
  const Contour& contour = contours_[visit.contour];
  const Direction& direction = directions_[visit.contour];
  bool withLeads = leads_ && contour.closed;
  // Leaves before the pierce is counted below, because one contour may become several loops and
  // each is counted there.
  if (options_.kerf > 0 && contour.closed) {
    writeKerfLoops(visit, direction, sink);
    return;
  }
  ++summary_.pierces;
  if (direction.turn) {
    ++summary_.turned;
  }
  if (contour.kind != Contour::Kind::path && !direction.turn && !withLeads) {
    redraw(shapes_[*contour.shape()], sink);
    return;
  }
  Path path = cutPath(contours_, visit, direction.turn, options_.join);
  PlacedLeads leads;
  if (withLeads) {
    leads = leads_->place(path, direction.scrapLeft);
    // Only a visit that carries a start may be moved. The first candidate with whole leads wins;
    // if none has them, the path and leads from the first try stand.
    if (!leads.whole() && visit.start) {
      // Entered anywhere: where its leads have room, if they have.
      Path drawn = contours_.path(visit.contour);
      // The candidates come from the drawn path, not from the one already started and turned,
      // because cutPath applies a start to the drawn path.
      for (const PathPoint& start : otherStarts(drawn, visit.start->point)) {
        Visit moved = visit;
        moved.start = start;
        Path there = cutPath(contours_, moved, direction.turn, options_.join);
        PlacedLeads tried = leads_->place(there, direction.scrapLeft);
        if (tried.whole()) {
          path = std::move(there);
          leads = tried;
          break;
        }
      }
    }
    // Called once, for the leads that are really written; those of the rejected tries are not
    // handed over.
    leads_->keep(leads);
    countLeads(leads, path.vertices.front().point);
  }
  if (contour.kind != Contour::Kind::path && !direction.turn &&
      !leads.in.segment && !leads.out.segment) {
    redraw(shapes_[*contour.shape()], sink);  // its leads all left out
    return;
  }
  // Lead-in, contour, lead-out: they are written in the order they are cut, and the moves are
  // added up in that same order.
  if (leads.in.segment) {
    writeLead(*leads.in.segment, sink);
  }
  Path drawn = contours_.path(visit.contour);
  // Compared exactly, without a tolerance: an untouched path has the very same numbers, while an
  // entry elsewhere shows in the first point or in the number of vertices.
  bool asDrawn =
      !direction.turn && !visit.reversed &&
      path.vertices.size() == drawn.vertices.size() &&
      path.vertices.front().point.x == drawn.vertices.front().point.x &&
      path.vertices.front().point.y == drawn.vertices.front().point.y;
  if (contour.shape() && asDrawn && contour.kind == Contour::Kind::path) {
    redraw(shapes_[*contour.shape()], sink);
  } else if (contour.shape() &&
             shapes_[*contour.shape()].kind == DrawnShape::Kind::line) {
    // A line cut from its other end stays a line with its ends swapped, and does not become a
    // polyline.
    sink.line(path.vertices.front().point, path.vertices.back().point);
  } else {
    sink.polyline(path.vertices, path.closed);
  }
  if (leads.out.segment) {
    writeLead(*leads.out.segment, sink);
  }
}

// Both notes give the point where the contour is entered, since a lead left out has no place of
// its own.
void ContourWriter::countLeads(const PlacedLeads& leads, Vec2 start) {
  countLead(leads.in, summary_.leadsIn, summary_, "lead-in", start);
  countLead(leads.out, summary_.leadsOut, summary_, "lead-out", start);
}

// With a kerf a closed contour is cut as the loops of the tool's centre:
// each turned where the contour's direction says and given its leads on
// the scrap side, which the offset keeps. A round contour nothing turns or
// leads stays a circle.
void ContourWriter::writeKerfLoops(const Visit& visit,
                                   const Direction& direction,
                                   ShapeSink& sink) {
  KerfLoops kerf = kerfLoops(shapes_, contours_, visit, depths_[visit.contour],
                             options_, summary_);
  // Counted once per contour however many loops it splits into, and not at all when the offset
  // left nothing to cut.
  if (direction.turn && !kerf.loops.empty()) {
    ++summary_.turned;
  }
  for (Path& loop : kerf.loops) {
    ++summary_.pierces;
    if (direction.turn) {
      // Turned before the leads are placed, because scrapLeft is meant for the path after its
      // turn.
      loop = reversedPath(loop);
    }
    PlacedLeads leads;
    if (leads_) {
      leads = leads_->place(loop, direction.scrapLeft);
      leads_->keep(leads);
      countLeads(leads, loop.vertices.front().point);
    }
    if (leads.in.segment) {
      writeLead(*leads.in.segment, sink);
    }
    if (kerf.round && !direction.turn && !leads.in.segment &&
        !leads.out.segment) {
      redraw(*kerf.round, sink);
    } else {
      sink.polyline(loop.vertices, true);
    }
    if (leads.out.segment) {
      writeLead(*leads.out.segment, sink);
    }
  }
}

// Three decimals, which print() also relies on to compare totals: 12.3401 and 12.3404 both read
// 12.340 and so count as equal.
std::string formatLength(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

// Runs the whole job; the shapes must stay alive and unchanged until it returns, as contours are
// redrawn from them by index. Reading the totals has to wait until the last shape is written.
OrderSummary writeInOrder(const ShapeCollector& shapes,
                          const OrderOptions& options, ShapeSink& sink) {
  std::vector<size_t> leftOver;
  // Optional so that the contours can be built inside the block and outlive the list of chosen
  // indices, which is freed at its end.
  std::optional<Contours> contours;
  {
    std::vector<size_t> chosen;
    for (size_t i = 0; i < shapes.size(); ++i) {
      (orderable(shapes[i]) ? chosen : leftOver).push_back(i);
    }
    contours.emplace(joinIntoContours(shapes, chosen, options.join));
  }
  OrderSummary summary;
  summary.outlines = options.outlines;
  summary.leadsAsked = options.leads.any();
  std::vector<Visit> visits;
  // How many closed contours lie around each contour: the side of its
  // scrap.
  std::vector<uint32_t> depths;
  std::vector<Direction> directions;
  {
    // The nesting is needed only until the visits are ordered, so it is dropped with this block;
    // depths and directions stay for the writing.
    Nesting nesting = findNesting(*contours);
    for (const std::vector<uint32_t>& around : nesting.around) {
      summary.nested = summary.nested || !around.empty();
    }
    depths = nestingDepths(nesting);
    directions = decideDirections(*contours, depths, options.outlines);
    MoveOptions moveOptions;
    moveOptions.anyStart = options.anyStart;
    visits = orderMoves(*contours, nesting, moveOptions);
  }

  for (size_t c = 0; c < contours->size(); ++c) {
    // The condition picks the counter itself, not its value, so the increment lands in the
    // summary.
    ++((*contours)[c].closed ? summary.closed : summary.open);
  }
  summary.movesBefore = movesInDrawingOrder(shapes);
  // Written straight to the output, the moves added up on the way.
  MoveCounter written(sink);
  summary.kerf = options.kerf;
  {
    ContourWriter writer(shapes, *contours, depths, directions, options,
                         summary);
    for (const Visit& visit : visits) {
      // Writes to the counter and not to the sink, so leads and kerf loops enter the cut length
      // and the moves too.
      writer.write(visit, written);
    }
  }
  for (size_t i : leftOver) {
    redraw(shapes[i], written);
  }
  // The writer counts pierces only for the contours it visits, so each shape left over is added
  // here as one.
  summary.pierces += static_cast<long>(leftOver.size());
  summary.movesAfter = written.total();
  summary.cutLength = written.cutLength();
  // The kerf is applied to closed contours only; open ones were written along their drawn line,
  // which the user is told.
  if (options.kerf > 0 && summary.open > 0) {
    summary.kerfWarnings.push_back(openContoursWarning(summary.open));
  }
  return summary;
}

void OrderSummary::print(std::ostream& out, const std::string& program) const {
  bool clockwise = outlines == OutlineDirection::clockwise;
  out << program << ": ordered "
      << countOf(closed + open, "contour", "contours") << " ("
      << groupedNumber(closed) << " closed, " << groupedNumber(open)
      << " open)\n"
      << program << ": turned " << countOf(turned, "contour", "contours")
      << ": outlines run " << (clockwise ? "clockwise" : "counter-clockwise")
      << ", holes " << (clockwise ? "counter-clockwise" : "clockwise") << "\n";
  if (leadsAsked) {
    out << program << ": leads: " << groupedNumber(leadsIn) << " in, "
        << groupedNumber(leadsOut) << " out, " << groupedNumber(leadsShortened)
        << " shortened, " << groupedNumber(leadsLeftOut) << " left out\n";
    for (const std::string& note : notes) {
      out << program << ": " << note << "\n";
    }
    // With 8 leads left out and 5 notes printed, this adds "and 3 more leads".
    if (leadsLeftOut > static_cast<long>(notes.size())) {
      out << program << ": and "
          << countOf(leadsLeftOut - static_cast<long>(notes.size()),
                     "more lead", "more leads")
          << " left out\n";
    }
  }
  out << program << ": cut: " << countOf(pierces, "pierce", "pierces") << ", "
      << formatLength(cutLength) << " long\n"
      << program << ": moves between them: " << formatLength(movesBefore)
      << " before, " << formatLength(movesAfter) << " after";
  // The figures as printed: a difference below them says nothing.
  if (formatLength(movesAfter) != formatLength(movesBefore) &&
      movesAfter > movesBefore) {
    // The first reason that fits is given, so nesting is named even where leads lengthen the moves
    // as well.
    if (nested) {
      out << " (longer: holes are cut before the outlines that hold them)";
    } else if (leadsIn + leadsOut > 0) {
      out << " (longer: the leads start and end off the contours)";
    } else {
      out << " (longer than in the drawing's own order)";
    }
  }
  out << "\n";
  // A kerf of 0 means no offsetting took place, so there are no figures to report.
  if (kerf <= 0) {
    return;
  }
  out << program << ": kerf " << extentNumber(kerf) << ": "
      << countOf(offset, "closed contour", "closed contours") << " offset";
  if (split > 0) {
    out << ", " << groupedNumber(split) << " of them split";
  }
  if (leftOut > 0) {
    out << ", " << groupedNumber(leftOut) << " left out";
  }
  out << '\n';
}

}  // namespace dxfprep
