/*
 * Picks the one line shown as a level starts and names what killed the hero while he dies.
 * AnnounceLevelStart hands the saved flags to ChooseLevelHint, which only decides, then shows the
 * choice and notes a general hint as seen. RenderDeathCause takes its text from DeathCauseText and
 * draws nothing when that is empty.
 */
#include "game/LevelHints.h"

#include <algorithm>

#include "engine/Language.h"
#include "engine/Notice.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/NoticeLine.h"
#include "render/Camera.h"
#include "render/Sprites.h"

namespace {

const TFixedText cGoalHint("Соберите все сердца: выход откроется", "Take every heart: the exit opens");
const TFixedText cKillEmAllHint("Здесь выход ждёт и смерти всех врагов",
                                 "Here the exit also waits for every enemy to die");

// Indexed by the value of TDeathCause, so the order must follow that enum; the empty first entry
// draws nothing.
const TFixedText cDeathCauses[] = {
    {"", ""},
    {"Лава", "Lava"},
    {"Кислота", "Acid"},
    {"Паук", "A spider"},
    {"Скелет", "A skeleton"},
    {"Кость скелета", "A skeleton's bone"},
    {"Призрак", "A ghost"},
};

}  // namespace

TLevelHint ChooseLevelHint(int32_t ALevel, bool AKillEmAll, bool AFirstStart, bool AGoalSeen, bool AKillEmAllSeen,
                           bool AHasOwnLine) {
  // The order is the priority: on level 1 an unseen goal hint beats the level's own line.
  if (ALevel == 1 && !AGoalSeen) return lhGoal;
  if (AFirstStart && AHasOwnLine) return lhOwnLine;
  if (AKillEmAll && !AKillEmAllSeen) return lhKillEmAll;
  return lhNone;
}

void AnnounceLevelStart(bool ARespawn) {
  const int32_t n = Level.CurrentLevel;
  // A play test in the editor is not the player's game: it tells nothing and notes nothing.
  if (!TheGame.RecordProgress) return;
  switch (ChooseLevelHint(n, Level.KillEmAll, !ARespawn, TheGame.GoalHintSeen, TheGame.KillEmAllHintSeen(n),
                          !Level.StartNotice.empty())) {
    case lhGoal:
      ShowNotice(cGoalHint.Text(), cLevelNoticeTicks);
      TheGame.NoteGoalHintSeen();
      break;
    case lhOwnLine:
      ShowNotice(Level.StartNotice, cLevelNoticeTicks);
      break;
    case lhKillEmAll:
      ShowNotice(cKillEmAllHint.Text(), cLevelNoticeTicks);
      TheGame.NoteKillEmAllHintSeen(n);
      break;
    case lhNone:
      break;
  }
}

std::string DeathCauseText(TDeathCause ACause) {
  const size_t i = static_cast<size_t>(ACause);
  return i < std::size(cDeathCauses) ? cDeathCauses[i].Text() : std::string();
}

void RenderDeathCause() {
  if (Player.State() != psDiyng) return;
  const std::string text = DeathCauseText(Player.DeathCause);
  if (text.empty()) return;
  // Above the hero's head, kept on the screen.
  const TPoint ul = Camera.UpperLeft();
  const int32_t width = TextWidth(text);
  // std::clamp needs an upper bound no lower than the lower one: for text 630 wide 632 - width is
  // 2, and std::max lifts it to 8.
  const int32_t x = std::clamp(Player.Position.X - ul.X - width / 2, 8, std::max(8, 632 - width));
  const int32_t y = std::clamp(Player.Position.Y - ul.Y - 84, 36, 440);
  RenderTextBand(text, x, y, 1.0f);
}
