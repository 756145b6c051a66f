#include "entities/layer_listing.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/angles.h"
#include "base/dxf_error.h"
#include "base/folded_name.h"

namespace dxfprep {
namespace {

// Room for every finite double with three decimals: up to 309 digits
// before the point, the sign, the point and the decimals.
constexpr size_t longestLengthText =
    std::numeric_limits<double>::max_exponent10 + 1 + 1 + 1 + 3;

std::string lengthText(double length) {
  char text[longestLengthText + 1];
  std::snprintf(text, sizeof text, "%.3f", length);
  return text;
}

constexpr size_t columns = 8;
using Row = std::array<std::string, columns>;
// The counts stand to the right of their columns, the names to the left.
constexpr bool alignedRight[columns] = {false, false, true, false,
                                        false, false, true, true};

void printRows(std::ostream& out, const std::vector<Row>& rows) {
  size_t widths[columns] = {};
  for (const Row& row : rows) {
    for (size_t i = 0; i < columns; ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  for (const Row& row : rows) {
    for (size_t i = 0; i < columns; ++i) {
      std::string padding(widths[i] - row[i].size(), ' ');
      if (alignedRight[i]) {
        out << padding << row[i];
      } else {
        out << row[i] << (i + 1 < columns ? padding : std::string());
      }
      out << (i + 1 < columns ? "  " : "\n");
    }
  }
}

}  // namespace

double segmentLength(Vec2 a, Vec2 b, double bulge) {
  double chord = length(b - a);
  // The arc turns through four times the angle whose tangent is the bulge;
  // over half that angle, its length is chord * angle / sin(angle).
  double half = 2 * std::atan(std::fabs(bulge));
  if (half == 0) {
    return chord;
  }
  return chord * half / std::sin(half);
}

void LayerListing::attribute(const std::string& layer, const std::string& kind,
                             const std::string& linetype) {
  Layer& entry = layers_[foldedName(layer)];
  if (entry.name.empty()) {
    entry.name = layer;
  }
  auto& [name, tally] = entry.byKind[{kind, foldedName(linetype)}];
  if (name.empty()) {
    name = linetype;
  }
  current_ = &tally;
  currentLayer_ = entry.name;
  currentKind_ = kind;
  ++current_->entities;
}

void LayerListing::addLength(double length) {
  if (!current_) {
    return;
  }
  current_->length += length;
  if (!std::isfinite(current_->length)) {
    throw CurveError("the length of the " + currentKind_ +
                     " entities on layer " + quoted(currentLayer_) +
                     " goes beyond the range of a double");
  }
}

void LayerListing::line(Vec2 start, Vec2 end) {
  addLength(length(end - start));
}

void LayerListing::arc(Vec2, double radius, double startDegrees,
                       double endDegrees) {
  // The radius times the sweep, in radians, converted first: in degrees
  // the product can overflow where the length does not.
  addLength(std::fabs(radius) *
            radiansOf(sweepDegrees(startDegrees, endDegrees)));
}

void LayerListing::circle(Vec2, double radius) {
  addLength(2 * pi * std::fabs(radius));
}

void LayerListing::polyline(const std::vector<PolyVertex>& vertices,
                            bool closed) {
  size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (size_t i = 0; i < segments && !vertices.empty(); ++i) {
    addLength(segmentLength(vertices[i].point,
                            vertices[(i + 1) % vertices.size()].point,
                            vertices[i].bulge));
  }
}

void LayerListing::print(std::ostream& out, const LayerTable& table) const {
  std::map<std::string, Layer> all = layers_;
  for (const auto& [folded, state] : table.layers()) {
    Layer& layer = all[folded];
    layer.name = state.name;  // the table's spelling
  }
  std::vector<Row> rows{{"LAYER", "STATE", "COLOUR", "LINETYPE", "KIND",
                         "DRAWN-AS", "ENTITIES", "LENGTH"}};
  for (const auto& [folded, layer] : all) {
    LayerState state = table.find(layer.name);
    std::string colour = std::to_string(state.colour);
    if (layer.byKind.empty()) {
      rows.push_back({layer.name, state.text(), colour, state.linetype, "-",
                      "-", "0", lengthText(0)});
    }
    for (const auto& [key, named] : layer.byKind) {
      const auto& [linetype, tally] = named;
      rows.push_back({layer.name, state.text(), colour, state.linetype,
                      key.first, linetype, std::to_string(tally.entities),
                      lengthText(tally.length)});
    }
  }
  printRows(out, rows);
}

}  // namespace dxfprep
