// How dxfprep writes a count in its messages: with its thousands set apart,
// and with the word it counts.
#pragma once

#include <string>

namespace dxfprep {

// "1 entity", "2 entities": the count and the word it takes.
std::string countOf(long long count, const std::string& one,
                    const std::string& many);

// The number with its thousands set apart: 1,431 (as dat2svg writes it:
// companion::groupedNumber).
std::string groupedNumber(long long value);

}  // namespace dxfprep
