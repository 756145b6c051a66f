#include "driver/dxf_reader.h"

#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char ctrlZ = 26;

// Removes every carriage return in place and gives the new length.
std::size_t dropCarriageReturns(char* data, std::size_t length) {
  char* first = static_cast<char*>(std::memchr(data, carriageReturn, length));
  if (first == nullptr) {
    return length;
  }
  std::size_t kept = static_cast<std::size_t>(first - data);
  for (std::size_t i = kept + 1; i < length; ++i) {
    char c = data[i];
    data[kept] = c;
    kept += c != carriageReturn;
  }
  return kept;
}

// Fills inputBlock with the next converted data. False when there is none
// left: the file ended, a Ctrl-Z was met, or reading failed.
bool fillInputBlock() {
  while (!state.inputExhausted) {
    std::size_t length =
        fread_unlocked(state.inputBlock, 1, inputBlockChars, state.dxfFile);
    if (length == 0) {
      if (ferror(state.dxfFile)) {
        state.dxfReadError = errno != 0 ? errno : EIO;
      }
      state.inputExhausted = true;
      return false;
    }
    char* ctrlZAt =
        static_cast<char*>(std::memchr(state.inputBlock, ctrlZ, length));
    if (ctrlZAt != nullptr) {
      // Nothing after the first Ctrl-Z is data, so the file is not read on.
      length = static_cast<std::size_t>(ctrlZAt - state.inputBlock);
      state.inputExhausted = true;
    }
    length = dropCarriageReturns(state.inputBlock, length);
    state.inputPosition = 0;
    state.inputEnd = length;
    if (length > 0) {
      return true;
    }
  }
  return false;
}

void endLine(std::size_t stored) {
  state.currentLine[stored] = '\0';
  state.currentLineLength = stored;
}

}  // namespace

void startDxfInput() {
  state.inputPosition = 0;
  state.inputEnd = 0;
  state.inputExhausted = false;
  state.dxfAtEnd = false;
  state.dxfReadError = 0;
}

void readDxfLine() {
  std::size_t stored = 0;
  while (stored < maxLineChars) {
    if (state.inputPosition == state.inputEnd && !fillInputBlock()) {
      state.dxfAtEnd = true;
      if (stored > 0) {
        endLine(stored);
      }
      return;
    }
    const char* from = state.inputBlock + state.inputPosition;
    std::size_t available = state.inputEnd - state.inputPosition;
    std::size_t take = std::min(available, maxLineChars - stored);
    const char* lineEnd =
        static_cast<const char*>(std::memchr(from, lineFeed, take));
    if (lineEnd != nullptr) {
      take = static_cast<std::size_t>(lineEnd - from) + 1;
    }
    std::memcpy(state.currentLine + stored, from, take);
    stored += take;
    state.inputPosition += take;
    if (lineEnd != nullptr) {
      break;
    }
  }
  endLine(stored);
}

bool lineEquals(std::string_view text) {
  return state.currentLineLength == text.size() &&
         std::memcmp(state.currentLine, text.data(), text.size()) == 0;
}
