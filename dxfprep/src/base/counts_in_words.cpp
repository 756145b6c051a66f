#include "base/counts_in_words.h"

namespace dxfprep {

std::string countOf(long long count, const std::string& one,
                    const std::string& many) {
  return groupedNumber(count) + " " + (count == 1 ? one : many);
}

std::string groupedNumber(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

}  // namespace dxfprep
