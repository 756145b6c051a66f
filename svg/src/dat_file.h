// Reads a whole DAT file into records, collecting the lines that are none.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "record.h"

struct BadLine {
  long number;  // counted from 1
  std::string problem;
};

struct DatContents {
  std::vector<Record> records;
  std::vector<BadLine> badLines;
  bool readFailed = false;
};

// Lines end in LF or CR LF; a last line without a line end still counts.
DatContents readDatFile(std::istream& in);
