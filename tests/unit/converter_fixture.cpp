/*
 * Gives each test a reset converter state whose console and DAT output go to memory streams.
 * SetUp() must run before a drawing is opened, since both ways of opening pass its DAT stream to
 * startConversion(). The text getters flush before they copy, so they can be called in mid-test.
 */
#include "unit/converter_fixture.h"

#include <unistd.h>

#include "driver/converter_state.h"
#include "driver/entity_scanner.h"
#include "driver/start_up.h"
#include "output/dat_writer.h"

void ConverterTest::SetUp() {
  resetConverterState();
  console = open_memstream(&consoleBuffer, &consoleSize);
  state.consoleOut = console;
  datStream = open_memstream(&datBuffer, &datSize);
  // The writer's tests write records without a drawing.
  state.datFile = datStream;
}

void ConverterTest::TearDown() {
  if (state.datFile != nullptr) {
    fclose(state.datFile);
  }
  fclose(console);
  // The streams write into these buffers until they are closed, so they are freed afterwards.
  free(consoleBuffer);
  free(datBuffer);
  resetConverterState();
}

void ConverterTest::openDxfText(const std::string& dxf) {
  // Kept in a member because the stream from fmemopen reads this memory directly, after this
  // method has returned.
  dxfBytes = dxf;
  // A stream of no bytes still needs a buffer to point at.
  dxfBytes.reserve(1);
  startConversion(fmemopen(dxfBytes.data(), dxfBytes.size(), "r"), datStream);
}

void ConverterTest::openDxfFileWithText(const std::string& dxf) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  int descriptor = fileno(file);
  ASSERT_EQ(write(descriptor, dxf.data(), dxf.size()),
            static_cast<ssize_t>(dxf.size()));
  // Writing moved the descriptor's offset to the end.
  ASSERT_EQ(lseek(descriptor, 0, SEEK_SET), 0);
  startConversion(file, datStream);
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
