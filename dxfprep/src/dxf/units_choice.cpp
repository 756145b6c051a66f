/*
 * Settles which units a drawing's coordinates are in and the factor that takes them to the units
 * asked for. chooseUnits tries $INSUNITS, then --from-units, then, only if a target is asked for,
 * $MEASUREMENT and at last the target itself. The choice records its source and its warnings, and
 * unitsReport makes a line of text from it, which needs the same request the choice was made with.
 */
#include "dxf/units_choice.h"

#include <cstdio>

namespace dxfprep {
namespace {

// The units $INSUNITS names, where it names a length.
std::optional<long> saidUnits(const HeaderUnits& header) {
  // A code that is no length counts as not given, so the choice moves on to the other sources.
  if (header.insunits && isLengthUnit(*header.insunits)) {
    return header.insunits;
  }
  return std::nullopt;
}

// $MEASUREMENT is a CAD program's default for a drawing: 0 imperial, taken
// as inch, 1 metric, taken as mm.
std::optional<long> measuredUnits(const HeaderUnits& header) {
  // An empty optional equals no number, so a missing $MEASUREMENT fails both tests, as does a
  // value other than 0 and 1.
  if (header.measurement == 0) {
    return unitCode(Units::inches);
  }
  if (header.measurement == 1) {
    return unitCode(Units::millimetres);
  }
  return std::nullopt;
}

std::string measurementName(const HeaderUnits& header) {
  // Meant only for where measuredUnits gave a value: a missing $MEASUREMENT would come out as
  // "metric".
  return header.measurement == 0 ? "imperial" : "metric";
}

std::string said(long code) {
  return unitName(code) + " ($INSUNITS " + std::to_string(code) + ")";
}

// Of a drawing whose $INSUNITS names no length: what it holds instead.
std::string notSaid(const HeaderUnits& header) {
  if (!header.insunits) {
    return "no $INSUNITS";
  }
  // 0 is shown bare, as "$INSUNITS 0"; another code that names no length gets ", no unit" after
  // it.
  return "$INSUNITS " + std::to_string(*header.insunits) +
         (*header.insunits == 0 ? "" : ", no unit");
}

}  // namespace

UnitsChoice chooseUnits(const HeaderUnits& header,
                        const UnitsRequest& request) {
  UnitsChoice choice;
  choice.header = header;
  if (std::optional<long> units = saidUnits(header)) {
    choice.source = UnitsSource::drawing;
    choice.taken = units;
    // The option never overrides the drawing. One that agrees with it passes silently, and one
    // that differs leaves only a warning.
    if (request.from && *request.from != *units) {
      choice.warnings.push_back("--from-units " + unitName(*request.from) +
                                " passed over: the drawing says its units "
                                "are " +
                                said(*units));
    }
  } else if (request.from) {
    choice.source = UnitsSource::fromOption;
    choice.taken = request.from;
  } else if (request.target) {
    std::string target = unitName(unitCode(*request.target));
    std::optional<long> measured = measuredUnits(header);
    // Comes before both guesses, so a strict run stops even where $MEASUREMENT would give an
    // answer. A --from-units never gets this far, as the branch above takes it.
    if (request.refuseGuesses) {
      std::string measurement =
          measured ? ", and $MEASUREMENT says only " + measurementName(header)
                   : "";
      throw UnitsNotSaid("--units " + target +
                         ": the drawing does not say its units (" +
                         notSaid(header) + measurement +
                         "); with --strict, --from-units must say them");
    }
    if (measured) {
      choice.source = UnitsSource::measurement;
      choice.taken = measured;
      choice.warnings.push_back(
          "the drawing does not say its units: taken as " +
          unitName(*measured) + ", as its $MEASUREMENT says " +
          measurementName(header));
    } else {
      choice.source = UnitsSource::target;
      // Drawing and target then have the same unit, so unitsReport names no conversion.
      choice.taken = unitCode(*request.target);
      choice.warnings.push_back(
          "the drawing does not say its units: taken as " + target);
    }
  }
  if (request.target) {
    // With a target, each branch above has set choice.taken, so it can be dereferenced. A new
    // branch must set it too.
    choice.factor = unitFactor(*choice.taken, unitCode(*request.target));
  }
  return choice;
}

// Prints `factor` as handed in; it is not worked out here from choice.factor and `scale`.
std::string unitsReport(const UnitsChoice& choice, const UnitsRequest& request,
                        double scale, double factor) {
  const HeaderUnits& header = choice.header;
  std::string line;
  if (choice.source == UnitsSource::drawing) {
    line = said(*choice.taken);
  } else {
    line = "not said";
    // A missing $INSUNITS and a 0 both read plainly "not said"; only another code that names no
    // length is quoted in brackets.
    if (header.insunits && *header.insunits != 0) {
      line += " (" + notSaid(header) + ")";
    }
    if (measuredUnits(header)) {
      line += "; $MEASUREMENT says " + measurementName(header);
    }
    if (choice.taken) {
      line += "; taken as " + unitName(*choice.taken);
      if (choice.source == UnitsSource::fromOption) {
        line += " (--from-units)";
      }
    }
  }
  std::string multiplied;
  if (request.target && *choice.taken != unitCode(*request.target)) {
    multiplied =
        unitName(*choice.taken) + " to " + unitName(unitCode(*request.target));
  }
  // Either part may stand alone, or both are joined by " and ". With neither, the line ends
  // without a factor.
  if (scale != 1) {
    multiplied += (multiplied.empty() ? "" : " and ");
    multiplied += "--scale " + factorText(scale);
  }
  if (!multiplied.empty()) {
    line += "; " + multiplied + ": coordinates times " + factorText(factor);
  }
  return line;
}

std::string factorText(double factor) {
  char text[32];
  // Fifteen significant digits hide the rounding of binary fractions: 25.4 prints as 25.4, where
  // 17 digits would give 25.399999999999999. The longest result, such as -1.23456789012345e-308,
  // is 22 characters and fits the buffer.
  std::snprintf(text, sizeof text, "%.15g", factor);
  return text;
}

}  // namespace dxfprep
