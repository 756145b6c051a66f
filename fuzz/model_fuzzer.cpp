// Fuzz target: arbitrary bytes as the DXF file's contents, converted in
// memory by the converter and by the plain model of its rules; the records
// must be the same bytes. The trap is not armed here, so a value that is not
// finite goes on as it is, in both.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/entity_scanner.h"
#include "model/conversion_model.h"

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
  scanDxfFile();
  fclose(state.consoleOut);

  ModelRun model = runConversionModel(
      std::string(reinterpret_cast<const char*>(data), size), false);
  if (model.records != std::string(dat, datSize) ||
      model.records != std::string(console, consoleSize)) {
    std::fprintf(stderr, "the converter and the model differ\n");
    std::abort();
  }
  std::free(console);
  std::free(dat);
  std::free(dxf);
  return 0;
}
