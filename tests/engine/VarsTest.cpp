/*
 * Checks lookup of game variables by name and by id, on a TVars made fresh in each test. Names
 * must match whole but in any case, and an unknown name answers id 0.
 */
#include <gtest/gtest.h>

#include "engine/Vars.h"

namespace {

TEST(VarsTest, GetIdByStringTakesTheWholeNameInAnyCase) {
  TVars vars;
  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {{"varAllowToContinue", 1}, {"VARALLOWTOFINISH", 2}, {"varallowtonewgame", 3}, {"", 0},
               {"varAllowToFinish ", 0},  {" varAllowToFinish", 0}, {"varAllowTo", 0},      {"Unknown", 0}};
  for (const Case& c : cases) EXPECT_EQ(vars.GetIdByString(c.name), c.id) << "'" << c.name << "'";
}

TEST(VarsTest, FlagsByIdAndInit) {
  TVars vars;
  for (int32_t id : {-1, 0, 1, 2, 3, 4}) EXPECT_FALSE(vars.BoolById(id));
  vars.Vars[varAllowToFinish].BoolFlag = true;
  // Id 0 is the answer for an unknown name, so BoolById(0) stays false even with this flag set.
  vars.Vars[0].BoolFlag = true;
  EXPECT_TRUE(vars.BoolById(2));
  EXPECT_FALSE(vars.BoolById(0));
  EXPECT_FALSE(vars.BoolById(3));
  vars.VarList = {"%BackWallColor=(1,2,3)"};
  vars.Vars[1].Name = "x";
  vars.Vars[1].Color.Black();
  vars.Init();
  EXPECT_TRUE(vars.VarList.empty());
  for (const TVarsItem& item : vars.Vars) {
    EXPECT_FALSE(item.BoolFlag);
    EXPECT_EQ(item.Name, "");
    EXPECT_EQ(item.Color, colorWhite);
  }
}

TEST(VarsTest, ColourVariablesByWholeName) {
  TVars vars;
  // The third entry repeats the first name in lower case, and the lookup takes the earlier one.
  // The percent sign belongs to the name, so asking without it fails.
  vars.VarList = {"%BackWallColor=(1,2,3)", "%SideWallColor=(4,5,6)", "%backwallcolor=(7,7,7)"};
  std::string v;
  EXPECT_TRUE(vars.GetVar("%BACKWALLCOLOR", v));
  EXPECT_EQ(v, "(1,2,3)");
  EXPECT_TRUE(vars.GetVar("%SideWallColor", v));
  EXPECT_EQ(v, "(4,5,6)");
  EXPECT_FALSE(vars.GetVar("BackWallColor", v));
  EXPECT_FALSE(vars.GetVar("%PlatformColor", v));
}

}  // namespace
