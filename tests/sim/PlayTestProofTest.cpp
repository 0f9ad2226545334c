// The editor's play test against the runner: a run that reached the exit, written as its
// proof, replays in grimhollow-sim --mod to the exit at the very tick the play test took it,
// from the spawn and from a start under the pointer alike.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/LevelSave.h"
#include "editor/PlayTest.h"
#include "engine/Input.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

// A skeleton paces behind the rock: it draws from the generator while the hero walks.
const char* const kLevel =
    "################\r\n"
    "#..............#\r\n"
    "#..s...........#\r\n"
    "#.#############.\r\n"
    "#..............#\r\n"
    "#.@...*..-...x.#\r\n"
    "################\r\n"
    "Width=16\r\n"
    "Height=7\r\n";

TEST(PlayTestProof, ARunToTheExitReplaysInTheRunnerToTheSameTick) {
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries)) << RealPackPath();
  for (const std::optional<TPoint> feet : {std::optional<TPoint>(), std::optional<TPoint>(SpawnPointOfCell(4, 5))}) {
    SCOPED_TRACE(feet ? "from a cell" : "from the spawn");
    testing_support::StartServices(entries);
    const std::string mod = testing_support::MakeTempDir();
    Storage->UseModFolder(mod, true, [](const std::string&) {});
    const int32_t added = LevelCount(*Storage) + 1;
    ASSERT_EQ(SaveLevelFile(*Storage, added, kLevel), "");
    std::set<int> held;
    platform::SetKeySource([&held](int Vk) { return held.count(Vk) > 0; });

    TPlayTest test;
    test.Start(added, kLevel, 4242, feet);
    TPlayTest::TOutcome outcome = TPlayTest::poGoing;
    for (int tick = 0; tick < 3000 && outcome == TPlayTest::poGoing; ++tick) {
      // Walking right with a hop now and then, and a shot at the start.
      held = {vkD};
      if (tick % 50 < 6) held.insert(vkW);
      if (tick == 3) held.insert(vkLButton);
      Input.Update(TPoint{600, 200 + tick % 7}, 0);
      outcome = test.Tick(false, false);
    }
    platform::SetKeySource(nullptr);
    ASSERT_EQ(outcome, TPlayTest::poExit);
    ASSERT_FALSE(test.Proof().empty());
    EXPECT_EQ(test.ProofLevel(), kLevel);
    const int64_t exitTick = test.ProofTicks();
    const std::string proof = mod + "/" + LevelResName(added) + ".proof";
    EXPECT_EQ(SaveLevelProof(*Storage, added, test.Proof()), "");
    EXPECT_EQ(TheGame.LastLevel(), 0) << "the play test recorded progress";
    testing_support::StopServices();

    const SimResult r = RunSim({"--pack", RealPackPath(), "--mod", mod, "--input", proof, "--dump", "every"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const std::vector<Json> lines = ParseJsonLines(r.Out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["level"]["number"].Int(), added);
    const TPoint start = feet.value_or(SpawnPointOfCell(2, 5));
    EXPECT_EQ(lines.front()["level"]["resp"][0].Int(), start.X);
    EXPECT_EQ(lines.front()["level"]["resp"][1].Int(), start.Y);
    int64_t left = -1;
    for (const Json& line : lines)
      if (line["level"]["number"].Int() != added) {
        left = line["tick"].Int();
        break;
      }
    EXPECT_EQ(left, exitTick) << "the replay left the level at another tick";
  }
}

}  // namespace
