#include "unit/converter_fixture.h"

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/entity_scanner.h"
#include "output/dat_writer.h"

void ConverterTest::SetUp() {
  resetConverterState();
  console = open_memstream(&consoleBuffer, &consoleSize);
  state.consoleOut = console;
  state.datFile = open_memstream(&datBuffer, &datSize);
}

void ConverterTest::TearDown() {
  if (state.datFile != nullptr) {
    fclose(state.datFile);
  }
  fclose(console);
  free(consoleBuffer);
  free(datBuffer);
  resetConverterState();
}

void ConverterTest::openDxfText(const std::string& dxf) {
  dxfBytes = dxf;
  // A stream of no bytes still needs a buffer to point at.
  dxfBytes.reserve(1);
  state.dxfFile = fmemopen(dxfBytes.data(), dxfBytes.size(), "r");
  startDxfInput();
}

void ConverterTest::openDxfFileWithText(const std::string& dxf) {
  state.dxfFile = std::tmpfile();
  ASSERT_NE(state.dxfFile, nullptr);
  ASSERT_EQ(fwrite(dxf.data(), 1, dxf.size(), state.dxfFile), dxf.size());
  ASSERT_EQ(fflush(state.dxfFile), 0);
  rewind(state.dxfFile);
  startDxfInput();
}

void ConverterTest::convert(const std::string& dxf) {
  openDxfText(dxf);
  scanResult = scanDxfFile();
}

std::string ConverterTest::consoleText() {
  if (state.datFile != nullptr) {
    flushRecords();
  }
  fflush(console);
  return std::string(consoleBuffer, consoleSize);
}

std::string ConverterTest::datText() {
  if (state.datFile != nullptr) {
    flushRecords();
    fflush(state.datFile);
  }
  return std::string(datBuffer, datSize);
}
