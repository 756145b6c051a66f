// The writing of every record, by the layout of dat_format.h, to the console
// and the DAT file. No other file formats record text.
#pragma once

#include "output/dat_format.h"

// Each writer builds one record and advances its kind's counter. The record
// reaches the console first and then datFile, with the same text: records
// are gathered in recordBuffer and written a buffer at a time, to the
// console, then to datFile, except that a console that is a terminal is
// given each record as soon as it is built. A failed write to datFile is
// remembered in datWriteError; the console's outcome is not looked at.
void writeLineRecord(double x1, double y1, double x2, double y2);
void writeArcRecord(double cx, double cy, double x1, double y1, double x2,
                    double y2, ArcDirection direction);
void writeCircleRecord(double cx, double cy, double r);

// Gets the freshly opened datFile ready for records.
void startDatOutput();

// Writes the records gathered so far to the console and to datFile.
void flushRecords();

// Writes the gathered records, then flushes and closes datFile. False when
// its data did not all reach the file, with the reason in datWriteError.
bool closeDatFile();
