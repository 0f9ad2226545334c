/*
 * Builds small resource packs in memory and brings the game's global objects up on them, so a test
 * can run a level from a few text rows. StartLevelOnly merges a test's entries into BasePack,
 * starts the services and creates Level and Player. Boot continues from there by seeding Rng,
 * storing the intro setting and creating TheGame. Hold then feeds keys and mouse into the shared
 * Input, and TicksHolding pairs each such snapshot with one TheGame.Update, so it needs Boot
 * rather than StartLevelOnly.
 */
#include "LevelWorld.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace level_world {

using testing_support::AtlasRect;

namespace {

std::vector<AtlasRect> AtlasRects() {
  std::vector<AtlasRect> r;
  int s = 0;
  // Rectangles are laid side by side in one row, with s as the running left edge: Unused starts at
  // 0, Font at 32 and Back01 at 160. Inserting a name shifts the index and position of those after
  // it.
  auto add = [&r, &s](const std::string& name, int w = 32, int h = 32) {
    r.emplace_back(name, w, h, s, 0);
    s += w;
  };
  add("Unused");  // index 0 means "no sprite"
  add("Font", 128, 256);
  for (int i = 1; i <= 6; ++i) add("Back0" + std::to_string(i));
  add("Solid");
  add("SolidWhite");
  for (int i = 1; i <= 8; ++i) add(i == 1 ? "Bulb" : "Bulb0" + std::to_string(i));
  add("Platform01");
  add("Shadow");
  for (const char* side : {"D", "L", "U", "R"})
    for (int i = 1; i <= 4; ++i) add(std::string("Wall ") + side + "0" + std::to_string(i));
  add("Title", 400, 80);
  add("Gargoyl");
  add("Truck", 160, 80);
  add("WheelBolts", 16, 16);
  add("Town", 512, 320);
  add("Road", 512, 160);
  add("Heart", 16, 16);
  add("Bunch", 64, 64);
  add("Radio", 64, 64);
  return r;
}

}  // namespace

TPackEntry Lines(const std::string& AName, std::initializer_list<std::string> ALines) {
  std::string text;
  for (const std::string& l : ALines) text += l + "\r\n";
  return testing_support::TextEntry(AName, text);
}

TPackEntry LevelEntry(int32_t N, const std::vector<std::string>& Rows, const std::vector<std::string>& Keys) {
  std::string text;
  for (const std::string& r : Rows) text += r + "\r\n";
  for (const std::string& k : Keys) text += k + "\r\n";
  // The width is taken from the first row alone, so rows must be equally long. A single row "@x"
  // gives Width=2 and Height=1.
  text += "Width=" + std::to_string(Rows.empty() ? 0 : Rows[0].size()) + "\r\n";
  text += "Height=" + std::to_string(Rows.size()) + "\r\n";
  return testing_support::TextEntry("Level" + std::to_string(N), text);
}

std::vector<TPackEntry> BasePack() {
  return {
      TPackEntry{"MegaTex.atl", testing_support::AtlasIndexBytes(AtlasRects())},
      Lines("GetReady.seq", {"Count=1", "SpeedForward=1", "AutoReset=1"}),
      Lines("Menu_Doors.seq", {"Count=3", "SpeedForward=1", "Frame1_Y=1", "Frame2_Y=2", "Frame3_Y=3"}),
      Lines("ExitTimer.seq", {"Count=4", "SpeedForward=1", "AutoReset=0"}),
      Lines("Heart.dec", {"Count=1", "Contains=Sprite", "Frame1_Spr=Heart", "AutoActive=1"}),
      Lines("Exit_Eyes.dec", {"Count=1", "Contains=Sprite", "Frame1_Spr=Heart"}),
      LevelEntry(0, {"........", ".@.123x.", "########"},
                 {"Trig1=%NewGame", "Trig2=%Continue", "Trig3=%Intro"}),
  };
}

TPackEntry ToneWav(const std::string& AName) {
  // A steady level above the 128 midpoint.
  return TPackEntry{AName, testing_support::MonoWav(platform::audio::MixRate, 4096, 192)};
}

// Samples are interleaved, with frame i at 2 * i and 2 * i + 1. Magnitudes are summed so that
// positive and negative samples cannot cancel out.
Loudness MixedLoudness(size_t Frames) {
  std::vector<float> mix(Frames * 2);
  platform::audio::RenderMix(mix.data(), Frames);
  Loudness l;
  for (size_t i = 0; i < Frames; ++i) {
    l.Left += std::abs(mix[2 * i]);
    l.Right += std::abs(mix[2 * i + 1]);
  }
  return l;
}

void StartLevelOnly(const std::vector<TPackEntry>& Extra) {
  std::vector<TPackEntry> entries = BasePack();
  for (const TPackEntry& e : Extra) {
    bool replaced = false;
    // The search also covers entries already appended from Extra, so the later of two with the
    // same name wins.
    for (TPackEntry& b : entries)
      if (b.Name == e.Name) {
        b = e;
        replaced = true;
      }
    if (!replaced) entries.push_back(e);
  }
  platform::audio::UseNoDevice(true);
  testing_support::StartServices(entries);
  // These globals outlive a test, so each is reset before use to keep one test's state out of the
  // next.
  Input = TInput{};
  platform::SetKeySource([](int) { return false; });
  TheGame = TGame{};
  Level = TLevel{};
  Level.Create();
  Player = TPlayer{};
  Player.Create();
}

void Boot(const std::vector<TPackEntry>& Extra, bool ShowIntro, unsigned Seed) {
  StartLevelOnly(Extra);
  // Seeding after the level and player exist keeps their setup from shifting the random sequence
  // TheGame starts with.
  Rng.Seed(Seed);
  Settings->SetValue("Game", "ShowIntro", ShowIntro);
  TheGame.Create();
}

void Hold(std::set<int> Keys, TPoint Mouse, int32_t Wheel) {
  // Keys is captured by copy because the key source stays installed after this call returns.
  platform::SetKeySource([Keys](int vk) { return Keys.count(vk) > 0; });
  Input.Update(Mouse, Wheel);
}

void TapEscape() {
  TicksHolding(1, {vkEscape});
  TicksHolding(1, {});
}

void TicksHolding(int N, std::set<int> Keys) {
  for (int i = 0; i < N; ++i) {
    Hold(Keys);
    TheGame.Update();
  }
}

}  // namespace level_world
