#include "driver/input_blocks.h"

#include <emmintrin.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/converter_state.h"

namespace {

constexpr char ctrlZ = 26;

// The line feeds of each chunk up to the one that holds the end of the data.
void findLineFeeds(std::size_t length) {
  for (std::size_t chunk = 0; chunk <= length; chunk += 64) {
    std::uint64_t bits = 0;
    for (std::size_t part = 0; part < 64; part += 16) {
      __m128i bytes = _mm_load_si128(
          reinterpret_cast<const __m128i*>(state.inputBlock + chunk + part));
      auto found = static_cast<std::uint64_t>(static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))));
      bits |= found << part;
    }
    state.lineFeeds[chunk / 64] = bits;
  }
}

// One read: a pipe gives what its writer has sent so far, and that is
// converted before the next read waits for more. A stream in memory has no
// descriptor and is read through the stream.
std::size_t readSomeData(bool* endsData) {
  int descriptor = fileno(state.dxfFile);
  if (descriptor < 0) {
    std::size_t length =
        fread_unlocked(state.inputBlock, 1, inputBlockChars, state.dxfFile);
    if (length == 0) {
      if (ferror_unlocked(state.dxfFile)) {
        state.dxfReadError = errno != 0 ? errno : EIO;
      }
      *endsData = true;
    }
    return length;
  }
  for (;;) {
    ssize_t got = read(descriptor, state.inputBlock, inputBlockChars);
    if (got > 0) {
      return static_cast<std::size_t>(got);
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      state.dxfReadError = errno != 0 ? errno : EIO;
    }
    *endsData = true;
    return 0;
  }
}

}  // namespace

void startInputBlocks() {
  std::memset(state.inputBlock, 0, inputSlackChars);
  state.lineFeeds[0] = 0;
  state.inputPosition = 0;
  state.inputEnd = 0;
  state.inputExhausted = false;
  state.dxfReadError = 0;
}

bool fillInputBlock() {
  while (!state.inputExhausted) {
    bool endsData = false;
    std::size_t length = readSomeData(&endsData);
    // Nothing after the first Ctrl-Z is data, so the file is not read on:
    // a writer that keeps its pipe open after it is not waited for.
    auto* ctrlZAt =
        static_cast<char*>(std::memchr(state.inputBlock, ctrlZ, length));
    if (ctrlZAt != nullptr) {
      length = static_cast<std::size_t>(ctrlZAt - state.inputBlock);
      endsData = true;
    }
    // Zeros follow the data, so that the line reader's look-ahead finds no
    // line feed there.
    std::memset(state.inputBlock + length, 0, inputSlackChars);
    findLineFeeds(length);
    state.inputPosition = 0;
    state.inputEnd = length;
    state.inputExhausted = endsData;
    if (length > 0) {
      return true;
    }
  }
  return false;
}
