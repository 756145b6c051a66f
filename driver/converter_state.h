// The one state of a conversion run. Every procedure of the converter reads
// and changes this instance; none keeps data of its own between calls. The
// converter is one thread: it reads a block of the drawing, takes its lines,
// and writes the records they make, each in turn.
#pragma once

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

// The DXF data is read in blocks of this size; the extra bytes after a
// block let the line reader look ahead in whole machine words.
constexpr std::size_t inputBlockChars = 128 * 1024;
constexpr std::size_t inputSlackChars = 64;
constexpr std::size_t recordBufferChars = 128 * 1024;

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
  // carriage returns are dropped as lines are taken from it.
  std::size_t inputPosition;
  std::size_t inputEnd;
  bool inputExhausted;
  // The line feeds of the block's 64-byte chunk at lineEndsChunk that lie at
  // or after inputPosition, one bit each: the next line's end is found from
  // these bits alone, not from bytes loaded at a position just computed.
  std::uint64_t lineEndsAhead;
  std::size_t lineEndsChunk;

  // The block the DXF data is read into, and the line feeds of each of its
  // 64-byte chunks, one bit each, found as the block is read.
  alignas(64) char inputBlock[inputBlockChars + inputSlackChars];
  alignas(64) std::uint64_t lineFeeds[inputBlockChars / 64 + 1];

  std::int16_t lineRecordNo;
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
  int dxfReadError;
  int datWriteError;

  // Set by the program: an overflowing value ends the run with status 3.
  // Left clear where the conversion runs inside another process, which is
  // told afterwards, by floatingPointFaultSeen, that a value was not finite.
  bool floatingPointTrapArmed;
  bool floatingPointFaultSeen;
};

extern ConverterState state;

// Puts the state back as it is when the program starts: counters at 1, the
// line all zeros, no files, the console on the standard streams.
void resetConverterState();
