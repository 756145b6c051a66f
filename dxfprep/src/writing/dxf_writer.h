// The R12 drawing dxfprep writes, and the records the converter will make
// of it. No other file of dxfprep writes DXF text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/shapes.h"

namespace dxfprep {

// The records the converter makes of a drawing: one L per LINE, one A per
// ARC, one C per CIRCLE, and per polyline segment (a closed polyline's
// closing segment too) the L or A record of the segment rule of
// output/dat_format.h.
struct RecordCounts {
  long long lines = 0;
  long long arcs = 0;
  long long circles = 0;

  long long total() const {
    return lines + arcs + circles;
  }
  // "1,431 L, 92 A and 27 C records"
  std::string text() const;
};

// The shortest text that reads back as the same double.
std::string formatNumber(double value);

// Writes a minimal R12 drawing that holds nothing but the groups the
// converter looks up, each code right-justified in three columns, in the
// order in which it looks them up. No layer, text or handle is written, so
// that no value line can ever equal a keyword. The text is gathered in a
// buffer of its own and handed to the stream a buffer at a time; end()
// hands over the rest.
class DxfWriter : public ShapeSink {
 public:
  explicit DxfWriter(std::ostream& out);
  void begin();
  void end();
  long entitiesWritten() const {
    return written_;
  }
  const RecordCounts& records() const {
    return records_;
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  void group(int code, std::string_view value);
  void group(int code, double value);
  void countSegment(double bulge);
  // Makes room for one more group, handing the buffer over when full.
  char* room();
  void flush();

  std::ostream& out_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  long written_ = 0;
  RecordCounts records_;
};

}  // namespace dxfprep
