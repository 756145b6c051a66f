/*
 * Keeps the dash patterns of a drawing's LTYPE entries and tells whether a linetype draws without
 * gaps. continuous goes by the pattern and turns to isStandardDashedName only where there is none,
 * so a name never outweighs a pattern in the table.
 */
#include "dxf/linetype_table.h"

#include <cctype>
#include <set>

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// Looked up with folded names, so an entry added here must be in folded form.
const std::set<std::string> dashedFamilies = {"CENTER",  "DASHED", "HIDDEN",
                                              "PHANTOM", "DOT",    "DASHDOT",
                                              "DIVIDE",  "BORDER"};

// ACAD_ISO02W100 and the like: the ISO dashed lines at pen width 1.00.
bool isIsoDashedName(const std::string& folded) {
  const std::string head = "ACAD_ISO";
  const std::string tail = "W100";
  // Demands at least one character between head and tail: ACAD_ISO02W100 has 14 against 8 + 4,
  // leaving "02" for the digit test, while ACAD_ISOW100 has just 12 and is refused.
  if (folded.size() <= head.size() + tail.size() || !folded.starts_with(head) ||
      !folded.ends_with(tail)) {
    return false;
  }
  for (size_t i = head.size(); i < folded.size() - tail.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(folded[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isStandardDashedName(const std::string& name) {
  std::string folded = foldedName(name);
  if (isIsoDashedName(folded)) {
    return true;
  }
  // The family, at half scale (CENTER2) or double (CENTERX2).
  for (const char* suffix : {"X2", "2"}) {
    // CENTERX2 ends with both suffixes: taking off "X2" leaves CENTER, a family, while "2" alone
    // would leave CENTERX, which is none.
    if (folded.ends_with(suffix) &&
        dashedFamilies.count(
            folded.substr(0, folded.size() - std::string(suffix).size()))) {
      return true;
    }
  }
  return dashedFamilies.count(folded) != 0;
}

void LinetypeTable::add(const Entity& entry) {
  Linetype linetype;
  linetype.name = entry.text(2);
  for (const Group& group : entry.groups) {
    // Group 49 comes once for each element, so all groups are walked; entry.real(49, ...) would
    // give only the first. Their order in the file is the pattern's order.
    if (group.code == 49) {
      linetype.pattern.push_back(group.real());
    }
  }
  // std::move is only a cast here: the key is made from the name before the assignment empties it.
  // A later entry of the same folded name replaces the earlier.
  linetypes_[foldedName(linetype.name)] = std::move(linetype);
}

const std::vector<double>& LinetypeTable::pattern(
    const std::string& name) const {
  // Static, so that the reference returned for an unknown name stays valid.
  static const std::vector<double> none;
  auto found = linetypes_.find(foldedName(name));
  return found == linetypes_.end() ? none : found->second.pattern;
}

bool LinetypeTable::continuous(const std::string& name) const {
  const std::vector<double>& elements = pattern(name);
  if (elements.empty()) {
    return !isStandardDashedName(name);
  }
  for (double element : elements) {
    // A pattern of 12, -3 fails at the -3 and one of 12, 0 at the dot; a lone 12 is continuous.
    if (!(element > 0)) {
      return false;  // a gap or a dot
    }
  }
  return true;
}

}  // namespace dxfprep
