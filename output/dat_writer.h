// DAT record layouts, and the writing of every record to the console and the
// DAT file. No other file formats record text.
#pragma once

// The letter that ends an A record: which way the arc runs from its start
// point to its end point.
enum class ArcDirection : char {
  counterClockwise = 'N',
  clockwise = 'S',
};

// Each writer puts one record on the console, then the same text into
// datFile, then advances its kind's counter. Records are gathered and
// written in large blocks, the console's copy first; a terminal gets each
// record at once. A failed write to datFile is remembered in datWriteError;
// the console's outcome is not looked at.
void writeLineRecord(double x1, double y1, double x2, double y2);
void writeArcRecord(double cx, double cy, double x1, double y1, double x2,
                    double y2, ArcDirection direction);
void writeCircleRecord(double cx, double cy, double r);

// Builds the record of a request queued by one of the writers above.
struct RecordRequest;
void buildRequestedRecord(const RecordRequest& request);

// Gets the freshly opened datFile ready for records.
void startDatOutput();

// Writes the records gathered so far to the console and to datFile.
void flushRecords();

// Writes the gathered records, then flushes and closes datFile. False when
// its data did not all reach the file, with the reason in datWriteError.
bool closeDatFile();
