/*
 * Builds pseudo-random DXF text. A Generator holds one random engine that its methods all draw
 * from, so adding, removing or moving a draw can change everything after it for the same seed.
 * generateDrawing() puts an ENTITIES heading before a mix of entities, single groups and stray
 * lines, cut to a size. generateLengthPairs() instead writes LINE entities in which two
 * neighbouring value lines run through the pairs of lengths.
 */
#include "model/drawing_generator.h"

#include <random>

namespace {

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::uint64_t below(std::uint64_t n) {
    // Gives 0 to n - 1; n must not be 0, since the remainder would divide by it.
    return random_() % n;
  }
  bool chance(int percent) {
    return below(100) < static_cast<std::uint64_t>(percent);
  }

  // What ends a line: mostly LF or CR LF, now and then a CR elsewhere.
  std::string lineEnd() {
    // Of the twelve equally likely draws, seven give a plain line feed and three a CR LF.
    switch (below(12)) {
      case 0:
        return "\r\r\n";
      case 1:
        return "\r";  // the line goes on after the dropped return
      case 2:
      case 3:
      case 4:
        return "\r\n";
      default:
        return "\n";
    }
  }

  std::string digits(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += static_cast<char>('0' + below(10));
    }
    return text;
  }

  // A value line's text: numbers in every form, and the odd lines that
  // exporters and damaged files hold.
  std::string value() {
    switch (below(24)) {
      case 0:
        return "";
      case 1:
        return std::string(1 + below(20), ' ');
      case 2:
        return std::string(below(18), ' ') + number();
      case 3:
        return number() + std::string(below(6), ' ') + "x";
      case 4:
        return digits(1 + below(3)) + "e" + (chance(50) ? "-" : "+") +
               digits(1 + below(3));
      case 5:
        // The exponent mark has no digits after it, as in "12.5E-", so the number must be read as
        // if it ended before the mark.
        return number() + (chance(50) ? "E" : "e") +
               (chance(30)   ? ""
                : chance(50) ? "-"
                             : "+");
      case 6:
        // 120 to 134 sevens before the point, so the digits end on either side of the 125
        // characters that the model takes as one line.
        return std::string(120 + below(15), '7') + "." + digits(3);
      case 7:
        // Built from a count because "\0" as a C string would be empty and add no byte.
        return std::string(1, '\0') + number();
      case 8:
        return number() + std::string(1, '\0') + digits(2);
      case 9:
        // A byte above 127 is negative where char is signed, which puts character tests to the
        // proof.
        return std::string("\xb0").append(number());
      case 10:
        return chance(50) ? "-" : chance(50) ? "+" : ".";
      case 11:
        return chance(50) ? "-0.0" : "-0";
      case 12:
        // Now and then beyond the range of a double, which ends the run, or
        // below it.
        return chance(15)
                   ? std::string(chance(30) ? "1e3" : "1e-3").append(digits(2))
                   : number();
      case 13:
        return digits(1 + below(25)) + "." + digits(below(25));
      case 14:
        return "1.2.3";
      case 15:
        return std::string("\t") + number();
      case 16:
        // With two digits between, as in 0.000125, the decimal lies halfway between two values of
        // five decimals, so the printed digit hangs on exact conversion.
        return "0.000" + digits(below(4)) + "5";
      default:
        return number();
    }
  }

  // A plain decimal as exporters write them.
  std::string number() {
    std::string sign = chance(30) ? "-" : chance(5) ? "+" : "";
    std::string whole = digits(below(9));
    if (chance(15)) {
      return sign + (whole.empty() ? "0" : whole);
    }
    std::string fraction = digits(below(10));
    // Keeps a lone "." out: at least one digit stands on one side of the point, though "12." and
    // ".5" both occur.
    if (whole.empty() && fraction.empty()) {
      fraction = "5";
    }
    return sign + whole + "." + fraction;
  }

  // A group code line, mostly one the converter looks for.
  std::string code() {
    static const char* const codes[] = {
        " 10", " 20", " 11", " 21", " 40", " 50", " 51", " 70",  " 42",
        "  0", "  8", " 30", " 31", "  5", " 62", "10",  " 10 ", "  10"};
    // The first ten entries must stay the codes that the converter looks for. The other draws use
    // the whole table, whose last three entries are " 10" with its blanks wrong.
    return codes[below(chance(85) ? 10 : sizeof codes / sizeof codes[0])];
  }

  std::string group(const char* code) {
    return std::string(code) + lineEnd() + value() + lineEnd();
  }

  // A line of any length up to 130, now and then a keyword.
  std::string strayLine() {
    static const char* const words[] = {
        "ENTITIES",  "ENDSEC", "LINE",      "ARC",   "CIRCLE", "POLYLINE",
        "VERTEX",    "SEQEND", "POINT",     "BLOCK", "EOF",    "SECTION",
        " ENTITIES", "line",   "ENTITIES ", "  0"};
    if (chance(40)) {
      return std::string(words[below(sizeof words / sizeof words[0])]) +
             lineEnd();
    }
    return std::string(below(131), static_cast<char>('A' + below(26))) +
           lineEnd();
  }

  std::string entity() {
    std::string text = std::string("  0").append(lineEnd());
    // Lines and polylines each take two of the six draws, circles and arcs one.
    switch (below(6)) {
      case 0:
      case 1:
        text += "LINE" + lineEnd() + maybe("  8") + group(" 10") +
                group(" 20") + maybe(" 30") + group(" 11") + group(" 21");
        break;
      case 2:
        text += "CIRCLE" + lineEnd() + group(" 10") + group(" 20") +
                maybe(" 30") + group(" 40");
        break;
      case 3:
        text += "ARC" + lineEnd() + group(" 10") + group(" 20") + group(" 40") +
                group(" 50") + group(" 51");
        break;
      default:
        text += polyline();
        break;
    }
    return text;
  }

  std::string polyline() {
    std::string text = "POLYLINE" + lineEnd() + maybe("  8") +
                       (chance(60) ? group(" 70") : "");
    // Zero to five vertices, so polylines too short to have a segment between vertices occur as
    // well.
    for (std::uint64_t n = below(6); n > 0; --n) {
      text += "  0" + lineEnd() + "VERTEX" + lineEnd() + group(" 10") +
              group(" 20");
      if (chance(50)) {
        text += group(" 42");
      }
      if (chance(20)) {
        // After a bulge the model reads this as the polyline's own flag; without one it is skipped
        // in the search for " 42".
        text += group(" 70");
      }
    }
    return text + "  0" + lineEnd() + "SEQEND" + lineEnd();
  }

  std::string maybe(const char* code) {
    return chance(30) ? group(code) : "";
  }

  std::string drawing(std::size_t size) {
    std::string text;
    while (text.size() < size) {
      std::uint64_t what = below(100);
      if (what < 4) {
        text += "  0" + lineEnd() + "SECTION" + lineEnd() + "  2" + lineEnd() +
                "ENTITIES" + lineEnd();
      } else if (what < 6) {
        text += "  0" + lineEnd() + "ENDSEC" + lineEnd();
      } else if (what < 70) {
        text += entity();
      } else if (what < 85) {
        text += code() + lineEnd() + value() + lineEnd();
      } else {
        text += strayLine();
      }
    }
    text.resize(size);  // a drawing may end anywhere
    if (chance(5)) {
      // The Ctrl-Z is added after the cut, so such a drawing is one byte longer than `size`. The +
      // 1 lets it stand at the very end.
      text.insert(below(text.size() + 1), 1, '\x1a');
    }
    return text;
  }

 private:
  std::mt19937_64 random_;
};

// Exactly `length` characters of value-line text: a number padded with
// blanks or digits, blanks alone, or text.
std::string valueOfLength(Generator& generator, std::size_t length) {
  std::string text;
  switch (generator.below(4)) {
    case 0:
      text = std::string(length, ' ');
      break;
    case 1:
      text = generator.number();
      break;
    case 2:
      text = std::string(generator.below(length + 1), ' ') + generator.number();
      break;
    default:
      text = generator.digits(length);
      break;
  }
  // Cuts or pads the text to the exact length. A 'Q' ends the number before it, while a blank may
  // stand inside a field of blanks.
  text.resize(length, generator.below(2) == 0 ? ' ' : 'Q');
  return text;
}

}  // namespace

std::string generateDrawing(std::uint64_t seed, std::size_t size) {
  Generator generator(seed);
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  // A `size` below the heading's 25 bytes still gives the whole heading.
  return text + generator.drawing(size > text.size() ? size - text.size() : 0);
}

std::string generateLengthPairs(std::uint64_t seed, std::size_t shift) {
  Generator generator(seed);
  std::string text(shift, '\n');
  text += "ENTITIES\n";
  const char* const codes[] = {" 10", " 20", " 11", " 21"};
  for (std::size_t before = 0; before <= 130; ++before) {
    for (std::size_t after = 0; after <= 130; ++after) {
      // At most 2, so the line after it, at + 1, is still one of the four values.
      int at = static_cast<int>(generator.below(3));
      text += "  0\nLINE\n";
      for (int i = 0; i < 4; ++i) {
        // With `at` 1, `before` 5 and `after` 9, the four lengths are 3, 5, 9 and 3.
        std::size_t length = i == at ? before : i == at + 1 ? after : 3;
        text += std::string(codes[i]) + (generator.chance(20) ? "\r\n" : "\n") +
                valueOfLength(generator, length) + "\n";
      }
    }
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}
