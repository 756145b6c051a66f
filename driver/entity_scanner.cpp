#include "driver/entity_scanner.h"

#include <string_view>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "output/dat_writer.h"
#include "translators/translators.h"

namespace {

using namespace std::string_view_literals;

struct EntityAction {
  std::string_view name;
  void (*translate)();  // null: the entity is recognised and passed over
};

// In this order; a line can match one name at most.
// clang-format off
constexpr EntityAction entityActions[] = {
    {"POINT\n"sv, nullptr},
    {"LINE\n"sv, translateLine},
    {"ARC\n"sv, translateArc},
    {"POLYLINE\n"sv, translatePolyline},
    {"CIRCLE\n"sv, translateCircle},
    {"BLOCK\n"sv, nullptr},
};
// clang-format on

}  // namespace

int scanDxfFile() {
  for (;;) {
    readDxfLine();
    if (state.dxfAtEnd) {
      break;
    }
    if (lineEquals("ENTITIES\n"sv)) {
      translateEntities();
    }
  }
  closeDatFile();
  return fclose(state.dxfFile) == 0 ? 0 : -1;
}

void translateEntities() {
  for (;;) {
    readDxfLine();
    if (state.dxfAtEnd || lineEquals("ENDSEC\n"sv)) {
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
