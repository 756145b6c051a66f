/*
 * Keeps a drawing's names under their folded form and builds the warnings for chosen names that
 * are not among them. Adding, looking up and spotting repeats all fold the name first, so case
 * never decides a match.
 */
#include "entities/chosen_names.h"

#include <set>

#include "base/folded_name.h"

namespace dxfprep {
namespace {

// Enough to find a misspelt name among, short enough for one line.
constexpr size_t mostNamesTold = 20;

}  // namespace

void DrawingNames::add(const std::string& name) {
  byFolded_.emplace(foldedName(name), name);
}

void DrawingNames::addAll(const DrawingNames& other) {
  // Inserting into a map skips keys already present, so the spelling held here wins over that of
  // `other`.
  byFolded_.insert(other.byFolded_.begin(), other.byFolded_.end());
}

bool DrawingNames::has(const std::string& name) const {
  return byFolded_.count(foldedName(name)) != 0;
}

std::string DrawingNames::text(size_t most) const {
  std::string text;
  size_t told = 0;
  for (const auto& [folded, name] : byFolded_) {
    // Tested before a name is written, so the tail appears only when names remain: with `most` 20,
    // 20 names are listed whole and 23 end in " and 3 more".
    if (told == most) {
      text += " and " + std::to_string(byFolded_.size() - most) + " more";
      break;
    }
    text += (told == 0 ? "" : ", ") + name;
    ++told;
  }
  return text;
}

std::vector<std::string> unmatchedNames(const NameChoice& choice,
                                        const std::vector<std::string>& chosen,
                                        const DrawingNames& names) {
  std::vector<std::string> warnings;
  std::set<std::string> told;
  std::string known = names.text(mostNamesTold);
  std::string has = known.empty() ? "it has no " + choice.many
                                  : "its " + choice.many + ": " + known;
  for (const std::string& name : chosen) {
    // Only missing names reach the insert, which fails for one already told.
    if (names.has(name) || !told.insert(foldedName(name)).second) {
      continue;
    }
    warnings.push_back(choice.option + ": no " + choice.one + " '" + name +
                       "' in the drawing (" + has + ")");
  }
  return warnings;
}

}  // namespace dxfprep
