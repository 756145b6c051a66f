/*
 * Draws random entities and writes them to the sink, one for each writeOne call. A first draw
 * selects the kind; the writer of that kind then draws style, position and size, writes the groups
 * and raises its counts. All draws come from one shared random source, so adding, dropping or
 * reordering one can change everything written after it. Sink and random source are held by
 * reference and must outlive the object.
 */
#include "entity_mix.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "drawing_layout.h"
#include "dxf_sink.h"
#include "random_source.h"

namespace {

constexpr std::int64_t mm = microsPerUnit;
constexpr std::int64_t fullTurn = 360 * microsPerUnit;

// Repeats act as weights: outline fills three of the seven places.
constexpr int geometryLayers[] = {outline, outline, outline,   layerZero,
                                  hidden,  center,  dimensions};

// Drilled and tapped hole radii in millionths of a millimetre.
constexpr std::int64_t holeRadii[] = {1'600'000, 2'100'000, 2'750'000,
                                      3'300'000, 4'300'000, 5'250'000,
                                      6'500'000, 8'500'000, 10'500'000};

constexpr std::string_view texts[] = {
    "DETAIL A",         "SECTION B-B",        "R12.5",
    "M8 x 1.25",        "SCALE 1:2",          "4 HOLES",
    "MATERIAL: S235JR", "ALL EDGES 0.5 x 45", "PART NO. 4711-03",
};

}  // namespace

EntityMix::EntityMix(DxfSink& sink, RandomSource& random, MixKind kind)
    : sink_(sink),
      random_(random),
      kind_(kind),
      scale_(kind.cad ? cadScale : 1) {}

void EntityMix::writeOne() {
  // A dense mix stops at 89 and so does not reach the last three branches; LINE then takes 45 of
  // 90 values, half of the entities.
  const std::int64_t draw = random_.between(0, kind_.dense ? 89 : 99);
  if (draw < 45) {
    writeLine();
  } else if (draw < 60) {
    writeArc();
  } else if (draw < 70) {
    writeCircle();
  } else if (draw < 90) {
    writePolyline();
  } else if (draw < 94) {
    writeText();
  } else if (draw < 97) {
    writePoint();
  } else {
    writeInsert();
  }
}

void EntityMix::writeLine() {
  const EntityStyle style =
      pickStyle(random_.pick(std::span<const int>(geometryLayers)));
  const Point start = pointOnSheet();
  writeLineEntity(sink_, style, start, stepFrom(start));
  ++counts_.lines;
}

void EntityMix::writeArc() {
  const EntityStyle style =
      pickStyle(random_.percentChance(80) ? outline : hidden);
  // Each draw is its own statement: the order in which function arguments
  // are evaluated is unspecified, and the drawing must not depend on it.
  const Point centre = pointOnSheet();
  const std::int64_t radius = random_.between(mm / 2, 80 * mm) * scale_;
  const std::int64_t startAngle = random_.between(0, fullTurn - 1);
  // The sweep stays between 5 and 355 degrees, so start and end cannot coincide. The remainder
  // brings the end back below a full turn: 300 + 90 gives 30.
  const std::int64_t sweep = random_.between(5 * mm, 355 * mm);
  writeArcEntity(sink_, style, centre, radius, startAngle,
                 (startAngle + sweep) % fullTurn);
  ++counts_.arcs;
}

void EntityMix::writeCircle() {
  const bool isHole = random_.percentChance(70);
  // Hole radii are used as the table has them; scale_ enlarges only the other circles.
  const std::int64_t radius =
      isHole ? random_.pick(std::span<const std::int64_t>(holeRadii))
             : random_.between(mm / 2, 120 * mm) * scale_;
  const EntityStyle style = pickStyle(isHole ? holes : outline);
  writeCircleEntity(sink_, style, pointOnSheet(), radius);
  ++counts_.circles;
}

void EntityMix::writeText() {
  const Point at = pointOnSheet();
  beginEntity(sink_, "TEXT", pickStyle(annotation));
  sink_.point(10, at.x, at.y);
  sink_.real(40, random_.percentChance(70) ? 3'500'000 : 5'000'000);
  sink_.text(1, random_.pick(std::span<const std::string_view>(texts)));
  if (random_.percentChance(20)) {
    // Angles are in millionths too, so mm serves here as one degree.
    sink_.real(50, 90 * mm);
  }
  ++counts_.passedOver;
}

void EntityMix::writePoint() {
  const Point at = pointOnSheet();
  beginEntity(sink_, "POINT", pickStyle(center));
  sink_.point(10, at.x, at.y);
  ++counts_.passedOver;
}

void EntityMix::writeInsert() {
  const Point at = pointOnSheet();
  beginEntity(sink_, "INSERT", pickStyle(layerZero));
  sink_.text(2, random_.pick(std::span<const std::string_view>(blockNames)));
  sink_.point(10, at.x, at.y);
  if (random_.percentChance(30)) {
    // Multiplied before halving, so a draw of 3 gives 1'500'000, a factor of 1.5, for all three
    // axes.
    const std::int64_t scale = random_.between(1, 4) * mm / 2;
    sink_.real(41, scale);
    sink_.real(42, scale);
    sink_.real(43, scale);
  }
  if (random_.percentChance(30)) {
    sink_.real(50, random_.between(0, 3) * 90 * mm);
  }
  ++counts_.passedOver;
}

// Most entities take colour and linetype from their layer; some override
// them, as hand-edited drawings do.
EntityStyle EntityMix::pickStyle(int layerIndex) {
  EntityStyle style{layers[layerIndex].name};
  if (random_.percentChance(4)) {
    style.linetype = random_.pick(std::span<const std::string_view>(linetypes));
  }
  if (random_.percentChance(15)) {
    // The range starts at 1 because 0 means by layer and would leave group 62 out.
    style.colour = static_cast<int>(random_.between(1, 9));
  }
  return style;
}

Point EntityMix::pointOnSheet() {
  constexpr std::int64_t margin = 15 * mm;
  // Inside braces the draws run from left to right, x before y, unlike draws in function
  // arguments.
  return {random_.between(margin, sheetWidth * scale_ - margin),
          random_.between(margin, sheetHeight * scale_ - margin)};
}

// The next point of an outline: mostly along an axis, as in machine parts,
// and turned back where it would leave the sheet.
Point EntityMix::stepFrom(Point from) {
  const std::int64_t length = random_.between(mm / 2, 120 * mm) * scale_;
  const std::int64_t kind = random_.between(0, 9);
  // Kinds 0 to 2 run along x, 3 to 5 along y, and 6 to 9 draw both parts separately, dx before dy.
  std::int64_t dx = kind < 3   ? length
                    : kind < 6 ? 0
                               : random_.between(-length, length);
  std::int64_t dy = kind < 3   ? 0
                    : kind < 6 ? length
                               : random_.between(-length, length);
  if (random_.percentChance(50)) {
    dx = -dx;
    dy = -dy;
  }
  // One reversal is enough as long as from lies on the sheet, since a step is at most 120 mm
  // against 1189 and 841, all times scale_. At x = 1180 a step of 50 would reach 1230, so it goes
  // back to 1130.
  if (from.x + dx < 0 || from.x + dx > sheetWidth * scale_) {
    dx = -dx;
  }
  if (from.y + dy < 0 || from.y + dy > sheetHeight * scale_) {
    dy = -dy;
  }
  return {from.x + dx, from.y + dy};
}
