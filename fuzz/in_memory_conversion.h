// A conversion run in memory, as the fuzz targets run one per input: the
// bytes are the DXF file's contents, and the console and the DAT file are
// collected, with a fresh state for each input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/converter_state.h"
#include "driver/entity_scanner.h"
#include "driver/start_up.h"

struct InMemoryConversion {
  std::string console;
  std::string dat;
  int closed;
};

inline InMemoryConversion convertInMemory(const std::uint8_t* data,
                                          std::size_t size) {
  resetConverterState();
  // fmemopen wants a writable buffer of at least one byte.
  char* dxf = static_cast<char*>(std::malloc(size + 1));
  if (size > 0) {
    std::memcpy(dxf, data, size);
  }
  char* console = nullptr;
  std::size_t consoleSize = 0;
  char* dat = nullptr;
  std::size_t datSize = 0;
  state.consoleOut = open_memstream(&console, &consoleSize);
  startConversion(fmemopen(dxf, size, "r"), open_memstream(&dat, &datSize));
  InMemoryConversion result;
  result.closed = scanDxfFile();
  std::fclose(state.consoleOut);
  result.console.assign(console, consoleSize);
  result.dat.assign(dat, datSize);
  std::free(console);
  std::free(dat);
  std::free(dxf);
  return result;
}
