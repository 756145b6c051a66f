#include "dxf/style_table.h"

#include <cmath>

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// The family of a TrueType style as the extended data of the application
// ACAD holds it: the first 1000 group after 1001 ACAD.
std::string extendedFamily(const Entity& entry) {
  bool acad = false;
  for (const Group& group : entry.groups) {
    if (group.code == 1001) {
      acad = group.trimmedValue() == "ACAD";
    } else if (acad && group.code == 1000) {
      return group.trimmedValue();
    }
  }
  return std::string();
}

}  // namespace

void StyleTable::add(const Entity& entry) {
  TextStyle style;
  style.font = entry.text(3);
  if (style.font.empty()) {
    style.font = extendedFamily(entry);
  }
  double widthFactor = entry.real(41, 1);
  style.widthFactor =
      widthFactor > 0 && std::isfinite(widthFactor) ? widthFactor : 1;
  double oblique = entry.real(50, 0);
  style.obliqueDegrees = std::isfinite(oblique) ? oblique : 0;
  styles_[foldedName(entry.text(2))] = std::move(style);
}

TextStyle StyleTable::find(const std::string& name) const {
  auto found = styles_.find(foldedName(name.empty() ? "STANDARD" : name));
  if (found != styles_.end()) {
    return found->second;
  }
  TextStyle standard;
  standard.font = "txt";
  return standard;
}

}  // namespace dxfprep
