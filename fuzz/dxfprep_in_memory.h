// dxfprep's work on a drawing held in memory, as its fuzz targets run it:
// the drawing's bytes in; the output's bytes, or the message of the error
// that ended the run, out. Also what the targets compare of the outputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "fuzz/finding.h"
#include "ordering/contour_order.h"
#include "writing/dxf_writer.h"

// How a run ended: with its output, refused for its drawing (DxfError), or
// failed on a file of its own (FileError), which no drawing may cause.
struct PrepRun {
  enum class End { done, drawingError, fileError };
  End end = End::done;
  std::string error;
  std::string output;  // the prepared drawing, the DAT file or the table
  dxfprep::RecordCounts records;
  std::optional<dxfprep::OrderSummary> order;
};

// dxfprep's default options for one drawing, with at most `maxEntities`
// entities in the output: enough for every plain drawing of a few kilobytes,
// few enough that a drawing whose blocks or curves multiply its entities
// stays quick.
dxfprep::CommandLine fuzzCommandLine(long long maxEntities);

// The prepared drawing, or with `dat` the DAT file made of it.
PrepRun prepareInMemory(const dxfprep::CommandLine& commandLine,
                        std::string_view drawing, bool dat);
// The table of --list-layers.
PrepRun listLayersInMemory(const dxfprep::CommandLine& commandLine,
                           std::string_view drawing);

// The records the converter makes of a prepared drawing, by kind, each as
// its length (as --list-layers measures it), and what bounds the change of
// a length when an end moves.
struct DrawingRecords {
  std::vector<double> lines;  // one per L record
  std::vector<double> arcs;
  std::vector<double> circles;
  double largestCoordinate = 0;  // of any end, centre or radius
  // The most any record's length changes for a move of one of its ends by
  // one unit: 1 for a line, more for an arc the more it bends.
  double stretch = 1;
  bool finite = true;  // every length and coordinate
};

// A binary drawing written again as ASCII, group by group: the code line,
// then the value's text as the reader gives it. Nothing for a drawing that
// is not binary, cannot be read through, or holds a value that no line of
// an ASCII file can (a line end or another control character).
std::optional<std::string> asciiRendering(std::string_view drawing);

// Reads a prepared drawing as dxfprep reads any drawing; one that cannot be
// read again is a finding.
DrawingRecords recordsOf(std::string_view prepared);
