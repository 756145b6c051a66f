/*
 * Converts a drawing held in memory into record text. The constructor filters the bytes, then
 * run() starts scan(), which passes each ENTITIES section to section(), and that calls one reader
 * per entity kind. The readers look for their values with group() and append text through
 * record(). They share one cursor and one current line, so each goes on where the one before
 * stopped. The end of the data travels up through atEnd_ and false results, while a value that is
 * not finite leaves by an exception when the trap is armed.
 */
#include "model/conversion_model.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the run of a model whose trap is armed.
struct FloatingPointStop {
  const char* kind;
};

class Model {
 public:
  Model(const std::string& drawing, bool trapArmed) : trapArmed_(trapArmed) {
    // Carriage returns are dropped wherever they stand, and nothing after
    // the first Ctrl-Z is data.
    for (char c : drawing) {
      if (c == 26) {
        break;
      }
      if (c != '\r') {
        data_ += c;
      }
    }
  }

  ModelRun run() {
    ModelRun result;
    try {
      scan();
    } catch (const FloatingPointStop& stop) {
      result.errors = std::string("Floating point error: ") + stop.kind +
                      ".\r\nAbnormal program termination\r\n";
      result.status = 3;
    }
    // Copied after the catch, so the records finished before a stop are still given. The entity
    // that caused it adds none, since its values are checked before record() is called.
    result.records = records_;
    return result;
  }

 private:
  // One line: up to and including a line feed, at most 125 characters.
  // False when nothing was left to take; the line then stays as it was.
  bool read() {
    std::string taken;
    // A longer line comes in parts: 130 characters and a line feed are taken as 125 and then 6,
    // and the second part is compared with keywords like a line of its own.
    while (taken.size() < 125) {
      if (next_ == data_.size()) {
        // Set even when characters were taken before the data ran out. The loops that test atEnd_
        // pass over such a last line, but valueLine() goes by the result of read() and still
        // converts it.
        atEnd_ = true;
        break;
      }
      taken += data_[next_++];
      if (taken.back() == '\n') {
        break;
      }
    }
    if (taken.empty()) {
      return false;
    }
    line_ = taken;
    return true;
  }

  bool is(const char* text) const {
    // The whole line must match, blanks and line feed included, so "10\n" is not the code " 10\n".
    return line_ == text;
  }

  void scan() {
    for (;;) {
      read();
      if (atEnd_) {
        return;
      }
      if (is("ENTITIES\n")) {
        // The search goes on after ENDSEC, so a second ENTITIES section is converted too, with the
        // record numbers running on.
        section();
      }
    }
  }

  void section() {
    for (;;) {
      read();
      if (atEnd_ || is("ENDSEC\n")) {
        return;
      }
      if (is("LINE\n")) {
        lineEntity();
      } else if (is("ARC\n")) {
        arcEntity();
      } else if (is("POLYLINE\n")) {
        polylineEntity();
      } else if (is("CIRCLE\n")) {
        circleEntity();
      }
    }
  }

  // The line after the code line just found, converted.
  bool valueLine(double* value) {
    if (!read()) {
      return false;
    }
    *value = finite(parseReal(line_));
    return true;
  }

  bool group(const char* code, double* value) {
    // The current line is tested before another is read. Lines are not paired into codes and
    // values here, so a LINE without " 21" takes that value from whatever follows, even from a
    // later entity.
    while (!is(code)) {
      read();
      if (atEnd_) {
        return false;
      }
    }
    return valueLine(value);
  }

  void lineEntity() {
    double x1, y1, x2, y2;
    // The search runs forward, so the codes must stand in this order. The && stops at the first
    // one not found, which keeps unset values out of the record.
    if (group(" 10\n", &x1) && group(" 20\n", &y1) && group(" 11\n", &x2) &&
        group(" 21\n", &y2)) {
      lineRecord(x1, y1, x2, y2);
    }
  }

  void circleEntity() {
    double cx, cy, r;
    if (group(" 10\n", &cx) && group(" 20\n", &cy) && group(" 40\n", &r)) {
      record('C', circleNo_, {cx, cy, r}, 0);
    }
  }

  void arcEntity() {
    double cx, cy, r, a1, a2;
    if (!group(" 10\n", &cx) || !group(" 20\n", &cy) || !group(" 40\n", &r) ||
        !group(" 50\n", &a1) || !group(" 51\n", &a2)) {
      return;
    }
    double t1 = radians(a1);
    double t2 = radians(a2);
    using L = long double;
    // Product and sum stay in long double and are rounded to double once, by the cast; rounding in
    // between could change the last decimal printed.
    double x1 = finite(static_cast<double>(L(std::cos(t1)) * L(r) + L(cx)));
    double y1 = finite(static_cast<double>(L(std::sin(t1)) * L(r) + L(cy)));
    double x2 = finite(static_cast<double>(L(std::cos(t2)) * L(r) + L(cx)));
    double y2 = finite(static_cast<double>(L(std::sin(t2)) * L(r) + L(cy)));
    record('A', arcNo_, {cx, cy, x1, y1, x2, y2}, 'N');
  }

  double radians(double degrees) {
    using L = long double;
    // The short pi shows in the output: 180 degrees become 3.1415926, whose sine is about 5.4e-8,
    // so with a radius of 1000 the end lies 0.00005 off the centre's height.
    return finite(static_cast<double>(L(degrees) * L(3.1415926) / L(180)));
  }

  struct Vertex {
    double x, y, bulge;
  };

  bool vertex(Vertex* v) {
    if (!group(" 10\n", &v->x) || !group(" 20\n", &v->y)) {
      return false;
    }
    // The bulge is searched no further than the "  0" line ending the vertex.
    if (!is(" 42\n")) {
      for (;;) {
        read();
        if (atEnd_) {
          return false;
        }
        if (is("  0\n")) {
          // Without a bulge the segment is straight. The "  0" is used up here, and the caller's
          // next read gives the line after it.
          v->bulge = 0;
          return true;
        }
        if (is(" 42\n")) {
          break;
        }
      }
    }
    return valueLine(&v->bulge);
  }

  void polylineEntity() {
    bool closed = false;
    bool haveFirst = false;
    Vertex first{}, previous{};
    for (;;) {
      read();
      if (atEnd_) {
        return;
      }
      if (is("SEQEND\n")) {
        break;
      }
      if (is(" 70\n")) {
        read();
        if (atEnd_) {
          return;
        }
        // A " 70" that follows a vertex's bulge is met by this loop too, so the last one read
        // decides. Any bit set closes the polyline.
        closed = flags(line_) != 0;
      }
      if (is("VERTEX\n")) {
        Vertex v;
        if (!vertex(&v)) {
          return;
        }
        if (haveFirst) {
          segment(previous, v);
        } else {
          first = v;
          haveFirst = true;
        }
        previous = v;
        // A bulge on a last line without a line feed still completes its vertex, so the segment
        // above is written, but no closing one follows.
        if (atEnd_) {
          return;
        }
      }
    }
    if (closed && haveFirst) {
      // The closing segment takes its bulge from the last vertex, as each segment does from the
      // vertex it leaves.
      segment(previous, first);
    }
  }

  void segment(const Vertex& from, const Vertex& to) {
    double b = from.bulge;
    if (b == 0) {
      lineRecord(from.x, from.y, to.x, to.y);
      return;
    }
    using L = long double;
    // The centre lies off the chord's midpoint by g times the chord turned a quarter. From (0, 0)
    // to (2, 0) with bulge 0.5, g is 0.75 * 0.25 / 0.5 = 0.375 and the centre (1, 0.75). The zero
    // bulge went to lineRecord() above because this divides by it.
    double g = finite(static_cast<double>((1 - L(b) * L(b)) * 0.25L / L(b)));
    double cx = finite(static_cast<double>((L(from.x) + L(to.x)) / 2 +
                                           L(g) * (L(from.y) - L(to.y))));
    double cy = finite(static_cast<double>((L(from.y) + L(to.y)) / 2 +
                                           L(g) * (L(to.x) - L(from.x))));
    record('A', arcNo_, {cx, cy, from.x, from.y, to.x, to.y},
           b > 0 ? 'N' : 'S');
  }

  void lineRecord(double x1, double y1, double x2, double y2) {
    record('L', lineNo_, {x1, y1, x2, y2}, 0);
  }

  void record(char kind, std::int16_t& number,
              std::initializer_list<double> values, char direction) {
    // Enough for the longest value: near 1.8e308 a double prints 309 digits, a point and 5
    // decimals, which with sign and comma makes 317 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%c%3d=", kind, number);
    std::string out = text;
    const char* separator = "";
    for (double value : values) {
      std::snprintf(text, sizeof text, "%s%11.5f", separator, value);
      out += text;
      separator = ",";
    }
    if (direction != 0) {
      out += ',';
      out += direction;
    }
    records_ += out + "\r\n";
    // Cutting the sum back to 16 bits makes 32767 go on to -32768, and -1 to 0.
    number = static_cast<std::int16_t>(static_cast<std::uint16_t>(number) + 1);
  }

  double finite(double value) const {
    if (trapArmed_ && !std::isfinite(value)) {
      throw FloatingPointStop{std::isnan(value) ? "Domain" : "Overflow"};
    }
    return value;
  }

  static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
  }
  static bool isDigit(char c) {
    return c >= '0' && c <= '9';
  }

  // Both numbers start alike: blanks, then an optional sign. Gives whether
  // the sign was a minus, with *i after it.
  static bool skipBlanksAndSign(const std::string& text, std::size_t* i) {
    while (*i < text.size() && isBlank(text[*i])) {
      ++*i;
    }
    bool negative = *i < text.size() && text[*i] == '-';
    if (*i < text.size() && (text[*i] == '-' || text[*i] == '+')) {
      ++*i;
    }
    return negative;
  }

  // Blanks, a sign, digits with at most one point, an exponent; the text so
  // taken is converted by the C library, which rounds correctly.
  static double parseReal(const std::string& text) {
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, &i);
    std::string number;
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
      if (text[i] == '.' && !point) {
        point = true;
      } else if (isDigit(text[i])) {
        ++digits;
      } else {
        break;
      }
      number += text[i];
    }
    if (digits == 0) {
      // A lone "-" gives -0.0, which prints as -0.00000.
      return negative ? -0.0 : 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      std::string exponent = "e";
      ++i;
      if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        exponent += text[i++];
      }
      bool anyDigit = false;
      for (; i < text.size() && isDigit(text[i]); ++i) {
        exponent += text[i];
        anyDigit = true;
      }
      // An exponent mark without digits is dropped, so "12e-" counts as 12.
      if (anyDigit) {
        number += exponent;
      }
    }
    // A number too large comes back as infinity, which finite() then meets in valueLine().
    double magnitude = std::strtod(number.c_str(), nullptr);
    return negative ? -magnitude : magnitude;
  }

  // A decimal integer of which only the low 16 bits count.
  static unsigned flags(const std::string& text) {
    std::size_t i = 0;
    bool negative = skipBlanksAndSign(text, &i);
    unsigned value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      // Reducing at each digit keeps long input from overflowing: 65536 ends as 0, an open
      // polyline, and -1 as 65535.
      value = (value * 10 + static_cast<unsigned>(text[i] - '0')) & 0xffff;
    }
    return negative ? (0x10000 - value) & 0xffff : value;
  }

  bool trapArmed_;
  std::string data_;
  std::size_t next_ = 0;
  std::string line_;
  bool atEnd_ = false;
  std::string records_;
  std::int16_t lineNo_ = 1;
  std::int16_t arcNo_ = 1;
  std::int16_t circleNo_ = 1;
};

}  // namespace

ModelRun runConversionModel(const std::string& drawing, bool trapArmed) {
  return Model(drawing, trapArmed).run();
}
