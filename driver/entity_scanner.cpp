#include "driver/entity_scanner.h"

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/line_search.h"
#include "output/dat_writer.h"
#include "translators/translators.h"

namespace {

constexpr LineText entitiesSectionLines[] = {"ENTITIES\n"};

// The line that ends the section, then the entity names in their order;
// a line can match one of them at most.
constexpr LineText sectionLines[] = {
    "ENDSEC\n",   "POINT\n",  "LINE\n",  "ARC\n",
    "POLYLINE\n", "CIRCLE\n", "BLOCK\n",
};
constexpr int sectionEnd = 0;

// The translator of each name; null where the entity is recognised and
// passed over.
constexpr void (*entityTranslators[])() = {
    nullptr,           nullptr,         translateLine, translateArc,
    translatePolyline, translateCircle, nullptr,
};
static_assert(sizeof entityTranslators / sizeof entityTranslators[0] ==
              sizeof sectionLines / sizeof sectionLines[0]);

}  // namespace

int scanDxfFile() {
  while (readUntilOneOf(entitiesSectionLines) >= 0) {
    translateEntities();
  }
  closeDatFile();
  return fclose(state.dxfFile) == 0 ? 0 : -1;
}

void translateEntities() {
  for (;;) {
    int found = readUntilOneOf(sectionLines);
    if (found < 0 || found == sectionEnd) {
      return;
    }
    if (entityTranslators[found] != nullptr) {
      entityTranslators[found]();
    }
  }
}
