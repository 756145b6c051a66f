// Fuzz target: arbitrary bytes as the DXF file's contents, converted in
// memory. Both copies of every record must be the same bytes.
#include <cstdint>
#include <cstdlib>

#include "fuzz/in_memory_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  InMemoryConversion run = convertInMemory(data, size);
  if (run.closed != 0 || run.console != run.dat) {
    std::abort();
  }
  return 0;
}
