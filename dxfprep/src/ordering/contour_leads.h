// Lead-ins and lead-outs of closed contours: where each lies, and whether
// it has room there.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ordering/box_tree.h"
#include "ordering/contour_chains.h"
#include "ordering/path_geometry.h"

namespace dxfprep {

// The leads asked for; a size of 0 asks for none. A straight lead and an
// arc of the same end are never both asked for.
struct LeadOptions {
  double inLength = 0;   // a straight lead-in, at right angles
  double inRadius = 0;   // a quarter arc that meets the contour's tangent
  double outLength = 0;  // the same after the end
  double outRadius = 0;

  bool any() const {
    return inLength > 0 || inRadius > 0 || outLength > 0 || outRadius > 0;
  }
};

// A lead placed, at its full size or shortened, or none.
struct PlacedLead {
  std::optional<Segment> segment;
  bool shortened = false;
  bool leftOut = false;  // asked for, but no size of it had room
};

struct PlacedLeads {
  PlacedLead in;
  PlacedLead out;

  // Whether both have room at their full size.
  bool whole() const {
    return !in.shortened && !in.leftOut && !out.shortened && !out.leftOut;
  }
};

// Places leads on the scrap side of closed contours, clear of all the
// linework of the drawing and of the leads kept before: every segment of
// every contour is held in a box tree, and the leads kept in squares of
// the largest lead's size, so that each try costs the segments and leads
// near it and O(log n).
// A lead that meets linework anywhere but at its own point of the contour
// is halved, up to three times; when it still has no room it is left out,
// and so is a lead that would leave the contour's point into the part, as
// at a corner of a hole, where no size of it has room.
class LeadPlacer {
 public:
  // Linework closer than `join` to a lead touches it.
  LeadPlacer(const Contours& contours, const LeadOptions& options, double join);

  // The leads of a closed path that starts where the lead-in ends and ends
  // where the lead-out starts; `scrapLeft` tells on which side of the way
  // it runs the scrap lies.
  PlacedLeads place(const Path& path, bool scrapLeft) const;

  // Keeps the leads placed for a contour: the leads of the contours after
  // it keep clear of them.
  void keep(const PlacedLeads& leads);

 private:
  // Where the contour starts and ends, and its directions there.
  struct Joint {
    Vec2 start;
    Vec2 end;
    Vec2 onward;       // leaving its start
    Vec2 arriving;     // at its end
    bool scrapInside;  // a hole's scrap lies inside it
  };
  enum class Room { enough, none, crowded };
  Room hasRoom(const Segment& lead, bool endsOnContour) const;
  PlacedLead fit(const Joint& joint, const Path& region, bool scrapLeft,
                 double length, double radius, bool in) const;

  // The squares that a box covers, each once.
  template <typename Visit>
  void forSquares(const Box& box, Visit visit) const;
  int64_t squareOf(double coordinate) const;

  LeadOptions options_;
  std::vector<Segment> segments_;
  std::optional<BoxTree> tree_;
  double join_ = 0;
  double square_ = 1;  // the side of the squares of the leads kept
  std::vector<Segment> kept_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> keptIn_;
};

// The straight and the arc leads, as one segment each. The normal points
// to the scrap side; the lead-in ends at the point, the lead-out starts
// there.
Segment straightLeadIn(Vec2 at, Vec2 normal, double length);
Segment straightLeadOut(Vec2 at, Vec2 normal, double length);
Segment arcLeadIn(Vec2 at, Vec2 tangent, Vec2 normal, double radius,
                  bool scrapLeft);
Segment arcLeadOut(Vec2 at, Vec2 tangent, Vec2 normal, double radius,
                   bool scrapLeft);

}  // namespace dxfprep
