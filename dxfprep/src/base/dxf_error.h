// dxfprep's errors, as exceptions: an unusable input, a file that fails,
// a curve beyond its bounds, an entity whose groups contradict each other;
// places in the input and the quoting of its text in messages.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace dxfprep {

// Anything that makes the input unusable: the run stops with status 2.
class DxfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened, written or renamed: also status 2.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A curve that cannot be approximated within its bounds; the converter of
// the entity adds the line and the kind of entity.
class CurveError : public DxfError {
 public:
  using DxfError::DxfError;
};

// An entity whose groups contradict each other, so that no one reading of
// them can be trusted: it is left out with a warning, and the run goes on.
// The message says what contradicts what.
class ContradictoryGroups : public DxfError {
 public:
  using DxfError::DxfError;
};

// Text from the input as a message quotes it: in single quotes, cut after
// longestQuote characters (at a character boundary) and marked "...".
inline constexpr size_t longestQuote = 60;
std::string quoted(std::string_view text);

// Where in the drawing a message points: a line of an ASCII drawing, or
// the byte offset of a group in a binary one.
struct InputPlace {
  long number = 0;
  bool isOffset = false;
};

// "line 14" or "offset 1234".
inline std::string placeText(InputPlace place) {
  return (place.isOffset ? "offset " : "line ") + std::to_string(place.number);
}

// An error tied to a place in the input file.
inline DxfError errorAt(InputPlace place, const std::string& what) {
  return DxfError(placeText(place) + ": " + what);
}

}  // namespace dxfprep
