/*
 * Turns a level resource of the pack into the grid, decors, enemies and camera of the shared Level
 * object. Create comes first, because it looks up the sprite sets and sequences that later loads
 * use. Load then clears the old level through Init, checks the size, maps each grid character to a
 * cell with FindCellKind, adds the decors listed below the grid and finally picks the wall tiles
 * and aims the camera. MoveStart belongs after Load, whose respawn point it replaces; StartInLevel
 * runs the two together and falls back to the menu.
 */
#include "game/Level.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Language.h"
#include "engine/Files.h"
#include "engine/LevelFile.h"
#include "engine/Sequence.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/Vars.h"
#include "game/CellKinds.h"
#include "game/Decors.h"
#include "game/Enemies.h"
#include "game/Game.h"
#include "game/HelpKeys.h"
#include "game/ResourceIds.h"
#include "game/Shots.h"
#include "game/TimeTrial.h"
#include "render/Camera.h"

TLevel Level;

namespace {

// Every decor is updated and drawn and every enemy updated and hit-tested each tick; the
// shipped levels use about 35 and 8. Beyond these a level would be a slide show (and its
// load alone took minutes), so the rest are left out with one line on stderr.
constexpr size_t cMaxLevelDecors = 4096;
constexpr int32_t cMaxLevelEnemies = 1024;

// Only the first sprite is looked up by name; the others are taken to follow it in the atlas, as
// RandomIdByCoord adds its draw to this id.
TSets SpriteSet(const char* AName, int32_t ACount) { return TSets{SpriteIdByName(AName), ACount}; }

}  // namespace

namespace {

bool StreamLines(bool Found, const TMemoryStream& AMS, std::vector<std::string>& Lines) {
  Lines.clear();
  if (Found) Lines = SplitLines(DecodeTextResource(std::string(AMS.Data.begin(), AMS.Data.end())));
  return Found;
}

}  // namespace

bool ReadTextLines(const std::string& AResName, std::vector<std::string>& Lines) {
  TMemoryStream ms;
  return StreamLines(Storage && Storage->GetRes(AResName, ms), ms, Lines);
}

bool ReadShownTextLines(const std::string& AResName, std::vector<std::string>& Lines) {
  TMemoryStream ms;
  return StreamLines(GetLocalizedRes(AResName, ms), ms, Lines);
}

bool StartInLevel(int32_t ANumber, const std::string& AProgram, std::optional<TPoint> AFeet) {
  // Set before Load, because a Load that fails switches to gsMenu itself and setting gsGame
  // afterwards would undo that.
  TheGame.SetGameState(gsGame);
  TMemoryStream ms;
  // Load says nothing about a missing number and ends the program when level 0 is missing, so the
  // resource is looked for here first.
  if (Storage && Storage->GetRes("Level" + std::to_string(ANumber), ms)) {
    if (!Level.Load(ANumber)) return false;
    if (AFeet && !Level.MoveStart(*AFeet))
      DebugOutput(AProgram + ": the start (" + std::to_string(AFeet->X) + "," + std::to_string(AFeet->Y) +
                  ") lies outside level " + std::to_string(ANumber) + "; starting at its respawn point");
    return true;
  }
  DebugOutput(AProgram + ": the pack \"" + EscapeForMessage(Storage ? Storage->FileName() : "") +
              "\" has no level " + std::to_string(ANumber) + "; starting the menu");
  TheGame.SetGameState(gsMenu);
  return false;
}

void TLevel::Create() {
  State = lsInit;
  Back = SpriteSet("Back01", 6);
  Solid = SpriteSet("Solid", 1);
  SolidWhite = SpriteSet("SolidWhite", 1);
  Bulb = SpriteSet("Bulb", 8);
  Plat = SpriteSet("Platform01", 1);
  Shadow = SpriteSet("Shadow", 1);
  WallD = SpriteSet("Wall D01", 4);
  WallL = SpriteSet("Wall L01", 4);
  WallU = SpriteSet("Wall U01", 4);
  WallR = SpriteSet("Wall R01", 4);
  Title_Id = SpriteIdByName("Title");
  Garg_Id = SpriteIdByName("Gargoyl");
  Truck_Id = SpriteIdByName("Truck");
  Wheels_Id = SpriteIdByName("WheelBolts");
  seqMenuDoors = TSequence::Create("Menu_Doors.seq");
  seqExitTimer = TSequence::Create("ExitTimer.seq");
  HeartSndID = SoundIdByName("HeartGet.wav");
  Theme = TLevelTheme{colorWhite, colorWhite, colorWhite};
  LoadHelp();
}

void TLevel::LoadHelp() {
  ReadShownTextLines("Help.txt", FHelp);
  FHelpColumn = HelpColumn(FHelp);
}

void TLevel::Init() {
  State = lsInit;
  KillEmAll = false;
  if (Global) Global->Init();
  Decors.Init();
  Enemies.Init();
  Shots.Init();
  CurrentLevel = 0;
  Items.clear();
  Layout = NewLayout();
  // The grid is 0 x 0 now; keeping the size in step keeps every query inside it.
  Width = Height = 0;
  RespX = RespY = 0;
  const TRGBA grey{50, 50, 50, 255};
  Theme = TLevelTheme{grey, grey, grey};
  seqMenuDoors.Reset(0);
  seqExitTimer.Reset(0);
  FFadeToMenu = false;
  FMenuTrigger.clear();
}

bool TLevel::Load(int32_t ANumber) {
  HeartCount = 0;
  State = lsLoad;
  // Init runs before anything is read, so a load that fails leaves an empty 0 x 0 level and not
  // half of the old one.
  Init();
  Width = Height = 0;

  const std::string resName = LevelResName(ANumber);
  std::vector<std::string> lines;
  const bool found = ReadTextLines(resName, lines);
  std::string problem;
  if (!found) {
    problem = "the resource pack has no level \"" + resName + "\"";
  } else {
    const int32_t w = StrToIntDef(KeyValueDef(lines, "Width"), 0);
    const int32_t h = StrToIntDef(KeyValueDef(lines, "Height"), 0);
    // The size has to pass before Items is allocated: a negative number cast to size_t there would
    // ask for a huge grid.
    const std::string size = GridSizeProblem(w, h);
    if (!size.empty()) problem = "level \"" + resName + "\" has " + size;
  }
  if (!problem.empty()) {
    // Without a menu level there is nothing to fall back to.
    if (ANumber == 0) {
      FatalMessage("Grimhollow cannot start: " + problem + ".");
      std::exit(1);
    }
    // A missing number is the ordinary way back to the menu after the last level.
    if (found) DebugOutput(problem + "; returning to the menu");
    TheGame.SetGameState(gsMenu);
    return false;
  }

  CurrentLevel = ANumber;
  // Reached only once the size is accepted, so a level that fails to load is never saved as the
  // last one; the menu, level 0, is not saved either.
  if (ANumber > 0 && TheGame.RecordProgress) {
    TheGame.SetLastLevel(ANumber);
    TheGame.SaveState();
  }

  Width = StrToIntDef(KeyValueDef(lines, "Width"), 0);
  Height = StrToIntDef(KeyValueDef(lines, "Height"), 0);
  KillEmAll = StrToBoolDef(KeyValueDef(lines, "KillEmAll"), false);
  // The line the level shows when it is entered (an episode's name), English under "Notice.en".
  StartNotice.clear();
  // In another language the first test already holds and FindKeyValue is not called. In English a
  // missing Notice.en falls back to Notice, which is reported only when that has text.
  if (CurrentLanguage() != lnEnglish || !FindKeyValue(lines, std::string("Notice") + cEnglishKeySuffix, StartNotice)) {
    StartNotice = KeyValueDef(lines, "Notice");
    if (CurrentLanguage() == lnEnglish && !StartNotice.empty()) ReportMissingEnglish(resName, "(a Notice.en key)");
  }

  const struct {
    const char* Key;
    TRGBA* Color;
  } colours[] = {{"BackWallColor", &Theme.BackWallColor},
                 {"SideWallColor", &Theme.SideWallColor},
                 {"PlatformColor", &Theme.PlatformColor}};
  for (const auto& c : colours) {
    const std::string text = KeyValueDef(lines, c.Key);
    // Decor and enemy files are parsed after this, so the variables, such as %SideWallColor, have
    // to be in the list before the first Add.
    if (Global) Global->VarList.push_back(std::string("%") + c.Key + "=" + text);
    c.Color->FromString(text);
  }

  // Columns come first: Width vectors of Height cells, so a cell is Items[x][y] although the file
  // is read row by row.
  Items.assign(static_cast<size_t>(Width), std::vector<TLevelItem>(static_cast<size_t>(Height)));

  // The colour variables are set: from here on each decor's and enemy's file is parsed once.
  const TSequenceLoadScope loadScope;
  size_t decorsLeftOut = 0, enemiesLeftOut = 0;
  // The index of the new decor, or -1 when the level already has as many as it may.
  auto addDecor = [&decorsLeftOut](const std::string& AName, TPoint ACoord) -> int32_t {
    if (Decors.Decor.size() >= cMaxLevelDecors) {
      ++decorsLeftOut;
      return -1;
    }
    return Decors.Add(AName, ACoord);
  };
  auto addEnemy = [&enemiesLeftOut](TEnemyType AType, TPoint ACoord, bool AFlag) {
    if (Enemies.Count() >= cMaxLevelEnemies) ++enemiesLeftOut;
    else Enemies.Add(AType, ACoord, AFlag);
  };

  for (int32_t y = 0; y < Height; ++y) {
    const std::string* row = y < static_cast<int32_t>(lines.size()) ? &lines[static_cast<size_t>(y)] : nullptr;
    for (int32_t x = 0; x < Width; ++x) {
      TLevelItem& cell = Items[static_cast<size_t>(x)][static_cast<size_t>(y)];
      cell = TLevelItem{};
      // A short row or a missing row reads as open space.
      const char ch = (row && x < static_cast<int32_t>(row->size())) ? (*row)[static_cast<size_t>(x)] : ' ';
      const TPoint cellTopLeft{32 * x, 32 * y};
      const TCellKind* kind = FindCellKind(ch);
      cell.Type_Id = kind ? kind->Type : liBackWall;
      if (!kind) continue;
      switch (kind->Thing) {
        case ctNothing: break;
        // The digit picks the key: a cell marked 3 takes the value of Trig3, or an empty trigger
        // without that key.
        case ctTrigger: cell.Trigger = KeyValueDef(lines, std::string("Trig") + ch); break;
        case ctHeart: {
          // A heart left out is not counted, so the exit can still open.
          const int32_t u = addDecor("Heart.dec", TPoint{32 * x + 8, 32 * y + 16});
          if (u < 0) break;
          ++HeartCount;
          cell.Trigger = "%Heart";
          // The decor's index plus one, because 0 is the field's default: the first decor, index
          // 0, is stored as 1.
          cell.TriggerDecorUID = u + 1;
          break;
        }
        case ctSpawn: {
          const TPoint feet = SpawnPointOfCell(x, y);
          // Each spawn cell overwrites the one before, so the last in reading order wins. Cell (2,
          // 5) gives the feet (80, 191).
          RespX = feet.X;
          RespY = feet.Y;
          if (CurrentLevel != 0) {
            addDecor("DoorClose.dec", TPoint{32 * x, 32 * y + 32});
            addDecor("DoorFrame.dec", TPoint{32 * x, 32 * y + 32});
          }
          break;
        }
        case ctExit: {
          cell.Trigger = "%Exit";
          addDecor("Exit_Door.dec", TPoint{32 * x, 32 * y + 32});
          addDecor("DoorFrame.dec", TPoint{32 * x, 32 * y + 32});
          const int32_t eyes = addDecor("Exit_Eyes.dec", TPoint{32 * x, 32 * y - 32});
          // addDecor returns -1 once the level is full, which must not be used as an index.
          if (eyes >= 0) Decors.Decor[static_cast<size_t>(eyes)].Seq.Reset(1);
          break;
        }
        case ctEnemy: addEnemy(kind->Enemy, cellTopLeft, kind->Aggressive); break;
      }
    }
  }

  std::string decorKey, decorName, decorPosition;
  // The grid takes the first Height lines, so decors are looked for below it. In a file shorter
  // than the grid this loop does not run.
  for (size_t i = static_cast<size_t>(Height); i < lines.size(); ++i)
    if (SplitDecorLine(lines[i], decorKey, decorName, decorPosition) == TDecorLine::Decor)
      addDecor(decorName, ClampCoordinate(PointFromString(decorPosition)));
  if (decorsLeftOut > 0)
    std::fprintf(stderr, "level \"%s\": %zu decors left out; a level may have at most %zu\n", resName.c_str(),
                 decorsLeftOut, cMaxLevelDecors);
  if (enemiesLeftOut > 0)
    std::fprintf(stderr, "level \"%s\": %zu enemies left out; a level may have at most %d\n", resName.c_str(),
                 enemiesLeftOut, cMaxLevelEnemies);

  // Comes after the whole grid is filled, because a rock cell's edges depend on its neighbours on
  // all four sides.
  UpdateWalls();
  Camera.Init(Width * 32, Height * 32, TPoint{RespX, RespY});
  State = lsPrepare;
  TimeTrial.LevelLoaded(ANumber);
  return true;
}

bool TLevel::MoveStart(TPoint AFeet) {
  // The upper bounds are exclusive: a level 20 cells wide takes X from 0 to 639.
  if (AFeet.X < 0 || AFeet.Y < 0 || AFeet.X >= Width * 32 || AFeet.Y >= Height * 32) return false;
  RespX = AFeet.X;
  RespY = AFeet.Y;
  Camera.Init(Width * 32, Height * 32, AFeet);
  return true;
}
