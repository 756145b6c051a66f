#pragma once

// The one home of the check that the names a choice of the command line
// gives (--layers, --exclude-layers and the like) are names the drawing has,
// so that a misspelt name is told rather than silently matching nothing.

#include <map>
#include <string>
#include <vector>

namespace dxfprep {

// The names a drawing has of one kind, such as its layers: compared
// without regard to case, as CAD programs compare them, each spelt as it
// was first met.
class DrawingNames {
 public:
  void add(const std::string& name);
  // The names of `other` that are not yet here.
  void addAll(const DrawingNames& other);
  bool has(const std::string& name) const;
  // "0, CUT, Title Block", in the order of their folded names; beyond
  // `most`, "... and 12 more".
  std::string text(size_t most) const;

 private:
  std::map<std::string, std::string> byFolded_;
};

// What a choice picks by name, for the warning: "--layers" picks "layer"
// and "layers".
struct NameChoice {
  std::string option;
  std::string one;
  std::string many;
};

// The warnings, one a name, for the names of the choice that the drawing
// does not have: "--layers: no layer 'CUT' in the drawing (its layers: 0,
// MARKS)". A name given twice is told once.
std::vector<std::string> unmatchedNames(const NameChoice& choice,
                                        const std::vector<std::string>& chosen,
                                        const DrawingNames& names);

}  // namespace dxfprep
