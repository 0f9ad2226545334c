// The editor's document: what it reads from a level file and that it writes the same bytes
// back where nothing was edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "engine/Storage.h"
#include "engine/Text.h"

namespace {

TEditLevel Loaded(const std::string& ABytes) {
  TEditLevel level;
  std::string error;
  EXPECT_TRUE(level.Load(ABytes, error)) << error;
  return level;
}

TEST(EditLevelRoundTrip, EveryShippedLevelInTheBuiltPackSavesToTheSameBytes) {
  TStorage pack(GRIMHOLLOW_BINARY_DIR "/Grimhollow.scd");
  ASSERT_TRUE(pack.LoadResource());
  int levels = 0;
  for (const std::string& name : pack.ResourceNames()) {
    if (name.rfind("Level", 0) != 0) continue;
    TMemoryStream ms;
    ASSERT_TRUE(pack.GetPackRes(name, ms));
    const std::string bytes(ms.Data.begin(), ms.Data.end());
    EXPECT_EQ(Loaded(bytes).Save(), bytes) << name;
    ++levels;
  }
  EXPECT_GE(levels, 9);
}

}  // namespace
