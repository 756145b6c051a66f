// Fuzz target: arbitrary bytes as the DXF file's contents, converted in
// memory. Both copies of every record must be the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/entity_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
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
  state.datFile = open_memstream(&dat, &datSize);
  state.dxfFile = fmemopen(dxf, size, "r");
  startDxfInput();

  int closed = scanDxfFile();
  fclose(state.consoleOut);
  if (closed != 0 || consoleSize != datSize ||
      std::memcmp(console, dat, datSize) != 0) {
    std::abort();
  }
  std::free(console);
  std::free(dat);
  std::free(dxf);
  return 0;
}
