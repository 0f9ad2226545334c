// A level made only through the editor's commands, saved into a mod folder the way the editor
// saves, and played by grimhollow-sim: walking right takes the heart and then the exit; a
// "# Spawn=" start past the heart leaves the exit shut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "editor/LevelSave.h"
#include "editor/PaintCells.h"
#include "editor/ResizeLevel.h"
#include "editor/SetLevelKey.h"
#include "editor/UndoStack.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "game/Level.h"
#include "game/LevelCheck.h"
#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::WriteTextFile;

TEST(EditorRunner, ALevelBuiltByTheEditorsCommandsIsPlayedToItsExit) {
  TStorage pack(RealPackPath());
  ASSERT_TRUE(pack.LoadResource());
  const int32_t number = LevelCount(pack) + 1;
  const std::string mod = MakeTempDir() + "/mods";
  pack.UseModFolder(mod, false, [](const std::string&) {});

  // A room of rock with the spawn, a heart and the exit on its floor, in a row.
  TEditLevel level = TEditLevel::NewLevel(6, 4);
  TUndoStack stack;
  ASSERT_TRUE(stack.Push(level, TResizeLevel(14, 6)));
  ASSERT_TRUE(stack.Push(level, TPaintCells::Rectangle(0, 5, 13, 5, '#', level)));
  ASSERT_TRUE(stack.Push(level, TPaintCells::Rectangle(13, 0, 13, 5, '#', level)));
  ASSERT_TRUE(stack.Push(level, TPaintCells::Rectangle(0, 0, 13, 0, '#', level)));
  ASSERT_TRUE(stack.Push(level, TPaintCells(0, 4, '#')));
  ASSERT_TRUE(stack.Push(level, TPaintCells::Rectangle(1, 3, 12, 3, '.', level)));
  stack.Push(level, TPaintCells(2, 4, '@'));
  stack.Push(level, TPaintCells(5, 4, '*'));
  stack.Push(level, TPaintCells(10, 4, 'x'));
  ASSERT_TRUE(stack.Push(level, TSetLevelKey::ThemeColor(tcBackWall, TRGBA{60, 60, 70, 255})));
  ASSERT_TRUE(LevelProblems(level.Lines(), number).empty()) << LevelProblems(level.Lines(), number).front().Message;
  ASSERT_EQ(SaveLevelFile(pack, number, level.Save()), "");

  const struct {
    const char* What;
    std::string Start;
    TPoint Feet;
    bool Finished;
  } cases[] = {
      {"from the level's spawn", "", SpawnPointOfCell(2, 4), true},
      {"from past the heart",
       "# Spawn=" + std::to_string(SpawnPointOfCell(7, 4).X) + "," + std::to_string(SpawnPointOfCell(7, 4).Y) + "\n",
       SpawnPointOfCell(7, 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string script = MakeTempDir() + "/walk.txt";
    WriteTextFile(script, "# Level=" + std::to_string(number) + "\n" + c.Start + "500 right mouse 600 240\n");
    SimResult r = RunSim({"--pack", RealPackPath(), "--mod", mod, "--input", script, "--dump", "every", "--times"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, c.Finished ? "" : "grimhollow-sim: --times: no level exit was taken in 500 ticks\n");
    // --times adds its lines after the JSON ones.
    std::string json, times;
    for (size_t at = 0, end; at < r.Out.size(); at = end + 1) {
      end = r.Out.find('\n', at);
      if (end == std::string::npos) end = r.Out.size();
      (r.Out[at] == '{' ? json : times) += r.Out.substr(at, end - at) + "\n";
    }
    std::vector<Json> out = ParseJsonLines(json);
    ASSERT_GT(out.size(), 2u);
    EXPECT_EQ(out.front()["level"]["number"].Int(), number);
    EXPECT_EQ(out.front()["level"]["width"].Int(), 14);
    // The hero is placed at the respawn point on the level's first tick.
    EXPECT_EQ(out[0]["level"]["resp"][0].Int(), c.Feet.X);
    EXPECT_EQ(out[0]["level"]["resp"][1].Int(), c.Feet.Y);
    const std::string exitLine = "Level " + std::to_string(number) + ": ";
    EXPECT_EQ(times.find(exitLine) != std::string::npos, c.Finished) << times;
    // Through the exit of the last level the game goes back to the menu.
    bool wentToMenu = false;
    for (const Json& line : out) wentToMenu = wentToMenu || line["level"]["number"].Int() == 0;
    EXPECT_EQ(wentToMenu, c.Finished);
    if (!c.Finished) {
      // He did walk past the exit's cell: it stayed shut for want of the heart.
      EXPECT_GT(out.back()["player"]["pos"][0].Int(), 32 * 10 + 31);
      EXPECT_EQ(out.back()["player"]["hearts"].Int(), 0);
    }
  }
}

}  // namespace
