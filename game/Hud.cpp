#include "game/Hud.h"

#include <algorithm>

#include "engine/Language.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "game/Enemies.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/ResourceIds.h"
#include "game/TimeTrialView.h"
#include "game/ui/Kit.h"
#include "render/OGL.h"

bool ShowHud = true;

namespace {

constexpr int32_t cPanelTop = 457;   // the magazine's row
constexpr int32_t cPanelWidth = 60;  // the magazine frame's width

// One counter: the magazine's frame as a dark panel (widened for long numbers), the icon and
// the text; green once nothing is left to do. Answers the x after the panel.
int32_t DrawCounter(const TSprites& Sprites, int32_t x, int32_t Icon, const std::string& Text, bool Done) {
  // Without an icon the text starts at the panel's left edge.
  const int32_t textLeft = Icon > 0 ? 23 : 7;
  const int32_t width = std::max(cPanelWidth, textLeft + 3 + TextWidth(Text));
  OGL->Color(1.0f, 1.0f, 1.0f, 0.6f);
  if (Player.Mag > 0)
    Sprites.DrawStatic(static_cast<uint32_t>(Player.Mag), x, cPanelTop, 0, static_cast<double>(width) / cPanelWidth, 1);
  OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
  if (Icon > 0) Sprites.DrawStatic(static_cast<uint32_t>(Icon), x + 4, cPanelTop + 2, 0, 1, 1);
  ui::Text(Text, x + textLeft, cPanelTop + 2, Done ? ui::cGoodText : ui::cWhite);
  return x + width + 5;
}

}  // namespace

std::string HudHeartsText() {
  if (Level.HeartCount <= 0) return "";
  return std::to_string(Player.Hearts) + "/" + std::to_string(Level.HeartCount);
}

std::string HudLevelText() {
  // Counted again only when the mod folder is read again, not with a walk of it every frame.
  static TLevelCount levels;
  const int32_t count = Storage ? levels.Of(*Storage) : 0;
  if (Level.CurrentLevel <= 0 || count <= 0) return "";
  return std::to_string(Level.CurrentLevel) + "/" + std::to_string(std::max(count, Level.CurrentLevel));
}

std::string HudEnemiesText() { return Level.KillEmAll ? std::to_string(Enemies.Count()) : ""; }

void RenderHud() {
  if (!ShowHud || OGL == nullptr || TheGame.State() != gsGame) return;
  const int32_t heartIcon = SpriteIdByName("Heart01");
  const int32_t skullIcon = SpriteIdByName("HudSkull");
  const TSprites& sprites = OGL->Sprites();
  OGL->Blend(blSub);
  int32_t x = 70;  // right of the magazine
  const std::string hearts = HudHeartsText();
  if (!hearts.empty()) x = DrawCounter(sprites, x, heartIcon, hearts, Player.Hearts >= Level.HeartCount);
  const std::string enemies = HudEnemiesText();
  if (!enemies.empty()) x = DrawCounter(sprites, x, skullIcon, enemies, Enemies.Count() == 0);
  x = DrawCounter(sprites, x, SpriteIdByName("HudClock"), HudLevelTimeText(), false);
  const std::string run = HudRunTimeText(CurrentLanguage());
  if (!run.empty()) DrawCounter(sprites, x, 0, run, false);
  const std::string level = HudLevelText();
  if (!level.empty())
    ui::Text(cHudLevel.Text() + level, ui::cScreenWidth - 8, cPanelTop + 2, ui::cPlainText, ui::alRight);
}
