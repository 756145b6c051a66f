/*
 * Puts a count before its noun, singular for exactly 1, plural otherwise, 0 included; companion
 * code groups the digits.
 */
#include "base/counts_in_words.h"

#include "companion_output/grouped_number.h"

namespace dxfprep {

std::string countOf(long long count, const std::string& one,
                    const std::string& many) {
  return groupedNumber(count) + " " + (count == 1 ? one : many);
}

std::string groupedNumber(long long value) {
  return companion::groupedNumber(value);
}

}  // namespace dxfprep
