/*
 * Keeps the fastest tick counts, for single levels and for a whole game, and turns them into
 * settings entries and back. Finished runs come in through OfferLevel and OfferGame, which change
 * the record only when they answer true. Read starts from an empty record, so nothing held before
 * survives it, even when it fails.
 */
#include "game/BestTimes.h"

#include "engine/LevelFile.h"
#include "engine/Settings.h"
#include "engine/Text.h"

namespace {

constexpr int32_t cFormat = 1;

// A time as the file holds it: positive decimal ticks.
bool TicksOf(const std::string& AText, int64_t& Ticks) {
  const int32_t v = StrToIntDef(AText, -1);
  if (v <= 0) return false;
  Ticks = v;
  return true;
}

// "Level<N>", named as the level's resource is, with N above 0.
bool LevelOfKey(const std::string& AKey, int32_t& N) { return IsLevelResName(AKey, &N) && N > 0; }

}  // namespace

int64_t TBestTimes::Level(int32_t N) const {
  const auto it = Levels.find(N);
  return it == Levels.end() ? 0 : it->second;
}

bool TBestTimes::OfferLevel(int32_t N, int64_t Ticks) {
  if (Ticks <= 0) return false;
  const int64_t best = Level(N);
  // Level answers 0 when there is no record, so best > 0 tests for one. A tie is refused: against
  // 1082, another 1082 changes nothing and 1081 is kept.
  if (best > 0 && best <= Ticks) return false;
  Levels[N] = Ticks;
  return true;
}

bool TBestTimes::OfferGame(int32_t ALevels, int64_t Ticks) {
  if (Ticks <= 0 || ALevels <= 0) return false;
  // Only a record of the same length can refuse an offer: 15564 over 8 levels gives way to 20000
  // over 9.
  if (Game > 0 && GameLevels == ALevels && Game <= Ticks) return false;
  Game = Ticks;
  GameLevels = ALevels;
  return true;
}

bool TBestTimes::Read(const TSettings& AIni, std::string& Problem) {
  *this = TBestTimes{};
  Problem.clear();
  if (AIni.GetValue("Times", "Format", int32_t{0}) != cFormat) {
    Problem = "not a best-times file (no [Times] Format=1)";
    return false;
  }
  std::string bad;
  int64_t game = 0, levels = 0;
  for (const std::string& key : AIni.Keys("Best")) {
    const std::string value = AIni.GetValue("Best", key, "");
    int32_t n = 0;
    int64_t ticks = 0;
    bool good = TicksOf(value, ticks);
    if (SameText(key, "Game")) game = ticks;
    else if (SameText(key, "GameLevels")) levels = ticks;
    else if ((good = good && LevelOfKey(key, n))) Levels[n] = ticks;
    // The first damaged entry is the one reported; the loop goes on, so good entries after it
    // still count.
    if (!good && bad.empty()) bad = key + "=" + value;
  }
  // A game's time counts only with the number of levels it had.
  if (game > 0 && levels > 0) {
    Game = game;
    GameLevels = static_cast<int32_t>(levels);
  } else if ((game > 0) != (levels > 0) && bad.empty()) {
    bad = game > 0 ? "Game without GameLevels" : "GameLevels without Game";
  }
  if (bad.empty()) return true;
  Problem = "damaged entry " + QuoteToken(bad);
  return false;
}

void TBestTimes::Write(TSettings& AIni) const {
  AIni.Clear();
  AIni.SetValue("Times", "Format", cFormat);
  for (const auto& [n, ticks] : Levels)
    AIni.SetValue("Best", "Level" + std::to_string(n), std::to_string(ticks));
  // With no game time both keys are left out, since Read would report Game=0 as damaged.
  if (Game > 0) {
    AIni.SetValue("Best", "Game", std::to_string(Game));
    AIni.SetValue("Best", "GameLevels", GameLevels);
  }
}
