#pragma once
// A song as readable text (see assets/music/README.md) and its .xm module: instruments are
// sound recipes rendered by the sfxgen synthesizer, patterns are rows of notes per channel.
#include <cstdint>
#include <string>
#include <vector>

namespace music {

struct TInstrument {
  std::string Name;
  int BaseNote = 49;  // the note (1 = C-0, 49 = C-4) at which the recipe sounds as written
  int Rate = 22050;   // the sample's rate, Hz
  int Bits = 8;
  int Volume = 64;
  int Fadeout = 0;
  int Panning = 128;
  bool Loop = false;  // the recipe loops (Loop=1): the whole sample repeats
  std::vector<std::pair<int, int>> Envelope;  // (tick, volume 0..64)
  int Sustain = -1;  // envelope point held while the note is down
  std::string Recipe;
  int Line = 0;
};

// One cell of a pattern: note 0 = none, 97 = key off; Volume < 0 = none.
struct TCell {
  int Note = 0;
  int Instrument = 0;  // 1-based
  int Volume = -1;
  int Effect = 0, Param = 0;
};

struct TPattern {
  std::string Name;
  int Rows = 64;
  std::vector<std::vector<TCell>> Cells;  // [row][channel]
};

struct TSong {
  std::string Title;
  int Speed = 6;
  int Tempo = 125;
  int Restart = 0;
  int Volume = 64;  // the module's global volume, 0..64
  std::vector<std::string> Order;
  std::vector<TInstrument> Instruments;
  std::vector<std::string> Channels;  // labels, in the order they first appear
  std::vector<TPattern> Patterns;
};

// Parses a song; false with Error naming the line when something does not parse.
bool ParseSong(const std::string& Text, TSong& Song, std::string& Error);
// The note number of a name such as "C4", "F#2" or "Bb3"; 0 when it is none.
int NoteNumber(const std::string& Name);
// Renders the instruments and writes the module; false with Error when a recipe fails.
bool WriteXm(const TSong& Song, std::vector<uint8_t>& Bytes, std::string& Error);

}  // namespace music
