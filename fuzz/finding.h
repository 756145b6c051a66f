// The companions' fuzz targets' one way to report a finding, and their one
// test for a number that is not finite in text they wrote.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Reports what the target found on standard error and ends the run as a
// crash, so that the fuzzer keeps the input.
[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

// Whether the text holds "inf" or "nan" in any case. None of the
// companions' outputs has a word that does, so either is a number that is
// not finite.
inline bool holdsNonFinite(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded.find("inf") != std::string::npos ||
         folded.find("nan") != std::string::npos;
}
