// The table of --list-layers: per layer and kind, the entities and the
// length of their linework.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "base/shapes.h"
#include "dxf/layer_table.h"

namespace dxfprep {

// The table of --list-layers: each layer's state, colour and linetype and,
// per entity kind and linetype the entities are drawn with, how many
// entities of model space there are and the length of the linework they
// draw (an INSERT's entities under their own kinds, layers and linetypes, a
// dimension as a whole). Takes the place of the output.
class LayerListing : public ShapeSink {
 public:
  // One more entity of the kind on the layer, drawn with the linetype; the
  // shapes that follow, up to the next call, are its linework. A length
  // that goes beyond the range of a double throws CurveError, to which the
  // converter adds the entity being drawn and its line.
  void attribute(const std::string& layer, const std::string& kind,
                 const std::string& linetype);
  // Every layer of the table, and every other layer an entity is on.
  void print(std::ostream& out, const LayerTable& layers) const;

  void line(Vec2 start, Vec2 end) override;
  void arc(Vec2 centre, double radius, double startDegrees,
           double endDegrees) override;
  void circle(Vec2 centre, double radius) override;
  void polyline(const std::vector<PolyVertex>& vertices, bool closed) override;

 private:
  struct Tally {
    long entities = 0;
    double length = 0;
  };
  struct Layer {
    std::string name;  // as first met
    // By kind and folded linetype name, each with the linetype as met.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, Tally>>
        byKind;
  };
  void addLength(double length);

  std::map<std::string, Layer> layers_;  // by folded name
  Tally* current_ = nullptr;
  std::string currentLayer_, currentKind_;
};

// The length of a polyline segment from a to b with the bulge.
double segmentLength(Vec2 a, Vec2 b, double bulge);

}  // namespace dxfprep
