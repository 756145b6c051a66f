// The one state of a conversion run. Every procedure of the converter reads
// and changes this instance; none keeps data of its own between calls.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A line holds at most this many characters, its line feed included.
constexpr std::size_t maxLineChars = 125;
constexpr std::size_t lineBufferChars = 128;
// Zero bytes kept after the line, so that the first 16 bytes of the buffer
// can be compared as words whatever the line's length.
constexpr std::size_t lineSlackChars = 16;

// Room for a typed name with its extension. The longest path the system
// opens is shorter, so a name that does not fit could never be opened.
constexpr std::size_t nameBufferChars = 4096;

#ifndef DXF2DAT_SMALL_BLOCKS
// The DXF data is read in blocks of this size; the extra bytes after a
// block let the line reader look ahead in whole machine words.
constexpr std::size_t inputBlockChars = 128 * 1024;
constexpr std::size_t recordBufferChars = 128 * 1024;
// Records passed to the record thread at a time.
constexpr std::size_t requestsPerBlock = 1024;
#else
// A build for the tests only: blocks of a few lines and records, so that
// every hand-over between the threads comes many times in a small run.
constexpr std::size_t inputBlockChars = 256;
constexpr std::size_t recordBufferChars = 4096;
constexpr std::size_t requestsPerBlock = 3;
#endif
constexpr std::size_t inputSlackChars = 64;
// While the lines of one block are taken, the next is read.
constexpr std::uint32_t inputBlockCount = 2;
// While the records of one block of requests are built, the next is filled.
constexpr std::uint32_t requestBlockCount = 2;

// The data passed between the conversion and a thread that reads the
// drawing or builds the records for it. Block n lies in place n % count of its
// array; a block and its length are the producer's until `blocksReady` counts
// it, and then the consumer's until `blocksDone` does. The producer waits for
// block n - count to be done before it makes block n in its place.
struct BlockHandOver {
  bool running;
  pthread_t thread;
  // Blocks counted by the side that runs the conversion.
  std::uint32_t blocksPassed;
  alignas(64) std::atomic<std::uint32_t> blocksReady;
  alignas(64) std::atomic<std::uint32_t> blocksDone;
};
// Set in a count to tell the thread that no block comes after it.
constexpr std::uint32_t lastBlockCounted = 0x80000000u;

// The DXF file, when it has a descriptor, is read by a thread of its own,
// ahead of the conversion, so that the copying of its bytes runs beside the
// converting of them. The thread makes the blocks ready; the conversion
// gives them back as done.
struct ReadAhead {
  BlockHandOver blocks;
  int descriptor;
  std::size_t lengths[inputBlockCount];
  // The block holds the last of the data, and the errno of the read that
  // ended it, 0 if the file or a Ctrl-Z did.
  bool endsData[inputBlockCount];
  int readErrors[inputBlockCount];
};

// A record asked for by a translator and not yet built: its letter, an
// arc's direction letter, and its reals in the order of its fields.
struct RecordRequest {
  double reals[6];
  char kind;
  char direction;
};

// Once the records fill more than one buffer, a thread of their own builds
// and writes them while the conversion goes on: the translators' requests
// are passed to it in blocks. The conversion makes the blocks ready; the
// thread builds their records and counts them done.
struct RecordQueue {
  BlockHandOver blocks;
  std::size_t lengths[requestBlockCount];
  // The place of the next request in the block being filled, and how many
  // that block holds: changed with every request, so apart from the rest.
  alignas(64) RecordRequest* nextRequest;
  std::size_t requestsQueued;
};

struct ConverterState {
  // The console: where the dialogue and the record echo go, and where the
  // names come from. A run uses the process's standard streams.
  FILE* consoleIn;
  FILE* consoleOut;
  FILE* errorOut;

  FILE* dxfFile;
  FILE* datFile;
  char dxfName[nameBufferChars];
  char datName[nameBufferChars];

  char currentLine[lineBufferChars + lineSlackChars];
  std::size_t currentLineLength;
  bool dxfAtEnd;

  // The DXF data not yet taken by readDxfLine, cut at the first Ctrl-Z;
  // carriage returns are dropped as lines are taken from it. It is one of
  // inputBlocks.
  char* inputBlock;
  std::size_t inputPosition;
  std::size_t inputEnd;
  bool inputExhausted;
  // The line feeds of the block's 64-byte chunk at lineEndsChunk that lie at
  // or after inputPosition, one bit each: the next line's end is found from
  // these bits alone, not from bytes loaded at a position just computed.
  std::uint64_t lineEndsAhead;
  std::size_t lineEndsChunk;

  // The blocks the DXF data is read into, in turn, and the line feeds of
  // each 64-byte chunk of them, one bit each, found as the block is read.
  alignas(
      64) char inputBlocks[inputBlockCount][inputBlockChars + inputSlackChars];
  alignas(64) std::uint64_t
      inputLineFeeds[inputBlockCount][inputBlockChars / 64 + 1];
  // Those of inputBlock.
  const std::uint64_t* lineFeeds;
  ReadAhead readAhead;

  RecordRequest recordRequests[requestBlockCount][requestsPerBlock];
  RecordQueue recordQueue;

  // What the building of records changes; with a record thread, that thread
  // does, so these lie apart from what the conversion changes.
  alignas(64) std::int16_t lineRecordNo;
  std::int16_t arcRecordNo;
  std::int16_t circleRecordNo;
  // Records built but not yet written: the console and the DAT file get
  // the same bytes, so one buffer serves both.
  std::size_t recordBytesPending;
  // The end point of the last L or A record, as its bits and as the text of
  // its two fields in recordBuffer; lastEndChars is 0 when there is none.
  // The segments of an outline start where the one before ended.
  std::uint64_t lastEndXBits;
  std::uint64_t lastEndYBits;
  std::size_t lastEndOffset;
  std::size_t lastEndChars;
  // A terminal shows each record as soon as it is written.
  bool consoleIsTerminal;
  alignas(64) char recordBuffer[recordBufferChars];

  // Failures remembered for the end of the run, as errno values; 0 if none.
  alignas(64) int dxfReadError;
  int datWriteError;

  // Set by the program: an overflowing value ends the run with status 3.
  // Left clear where the conversion runs inside another process.
  bool floatingPointTrapArmed;
};

extern ConverterState state;

// Puts the state back as it is when the program starts: counters at 1, the
// line all zeros, no files, the console on the standard streams.
void resetConverterState();
