#include "messages.h"

#include <cstdio>

#include "companion_output/progress_line.h"

namespace {

constexpr std::size_t pieceBytes = 1 << 16;

}  // namespace

Messages::~Messages() {
  flush();
}

void Messages::line(std::initializer_list<std::string_view> pieces) {
  pending_ += "dat2svg: ";
  for (std::string_view piece : pieces) {
    pending_ += piece;
  }
  pending_ += '\n';
  if (pending_.size() >= pieceBytes) {
    flush();
  }
}

void Messages::flush() {
  if (pending_.empty()) {
    return;
  }
  // Not into the progress line. Nothing is left to tell if standard error
  // itself fails.
  companion::ProgressLineHeld held;
  std::fwrite(pending_.data(), 1, pending_.size(), out_);
  std::fflush(out_);
  pending_.clear();
}
