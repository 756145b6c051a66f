#include "output/dat_writer.h"

#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"
#include "output/record_fields.h"

namespace {

// The widest record: an A record of six widest real fields.
constexpr std::size_t maxRecordChars =
    1 + 6 + 1 + 6 * (maxRealFieldChars + 1) + 1 + 2;
constexpr std::size_t datBufferChars = 256 * 1024;
char datBuffer[datBufferChars];

void rememberDatWriteError() {
  if (state.datWriteError == 0) {
    state.datWriteError = errno != 0 ? errno : EIO;
  }
}

char* startRecord(char* out, char kind, std::int16_t number) {
  *out++ = kind;
  out = writeNumberField(out, number);
  *out++ = '=';
  return out;
}

char* addRealField(char* out, double value) {
  *out++ = ',';
  return writeRealField(out, value);
}

void writeRecord(const char* record, char* end) {
  *end++ = '\r';
  *end++ = '\n';
  std::size_t length = static_cast<std::size_t>(end - record);
  fwrite_unlocked(record, 1, length, state.consoleOut);
  // A failed write may still report the full count; the error flag tells.
  if (fwrite_unlocked(record, 1, length, state.datFile) != length ||
      ferror_unlocked(state.datFile)) {
    rememberDatWriteError();
  }
}

std::int16_t nextNumber(std::int16_t number) {
  // 16 bits, as the target system counts: 32767 is followed by -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(number) + 1u);
}

}  // namespace

void writeLineRecord(double x1, double y1, double x2, double y2) {
  char record[maxRecordChars];
  char* out = startRecord(record, 'L', state.lineRecordNo);
  out = writeRealField(out, x1);
  out = addRealField(out, y1);
  out = addRealField(out, x2);
  out = addRealField(out, y2);
  writeRecord(record, out);
  state.lineRecordNo = nextNumber(state.lineRecordNo);
}

void writeArcRecord(double cx, double cy, double x1, double y1, double x2,
                    double y2, ArcDirection direction) {
  char record[maxRecordChars];
  char* out = startRecord(record, 'A', state.arcRecordNo);
  out = writeRealField(out, cx);
  out = addRealField(out, cy);
  out = addRealField(out, x1);
  out = addRealField(out, y1);
  out = addRealField(out, x2);
  out = addRealField(out, y2);
  *out++ = ',';
  *out++ = static_cast<char>(direction);
  writeRecord(record, out);
  state.arcRecordNo = nextNumber(state.arcRecordNo);
}

void writeCircleRecord(double cx, double cy, double r) {
  char record[maxRecordChars];
  char* out = startRecord(record, 'C', state.circleRecordNo);
  out = writeRealField(out, cx);
  out = addRealField(out, cy);
  out = addRealField(out, r);
  writeRecord(record, out);
  state.circleRecordNo = nextNumber(state.circleRecordNo);
}

void startDatOutput() {
  state.datWriteError = 0;
  setvbuf(state.datFile, datBuffer, _IOFBF, datBufferChars);
}

bool closeDatFile() {
  if (state.datFile == nullptr) {
    return state.datWriteError == 0;
  }
  errno = 0;
  if (fclose(state.datFile) != 0) {
    rememberDatWriteError();
  }
  state.datFile = nullptr;
  return state.datWriteError == 0;
}
