// The companions' one way of writing a count: its thousands set apart.
#include "companion_output/grouped_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(GroupedNumber, ThousandsSetApartBySign) {
  struct Case {
    long long value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {32767, "32,767"},
      {-32768, "-32,768"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {LLONG_MAX, "9,223,372,036,854,775,807"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(companion::groupedNumber(c.value), c.text) << c.value;
  }
}

}  // namespace
