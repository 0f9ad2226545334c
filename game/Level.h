#pragma once
// The level: the cell grid read from a pack resource, its theme, triggers, respawn point
// and hearts; the geometry queries over the grid; the per-tick update and the drawing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sequence.h"
#include "engine/Values.h"
#include "game/LevelTypes.h"
#include "render/LayerCache.h"

struct TSets {
  int32_t Id = 0;
  int32_t Count = 0;
};

struct TLevelTheme {
  TRGBA BackWallColor = colorWhite;
  TRGBA SideWallColor = colorWhite;
  TRGBA PlatformColor = colorWhite;
};

struct TLevelItem {
  int32_t RenderBack_Id = 0;
  int32_t RenderFront_Id = 0;
  TWallsType Type_Id = liNone;
  int32_t WallU = 0, WallD = 0, WallL = 0, WallR = 0;
  std::string Trigger;
  int32_t TriggerDecorUID = 0;
};

enum TLevelState : uint8_t {
  lsInit = 0, lsLoad = 1, lsPrepare = 2, lsCutScene = 3, lsPlay = 4, lsFadeOut = 5, lsEnd = 6, lsPause = 7
};

struct TLevel {
  TSets Back, Solid, Shadow, WallD, WallL, WallU, WallR, Plat, SolidWhite, Bulb;
  int32_t Title_Id = 0, Garg_Id = 0, Truck_Id = 0, Wheels_Id = 0;
  int32_t RespX = 0, RespY = 0;
  TLevelState State = lsInit;
  TLevelTheme Theme;
  TSequence seqMenuDoors;
  TSequence seqExitTimer;
  int32_t HeartCount = 0;
  int32_t HeartSndID = 0;
  int32_t CurrentLevel = 0;
  std::vector<std::string> FHelp;  // code page 1251
  size_t FHelpColumn = 0;          // where its descriptions start (HelpColumn)
  int32_t FHelpScroll = 0;
  // The fade-out leads back to the menu instead of quitting.
  bool FFadeToMenu = false;
  // The menu trigger the hero stood on in the last tick: a door that opens a screen opens it
  // once when he walks in, not again when the screen closes over him.
  std::string FMenuTrigger;
  int32_t Width = 0, Height = 0;
  bool KillEmAll = false;
  // The level file's Notice line in the current language (code page 1251); empty for none.
  std::string StartNotice;
  std::vector<std::vector<TLevelItem>> Items;  // Items[x][y]
  // Stamped anew whenever the grid's tiles may have changed, so that a drawn copy of them
  // is known to be stale.
  uint64_t Layout = 0;

  // Construction: sprite sets, sequences, sound id, default theme and help text.
  void Create();
  // Reads the help text again, in the current language.
  void LoadHelp();
  void Init();
  bool Load(int32_t ANumber);
  // Starts the hero at AFeet (level pixels) instead of the respawn cell, the camera looking
  // there: called right after Load, before the level's first update places him. False, and
  // nothing changed, for a point outside the grid.
  bool MoveStart(TPoint AFeet);
  // The pause screen with the help, as the pause key opens it during play.
  void OpenPause();

  // Geometry and collision.
  bool IsValidItem(int32_t x, int32_t y) const;
  TPoint XYtoCell(TPoint DeltaXY) const;
  bool isCollide(TPoint ACoord, TWallsTypeSet WallTypes) const;
  std::string GetTrigByCoord(TPoint ACoord) const;
  float GetPan(int32_t aX) const;
  int32_t RandomIdByCoord(int32_t x, int32_t y, int32_t AnId, int32_t ACount);
  void UpdateWalls();
  void CheckForWalls(int32_t x, int32_t y);

  // One tick and one frame.
  void Update();
  void Render();
  // A screen with a caption of its own (the pause, the options, the Levels screen) is drawn
  // over the level: the level's own texts stay hidden beneath it and the notice moves off the top.
  bool ScreenOver() const;
  // The level without the hero, the HUD or any screen over it: the tiles, the decors, the
  // enemies and the shots as they stand, through the camera.
  void RenderScene() const;
  // What never moves while the level lasts: the tiles of every cell that can touch Area (world
  // pixels) and, in the menu, its pictures; through the camera.
  void RenderTiles(const TWorldRect& Area) const;

  // The pause screen's help: a window from just below the caption down to the notice line
  // (cHelpTop to cHelpTop + cHelpWindow), its lines fading in over cHelpFade pixels at both
  // ends. Opacity of help line I at scroll Scroll; false when it lies outside and is not drawn.
  // The menu's logo, centred at this top; where it ends (0 outside the menu or without it).
  static constexpr int32_t cLogoTop = 48;
  int32_t LogoBottom() const;
  static constexpr int32_t cHelpTop = 24, cHelpWindow = 392, cHelpFade = 40;
  static bool HelpLineAlpha(int32_t I, int32_t Scroll, float& Alpha);
  // How far the help scrolls: until its last line stands clear of the fade at the bottom.
  int32_t HelpScrollLimit() const;
};

// The lines of a text resource of the pack in code page 1251; false (and no lines) when
// the pack has no such resource.
bool ReadTextLines(const std::string& AResName, std::vector<std::string>& Lines);
// The same for a text shown to the player, in the current language.
bool ReadShownTextLines(const std::string& AResName, std::vector<std::string>& Lines);

// A start straight in level ANumber, as a command line, a demo or a play test asks: a level
// the pack does not hold is said on stderr (AProgram: who says it) and the menu starts
// instead. False then. AFeet, when given, starts the hero there (level pixels, see
// TLevel::MoveStart) instead of at the respawn point; a point outside the grid is said on
// stderr and the respawn point is used.
bool StartInLevel(int32_t ANumber, const std::string& AProgram, std::optional<TPoint> AFeet = std::nullopt);

// Where the hero's feet stand when he starts in cell (x, y): the bottom-centre pixel.
inline TPoint SpawnPointOfCell(int32_t x, int32_t y) { return TPoint{32 * x + 16, 32 * y + 31}; }

// What E on the pause screen does (the main window sets it); without it E does nothing.
extern std::function<void()> PauseEditAction;
// What the exit of a completed level does instead of loading the next level (a shared level's
// exit leads back to the Levels screen); without it the chain goes on.
extern std::function<void()> LevelExitAction;
// The help text's line about that key (it begins with "E "), left out where E does nothing.
bool IsPauseEditHelpLine(const std::string& ALine);

// A layout stamp no earlier call returned.
uint64_t NewLayout();

// Width in pixels of an atlas sprite; 0 for an id the atlas does not hold.
int32_t AtlasWidth(int32_t SpriteId);

extern TLevel Level;
