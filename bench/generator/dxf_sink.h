// The generator's DXF output, group by group as an R12 exporter writes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

// Writes DXF groups the way an R12 exporter does: the group code
// right-justified in three columns, integers in six, reals with six
// decimals, every line ended by CR LF. Output is gathered in a large buffer
// because a drawing is mostly lines of a few bytes.
class DxfSink {
 public:
  explicit DxfSink(std::FILE* file);
  ~DxfSink();
  DxfSink(const DxfSink&) = delete;
  DxfSink& operator=(const DxfSink&) = delete;

  void text(int code, std::string_view value);
  void real(int code, std::int64_t micros);
  void integer(int code, int value);
  // Group 5 with the next entity handle.
  void handle();

  // The three coordinate groups of a point: code, code + 10 and code + 20.
  void point(int code, std::int64_t xMicros, std::int64_t yMicros,
             std::int64_t zMicros = 0);

  std::uint64_t bytesWritten() const {
    return flushedBytes_ + used_;
  }
  std::uint64_t nextHandle() const {
    return nextHandle_;
  }

  // Writes what is buffered; false once any write to the file has failed.
  bool flush();

 private:
  void groupCode(int code);
  void endLine();
  void makeRoom();

  std::FILE* file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushedBytes_ = 0;
  std::uint64_t nextHandle_ = 0x30;
  bool failed_ = false;
};
