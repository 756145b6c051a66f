#include <gtest/gtest.h>

#include "companion_output/output_target.h"

namespace {

// The temporary name is the final one, cut to make room, then ".tmp" and six
// characters; it is never longer than the folder allows.
TEST(TemporaryName, FitsTheLongestNameOfTheFolder) {
  struct Case {
    size_t finalLength;
    long longest;
    size_t kept;  // characters of the final name at its start
  };
  const Case cases[] = {
      {7, 255, 7},     {245, 255, 245}, {246, 255, 245},
      {255, 255, 245}, {20, 14, 4},     {14, 14, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.finalLength) + " in " +
                 std::to_string(c.longest));
    std::string finalName(c.finalLength, 'n');
    std::string name = companion::temporaryNameFor(finalName, c.longest, 0);
    EXPECT_EQ(name, std::string(c.kept, 'n') + ".tmpaaaaaa");
  }
}

TEST(TemporaryName, RandomPartTakesSixCharacters) {
  // 1 + 2 * 62 + 61 * 62 * 62: "b", "c", then "9" in the third place.
  unsigned long random = 1 + 2 * 62 + 61 * 62 * 62;
  EXPECT_EQ(companion::temporaryNameFor("a.dxf", 255, random),
            "a.dxf.tmpbc9aaa");
}

}  // namespace
