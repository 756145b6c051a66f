// A fresh converter state per test, DXF text fed from memory, and the
// console and DAT text collected in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

class ConverterTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `dxf` the DXF file's contents and collects the output in memory.
  void openDxfText(const std::string& dxf);

  // Makes `dxf` the contents of a temporary file, read through its
  // descriptor as the program reads the drawing.
  void openDxfFileWithText(const std::string& dxf);

  // Runs the scan over `dxf` as a whole conversion does.
  void convert(const std::string& dxf);

  // What the console and the DAT file received; closes the DAT stream.
  std::string consoleText();
  std::string datText();

  std::string dxfBytes;
  char* consoleBuffer = nullptr;
  std::size_t consoleSize = 0;
  char* datBuffer = nullptr;
  std::size_t datSize = 0;
  FILE* console = nullptr;
  FILE* datStream = nullptr;
  int scanResult = 0;
};
