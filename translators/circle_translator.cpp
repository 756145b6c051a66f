#include "output/dat_writer.h"
#include "translators/group_value.h"
#include "translators/translators.h"

// An entity whose lookups run into the end of the input writes nothing.
void translateCircle() {
  double cx;
  double cy;
  double r;
  if (findGroupValue(groupX, &cx) && findGroupValue(groupY, &cy) &&
      findGroupValue(groupRadius, &r)) {
    writeCircleRecord(cx, cy, r);
  }
}
