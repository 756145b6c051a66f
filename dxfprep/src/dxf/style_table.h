// The one home of what a drawing's text styles are: the STYLE table's
// fonts, width factors and oblique angles, by style name.
#pragma once

#include <map>
#include <string>

#include "dxf/entity.h"

namespace dxfprep {

// A text style of the STYLE table.
struct TextStyle {
  // Its primary font (group 3: "txt", "romans.shx", "arial.ttf") or, where
  // that is empty, the family its extended data names ("Arial").
  std::string font;
  double widthFactor = 1;     // group 41; 1 where not more than 0
  double obliqueDegrees = 0;  // group 50
};

// The text styles of a drawing, by folded name. A style the table does
// not hold (STANDARD among them, where the drawing has no table) is the
// font "txt" at width factor 1, upright.
class StyleTable {
 public:
  // A STYLE entry of the TABLES section.
  void add(const Entity& entry);
  TextStyle find(const std::string& name) const;

 private:
  std::map<std::string, TextStyle> styles_;
};

}  // namespace dxfprep
