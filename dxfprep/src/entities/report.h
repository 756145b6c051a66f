// The report of what became of the entities of the input, per kind, and
// why any were left out.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/dxf_error.h"

namespace dxfprep {

enum class Outcome { copied, converted, exploded, approximated };

// Why an entity of the input does not reach the output.
enum class LeftOut {
  hiddenLayer,        // its layer is off, frozen or not plotted
  invisible,          // flagged invisible (group 60)
  layerNotChosen,     // --layers or --exclude-layers
  linetypeNotChosen,  // --linetypes or --exclude-linetypes
  colourNotChosen,    // --colors or --exclude-colors
  notContinuous,      // its linetype has gaps: centre lines, hidden edges
  annotation,         // dimensions, leaders, tolerances
  paperSpace,         // title blocks and viewports of a layout
  kindNotDrawn,       // text, hatches, points, images, ...
  drawsNothing,       // a polyline of fewer than two vertices and the like
  noSuchBlock,        // a reference to a block that is not defined
  contradictory,      // groups that contradict each other
};
inline constexpr int leftOutReasons = 12;

// Counts, per entity type, what became of the entities of the input, so that
// the user sees what the machine will not get and why.
class Report {
 public:
  void count(const std::string& type, Outcome outcome, long segments = 0);
  // `linetype` names the linetype of what is not a continuous line.
  void leftOut(const std::string& type, LeftOut reason,
               const std::string& linetype = std::string());
  // One text of the type lettered, of so many characters (spaces not
  // counted), `missing` of them not in the font and drawn as boxes.
  void lettered(const std::string& type, long characters, long missing);
  // Arcs of the type that bend too little to be told from their chords, and
  // whose centres lie too far out to be written, made straight.
  void straightened(const std::string& type, long arcs);
  // Pattern lines drawn for a hatch of the type, each dash one.
  void hatchLines(const std::string& type, long long lines);
  // An approximation of an entity of the type met `met`, coarser than the
  // `asked` tolerance, which its coordinates cannot carry.
  void toleranceRaised(const std::string& type, double asked, double met);
  // A warning tied to a place in the input, given once however often the
  // entity there is drawn (as in a block inserted many times).
  void warnAt(InputPlace place, const std::string& what);
  // Those warnings, in the order first given.
  const std::vector<std::string>& warnings() const {
    return warnings_;
  }
  void print(std::ostream& out, const std::string& program) const;
  // How many entities of every kind were left out for the reason.
  long totalLeftOut(LeftOut reason) const;
  // The linetypes of all that was left out as not a continuous line.
  std::set<std::string> brokenLinetypes() const;

 private:
  struct Counts {
    long copied = 0;
    long converted = 0;
    long exploded = 0;
    long approximated = 0;
    long segments = 0;
    long lettered = 0;
    long characters = 0;
    long missing = 0;
    long leftOut[leftOutReasons] = {};
    std::set<std::string> brokenLinetypes;  // of those not continuous
    long straightened = 0;
    bool hatched = false;
    long long hatchLines = 0;
    long raised = 0;  // approximations with the tolerance raised
    double asked = 0;
    double coarsest = 0;  // the largest tolerance met instead
  };
  std::map<std::string, Counts> byType_;
  std::vector<std::string> warnings_;
  std::set<std::pair<long, bool>> warnedPlaces_;
};

}  // namespace dxfprep
