/*
 * Collects groups in a buffer of 1 MiB and passes them to the file in large writes. Each group
 * starts with groupCode, which first makes room for the whole group, so the value writers append
 * without further checks. The sink does not close the file, and its destructor still flushes, so
 * the file must stay open until then.
 */
#include "dxf_sink.h"

#include <cstring>

#include "fixed_point.h"

namespace {

constexpr std::size_t bufferBytes = 1 << 20;
// More than one group can take: a code line and a text value of a few
// hundred characters at most.
constexpr std::size_t groupRoom = 512;

}  // namespace

DxfSink::DxfSink(std::FILE* file) : file_(file), buffer_(bufferBytes) {}

DxfSink::~DxfSink() {
  flush();
}

void DxfSink::text(int code, std::string_view value) {
  groupCode(code);
  // A value is cut at 496 bytes; the 16 held back cover the code line and both line ends.
  const std::size_t length =
      value.size() < groupRoom - 16 ? value.size() : groupRoom - 16;
  std::memcpy(buffer_.data() + used_, value.data(), length);
  used_ += length;
  endLine();
}

void DxfSink::real(int code, std::int64_t micros) {
  groupCode(code);
  used_ += formatMicros(micros, buffer_.data() + used_);
  endLine();
}

void DxfSink::integer(int code, int value) {
  groupCode(code);
  char digits[24];
  std::size_t length = 0;
  if (value < 0) {
    digits[length++] = '-';
  }
  const auto magnitude = static_cast<std::uint64_t>(
      value < 0 ? -static_cast<long long>(value) : value);
  length += formatRightJustified(magnitude, 0, digits + length);
  // The blanks go before the sign: -5 becomes four blanks and then -5.
  for (std::size_t pad = length; pad < 6; ++pad) {
    buffer_[used_++] = ' ';
  }
  std::memcpy(buffer_.data() + used_, digits, length);
  used_ += length;
  endLine();
}

void DxfSink::handle() {
  groupCode(5);
  used_ += formatHex(nextHandle_++, buffer_.data() + used_);
  endLine();
}

void DxfSink::point(int code, std::int64_t xMicros, std::int64_t yMicros,
                    std::int64_t zMicros) {
  real(code, xMicros);
  real(code + 10, yMicros);
  real(code + 20, zMicros);
}

bool DxfSink::flush() {
  if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    failed_ = true;
  }
  // Counted even after a failed write, so a loop on bytesWritten still comes to its end.
  flushedBytes_ += used_;
  used_ = 0;
  return !failed_;
}

void DxfSink::groupCode(int code) {
  makeRoom();
  used_ += formatRightJustified(static_cast<std::uint64_t>(code), 3,
                                buffer_.data() + used_);
  endLine();
}

void DxfSink::endLine() {
  buffer_[used_++] = '\r';
  buffer_[used_++] = '\n';
}

void DxfSink::makeRoom() {
  if (buffer_.size() - used_ < groupRoom) {
    flush();
  }
}
