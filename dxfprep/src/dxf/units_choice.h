// The one home of which units a drawing's numbers are taken in: what its
// HEADER says, what --from-units says of a drawing that says nothing, and
// the guesses --units makes without either; with the report's line on the
// units and the warnings of the guesses.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dxf/drawing_units.h"

namespace dxfprep {

// What the command line says of units.
struct UnitsRequest {
  std::optional<Units> target;  // --units: convert into these
  std::optional<long> from;     // --from-units, a value of $INSUNITS
  // --strict: with --units, a drawing whose units would be guessed is
  // refused.
  bool refuseGuesses = false;
};

// Where the units the numbers are taken in come from.
enum class UnitsSource {
  none,         // nowhere; nothing needs them
  drawing,      // $INSUNITS
  fromOption,   // --from-units
  measurement,  // a guess: $MEASUREMENT, 0 inch and 1 mm
  target,       // a guess: the units of --units
};

struct UnitsChoice {
  HeaderUnits header;
  UnitsSource source = UnitsSource::none;
  std::optional<long> taken;  // the units of the numbers, where known
  double factor = 1;          // from those into --units; 1 without it
  std::vector<std::string> warnings;
};

// A drawing refused by --strict because its units would be guessed: status
// 3, nothing written.
class UnitsNotSaid : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UnitsNotSaid where the request refuses the guess it would make.
UnitsChoice chooseUnits(const HeaderUnits& header, const UnitsRequest& request);

// The report's line, after "units: ": what the drawing says, what was
// taken, and the factor where the coordinates were multiplied (by
// --units and by `scale`, --scale; `factor` is both together).
std::string unitsReport(const UnitsChoice& choice, const UnitsRequest& request,
                        double scale, double factor);

// The factor as the report writes it: as many digits as a double holds.
std::string factorText(double factor);

}  // namespace dxfprep
