#include "driver/entity_scanner.h"

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "output/dat_writer.h"
#include "translators/translators.h"

namespace {

struct EntityAction {
  LineText name;
  void (*translate)();  // null: the entity is recognised and passed over
};

// In this order; a line can match one name at most.
// clang-format off
constexpr EntityAction entityActions[] = {
    {"POINT\n", nullptr},
    {"LINE\n", translateLine},
    {"ARC\n", translateArc},
    {"POLYLINE\n", translatePolyline},
    {"CIRCLE\n", translateCircle},
    {"BLOCK\n", nullptr},
};
// clang-format on

}  // namespace

int scanDxfFile() {
  for (;;) {
    if (!readDxfLine()) {
      break;
    }
    if (lineEquals("ENTITIES\n")) {
      translateEntities();
    }
  }
  closeDatFile();
  return fclose(state.dxfFile) == 0 ? 0 : -1;
}

void translateEntities() {
  for (;;) {
    if (!readDxfLine() || lineEquals("ENDSEC\n")) {
      return;
    }
    for (const EntityAction& action : entityActions) {
      if (lineEquals(action.name)) {
        if (action.translate != nullptr) {
          action.translate();
        }
        break;
      }
    }
  }
}
