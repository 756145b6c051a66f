#pragma once

#include <ostream>
#include <string>

#include "shapes.h"

namespace dxfprep {

// The shortest text that reads back as the same double.
std::string formatNumber(double value);

// Writes a minimal R12 drawing that holds nothing but the groups the
// converter looks up, each code right-justified in three columns, in the
// order in which it looks them up. No layer, text or handle is written, so
// that no value line can ever equal a keyword.
class DxfWriter : public ShapeSink {
 public:
  explicit DxfWriter(std::ostream& out);
  void begin();
  void end();
  long entitiesWritten() const {
    return written_;
  }

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  void group(int code, const std::string& value);
  void group(int code, double value);

  std::ostream& out_;
  long written_ = 0;
};

}  // namespace dxfprep
