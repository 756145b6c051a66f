#include "companion_output/grouped_number.h"

namespace companion {

std::string groupedNumber(long long value) {
  std::string digits = std::to_string(value);
  bool negative = value < 0;
  if (negative) {
    digits.erase(0, 1);  // the sign, also of the least long long
  }
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

}  // namespace companion
