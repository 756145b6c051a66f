/*
 * Keeps one set of counters per entity type and turns them into the lines the user reads. The
 * recording methods each look up the type in byType_, which creates a zeroed entry on first use,
 * so a type is printed as soon as anything has been recorded for it. Printing and the totals only
 * read that map, and reflect what was recorded up to the call. Warnings are kept apart, in a list
 * of their own that print does not write.
 */
#include "entities/report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/counts_in_words.h"

namespace dxfprep {
namespace {

// "CENTER", "CENTER or HIDDEN".
std::string alternatives(const std::set<std::string>& names) {
  // A set iterates in sorted order, so the wording does not depend on the order in which the
  // linetypes were met.
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : " or ") + name;
  }
  return text;
}

// The number is an index into the leftOut counters, which is the enumerator's own value. A new
// LeftOut reason needs a case here and a larger leftOutReasons; without the case its text would be
// empty.
std::string reasonText(int reason, const std::set<std::string>& linetypes) {
  switch (static_cast<LeftOut>(reason)) {
    case LeftOut::hiddenLayer:
      return "on a hidden layer";
    case LeftOut::invisible:
      return "invisible";
    case LeftOut::layerNotChosen:
      return "on a layer not chosen";
    case LeftOut::linetypeNotChosen:
      return "of a linetype not chosen";
    case LeftOut::colourNotChosen:
      return "of a colour not chosen";
    case LeftOut::notContinuous:
      return "not a continuous line: " + alternatives(linetypes);
    case LeftOut::annotation:
      return "annotation";
    case LeftOut::paperSpace:
      return "in paper space";
    case LeftOut::kindNotDrawn:
      return "kind not drawn";
    case LeftOut::drawsNothing:
      return "draws nothing";
    case LeftOut::noSuchBlock:
      return "block not defined";
    case LeftOut::contradictory:
      return "groups that contradict each other";
  }
  return "";
}

std::string shortNumber(double value) {
  // %g keeps six significant digits, so 0.00123456789 prints as 0.00123457, and its longest result
  // fits easily in 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// "1 left out (annotation)", "3 left out (2 on a hidden layer, 1 in paper
// space)"; empty when none.
std::string leftOutText(const long (&counts)[leftOutReasons],
                        const std::set<std::string>& linetypes) {
  // Two passes over the counters: the first finds the total and how many different reasons occur,
  // the second writes the reasons in enum order. The number of kinds decides the form, because
  // with a single reason its count equals the total and would be said twice. Counts of 2 for
  // hiddenLayer and 1 for paperSpace give all = 3 and kinds = 2, so each reason carries its own
  // number.
  long all = 0;
  int kinds = 0;
  for (long count : counts) {
    all += count;
    kinds += count != 0;
  }
  if (all == 0) {
    return std::string();
  }
  std::string reasons;
  for (int reason = 0; reason < leftOutReasons; ++reason) {
    if (counts[reason] == 0) {
      continue;
    }
    reasons += reasons.empty() ? "" : ", ";
    if (kinds > 1) {
      reasons += groupedNumber(counts[reason]) + " ";
    }
    reasons += reasonText(reason, linetypes);
  }
  return groupedNumber(all) + " left out (" + reasons + ")";
}

}  // namespace

// Adds one entity to the counter of its outcome. The segments argument matters for approximated
// alone and is ignored for the other outcomes.
void Report::count(const std::string& type, Outcome outcome, long segments) {
  Counts& counts = byType_[type];
  switch (outcome) {
    case Outcome::copied:
      ++counts.copied;
      break;
    case Outcome::converted:
      ++counts.converted;
      break;
    case Outcome::exploded:
      ++counts.exploded;
      break;
    case Outcome::approximated:
      ++counts.approximated;
      counts.segments += segments;
      break;
  }
}

void Report::leftOut(const std::string& type, LeftOut reason,
                     const std::string& linetype) {
  Counts& counts = byType_[type];
  ++counts.leftOut[static_cast<int>(reason)];
  // The linetype is remembered for this reason only, since no other reason's text names one.
  if (reason == LeftOut::notContinuous) {
    counts.brokenLinetypes.insert(linetype);
  }
}

void Report::lettered(const std::string& type, long characters, long missing) {
  Counts& counts = byType_[type];
  ++counts.lettered;
  counts.characters += characters;
  counts.missing += missing;
}

void Report::straightened(const std::string& type, long arcs) {
  byType_[type].straightened += arcs;
}

void Report::hatchLines(const std::string& type, long long lines) {
  Counts& counts = byType_[type];
  // Set even when lines is 0, so that a hatch which drew no pattern line still gets its line in
  // the report, saying 0.
  counts.hatched = true;
  counts.hatchLines += lines;
}

void Report::toleranceRaised(const std::string& type, double asked,
                             double met) {
  Counts& counts = byType_[type];
  ++counts.raised;
  // The asked tolerance is simply the latest one given, while the met one is kept at its largest:
  // 0.002, then 0.005, then 0.003 leaves 0.005. Starting from 0 works because a tolerance met is
  // positive.
  counts.asked = asked;
  counts.coarsest = std::fmax(counts.coarsest, met);
}

void Report::warnAt(InputPlace place, const std::string& what) {
  if (warnedPlaces_.insert({place.number, place.isOffset}).second) {
    warnings_.push_back(placeText(place) + ": " + what);
  }
}

long Report::totalLeftOut(LeftOut reason) const {
  long sum = 0;
  for (const auto& [type, counts] : byType_) {
    sum += counts.leftOut[static_cast<int>(reason)];
  }
  return sum;
}

// Merges the sets of all types, so a linetype that both LINE and ARC entities were left out for
// appears once.
std::set<std::string> Report::brokenLinetypes() const {
  std::set<std::string> all;
  for (const auto& [type, counts] : byType_) {
    all.insert(counts.brokenLinetypes.begin(), counts.brokenLinetypes.end());
  }
  return all;
}

// Types come out in the map's sorted order, whatever their order in the drawing. Each gets one
// line of comma-separated parts, with zero counts passed over, followed by separate lines for
// pattern lines, straightened arcs and a raised tolerance where these were recorded.
void Report::print(std::ostream& out, const std::string& program) const {
  if (byType_.empty()) {
    out << program << ": the drawing holds no entities\n";
  }
  for (const auto& [type, counts] : byType_) {
    std::vector<std::string> parts;
    if (counts.copied) {
      parts.push_back(groupedNumber(counts.copied) + " copied");
    }
    if (counts.converted) {
      parts.push_back(groupedNumber(counts.converted) + " converted");
    }
    if (counts.exploded) {
      parts.push_back(groupedNumber(counts.exploded) + " exploded");
    }
    if (counts.approximated) {
      parts.push_back(groupedNumber(counts.approximated) + " approximated (" +
                      countOf(counts.segments, "segment", "segments") + ")");
    }
    if (counts.lettered) {
      // The bracket stays open until the missing characters, if any, have been added: "2 lettered
      // (9 characters, 1 not in the font, drawn as boxes)".
      std::string text = std::to_string(counts.lettered) + " lettered (" +
                         countOf(counts.characters, "character", "characters");
      if (counts.missing) {
        text += ", " + std::to_string(counts.missing) +
                " not in the font, drawn as boxes";
      }
      parts.push_back(text + ")");
    }
    std::string leftOut = leftOutText(counts.leftOut, counts.brokenLinetypes);
    if (!leftOut.empty()) {
      parts.push_back(leftOut);
    }
    out << program << ": " << type << ":";
    // The first part follows the colon after a space, later ones after a comma; a type without
    // parts ends at its colon.
    for (size_t i = 0; i < parts.size(); ++i) {
      out << (i == 0 ? " " : ", ") << parts[i];
    }
    out << '\n';
    if (counts.hatched) {
      out << program << ": " << type << ": "
          << countOf(counts.hatchLines, "pattern line", "pattern lines")
          << " drawn\n";
    }
    if (counts.straightened) {
      out << program << ": " << type << ": "
          << countOf(counts.straightened, "arc", "arcs")
          << " written straight: flatter than a thousandth of the tolerance, "
             "with centres too far out to be written\n";
    }
    // The two tolerances mean something only once an approximation was raised; until then both are
    // still 0.
    if (counts.raised) {
      out << program << ": " << type << ": tolerance raised from "
          << shortNumber(counts.asked) << " to " << shortNumber(counts.coarsest)
          << " for " << groupedNumber(counts.raised)
          << " of them, the finest their coordinates carry\n";
    }
  }
}

}  // namespace dxfprep
