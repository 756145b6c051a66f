/*
 * Keeps one tally per entity type and prints it as a line per type, in the sorted order of the
 * map. count and toleranceRaised create a type's entry on first use, so an empty map means that
 * nothing was reported.
 */
#include "report.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace dxfprep {

void Report::count(const std::string& type, Outcome outcome, long segments) {
  Counts& counts = byType_[type];
  switch (outcome) {
    case Outcome::kCopied:
      ++counts.copied;
      break;
    case Outcome::kConverted:
      ++counts.converted;
      break;
    case Outcome::kExploded:
      ++counts.exploded;
      break;
    case Outcome::kApproximated:
      ++counts.approximated;
      // Segments are added up for approximations only: two of a type with 40 and 60 segments print
      // as "2 approximated (100 segments)". Under the other outcomes the argument is ignored.
      counts.segments += segments;
      break;
    case Outcome::kLeftOut:
      ++counts.leftOut;
      break;
  }
}

void Report::toleranceRaised(const std::string& type, double asked,
                             double met) {
  Counts& counts = byType_[type];
  ++counts.raised;
  counts.asked = asked;
  // Only the worst case is kept: after 0.002 and 0.005 the report names 0.005. The asked value is
  // simply the latest one, which suits a tolerance that is the same for the whole run.
  counts.coarsest = std::fmax(counts.coarsest, met);
}

namespace {

// Six significant digits without trailing zeros: 0.001 stays "0.001", while 0.00001 becomes
// "1e-05".
std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Sums entities over the types; segments and raised tolerances are not part of any total.
long Report::total(Outcome outcome) const {
  long sum = 0;
  for (const auto& [type, counts] : byType_) {
    switch (outcome) {
      case Outcome::kCopied:
        sum += counts.copied;
        break;
      case Outcome::kConverted:
        sum += counts.converted;
        break;
      case Outcome::kExploded:
        sum += counts.exploded;
        break;
      case Outcome::kApproximated:
        sum += counts.approximated;
        break;
      case Outcome::kLeftOut:
        sum += counts.leftOut;
        break;
    }
  }
  return sum;
}

void Report::print(std::ostream& out, const std::string& program) const {
  if (byType_.empty())
    out << program << ": the drawing holds no entities\n";
  for (const auto& [type, counts] : byType_) {
    // Collecting the nonzero counts first lets the loop below place commas only between them.
    std::vector<std::string> parts;
    if (counts.copied)
      parts.push_back(std::to_string(counts.copied) + " copied");
    if (counts.converted) {
      parts.push_back(std::to_string(counts.converted) + " converted");
    }
    if (counts.exploded) {
      parts.push_back(std::to_string(counts.exploded) + " exploded");
    }
    if (counts.approximated) {
      parts.push_back(std::to_string(counts.approximated) + " approximated (" +
                      std::to_string(counts.segments) + " segments)");
    }
    if (counts.leftOut) {
      parts.push_back(std::to_string(counts.leftOut) + " left out");
    }
    out << program << ": " << type << ":";
    for (size_t i = 0; i < parts.size(); ++i) {
      out << (i == 0 ? " " : ", ") << parts[i];
    }
    out << '\n';
    if (counts.raised) {
      out << program << ": " << type << ": tolerance raised from "
          << shortNumber(counts.asked) << " to " << shortNumber(counts.coarsest)
          << " for " << counts.raised
          << " of them, the finest their coordinates carry\n";
    }
  }
}

}  // namespace dxfprep
