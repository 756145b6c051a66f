/*
 * Keeps the command line's options as one table, from which both the lookup of an argument and the
 * help text are made, so an entry added to it is at once recognised and listed. findOption finds
 * the entry; the entry's handler then checks the value and stores it in the ParseState, or returns
 * a message saying what is wrong, an empty UsageProblem meaning success. Handlers of entries
 * marked required dereference the value without testing it, so the caller must supply one. Rules
 * that join several options wait until all are read; handlers leave notes for them in the
 * ParseState.
 */
#include "cli/option_table.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "curves/stroke_font.h"

namespace dxfprep {
namespace {

// The help's column where what an option does begins.
constexpr std::size_t helpColumn = 21;

// The whole text must be a number: from_chars stops at the first character it cannot use, so
// "2.5mm" and "2,5" end early and are refused, whatever the locale. A leading blank or plus sign
// is refused too. from_chars does read "inf" and "nan", which is why the value is also tested for
// being finite.
std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Accepts 1 and upwards. "10.5" and "1e3" are refused, since the integer reading stops at the
// point or the e and leaves text over; a number too large for long long is refused through the
// error code.
std::optional<long long> parseCount(const std::string& text) {
  long long value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) {
    return std::nullopt;
  }
  return value;
}

// Layer names between commas; empty names are passed over.
std::vector<std::string> layerNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  // The bound includes the end of the text, where find gives npos and the piece is empty, so "A,"
  // ends with A alone. In "A,,B" the piece between the commas has comma equal to start and is
  // passed over. Blanks are kept: "A, B" gives "A" and " B".
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      comma = text.size();
    }
    if (comma > start) {
      names.push_back(text.substr(start, comma - start));
    }
    start = comma + 1;
  }
  return names;
}

// "-q, --quiet", "--tolerance D": an option as the help shows it.
std::string shownName(const Option& option) {
  // The parts an option lacks are null pointers, and a string must not be built from one, hence
  // the test before each use.
  std::string shown = option.shortName ? option.shortName : "";
  if (option.longName) {
    shown += shown.empty() ? "" : ", ";
    shown += option.longName;
  }
  if (option.valueName) {
    shown += std::string(" ") + option.valueName;
  }
  return shown;
}

// Names are appended, so an option given twice adds to its list: A,B and then C leaves all three.
// Text of nothing but commas counts as no names and is refused before the list is touched. `what`
// is the word for the kind of name in the message.
UsageProblem takeNames(std::vector<std::string>& list, const std::string& name,
                       const std::string& what, const std::string& text) {
  std::vector<std::string> names = layerNames(text);
  if (names.empty()) {
    return name + " needs " + what + " names, separated by commas";
  }
  list.insert(list.end(), names.begin(), names.end());
  return {};
}

UsageProblem takeLayers(std::vector<std::string>& list, const std::string& name,
                        const std::string& text) {
  return takeNames(list, name, "layer", text);
}

// The colour numbers of entities: 1 to 255 (0 and 256 are BYBLOCK and
// BYLAYER, resolved before any choice).
constexpr long long mostColour = 255;

UsageProblem takeColours(std::vector<long>& list, const std::string& name,
                         const std::string& text) {
  std::vector<std::string> numbers = layerNames(text);
  if (numbers.empty()) {
    return name + " needs colour numbers, separated by commas";
  }
  // Numbers go into the list as they are checked, so after a refusal the ones before it are
  // already there; the list is complete only when no problem is returned.
  for (const std::string& number : numbers) {
    std::optional<long long> colour = parseCount(number);
    // parseCount has already refused 0, negative numbers and text such as "red", so just the upper
    // bound is left to test. That bound also makes the cast to long below lossless.
    if (!colour || *colour > mostColour) {
      return name + " takes colour numbers from 1 to 255, not '" + number + "'";
    }
    list.push_back(static_cast<long>(*colour));
  }
  return {};
}

// The field is written only once the number has passed, so after a refusal it still holds its
// default or the value given earlier. Zero is refused along with the negatives.
UsageProblem takePositiveNumber(double& field, const std::string& name,
                                const std::string& text) {
  std::optional<double> number = parseNumber(text);
  if (!number || *number <= 0) {
    return name + " needs a positive number, not '" + text + "'";
  }
  field = *number;
  return {};
}

// The first option given of those that shape the contours, for the check
// that --order is there too.
void noteContourOption(ParseState& parse, const char* name) {
  // The first name stays, however many such options follow. The pointer is kept and not the text,
  // so a caller must pass a name that lives on, as the string literals in the table do.
  if (parse.contourOptionGiven == nullptr) {
    parse.contourOptionGiven = name;
  }
}

// A straight lead and an arc at the same end are refused after the
// options are read; a lead given twice takes its last size.
UsageProblem takeLead(ParseState& parse, const char* name,
                      const std::string& text, double& size) {
  // The size is stored by the call in the condition; the note is made only when that succeeded, so
  // a refused lead leaves neither a size nor a note.
  if (UsageProblem problem = takePositiveNumber(size, name, text)) {
    return problem;
  }
  noteContourOption(parse, name);
  return {};
}

// Every option, in the order --help lists them.
const Option options[] = {
    {"What is drawn", nullptr, "--all-layers", nullptr, OptionValue::none,
     "draw the layers that are off, frozen or not\n"
     "plotted (as Defpoints is), too (left out unless\n"
     "given; invisible entities stay left out)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       // The switches that set a flag to true can be repeated without effect, and no option here
       // sets such a flag back.
       parse.commandLine.prepare.selection.allLayers = true;
       return {};
     }},
    {nullptr, nullptr, "--layers", "A,B", OptionValue::required,
     "draw only the linework on these layers",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.layers, "--layers",
                         *value);
     }},
    {nullptr, nullptr, "--exclude-layers", "A,B", OptionValue::required,
     "leave these layers out, with the blocks\n"
     "inserted on them (for both: names in any case,\n"
     "and one the drawing has no layer of is warned of)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeLayers(parse.commandLine.prepare.selection.excludedLayers,
                         "--exclude-layers", *value);
     }},
    {nullptr, nullptr, "--dimensions", nullptr, OptionValue::none,
     "draw dimensions (left out unless given, as are\n"
     "leaders, multileaders and tolerances)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.dimensions = true;
       return {};
     }},
    {nullptr, nullptr, "--hatch", nullptr, OptionValue::none,
     "draw the pattern lines of hatches, and solid fills\n"
     "as their boundaries (left out unless given)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.hatches = true;
       return {};
     }},
    {nullptr, nullptr, "--text", nullptr, OptionValue::none,
     "letter TEXT, MTEXT and attributes (and, with\n"
     "--dimensions, the text of dimensions) in a\n"
     "single-stroke font (left out unless given)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.text = true;
       return {};
     }},
    {nullptr, nullptr, "--text-font", "NAME", OptionValue::required,
     "the font of --text: sans (the default) or serif",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (!StrokeFont::find(*value)) {
         std::string known;
         // The message lists the names the font code itself reports, so a font added there appears
         // here without a change to this text.
         for (const std::string& name : StrokeFont::names()) {
           known += (known.empty() ? "" : " or ") + name;
         }
         return "--text-font takes " + known + ", not '" + *value + "'";
       }
       parse.commandLine.prepare.textFont = *value;
       return {};
     }},
    {nullptr, nullptr, "--all-linetypes", nullptr, OptionValue::none,
     "draw, solid, the linework whose linetype is not a\n"
     "continuous line (a pattern with gaps or dots:\n"
     "CENTER, HIDDEN, DASHED, ...; left out unless given)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.allLinetypes = true;
       return {};
     }},
    {nullptr, nullptr, "--dashes", nullptr, OptionValue::none,
     "draw that linework as its dash pattern, scaled by\n"
     "$LTSCALE and each entity's linetype scale (dots\n"
     "are left out), for pens and plotters",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.selection.dashes = true;
       return {};
     }},
    {nullptr, nullptr, "--linetypes", "A,B", OptionValue::required,
     "draw only the linework of these linetypes (drawn\n"
     "even where not continuous)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       // Calls takeNames directly and not through takeLayers, whose message would ask for layer
       // names.
       return takeNames(parse.commandLine.prepare.selection.linetypes,
                        "--linetypes", "linetype", *value);
     }},
    {nullptr, nullptr, "--exclude-linetypes", "A,B", OptionValue::required,
     "leave the linework of these linetypes out",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeNames(parse.commandLine.prepare.selection.excludedLinetypes,
                        "--exclude-linetypes", "linetype", *value);
     }},
    {nullptr, nullptr, "--colors", "1,7", OptionValue::required,
     "draw only the linework of these colour numbers",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeColours(parse.commandLine.prepare.selection.colours,
                          "--colors", *value);
     }},
    {nullptr, nullptr, "--exclude-colors", "1,7", OptionValue::required,
     "leave the linework of these colours out (for\n"
     "all four: each entity's own linetype and colour,\n"
     "BYLAYER and BYBLOCK resolved as CAD programs do;\n"
     "a name or number that matches nothing is warned of)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takeColours(parse.commandLine.prepare.selection.excludedColours,
                          "--exclude-colors", *value);
     }},
    {nullptr, nullptr, "--widths", nullptr, OptionValue::none,
     "draw a wide polyline as the two edges of the band\n"
     "it covers (joined across an open one's ends) and a\n"
     "donut as two circles (its centre line unless given)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.prepare.widths = true;
       return {};
     }},
    {nullptr, nullptr, "--list-layers", nullptr, OptionValue::none,
     "write only a table of the layers: each one's\n"
     "state, colour and linetype and, per entity kind\n"
     "and linetype drawn with, how many entities and\n"
     "how much linework it holds in model space",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       // The action is a single field shared with --help and --version, so of several given the
       // one handled last decides.
       parse.commandLine.action = CommandLine::Action::listLayers;
       return {};
     }},

    {"Size and shape", nullptr, "--scale", "F", OptionValue::required,
     "multiply every coordinate by F",
     [](ParseState& parse, const std::optional<std::string>& value) {
       // A negative factor, which would turn the part about (0, 0) by half a turn, is refused
       // here; turning and mirroring have options of their own.
       return takePositiveNumber(parse.commandLine.prepare.scale, "--scale",
                                 *value);
     }},
    {nullptr, nullptr, "--units", "mm|inch", OptionValue::required,
     "convert from the drawing's units ($INSUNITS) into\n"
     "millimetres or inches; a drawing that does not\n"
     "say them ($INSUNITS missing or 0) is taken to be\n"
     "in those of --from-units, else, with a warning,\n"
     "of $MEASUREMENT (0 inch, 1 mm), else of --units",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // The comparison is exact: "MM" and "inches" are refused, although --from-units takes its
       // unit in any case.
       if (*value == "mm") {
         parse.commandLine.prepare.units.target = Units::millimetres;
       } else if (*value == "inch") {
         parse.commandLine.prepare.units.target = Units::inches;
       } else {
         return "--units takes mm or inch, not '" + *value + "'";
       }
       return {};
     }},
    {nullptr, nullptr, "--from-units", "UNIT", OptionValue::required,
     "the units of a drawing that does not say them;\n"
     "its own $INSUNITS wins, with a warning where they\n"
     "differ. UNIT, in any case: mm, cm, dm, m, dam, hm,\n"
     "km, Gm, micron (um), nm, angstrom, inch (in),\n"
     "foot (ft), yard (yd), mile (mi), mil, microinch,\n"
     "au, ly, pc; US survey: us-inch (us-in), us-foot\n"
     "(us-ft), us-yard (us-yd), us-mile (us-mi)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // An empty result means the name is not a known unit. The optional is stored as a whole, so
       // that `from` can also tell whether the option was given at all.
       std::optional<long> units = unitNamed(*value);
       if (!units) {
         return "--from-units takes a unit of length (mm, inch, ...: see "
                "--help), not '" +
                *value + "'";
       }
       parse.commandLine.prepare.units.from = units;
       return {};
     }},
    {nullptr, nullptr, "--mirror", "x|y", OptionValue::required,
     "make every x -x (x) or every y -y (y), about\n"
     "(0, 0), after --scale and --units; arcs keep\n"
     "their way round (given twice: both)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // Each axis has its own flag, so x and then y mirrors about both. The same axis given twice
       // stays mirrored and is not turned back, since the flag is set and not toggled.
       PartPlacement& placement = parse.commandLine.prepare.placement;
       if (*value == "x") {
         placement.mirrorX = true;
       } else if (*value == "y") {
         placement.mirrorY = true;
       } else {
         return "--mirror takes x or y, not '" + *value + "'";
       }
       return {};
     }},
    {nullptr, nullptr, "--rotate", "DEG", OptionValue::required,
     "turn the part DEG degrees counter-clockwise about\n"
     "(0, 0), after --mirror",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // Any finite number passes, 0, negative angles and more than a full turn included, so -90
       // is a quarter turn clockwise.
       std::optional<double> degrees = parseNumber(*value);
       if (!degrees) {
         return "--rotate needs a number of degrees, not '" + *value + "'";
       }
       parse.commandLine.prepare.placement.rotateDegrees = *degrees;
       return {};
     }},
    {nullptr, nullptr, "--origin", nullptr, OptionValue::refusedAfterEquals,
     "move the part, after --rotate, so that the lower\n"
     "left corner of its extents (arcs' bulges\n"
     "included) is at (0, 0)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // A value can come here only from the form with an equals sign. --origin=centre has its own
       // entry, which findOption tries first, so what arrives is some other word: --origin=left is
       // refused with 'left' in the message.
       if (value) {
         return "--origin takes no value but centre, not '" + *value + "'";
       }
       parse.commandLine.origin = CommandLine::Origin::lowerLeft;
       return {};
     }},
    {nullptr, nullptr, "--origin=centre", nullptr, OptionValue::none,
     "the same, with the centre of its extents at (0, 0)",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       // Shares one field with plain --origin, so whichever of the two is given last places the
       // part.
       parse.commandLine.origin = CommandLine::Origin::centre;
       return {};
     }},
    {nullptr, nullptr, "--tolerance", "D", OptionValue::required,
     "largest distance of an approximated curve from the\n"
     "true one, in the units of the output (default\n"
     "0.001)",
     [](ParseState& parse, const std::optional<std::string>& value) {
       return takePositiveNumber(parse.commandLine.prepare.tolerance,
                                 "--tolerance", *value);
     }},
    {nullptr, nullptr, "--max-entities", "N", OptionValue::required,
     "refuse a drawing whose output would hold more than\n"
     "N entities, each polyline vertex counted as one\n"
     "(default 10000000)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-entities needs a positive whole number, not '" + *value +
                "'";
       }
       parse.commandLine.prepare.maxEntities = *count;
       return {};
     }},
    {nullptr, nullptr, "--max-segments", "N", OptionValue::required,
     "refuse a curve whose approximation would need more\n"
     "than N segments (default 10000)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-segments needs a positive whole number, not '" + *value +
                "'";
       }
       parse.commandLine.prepare.maxSegments = *count;
       return {};
     }},
    {nullptr, nullptr, "--order", nullptr, OptionValue::refusedAfterEquals,
     "write the linework as contours (ends that meet are\n"
     "joined), each after the contours inside it, in an\n"
     "order that keeps the moves between them short;\n"
     "closed outlines run counter-clockwise, holes clockwise",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // As with --origin, the one accepted word is an entry of its own and does not pass through
       // here; any other, such as --order=fast, is refused.
       if (value) {
         return "--order takes no value but any-start, not '" + *value + "'";
       }
       parse.commandLine.order = true;
       // Set back explicitly, so that a plain --order after --order=any-start returns to the fixed
       // starts; without this line the earlier choice would stay.
       parse.commandLine.ordering.anyStart = false;
       return {};
     }},
    {nullptr, nullptr, "--order=any-start", nullptr, OptionValue::none,
     "the same, and enter each closed polyline at its\n"
     "point nearest to where the last contour ended",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.order = true;
       parse.commandLine.ordering.anyStart = true;
       return {};
     }},
    {nullptr, nullptr, "--kerf", "W", OptionValue::required,
     "write each closed contour as the path of the\n"
     "tool's centre, W/2 away on its scrap side: outlines\n"
     "outside, holes inside, islands outside (implies\n"
     "--order)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // Turns ordering on by itself, so unlike --direction and the leads it leaves no note for
       // the check that --order is there. The value stored is the full width W, not the half by
       // which the path is moved.
       parse.commandLine.order = true;
       return takePositiveNumber(parse.commandLine.ordering.kerf, "--kerf",
                                 *value);
     }},
    {nullptr, nullptr, "--direction", "WAY", OptionValue::required,
     "with --order, the way closed outlines run: ccw\n"
     "(counter-clockwise, the default) or cw; holes,\n"
     "inside an odd number of others, run the other way",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (*value == "ccw") {
         parse.commandLine.ordering.outlines =
             OutlineDirection::counterClockwise;
       } else if (*value == "cw") {
         parse.commandLine.ordering.outlines = OutlineDirection::clockwise;
       } else {
         return "--direction takes cw or ccw, not '" + *value + "'";
       }
       // Noted for ccw as well, although that is the default: the field alone could not show that
       // the option was given, and the check for --order needs to know.
       noteContourOption(parse, "--direction");
       return {};
     }},
    {nullptr, nullptr, "--lead-in", "L", OptionValue::required,
     "with --order, start each closed contour with a\n"
     "straight line of length L from the scrap side, at\n"
     "right angles to the contour",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // The length goes into inLength and the radius of --lead-in-arc into inRadius. Neither
       // option clears the other's field, so after reading, both sizes being set shows that a line
       // and an arc were asked for at the same end.
       return takeLead(parse, "--lead-in", *value,
                       parse.commandLine.ordering.leads.inLength);
     }},
    {nullptr, nullptr, "--lead-in-arc", "R", OptionValue::required,
     "the same with a quarter arc of radius R that meets\n"
     "the contour along its tangent",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       return takeLead(parse, "--lead-in-arc", *value,
                       parse.commandLine.ordering.leads.inRadius);
     }},
    {nullptr, nullptr, "--lead-out", "L", OptionValue::required,
     "with --order, end each closed contour with a\n"
     "straight line of length L to the scrap side",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       return takeLead(parse, "--lead-out", *value,
                       parse.commandLine.ordering.leads.outLength);
     }},
    {nullptr, nullptr, "--lead-out-arc", "R", OptionValue::required,
     "the same with a quarter arc of radius R",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       return takeLead(parse, "--lead-out-arc", *value,
                       parse.commandLine.ordering.leads.outRadius);
     }},
    {nullptr, nullptr, "--join", "D", OptionValue::required,
     "with --order, join ends up to D apart, in the\n"
     "units of the output (default 0.00001)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<double> join = parseNumber(*value);
       // Zero is allowed here, which is why takePositiveNumber does not serve: it would refuse
       // --join 0.
       if (!join || *join < 0) {
         return "--join needs a number of 0 or more, not '" + *value + "'";
       }
       parse.commandLine.ordering.join = *join;
       // The value cannot show whether the option was given, as --join 0.00001 equals the default;
       // the flag records it separately.
       parse.joinGiven = true;
       return {};
     }},
    {nullptr, nullptr, "--max-order-segments", "N", OptionValue::required,
     "with --order, refuse a drawing of more than\n"
     "N segments, each line, arc and circle one and a\n"
     "polyline one a segment (default 5000000)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       std::optional<long long> count = parseCount(*value);
       if (!count) {
         return "--max-order-segments needs a positive whole number, not '" +
                *value + "'";
       }
       parse.commandLine.maxOrderSegments = *count;
       // Recorded for the same reason as joinGiven: a bound of 5000000 typed by the user looks
       // just like the default.
       parse.orderBoundGiven = true;
       return {};
     }},
    {nullptr, nullptr, "--keep-doubles", nullptr, OptionValue::none,
     "keep what is drawn twice; by default every stretch\n"
     "is cut once: linework within the join distance of\n"
     "what was drawn before it (polylines count as drawn\n"
     "first) loses that stretch, and a line, arc or\n"
     "circle no longer than the join distance goes",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.keepDoubles = true;
       return {};
     }},

    {"Outputs", "-o", nullptr, "FOLDER", OptionValue::required,
     "write FOLDER/NAME.dat for each INPUT NAME.dxf",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       // The text is stored as typed, and a later -o replaces an earlier one. As the entry has no
       // long name, findOption matches only the bare -o: the folder must be the next argument, and
       // neither -oFOLDER nor -o=FOLDER is found.
       parse.commandLine.outputFolder = *value;
       return {};
     }},
    {nullptr, nullptr, "--to", "dat|dxf", OptionValue::required,
     "write the DAT file or the prepared drawing,\n"
     "whatever the output's name (with -o: dat unless\n"
     "--to dxf)",
     [](ParseState& parse,
        const std::optional<std::string>& value) -> UsageProblem {
       if (*value != "dat" && *value != "dxf") {
         return "--to takes dat or dxf, not '" + *value + "'";
       }
       // Only the two accepted words get this far, so whatever is not dat must be dxf; a further
       // kind needs a branch here as well as in the test above.
       parse.commandLine.to = *value == "dat" ? CommandLine::OutputKind::dat
                                              : CommandLine::OutputKind::dxf;
       return {};
     }},
    {nullptr, nullptr, "--strict", nullptr, OptionValue::none,
     "end with status 3, writing nothing, when a drawing\n"
     "has no linework to convert, or with --units when\n"
     "it does not say its units and --from-units does\n"
     "not either",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.strict = true;
       // The guessing of units belongs to the preparation settings, which have a flag of their
       // own, so --strict has to set both.
       parse.commandLine.prepare.units.refuseGuesses = true;
       return {};
     }},
    {nullptr, "-q", "--quiet", nullptr, OptionValue::none,
     "do not report what became of the entities",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.quiet = true;
       return {};
     }},
    {nullptr, "-h", "--help", nullptr, OptionValue::none,
     "show this help and exit",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.action = CommandLine::Action::help;
       // Set by --help and --version alone; --list-layers chooses an action too but leaves it
       // unset.
       parse.stop = true;
       return {};
     }},
    {nullptr, nullptr, "--version", nullptr, OptionValue::none,
     "show the version and exit",
     [](ParseState& parse, const std::optional<std::string>&) -> UsageProblem {
       parse.commandLine.action = CommandLine::Action::version;
       parse.stop = true;
       return {};
     }},
};

}  // namespace

// Returns a pointer into the static table, valid for the whole run, or null for an unknown
// argument. `attached` is written only for the form NAME=VALUE: --tolerance=0.01 sets it to
// "0.01", while --tolerance alone leaves it as the caller passed it.
const Option* findOption(const std::string& argument,
                         std::optional<std::string>& attached) {
  // Whole names are tried over the entire table before any prefix. In a single pass the entry
  // --origin, standing earlier, would take --origin=centre as its own with the value "centre", and
  // its handler would refuse it; --order=any-start depends on this in the same way.
  for (const Option& option : options) {
    if ((option.shortName && argument == option.shortName) ||
        (option.longName && argument == option.longName)) {
      return &option;
    }
  }
  for (const Option& option : options) {
    // Options without a value are skipped, so --quiet=1 is unknown. Those marked
    // refusedAfterEquals are not skipped: they must match here for their handlers to give the more
    // helpful message.
    if (option.value == OptionValue::none || !option.longName) {
      continue;
    }
    // The equals sign is part of the prefix, which keeps names that begin alike apart:
    // --lead-in-arc=2 does not start with "--lead-in=".
    std::string prefix = std::string(option.longName) + "=";
    if (argument.starts_with(prefix)) {
      // Everything after the first equals sign, further ones included. For --layers= this is an
      // empty string, which still counts as a value given, and the handler decides about it.
      attached = argument.substr(prefix.size());
      return &option;
    }
  }
  return nullptr;
}

std::string optionsHelp() {
  std::string text;
  for (const Option& option : options) {
    // A heading is set on the first entry of its group and null on the rest, so entries belong to
    // the last heading before them; moving a group's first entry away takes the heading with it.
    if (option.section) {
      text += std::string("\n") + option.section + ":\n";
    }
    // The two leading blanks count towards the column. "  -q, --quiet" has 13 characters and gets
    // 8 blanks to reach 21; "  --exclude-layers A,B" has 22, is past the column and gets 2. The
    // longest name still aligned makes a line of 19.
    std::string line = "  " + shownName(option);
    // A name too long for the column is followed by two blanks.
    line.append(line.size() + 2 <= helpColumn ? helpColumn - line.size() : 2,
                ' ');
    const char* help = option.help;
    // One round for each line of the help text. The first goes behind the option's name and later
    // ones behind blanks up to the column. The text must not be null, and an empty one would still
    // print the name.
    for (;;) {
      const char* end = std::strchr(help, '\n');
      // Without a further line feed, the rest of the text up to its closing zero is the last line.
      line.append(help, end ? end : help + std::strlen(help));
      text += line + "\n";
      if (!end) {
        break;
      }
      help = end + 1;
      line = std::string(helpColumn, ' ');
    }
  }
  return text;
}

}  // namespace dxfprep
