// Fuzz target: arbitrary bytes as the DXF file's contents, converted in
// memory by the converter and by the plain model of its rules; the records
// must be the same bytes. The trap is not armed here, so a value that is not
// finite goes on as it is, in both.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/in_memory_conversion.h"
#include "model/conversion_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  InMemoryConversion run = convertInMemory(data, size);
  ModelRun model = runConversionModel(
      std::string(reinterpret_cast<const char*>(data), size), false);
  if (model.records != run.dat || model.records != run.console) {
    std::fprintf(stderr, "the converter and the model differ\n");
    std::abort();
  }
  return 0;
}
