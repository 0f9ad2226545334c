#pragma once
// Fixture packs for the level, decor, game-state and intro tests: an atlas holding every
// sprite set the level and the intro look up, short sequences with known timing, and levels
// written as grid rows.
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/PackWriter.h"
#include "engine/Values.h"

namespace level_world {

// The shared entries:
//   GetReady.seq   the hero's get-ready animation, stops after 2 ticks;
//   Menu_Doors.seq frames with Y 1, 2, 3, each held 2 ticks (status, doors open, hand over);
//   ExitTimer.seq  4 frames, each held 2 ticks;
//   Heart.dec, Exit_Eyes.dec  one-frame sprite decors;
//   Level0        a menu: rock floor, respawn, doors "1" = %NewGame, "2" = %Continue,
//                 "3" = %Intro and an exit.
std::vector<TPackEntry> BasePack();

// A text resource from lines joined with CR LF.
TPackEntry Lines(const std::string& AName, std::initializer_list<std::string> ALines);
// "Level<N>": the grid rows, then Width and Height (from the rows unless given in Keys),
// then the key lines.
TPackEntry LevelEntry(int32_t N, const std::vector<std::string>& Rows,
                      const std::vector<std::string>& Keys = {});

// Starts the services with the base pack and Extra (an Extra entry replaces a base entry of
// the same name) and creates the game. With ShowIntro false the game starts in the menu.
void Boot(const std::vector<TPackEntry>& Extra = {}, bool ShowIntro = false, unsigned Seed = 1);
// Starts only the services and builds the level (no game record): for loader tests.
void StartLevelOnly(const std::vector<TPackEntry>& Extra);

// A mono 8-bit WAV resource holding a steady tone (a table sound once packed).
TPackEntry ToneWav(const std::string& AName);
// Sums of the left and right output of the next Frames frames of the mix (the sound layer
// runs without a device in these tests).
struct Loudness {
  double Left = 0, Right = 0;
};
Loudness MixedLoudness(size_t Frames = 512);

// Holds exactly these virtual keys, puts the mouse at Mouse and turns the wheel by Wheel,
// then takes the input snapshot.
void Hold(std::set<int> Keys, TPoint Mouse = TPoint{}, int32_t Wheel = 0);

// The hero's feet standing in cell (cx, cy).
inline TPoint Feet(int32_t cx, int32_t cy) { return TPoint{32 * cx + 16, 32 * cy + 31}; }

// Presses Esc for one tick and lets go: the release is seen in the second tick.
void TapEscape();

// Runs TheGame.Update N times, each after a snapshot holding Keys.
void TicksHolding(int N, std::set<int> Keys);

}  // namespace level_world
