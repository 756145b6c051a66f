/*
 * Runs dxfprep on bytes held in memory and returns what came of it as plain values. A preparation
 * or a layer listing goes through runCatching, which puts a line reader over the bytes, collects
 * the output in a string and turns dxfprep's two kinds of exception into an end state and a
 * message. A prepared output can then be fed to recordsOf, which prepares it once more into a
 * RecordTally instead of a writer, giving the lengths by kind.
 */
#include "fuzz/dxfprep_in_memory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "cli/run_drawing.h"
#include "dxf/group_reader.h"
#include "dxf/line_reader.h"
#include "entities/layer_listing.h"
#include "entities/prepare.h"
#include "fuzz/memory_file.h"

namespace {

using dxfprep::PolyVertex;
using dxfprep::Vec2;

template <typename Work>
PrepRun runCatching(std::string_view drawing, Work work) {
  // Declared before the reader, so it is destroyed after it: the reader works on this object's
  // descriptor.
  MemoryFile input(reinterpret_cast<const std::uint8_t*>(drawing.data()),
                   drawing.size());
  dxfprep::LineReader lines(input.descriptor());
  std::ostringstream out;
  PrepRun run;
  try {
    work(lines, out, run);
  } catch (const dxfprep::DxfError& error) {
    run.end = PrepRun::End::drawingError;
    run.error = error.what();
  } catch (const dxfprep::FileError& error) {
    run.end = PrepRun::End::fileError;
    run.error = error.what();
  }
  // Taken after a caught error too, so a refused run keeps whatever was written before the throw.
  run.output = out.str();
  return run;
}

// The half angle of an arc, in radians, and what it stretches a length by.
double stretchOfHalfAngle(double half) {
  // Avoids 0/0; the ratio tends to 1 as the arc flattens.
  if (half == 0) {
    return 1;
  }
  double sine = std::sin(half);
  // A NaN half angle fails the comparison too, and gives infinity.
  return sine > 0 ? half / sine : std::numeric_limits<double>::infinity();
}

class RecordTally : public dxfprep::ShapeSink {
 public:
  explicit RecordTally(DrawingRecords& records) : records_(records) {}

  void line(Vec2 start, Vec2 end) override {
    see(start);
    see(end);
    add(records_.lines, dxfprep::length(end - start), 1);
  }
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override {
    see(centre);
    seeValue(radius);
    double sweep = dxfprep::normalizedDegrees(endDegrees - startDegrees);
    // Equal angles count as a full turn, not as an arc of length zero.
    if (sweep == 0) {
      sweep = 360;
    }
    // Radius 2 and a sweep of 90 degrees give length pi, half angle pi/4 and a stretch of about
    // 1.11.
    add(records_.arcs, std::fabs(radius) * sweep * (dxfprep::pi / 180),
        stretchOfHalfAngle(sweep * (dxfprep::pi / 360)));
  }
  void circle(Vec2 centre, double radius) override {
    see(centre);
    seeValue(radius);
    add(records_.circles, 2 * dxfprep::pi * std::fabs(radius), 1);
  }
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override {
    size_t n = vertices.size();
    size_t segments = closed ? n : n - 1;
    // For an open polyline without vertices n - 1 wraps round to a huge count, so n > 0 is what
    // stops the loop. Three vertices make two segments open and three closed, the modulo leading
    // back to the first.
    for (size_t i = 0; i < segments && n > 0; ++i) {
      Vec2 from = vertices[i].point;
      Vec2 to = vertices[(i + 1) % n].point;
      double bulge = vertices[i].bulge;
      see(from);
      see(to);
      if (!std::isfinite(bulge)) {
        records_.finite = false;
      }
      double length = dxfprep::segmentLength(from, to, bulge);
      if (bulge == 0) {
        add(records_.lines, length, 1);
      } else {
        // A bulge is the tangent of a quarter of the arc's angle, so twice its arctangent is the
        // half angle: bulge 1, a semicircle, gives pi/2.
        add(records_.arcs, length,
            stretchOfHalfAngle(2 * std::atan(std::fabs(bulge))));
      }
    }
  }

 private:
  void seeValue(double value) {
    if (!std::isfinite(value)) {
      records_.finite = false;
    }
    // A NaN never replaces the maximum in this argument order; only the flag records it.
    records_.largestCoordinate =
        std::max(records_.largestCoordinate, std::fabs(value));
  }
  void see(Vec2 p) {
    seeValue(p.x);
    seeValue(p.y);
  }
  void add(std::vector<double>& kind, double length, double stretch) {
    if (!std::isfinite(length)) {
      records_.finite = false;
    }
    // Kept even when not finite, so the vector's size remains the record count.
    kind.push_back(length);
    records_.stretch = std::max(records_.stretch, stretch);
  }

  DrawingRecords& records_;
};

}  // namespace

dxfprep::CommandLine fuzzCommandLine(long long maxEntities) {
  dxfprep::CommandLine commandLine;
  commandLine.inputs = {"fuzz.dxf"};
  commandLine.output = "fuzz.out";
  commandLine.prepare.maxEntities = maxEntities;
  return commandLine;
}

PrepRun prepareInMemory(const dxfprep::CommandLine& commandLine,
                        std::string_view drawing, bool dat) {
  return runCatching(drawing, [&](dxfprep::LineReader& lines, std::ostream& out,
                                  PrepRun& run) {
    dxfprep::PreparedDrawing prepared = dxfprep::prepareAndWrite(
        commandLine, lines, dat, out, "fuzz.out", true);
    // Reached only if nothing was thrown; a refused run keeps its default counts and no order.
    run.records = prepared.records;
    run.order = prepared.order;
  });
}

PrepRun listLayersInMemory(const dxfprep::CommandLine& commandLine,
                           std::string_view drawing) {
  return runCatching(
      drawing, [&](dxfprep::LineReader& lines, std::ostream& out, PrepRun&) {
        dxfprep::writeLayerListing(commandLine, lines, out);
      });
}

std::optional<std::string> asciiRendering(std::string_view drawing) {
  if (!drawing.starts_with("AutoCAD Binary DXF\r\n\x1a")) {
    return std::nullopt;
  }
  MemoryFile input(reinterpret_cast<const std::uint8_t*>(drawing.data()),
                   drawing.size());
  dxfprep::LineReader lines(input.descriptor());
  dxfprep::GroupReader reader(lines);
  std::string text;
  try {
    while (std::optional<dxfprep::Group> group = reader.next()) {
      for (char c : group->value) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 32 && c != '\t') {
          return std::nullopt;
        }
      }
      text += std::to_string(group->code) + '\n' + group->value + '\n';
    }
  } catch (const dxfprep::DxfError&) {
    return std::nullopt;
  }
  return text;
}

DrawingRecords recordsOf(std::string_view prepared) {
  MemoryFile input(reinterpret_cast<const std::uint8_t*>(prepared.data()),
                   prepared.size());
  dxfprep::LineReader lines(input.descriptor());
  DrawingRecords records;
  RecordTally tally(records);
  dxfprep::Report report;
  try {
    // Default options, so the entity limit of the run that made the drawing is not carried over.
    dxfprep::prepareDrawing(lines, tally, report, dxfprep::PrepareOptions());
  } catch (const dxfprep::DxfError& error) {
    finding(std::string("a prepared drawing cannot be read again: ") +
            error.what());
  }
  return records;
}
