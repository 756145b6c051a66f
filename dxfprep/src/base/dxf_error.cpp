#include "base/dxf_error.h"

namespace dxfprep {

std::string quoted(std::string_view text) {
  size_t kept = text.size();
  if (kept > longestQuote) {
    kept = longestQuote;
    // Not within a UTF-8 sequence: its continuation bytes are 10xxxxxx.
    while (kept > 0 &&
           (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
      --kept;
    }
  }
  std::string result(1, '\'');
  result.append(text.data(), kept);
  if (kept < text.size()) {
    result.append("...");
  }
  result.push_back('\'');
  return result;
}

}  // namespace dxfprep
