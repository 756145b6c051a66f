// The one rule by which names of blocks and layers are compared: without
// regard to case.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace dxfprep {

// A name of a block or layer as CAD programs compare them: without regard
// to case.
inline std::string foldedName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return static_cast<char>(std::toupper(c));
  });
  return name;
}

}  // namespace dxfprep
