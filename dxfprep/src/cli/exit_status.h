// dxfprep's exit statuses, each named once.
#pragma once

namespace dxfprep {

constexpr int exitSuccess = 0;
constexpr int exitUsageError = 1;
// A file cannot be read or written, the input is not a usable drawing, or
// the memory ran out; with -o, any drawing failed.
constexpr int exitFileError = 2;
// With --strict: a drawing has no linework to convert, or with --units its
// units would be guessed.
constexpr int exitStrictRefused = 3;

}  // namespace dxfprep
