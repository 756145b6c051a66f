#include "output/dat_writer.h"
#include "translators/group_value.h"
#include "translators/translators.h"

// An entity whose lookups run into the end of the input writes nothing: a
// record of values never read would be wrong.
void translateLine() {
  double x1;
  double y1;
  double x2;
  double y2;
  if (findGroupValue(groupX, &x1) && findGroupValue(groupY, &y1) &&
      findGroupValue(groupEndX, &x2) && findGroupValue(groupEndY, &y2)) {
    writeLineRecord(x1, y1, x2, y2);
  }
}
