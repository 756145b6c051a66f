#include "output/dat_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"
#include "output/record_fields.h"

namespace {

// The widest record: an A record of six widest real fields.
constexpr std::size_t maxRecordChars =
    1 + 6 + 1 + 6 * (maxRealFieldChars + 1) + 1 + 2;

void rememberDatWriteError() {
  if (state.datWriteError == 0) {
    state.datWriteError = errno != 0 ? errno : EIO;
  }
}

// The console gets the pending records first, then the DAT file.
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
  out = writeRealField(out, x1);
  out = addRealField(out, y1);
  out = addRealField(out, x2);
  out = addRealField(out, y2);
  endRecord(out);
  state.lineRecordNo = nextNumber(state.lineRecordNo);
}

void writeArcRecord(double cx, double cy, double x1, double y1, double x2,
                    double y2, ArcDirection direction) {
  char* out = startRecord('A', state.arcRecordNo);
  out = writeRealField(out, cx);
  out = addRealField(out, cy);
  out = addRealField(out, x1);
  out = addRealField(out, y1);
  out = addRealField(out, x2);
  out = addRealField(out, y2);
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
  int console = fileno(state.consoleOut);
  state.consoleIsTerminal = console >= 0 && isatty(console) != 0;
  // Records arrive in large blocks; a stream buffer would only copy them.
  setvbuf(state.datFile, nullptr, _IONBF, 0);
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
