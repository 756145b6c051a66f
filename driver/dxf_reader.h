// Reading the DXF file as text, one line at a time. Nothing else reads
// dxfFile.
#pragma once

#include <string_view>

// Gets the DXF file ready to be read from its first byte; dxfAtEnd clear.
void startDxfInput();

// Reads the next line into currentLine: up to and including a line feed, at
// most 125 characters, carriage returns dropped, nothing after a Ctrl-Z. A
// read that runs into the end of the data sets dxfAtEnd; one that finds no
// data at all leaves currentLine as it was. A read error ends the data too,
// and is remembered in dxfReadError.
void readDxfLine();

// Whether currentLine is exactly `text`, its line feed included.
bool lineEquals(std::string_view text);
