/*
 * Holds the one conversion state and resets it, so a process can convert again; startDxfInput must
 * still set up the line-feed bits before any reading.
 */
#include "driver/converter_state.h"

#include <cstring>

ConverterState state;

void resetConverterState() {
  std::memset(state.currentLine, 0, sizeof state.currentLine);
  state.currentLineLength = 0;
  state.dxfAtEnd = false;
  state.consoleIn = stdin;
  state.consoleOut = stdout;
  state.errorOut = stderr;
  state.dxfFile = nullptr;
  state.datFile = nullptr;
  state.dxfName[0] = '\0';
  state.datName[0] = '\0';
  state.lineRecordNo = 1;
  state.arcRecordNo = 1;
  state.circleRecordNo = 1;
  state.inputPosition = 0;
  state.inputEnd = 0;
  state.inputExhausted = false;
  state.recordBytesPending = 0;
  // Zero marks the last end point as absent, so its bits and offset can stay stale.
  state.lastEndChars = 0;
  state.consoleIsTerminal = false;
  state.dxfReadError = 0;
  state.datWriteError = 0;
  state.floatingPointTrapArmed = false;
  state.floatingPointFaultSeen = false;
}
