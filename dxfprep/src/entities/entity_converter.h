// What each kind of entity of the input becomes in the output, and what
// is counted of it in the report.
#pragma once

#include <string>
#include <vector>

#include "base/shapes.h"
#include "curves/planar_mapper.h"
#include "curves/stroke_font.h"
#include "dxf/block_table.h"
#include "dxf/entity.h"
#include "dxf/style_table.h"
#include "entities/block_count.h"
#include "entities/block_curves.h"
#include "entities/chosen_names.h"
#include "entities/dashes.h"
#include "entities/entity_budget.h"
#include "entities/entity_selection.h"
#include "entities/extents_survey.h"
#include "entities/finite_output.h"
#include "entities/layer_listing.h"
#include "entities/mline.h"
#include "entities/part_placement.h"
#include "entities/polyline_reader.h"
#include "entities/report.h"
#include "entities/wide_polyline.h"

namespace dxfprep {

// Where an entity is drawn: the map into the world, and the appearance of
// the reference that draws it, whose layer its entities on layer 0 take and
// whose linetype and colour its BYBLOCK ones take (nullptr in model space).
struct DrawContext {
  Affine placement;
  const Appearance* reference = nullptr;
};

// Turns each entity of the input into the entities the converter reads, in
// world coordinates, and counts what became of it. The selection decides
// which entities are drawn. The output holds at most `maxEntities` entities
// and vertices: an INSERT that would pass the bound is refused before it is
// drawn, naming the blocks it nests. No number that is not finite reaches
// the output.
class EntityConverter {
 public:
  EntityConverter(ShapeSink& sink, Report& report, const BlockTable& blocks,
                  const EntitySelection& selection, double tolerance,
                  long long maxEntities, long long maxSegments,
                  const PartPlacement& placement);

  // Converts the entity; entities that belong to it (a POLYLINE's vertices,
  // an INSERT's attributes) are taken from the source. An entity whose
  // groups contradict each other is left out, with a warning of its line.
  void convert(const Entity& entity, EntitySource& source,
               const DrawContext& context);
  // Draws what had to wait for the end of the drawing: the MLINEs, whose
  // styles stand in the OBJECTS section after the entities.
  void finish(const MlineStyles& styles);
  // Each entity drawn, with its layer, kind and linetype, is told to the
  // listing.
  void listTo(LayerListing& listing) {
    listing_ = &listing;
  }
  // What dash patterns are multiplied by, besides each entity's own scale
  // (group 48): $LTSCALE and the factor the coordinates are multiplied by.
  void setLinetypeScale(double scale) {
    linetypeScale_ = scale;
  }
  // The linetypes and colours that the entities met are drawn with.
  const DrawingNames& linetypesMet() const {
    return linetypesMet_;
  }
  const DrawingNames& coloursMet() const {
    return coloursMet_;
  }
  // Text is lettered with the font, to the widths of its style; left out
  // where no font is given.
  void letterWith(const StrokeFont* font, const StyleTable& styles) {
    font_ = font;
    styles_ = &styles;
  }
  // Wide polylines drawn as their edges (--widths), not their centre lines.
  void drawWidths(bool widths) {
    widths_ = widths;
  }
  // Whether the curves of blocks are approximated once for all placements
  // that keep their shape (on unless a check turns it off).
  void useBlockCurves(bool use) {
    useBlockCurves_ = use;
  }
  // The survey is told the kind, layer and line of each entity drawn.
  void surveyTo(ExtentsSurvey& survey) {
    survey_ = &survey;
  }

 private:
  struct WaitingMline {
    Entity entity;
    Affine placement;
    Appearance appearance;
  };

  void dispatch(const Entity& entity, EntitySource& source,
                const DrawContext& context);
  void convertLine(const Entity& entity, const Affine& placement);
  void convertCircle(const Entity& entity, const Affine& placement);
  void convertArc(const Entity& entity, const Affine& placement);
  void convertPolyline(const Entity& entity, EntitySource& source,
                       const Affine& placement);
  void convertLightweightPolyline(const Entity& entity,
                                  const Affine& placement);
  void convertCurve(const Entity& entity, const Affine& placement);
  void convertText(const Entity& entity, const Affine& placement);
  void convertFace(const Entity& entity, const Affine& placement);
  bool drawsBand(const PolylineShape& shape) const;
  MapResult drawOutline(const Affine& map, const WideOutline& outline);
  void convertHatch(const Entity& entity, const Affine& placement);
  void convertInsert(const Entity& entity, EntitySource& source,
                     const DrawContext& context, const Appearance& appearance);
  void explodeBlock(const Block& block, const DrawContext& context,
                    InputPlace place);
  void checkExplosion(const Entity& entity, const Block& block, long copies,
                      const Appearance& appearance);
  void leaveOut(const Entity& entity, EntitySource& source, LeftOut reason,
                const Appearance& appearance);
  // The attributes of an INSERT: lettered where text is, else left out.
  void takeAttributes(const Entity& insert, EntitySource& source,
                      const DrawContext& context, bool drawn);
  void record(const std::string& type, const MapResult& result, bool exact);
  void listEntity(const Appearance& appearance, const std::string& kind);
  // The dashes the entity's linework is drawn with; none where solid.
  void setDashes(const Entity& entity, const Appearance& appearance);
  void tellSurvey(const std::string& kind, const std::string& layer,
                  InputPlace place);

  std::vector<std::string> openBlocks_;  // the chain of blocks being drawn
  FiniteOutput finite_;
  PlacingSink placing_;
  EntityBudget budget_;
  Report& report_;
  const BlockTable& blocks_;
  const EntitySelection& selection_;
  BlockCounter counter_;
  double tolerance_;
  DashingSink dashes_;
  bool placed_;  // --mirror or --rotate
  PlanarMapper mapper_;
  BlockCurves blockCurves_;
  bool useBlockCurves_ = true;
  std::vector<WaitingMline> waitingMlines_;
  const StrokeFont* font_ = nullptr;
  const StyleTable* styles_ = nullptr;
  LayerListing* listing_ = nullptr;
  ExtentsSurvey* survey_ = nullptr;
  int listedDepth_ = 0;  // within a dimension, which is listed as a whole
  double linetypeScale_ = 1;
  bool dashed_ = false;  // the entity being drawn is cut into dashes
  bool widths_ = false;
  DrawingNames linetypesMet_;
  DrawingNames coloursMet_;
};

}  // namespace dxfprep
