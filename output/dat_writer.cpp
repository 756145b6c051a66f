#include "output/dat_writer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"
#include "output/record_fields.h"

namespace {

// The widest record: an A record of six widest real fields.
constexpr std::size_t maxRecordChars =
    1 + 6 + 1 + 6 * (maxRealFieldChars + 1) + 1 + 2;

// Keeps the first write failure of the DAT file, from errno.
void rememberDatWriteError() {
  if (state.datWriteError == 0) {
    state.datWriteError = errno != 0 ? errno : EIO;
  }
}

// Writes the records built so far, to the console first, then to datFile.
// A terminal has had each of them already.
void writePendingRecords() {
  if (!state.consoleIsTerminal) {
    fwrite_unlocked(state.recordBuffer, 1, state.recordBytesPending,
                    state.consoleOut);
  }
  // A failed write may still report the full count; the error flag tells.
  if (fwrite_unlocked(state.recordBuffer, 1, state.recordBytesPending,
                      state.datFile) != state.recordBytesPending ||
      ferror_unlocked(state.datFile)) {
    rememberDatWriteError();
  }
  state.recordBytesPending = 0;
  state.lastEndChars = 0;  // its text is gone from the buffer
}

// Where the next record is built: room for the widest one.
char* startRecord(char kind, std::int16_t number) {
  if (recordBufferChars - state.recordBytesPending < maxRecordChars) {
    writePendingRecords();
  }
  char* out = state.recordBuffer + state.recordBytesPending;
  *out++ = kind;
  out = writeNumberField(out, number);
  *out++ = '=';
  return out;
}

char* addRealField(char* out, double value) {
  *out++ = ',';
  return writeRealField(out, value);
}

// The fields of a point where a record starts. A point equal, bit for bit, to
// the end of the last record has the same text, which is copied.
char* writeStartPoint(char* out, double x, double y) {
  if (state.lastEndChars != 0 &&
      std::bit_cast<std::uint64_t>(x) == state.lastEndXBits &&
      std::bit_cast<std::uint64_t>(y) == state.lastEndYBits) {
    std::memcpy(out, state.recordBuffer + state.lastEndOffset,
                state.lastEndChars);
    return out + state.lastEndChars;
  }
  out = writeRealField(out, x);
  return addRealField(out, y);
}

// The fields of the point where a record ends, remembered for the next one.
char* writeEndPoint(char* out, double x, double y) {
  char* text = out;
  out = writeRealField(out, x);
  out = addRealField(out, y);
  state.lastEndXBits = std::bit_cast<std::uint64_t>(x);
  state.lastEndYBits = std::bit_cast<std::uint64_t>(y);
  state.lastEndOffset = static_cast<std::size_t>(text - state.recordBuffer);
  state.lastEndChars = static_cast<std::size_t>(out - text);
  return out;
}

void endRecord(char* end) {
  *end++ = '\r';
  *end++ = '\n';
  char* record = state.recordBuffer + state.recordBytesPending;
  auto length = static_cast<std::size_t>(end - record);
  if (state.consoleIsTerminal) {
    fwrite_unlocked(record, 1, length, state.consoleOut);
  }
  state.recordBytesPending += length;
}

std::int16_t nextNumber(std::int16_t number) {
  // 16 bits, as the target system counts: 32767 is followed by -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(number) + 1u);
}

}  // namespace

void writeLineRecord(double x1, double y1, double x2, double y2) {
  char* out = startRecord('L', state.lineRecordNo);
  out = writeStartPoint(out, x1, y1);
  *out++ = ',';
  out = writeEndPoint(out, x2, y2);
  endRecord(out);
  state.lineRecordNo = nextNumber(state.lineRecordNo);
}

void writeArcRecord(double cx, double cy, double x1, double y1, double x2,
                    double y2, ArcDirection direction) {
  char* out = startRecord('A', state.arcRecordNo);
  out = writeRealField(out, cx);
  out = addRealField(out, cy);
  *out++ = ',';
  out = writeStartPoint(out, x1, y1);
  *out++ = ',';
  out = writeEndPoint(out, x2, y2);
  *out++ = ',';
  *out++ = static_cast<char>(direction);
  endRecord(out);
  state.arcRecordNo = nextNumber(state.arcRecordNo);
}

void writeCircleRecord(double cx, double cy, double r) {
  char* out = startRecord('C', state.circleRecordNo);
  out = writeRealField(out, cx);
  out = addRealField(out, cy);
  out = addRealField(out, r);
  endRecord(out);
  state.circleRecordNo = nextNumber(state.circleRecordNo);
}

void startDatOutput() {
  state.datWriteError = 0;
  state.recordBytesPending = 0;
  state.lastEndChars = 0;
  int console = fileno(state.consoleOut);
  state.consoleIsTerminal = console >= 0 && isatty(console) != 0;
  // Records arrive in large blocks; a stream buffer would only copy them.
  // A stream in memory has no descriptor, and its buffer holds its bytes.
  if (fileno(state.datFile) >= 0) {
    setvbuf(state.datFile, nullptr, _IONBF, 0);
  }
}

void flushRecords() {
  if (state.recordBytesPending > 0) {
    writePendingRecords();
  }
}

bool closeDatFile() {
  if (state.datFile == nullptr) {
    return state.datWriteError == 0;
  }
  flushRecords();
  errno = 0;
  if (fclose(state.datFile) != 0) {
    rememberDatWriteError();
  }
  state.datFile = nullptr;
  return state.datWriteError == 0;
}
