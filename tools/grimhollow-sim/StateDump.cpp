/*
 * Turns the state held in the game's global objects into text for the simulator to print. The
 * tick, cell, atlas and sound dumps build JSON through one small writer, whose calls are chained
 * in the order the text is to appear and which places the commas between elements itself; the
 * level times are plain lines instead. Enumerations go through tables of names indexed by value.
 * The dumps take no game object as a parameter, so the game has to be set up before they are
 * called. The JSON comes back without a line end, which the caller adds.
 */
#include "tools/grimhollow-sim/StateDump.h"

#include <cmath>
#include <cstdio>

#include "engine/Notice.h"
#include "engine/Utils.h"
#include "game/LevelHints.h"
#include "game/TimeTrial.h"
#include "game/UMain.h"
#include "render/uOGL.h"

namespace {

// Taking the array by reference lets the compiler supply its length N. A value past the end, or a
// negative one, which the cast makes huge, gives "?" instead of reading outside the table.
template <typename E, size_t N>
const char* EnumName(E Value, const char* const (&Names)[N]) {
  size_t i = static_cast<size_t>(Value);
  return i < N ? Names[i] : "?";
}

// These tables are indexed by the enumerator's value, so an enumerator added or moved in the game
// needs the same change here, or the later names shift without an error.
const char* const kGameStates[] = {"gsNone", "gsIntro", "gsMenu", "gsGame", "gsPause", "gsAbout"};
const char* const kLevelStates[] = {"lsInit", "lsLoad", "lsPrepare", "lsCutScene",
                                    "lsPlay", "lsFadeOut", "lsEnd", "lsPause"};
const char* const kPlayerStates[] = {"psInit", "psPrepare", "psReady", "psJump", "psFall", "psDiyng", "psEnd"};
const char* const kDeathCauses[] = {"dcNone", "dcLava", "dcAcid", "dcSpider", "dcSkeleton", "dcBone", "dcGhost"};
const char* const kVStatus[] = {"msJumping", "msFalling", "msLanded"};
const char* const kEnemyTypes[] = {"enmSpider", "enmSkeleton", "enmGhost"};
const char* const kEnemyStates[] = {"ensWaiting", "ensWalking", "ensAttacking", "ensReturning", "ensDeath", "ensDead"};
const char* const kShotTypes[] = {"stBuckshot", "stBone"};
const char* const kIntroStates[] = {"insNone", "insPrepare", "insFadeIn", "insDialog", "insTitle", "insEndDialog",
                                    "insFadeOut", "insAboutIn", "insAbout", "insAboutOut", "insEnd"};
const char* const kWallTypes[] = {"liNone", "liSolid", "liBackWall", "liInvWall",
                                  "liPlatform", "liLava", "liAcid", "liEmpty"};

// Builds one JSON text; keys are written by the caller in a fixed order.
class JsonWriter {
 public:
  JsonWriter& Key(const char* K) {
    Comma();
    Out += '"';
    Out += K;
    Out += "\":";
    PendingValue = true;
    return *this;
  }
  JsonWriter& Begin() { return Open('{'); }
  JsonWriter& End() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Int(int64_t V) {
    Comma();
    Out += std::to_string(V);
    return *this;
  }
  JsonWriter& UInt(uint64_t V) {
    Comma();
    Out += std::to_string(V);
    return *this;
  }
  JsonWriter& Null() {
    Comma();
    Out += "null";
    return *this;
  }
  JsonWriter& Bool(bool V) {
    Comma();
    Out += V ? "true" : "false";
    return *this;
  }
  JsonWriter& Float(double V) {
    Comma();
    // JSON has no notation for infinity or NaN, so these become null. Other values keep seven
    // significant digits: 0.5 stays 0.5 and 1234567.8 becomes 1234568.
    if (!std::isfinite(V)) {
      Out += "null";
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.7g", V);
      Out += buf;
    }
    return *this;
  }
  JsonWriter& Point(TPoint P) {
    Comma();
    Out += '[' + std::to_string(P.X) + ',' + std::to_string(P.Y) + ']';
    return *this;
  }
  // Game texts are code page 1251; JSON wants UTF-8.
  JsonWriter& Str(const std::string& S) {
    Comma();
    Out += '"';
    // The bytes have to be unsigned: where plain char is signed, UTF-8 bytes from 0x80 up would be
    // negative and fall into the control-character branch.
    for (unsigned char c : Cp1251ToUtf8(S)) {
      if (c == '"' || c == '\\') {
        Out += '\\';
        Out += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        Out += buf;
      } else {
        Out += static_cast<char>(c);
      }
    }
    Out += '"';
    return *this;
  }
  // Writes S without escaping, so it is for names fixed in the code; game text goes through Str.
  JsonWriter& Name(const char* S) {
    Comma();
    Out += '"';
    Out += S;
    Out += '"';
    return *this;
  }

  std::string Out;

 private:
  JsonWriter& Open(char C) {
    Comma();
    Out += C;
    First = true;
    return *this;
  }
  // The container just closed is itself an element of the one around it, so First becomes false
  // whatever came before, and no stack of levels is needed.
  JsonWriter& Close(char C) {
    Out += C;
    First = false;
    return *this;
  }
  // Runs ahead of each key, value and opening bracket. After a key, PendingValue makes it skip the
  // comma once: Begin, Key a, Int 1, Key b, Int 2, End gives {"a":1,"b":2}, with the one comma
  // written by the second Key.
  void Comma() {
    if (PendingValue) {
      PendingValue = false;
      First = false;
      return;
    }
    if (!First) Out += ',';
    First = false;
  }
  bool First = true;
  bool PendingValue = false;
};

}  // namespace

std::string DumpTick(int64_t Tick) {
  JsonWriter j;
  j.Begin().Key("tick").Int(Tick);

  j.Key("game").Begin()
      .Key("state").Name(EnumName(TheGame.State(), kGameStates))
      .Key("ticks").UInt(TheGame.GameTicks)
      .Key("lastLevel").Int(TheGame.LastLevel())
      .Key("showIntro").Bool(TheGame.ShowIntro)
      .End();

  j.Key("level").Begin()
      .Key("number").Int(Level.CurrentLevel)
      .Key("state").Name(EnumName(Level.State, kLevelStates))
      .Key("width").Int(Level.Width)
      .Key("height").Int(Level.Height)
      .Key("resp").Point(TPoint{Level.RespX, Level.RespY})
      .Key("heartCount").Int(Level.HeartCount)
      .Key("killEmAll").Bool(Level.KillEmAll)
      .Key("helpScroll").Int(Level.FHelpScroll)
      .End();

  // deathCause is reported in any state, but deathLine has text only while the state is psDiyng;
  // otherwise it is an empty string, so the key is still present.
  j.Key("player").Begin()
      .Key("pos").Point(Player.Position)
      .Key("state").Name(EnumName(Player.State(), kPlayerStates))
      .Key("vstatus").Name(EnumName(Player.VStatus, kVStatus))
      .Key("ammo").Int(Player.AmmoCount)
      .Key("hearts").Int(Player.Hearts)
      .Key("direction").Int(Player.Direction)
      .Key("aimAngle").Float(Player.AimAngle)
      .Key("target").Point(Player.TargetPoint)
      .Key("aim").Point(Player.AimPoint)
      .Key("muzzle").Point(Player.MuzzlePoint)
      .Key("enabled").Bool(Player.Enabled)
      .Key("deathCause").Name(EnumName(Player.DeathCause, kDeathCauses))
      .Key("deathLine").Str(Player.State() == psDiyng ? DeathCauseText(Player.DeathCause) : std::string())
      .End();

  // The text is blanked once ticksLeft is no longer positive, so an expired notice is not reported
  // as showing.
  j.Key("notice").Begin()
      .Key("text").Str(CurrentNotice().TicksLeft > 0 ? CurrentNotice().Text : std::string())
      .Key("ticksLeft").Int(CurrentNotice().TicksLeft)
      .End();

  j.Key("enemies").BeginArray();
  for (const TEnemy& e : Enemies.Items) {
    j.Begin()
        .Key("type").Name(EnumName(e.EType, kEnemyTypes))
        .Key("state").Name(EnumName(e.State, kEnemyStates))
        .Key("pos").Point(e.Position)
        .Key("sustDamage").Int(e.SustDamage)
        .Key("direction").Int(e.Direction)
        .End();
  }
  j.EndArray();

  j.Key("shots").BeginArray();
  for (const TShotItem& s : Shots.Items) {
    j.Begin()
        .Key("type").Name(EnumName(s.FType, kShotTypes))
        .Key("x").Int(s.X())
        .Key("y").Int(s.Y())
        .Key("ttl").Int(s.TTL)
        .End();
  }
  j.EndArray();

  j.Key("decors").BeginArray();
  for (const TDecorItem& d : Decors.Decor) {
    j.Begin()
        .Key("name").Str(d.Name)
        .Key("uid").Int(d.UID)
        .Key("frame").Int(d.Seq.Frame)
        .Key("active").Bool(d.Seq.Active)
        .Key("coord").Point(d.Seq.Coord)
        .End();
  }
  j.EndArray();

  j.Key("camera").Begin().Key("upperLeft").Point(Camera.UpperLeft()).End();

  j.Key("intro").Begin()
      .Key("state").Name(EnumName(Intro.State, kIntroStates))
      .Key("ticks").Int(Intro.Ticks)
      .Key("radioStep").Int(Intro.Radio_Step)
      .Key("titleTicks").Int(Intro.Title_Ticks)
      .Key("aboutTicks").Int(Intro.About_Ticks)
      .Key("skipTicks").Int(Intro.Skip_Ticks)
      .Key("fade").Float(Intro.FadeInOut)
      .End();

  j.Key("flags").Begin()
      .Key("varAllowToContinue").Bool(Global->BoolById(varAllowToContinue))
      .Key("varAllowToFinish").Bool(Global->BoolById(varAllowToFinish))
      .Key("varAllowToNewGame").Bool(Global->BoolById(varAllowToNewGame))
      .End();

  // The key "run" waits for its value, which one of the branches below supplies. Null says that no
  // run is active, which a 0 could not tell from a run just started.
  j.Key("timer").Begin().Key("level").Int(TimeTrial.Timer.LevelTicks).Key("run");
  if (TimeTrial.Timer.RunActive) j.Int(TimeTrial.Timer.RunTicks);
  else j.Null();
  j.End();

  j.End();
  return j.Out;
}

// The lines carry their own line ends; with no exit taken and no finished game the result is an
// empty string.
std::string DumpTimes() {
  std::string out;
  for (const TFinishedLevel& f : TimeTrial.Finished)
    out += "Level " + std::to_string(f.Level) + ": " + FormatTicks(f.Ticks) + " (" + std::to_string(f.Ticks) + " ticks)\n";
  const TFinishedLevel& game = TimeTrial.FinishedGame;
  // Level serves as a flag and as the count in the text: at 0 there is no finished game to report.
  if (game.Level > 0)
    out += "All " + std::to_string(game.Level) + " levels: " + FormatTicks(game.Ticks) + " (" +
           std::to_string(game.Ticks) + " ticks)\n";
  return out;
}

std::string DumpCells() {
  JsonWriter j;
  j.Begin().Key("cells").Begin()
      .Key("level").Int(Level.CurrentLevel)
      .Key("width").Int(Level.Width)
      .Key("height").Int(Level.Height)
      .Key("rows").BeginArray();
  for (int32_t y = 0; y < Level.Height; ++y) {
    j.BeginArray();
    for (int32_t x = 0; x < Level.Width; ++x) {
      // Items is indexed by column first, while the JSON goes row by row, so rows[y][x] in the
      // output is Items[x][y] here.
      const TLevelItem& c = Level.Items[x][y];
      j.Begin()
          .Key("t").Name(EnumName(c.Type_Id, kWallTypes))
          .Key("back").Int(c.RenderBack_Id)
          .Key("front").Int(c.RenderFront_Id)
          .Key("u").Int(c.WallU)
          .Key("d").Int(c.WallD)
          .Key("l").Int(c.WallL)
          .Key("r").Int(c.WallR)
          .Key("trig").Str(c.Trigger)
          .End();
    }
    j.EndArray();
  }
  j.EndArray().End().End();
  return j.Out;
}

std::string DumpAtlas() {
  JsonWriter j;
  j.Begin().Key("atlas").BeginArray();
  // A name's position in the array, counted from 0, is the sprite's index in Items.
  for (const TSpriteItem& s : OGL->Sprites().Items) j.Str(s.NameText());
  j.EndArray().End();
  return j.Out;
}

std::string DumpSounds() {
  JsonWriter j;
  j.Begin().Key("sounds").BeginArray();
  for (const TSoundItem& s : Sound->Items) j.Str(s.Name);
  j.EndArray().End();
  return j.Out;
}
