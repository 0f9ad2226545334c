/*
 * Turns a song written as plain text into the bytes of an XM tracker module. ParseSong reads the
 * text line by line into a TSong, and WriteXm then lays it out in file order: header, patterns,
 * instruments with their samples. An instrument holds no recorded sound but a text recipe, which
 * is rendered only while the module is written. WriteXm indexes and narrows values without
 * checking them again, so it relies on the ranges, the known names in Order and the padded rows
 * that ParseSong establishes.
 */
#include "tools/musicgen/Song.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tools/sfxgen/Synth.h"

namespace music {

namespace {

// Counting \r as blank lets text with CRLF line ends parse, since getline leaves the \r in place.
std::string Trim(const std::string& S) {
  const size_t b = S.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return S.substr(b, S.find_last_not_of(" \t\r\n") - b + 1);
}

// Folds ASCII letters only, so other bytes pass unchanged whatever the locale. Keys, section names
// and channel labels are compared through it and so ignore case.
std::string Lower(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}

// Takes the whole string or nothing, and leaves Value alone on failure. The limit of a million
// also catches overflow, because strtol then returns the largest or smallest long.
bool ToInt(const std::string& S, int& Value, int Base = 10) {
  // strtol reads an empty string as 0 and stops on its terminator, which would pass the test
  // below.
  if (S.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(S.c_str(), &end, Base);
  if (!end || *end != '\0' || v < -1000000 || v > 1000000) return false;
  Value = static_cast<int>(v);
  return true;
}

std::vector<std::string> Words(const std::string& S) {
  std::istringstream in(S);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The effect column: a letter or digit naming the effect (0-9, A-Z as trackers show them)
// and two hex digits.
bool ToEffect(const std::string& S, int& Effect, int& Param) {
  if (S.size() != 3) return false;
  const char e = static_cast<char>(std::toupper(static_cast<unsigned char>(S[0])));
  if (e >= '0' && e <= '9') Effect = e - '0';
  else if (e >= 'A' && e <= 'Z') Effect = e - 'A' + 10;
  else return false;
  // strtol takes a sign, so without the last two tests "+5" would pass as 5. A04 gives Effect 10
  // and Param 4.
  return ToInt(S.substr(1), Param, 16) && Param >= 0 && Param <= 255 && S[1] != '-' && S[1] != '+';
}

// One token of a channel line: the cells it stands for, appended to Out.
bool ParseToken(const std::string& Token, int Instrument, std::vector<TCell>& Out, std::string& Why) {
  // Bar lines are for the eye and add no row.
  if (Token == "|") return true;
  std::vector<std::string> parts;
  std::stringstream in(Token);
  for (std::string p; std::getline(in, p, ',');) parts.push_back(p);
  if (parts.empty() || parts[0].empty()) {
    Why = "empty token";
    return false;
  }
  TCell cell;
  const std::string& head = parts[0];
  if (head[0] == '.') {
    int count = 1;
    // A lone dot is one row and .16 is sixteen; 256 is also the longest pattern allowed.
    if (head.size() > 1 && (!ToInt(head.substr(1), count) || count < 1 || count > 256)) {
      Why = "\"" + head + "\": a dot and a count of empty rows";
      return false;
    }
    if (parts.size() == 1) {
      Out.insert(Out.end(), static_cast<size_t>(count), TCell{});
      return true;
    }
    if (count != 1) {
      Why = "\"" + Token + "\": only a single empty row takes a volume or an effect";
      return false;
    }
  } else if (head == "^") {
    // 97 is XM's key-off, one past the highest note.
    cell.Note = 97;
  } else {
    cell.Note = NoteNumber(head);
    if (cell.Note == 0) {
      Why = "\"" + head + "\" is no note (C4, F#2, Bb3), . or ^";
      return false;
    }
    cell.Instrument = Instrument;
  }
  // Volume and effect may come in either order, and a later one of a kind replaces the earlier. A
  // part that starts with v is read as a volume, never as an effect.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    int v = 0;
    if (!p.empty() && (p[0] == 'v' || p[0] == 'V')) {
      if (!ToInt(p.substr(1), v) || v < 0 || v > 64) {
        Why = "\"" + p + "\" is no volume (v0..v64)";
        return false;
      }
      cell.Volume = v;
    } else if (!ToEffect(p, cell.Effect, cell.Param)) {
      Why = "\"" + p + "\" is neither a volume (v0..v64) nor an effect (three characters such as A04)";
      return false;
    }
  }
  Out.push_back(cell);
  return true;
}

}  // namespace

// Gives 1 for C0 up to 96 for B7, and 0 for anything that is no note. C4 is 12 * 4 + 0 + 1 = 49,
// and Bb3 is 12 * 3 + 10 + 1 = 47.
int NoteNumber(const std::string& Name) {
  static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (Name.size() < 2 || Name.size() > 3) return 0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Name[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = offsets[letter - 'A'];
  size_t i = 1;
  if (Name[i] == '#') ++semitone, ++i;
  else if (Name[i] == 'b' && Name.size() == 3) --semitone, ++i;
  if (i + 1 != Name.size() || Name[i] < '0' || Name[i] > '7') return 0;
  const int note = 12 * (Name[i] - '0') + semitone + 1;
  // An accidental can step outside the range: Cb0 comes to 0, and B#7 to 97, which would read as a
  // key-off.
  return note >= 1 && note <= 96 ? note : 0;
}

// Goes through the text once and stops at the first error, with Error set and Song possibly half
// filled. A pattern is checked when it ends; what depends on the whole song, such as the names in
// Order, is checked after the last line.
bool ParseSong(const std::string& Text, TSong& Song, std::string& Error) {
  Song = TSong();
  std::istringstream in(Text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& Why) {
    Error = "line " + std::to_string(lineNo) + ": " + Why;
    return false;
  };
  // No header leads back to inSong, so the song's own keys must stand above the first section.
  enum { inSong, inInstrument, inPattern } where = inSong;
  std::map<std::string, int> instrumentIds;  // lower-case name -> 1-based
  // Per pattern: the cells of each channel so far.
  std::map<size_t, std::vector<TCell>> columns;
  // Runs at each new header and once after the last line, since a pattern has no closing mark. It
  // requires exactly Rows cells from each channel used, then turns the columns into rows.
  auto finishPattern = [&]() -> bool {
    if (where != inPattern) return true;
    TPattern& p = Song.Patterns.back();
    for (const auto& [channel, cells] : columns)
      if (static_cast<int>(cells.size()) != p.Rows)
        return fail("pattern " + p.Name + ": channel " + Song.Channels[channel] + " has " +
                    std::to_string(cells.size()) + " rows, not " + std::to_string(p.Rows));
    p.Cells.assign(static_cast<size_t>(p.Rows), std::vector<TCell>());
    for (int r = 0; r < p.Rows; ++r) {
      auto& row = p.Cells[static_cast<size_t>(r)];
      for (const auto& [channel, cells] : columns) {
        // The map runs in rising channel order, so a channel this pattern leaves out gets a
        // default cell: with columns 0 and 2, cell 1 is filled in here.
        if (row.size() <= channel) row.resize(channel + 1);
        row[channel] = cells[static_cast<size_t>(r)];
      }
    }
    columns.clear();
    return true;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    // Only a leading # makes a comment, because notes such as F#2 contain the sign.
    if (line.empty() || line[0] == '#') continue;
    const std::string low = Lower(line);
    if (low.rfind("[instrument ", 0) == 0 || low.rfind("[pattern ", 0) == 0) {
      if (line.back() != ']') return fail("a section header ends with ]");
      // Must come before the new section is added, as it works on Patterns.back() and the current
      // state.
      if (!finishPattern()) return false;
      const bool instrument = low[1] == 'i';
      // 12 and 9 are the prefix lengths, and 13 and 10 add the closing bracket: [instrument Bass]
      // has 17 characters, so 4 are taken from position 12.
      const std::string name = Trim(line.substr(instrument ? 12 : 9, line.size() - (instrument ? 13 : 10)));
      // Blanks separate the names in Order, a colon ends a channel label and a slash ends the
      // instrument's part of it, so a name can hold none of them.
      if (name.empty() || name.find_first_of(" \t:,/") != std::string::npos)
        return fail("a section needs a one-word name");
      if (instrument) {
        if (instrumentIds.count(Lower(name))) return fail("a second instrument " + name);
        Song.Instruments.push_back(TInstrument{});
        Song.Instruments.back().Name = name;
        Song.Instruments.back().Line = lineNo;
        // Numbers start at 1, since a cell's instrument 0 is packed as none.
        instrumentIds[Lower(name)] = static_cast<int>(Song.Instruments.size());
        where = inInstrument;
      } else {
        for (const TPattern& p : Song.Patterns)
          if (Lower(p.Name) == Lower(name)) return fail("a second pattern " + name);
        Song.Patterns.push_back(TPattern{});
        Song.Patterns.back().Name = name;
        where = inPattern;
      }
      continue;
    }
    if (where == inPattern) {
      const size_t colon = line.find(':');
      const size_t eq = line.find('=');
      // An = ahead of any colon marks a setting; otherwise the line holds notes.
      if (eq != std::string::npos && (colon == std::string::npos || eq < colon)) {
        int rows = 0;
        if (Lower(Trim(line.substr(0, eq))) != "rows" || !ToInt(Trim(line.substr(eq + 1)), rows) || rows < 1 ||
            rows > 256)
          return fail("a pattern takes Rows=1..256 and channel lines (Instrument: notes)");
        if (!columns.empty()) return fail("Rows comes before the channel lines");
        Song.Patterns.back().Rows = rows;
        continue;
      }
      if (colon == std::string::npos) return fail("expected a channel line: Instrument: notes");
      const std::string label = Trim(line.substr(0, colon));
      // The part before a slash picks the instrument, while the whole label names the channel:
      // Lead and Lead/2 are two channels playing one instrument.
      const std::string instrumentName = Lower(label.substr(0, label.find('/')));
      const auto id = instrumentIds.find(instrumentName);
      if (id == instrumentIds.end()) return fail("no instrument \"" + instrumentName + "\" above");
      auto channel = std::find_if(Song.Channels.begin(), Song.Channels.end(),
                                  [&](const std::string& C) { return Lower(C) == Lower(label); });
      // Channels belong to the song and are numbered by first appearance, so a label keeps its
      // column in later patterns.
      if (channel == Song.Channels.end()) {
        if (Song.Channels.size() >= 32) return fail("more than 32 channels");
        Song.Channels.push_back(label);
        channel = Song.Channels.end() - 1;
      }
      // Several lines with the same label in a pattern append to one column. A label without notes
      // still makes an entry, which then fails the row count.
      std::vector<TCell>& cells = columns[static_cast<size_t>(channel - Song.Channels.begin())];
      for (const std::string& token : Words(line.substr(colon + 1))) {
        std::string why;
        if (!ParseToken(token, id->second, cells, why)) return fail(why);
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (where == inInstrument) {
      TInstrument& inst = Song.Instruments.back();
      // A line without = gets an empty key and so ends up in the recipe.
      const std::string key = eq == std::string::npos ? std::string() : Lower(Trim(line.substr(0, eq)));
      const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
      int v = 0;
      if (key == "note") {
        inst.BaseNote = NoteNumber(value);
        if (inst.BaseNote == 0) return fail("Note needs a note such as A3");
      } else if (key == "rate") {
        if (!ToInt(value, inst.Rate) || inst.Rate < 4000 || inst.Rate > 44100) return fail("Rate is 4000..44100");
        // RenderSample averages whole groups of samples, so the ratio must be an integer, such as
        // 44100 / 22050 = 2.
        if (sfx::kSampleRate % inst.Rate != 0) return fail("Rate divides 44100 (44100, 22050, 14700, 11025...)");
      } else if (key == "bits") {
        if (!ToInt(value, inst.Bits) || (inst.Bits != 8 && inst.Bits != 16)) return fail("Bits is 8 or 16");
      } else if (key == "volume") {
        if (!ToInt(value, inst.Volume) || inst.Volume < 0 || inst.Volume > 64) return fail("Volume is 0..64");
      } else if (key == "release") {
        if (!ToInt(value, inst.Fadeout) || inst.Fadeout < 0 || inst.Fadeout > 4095) return fail("Release is 0..4095");
      } else if (key == "panning") {
        if (!ToInt(value, inst.Panning) || inst.Panning < 0 || inst.Panning > 255) return fail("Panning is 0..255");
      } else if (key == "envelope") {
        // A second Envelope line replaces the first instead of adding to it.
        inst.Envelope.clear();
        for (const std::string& point : Words(value)) {
          const size_t c = point.find(':');
          int tick = 0;
          if (c == std::string::npos || !ToInt(point.substr(0, c), tick) || !ToInt(point.substr(c + 1), v) ||
              tick < 0 || tick > 65535 || v < 0 || v > 64 ||
              (!inst.Envelope.empty() && tick <= inst.Envelope.back().first))
            return fail("Envelope is rising tick:volume points such as 0:64 20:32 80:0");
          inst.Envelope.emplace_back(tick, v);
        }
        if (inst.Envelope.empty() || inst.Envelope.size() > 12) return fail("Envelope has 1 to 12 points");
      } else if (key == "sustain") {
        if (!ToInt(value, inst.Sustain) || inst.Sustain < 0 || inst.Sustain > 11) return fail("Sustain is 0..11");
      } else {
        // Everything else is the sound recipe itself.
        if (key == "loop") inst.Loop = value != "0" && Lower(value) != "false";
        inst.Recipe += raw + "\n";
      }
      continue;
    }
    if (eq == std::string::npos) return fail("expected Key=Value, [instrument Name] or [pattern Name]");
    const std::string key = Lower(Trim(line.substr(0, eq)));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "title") {
      Song.Title = value;
    } else if (key == "speed") {
      if (!ToInt(value, Song.Speed) || Song.Speed < 1 || Song.Speed > 31) return fail("Speed is 1..31 ticks a row");
    } else if (key == "tempo") {
      if (!ToInt(value, Song.Tempo) || Song.Tempo < 32 || Song.Tempo > 255) return fail("Tempo is 32..255 BPM");
    } else if (key == "restart") {
      // The upper bound is checked after the loop, because Order may come later in the text.
      if (!ToInt(value, Song.Restart) || Song.Restart < 0) return fail("Restart is an order position from 0");
    } else if (key == "volume") {
      if (!ToInt(value, Song.Volume) || Song.Volume < 0 || Song.Volume > 64) return fail("Volume is 0..64");
    } else if (key == "order") {
      Song.Order = Words(value);
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  if (!finishPattern()) return false;
  lineNo = 0;
  if (Song.Instruments.empty()) return fail("no [instrument]");
  if (Song.Patterns.empty()) return fail("no [pattern]");
  if (Song.Order.empty() || Song.Order.size() > 256) return fail("Order lists 1 to 256 patterns");
  if (Song.Restart >= static_cast<int>(Song.Order.size())) return fail("Restart lies past the end of Order");
  // WriteXm does not report a name it cannot find; it would play pattern 0 in its place.
  for (const std::string& name : Song.Order)
    if (std::none_of(Song.Patterns.begin(), Song.Patterns.end(),
                     [&](const TPattern& P) { return Lower(P.Name) == Lower(name); }))
      return fail("Order names no pattern \"" + name + "\"");
  // A pattern that closed before a later channel first appeared has rows that are too short, so
  // all are brought to full width here.
  for (TPattern& p : Song.Patterns)
    for (auto& row : p.Cells) row.resize(Song.Channels.size());
  return true;
}

namespace {

// Writes the N low bytes, lowest first. A negative number cast to uint32_t keeps its two's
// complement bytes: -2 in 2 bytes is FE FF.
void Put(std::vector<uint8_t>& B, uint32_t V, int N) {
  for (int i = 0; i < N; ++i) B.push_back(static_cast<uint8_t>((V >> (8 * i)) & 0xFF));
}

// Fills exactly N bytes, cutting longer text and padding shorter text with zeros, so that the
// fields after it keep their offsets.
void PutText(std::vector<uint8_t>& B, const std::string& S, size_t N) {
  for (size_t i = 0; i < N; ++i) B.push_back(i < S.size() ? static_cast<uint8_t>(S[i]) : 0);
}

// Each cell starts with a flag byte telling which fields follow, in the order note, instrument,
// volume, effect, parameter. C4 on instrument 1 with v32 becomes 87 31 01 30 in hex, and an empty
// cell a single 80. Rows must be at least Channels wide.
std::vector<uint8_t> PackPattern(const TPattern& P, size_t Channels) {
  std::vector<uint8_t> data;
  for (const auto& row : P.Cells)
    for (size_t c = 0; c < Channels; ++c) {
      const TCell& cell = row[c];
      uint8_t mask = 0x80;
      if (cell.Note) mask |= 1;
      if (cell.Instrument) mask |= 2;
      // 0 is a real volume, silence, so a missing one is negative.
      if (cell.Volume >= 0) mask |= 4;
      if (cell.Effect) mask |= 8;
      // Tested apart from the effect, because effect 0 with a parameter is valid and sets only
      // this bit.
      if (cell.Param) mask |= 16;
      data.push_back(mask);
      if (cell.Note) data.push_back(static_cast<uint8_t>(cell.Note));
      if (cell.Instrument) data.push_back(static_cast<uint8_t>(cell.Instrument));
      if (cell.Volume >= 0) data.push_back(static_cast<uint8_t>(0x10 + cell.Volume));
      if (cell.Effect) data.push_back(static_cast<uint8_t>(cell.Effect));
      if (cell.Param) data.push_back(static_cast<uint8_t>(cell.Param));
    }
  return data;
}

// The recipe rendered at 44100 Hz, averaged down to the instrument's rate.
bool RenderSample(const TInstrument& I, std::vector<double>& Out, std::string& Error) {
  sfx::TRecipe recipe;
  std::string why;
  if (!sfx::ParseRecipe(I.Recipe, recipe, why)) {
    Error = "instrument " + I.Name + " (line " + std::to_string(I.Line) + "): " + why;
    return false;
  }
  const std::vector<double> full = sfx::Render(recipe);
  const size_t step = static_cast<size_t>(sfx::kSampleRate / I.Rate);
  Out.clear();
  // An incomplete group at the end is dropped: at 11025 Hz step is 4, so 10 rendered samples give
  // 2.
  for (size_t i = 0; i + step <= full.size(); i += step) {
    double sum = 0;
    for (size_t k = 0; k < step; ++k) sum += full[i + k];
    Out.push_back(sum / static_cast<double>(step));
  }
  return !Out.empty();
}

}  // namespace

// Appends the fields strictly in file order, since XM readers find them by offset and size. When
// it returns false, B holds only part of a module.
bool WriteXm(const TSong& Song, std::vector<uint8_t>& B, std::string& Error) {
  B.clear();
  PutText(B, "Extended Module: ", 17);
  PutText(B, Song.Title, 20);
  B.push_back(0x1A);
  PutText(B, "Grimhollow musicgen", 20);
  Put(B, 0x0104, 2);
  // The header size counts from this field on: 4 bytes, eight 2-byte values and the 256-byte order
  // table.
  Put(B, 276, 4);
  Put(B, static_cast<uint32_t>(Song.Order.size()), 2);
  Put(B, static_cast<uint32_t>(Song.Restart), 2);
  // One more channel sets the global volume on the first row played; trackers keep an
  // even count of channels.
  const size_t used = Song.Channels.size() + (Song.Volume < 64 ? 1 : 0);
  // Rounds up to an even count of at least 2: 3 channels become 4, and 4 plus the volume channel
  // become 6.
  const size_t channels = std::max<size_t>(2, (used + 1) / 2 * 2);
  Put(B, static_cast<uint32_t>(channels), 2);
  Put(B, static_cast<uint32_t>(Song.Patterns.size()), 2);
  Put(B, static_cast<uint32_t>(Song.Instruments.size()), 2);
  Put(B, 1, 2);  // linear frequencies
  Put(B, static_cast<uint32_t>(Song.Speed), 2);
  Put(B, static_cast<uint32_t>(Song.Tempo), 2);
  for (size_t i = 0; i < 256; ++i) {
    uint8_t index = 0;
    if (i < Song.Order.size())
      for (size_t p = 0; p < Song.Patterns.size(); ++p)
        if (Lower(Song.Patterns[p].Name) == Lower(Song.Order[i])) index = static_cast<uint8_t>(p);
    B.push_back(index);
  }
  for (const TPattern& p : Song.Patterns) {
    TPattern wide = p;
    for (auto& row : wide.Cells) row.resize(channels);
    if (Song.Volume < 64 && Lower(p.Name) == Lower(Song.Order[0])) {
      // The first column after the song's own is free, because used counted it.
      TCell& global = wide.Cells[0][Song.Channels.size()];
      global.Effect = 'G' - 'A' + 10;
      global.Param = Song.Volume;
    }
    const std::vector<uint8_t> data = PackPattern(wide, channels);
    // The pattern header's length: 4 bytes for this field, 1 for the packing type, 2 for the rows
    // and 2 for the packed size.
    Put(B, 9, 4);
    B.push_back(0);
    Put(B, static_cast<uint32_t>(p.Rows), 2);
    Put(B, static_cast<uint32_t>(data.size()), 2);
    B.insert(B.end(), data.begin(), data.end());
  }
  for (const TInstrument& inst : Song.Instruments) {
    std::vector<double> sample;
    if (!RenderSample(inst, sample, Error)) return false;
    // 263 bytes run from this field through the 22 zeros after the fadeout; a field added or
    // resized between them would break the sum.
    Put(B, 263, 4);
    PutText(B, inst.Name, 22);
    B.push_back(0);
    Put(B, 1, 2);
    // The size of the one sample header below, from the sample's length through its name.
    Put(B, 40, 4);
    B.insert(B.end(), 96, 0);  // every note plays the one sample
    for (size_t i = 0; i < 12; ++i) {
      const bool set = i < inst.Envelope.size();
      Put(B, set ? static_cast<uint32_t>(inst.Envelope[i].first) : 0, 2);
      Put(B, set ? static_cast<uint32_t>(inst.Envelope[i].second) : 0, 2);
    }
    B.insert(B.end(), 48, 0);  // no panning envelope
    B.push_back(static_cast<uint8_t>(inst.Envelope.size()));
    B.push_back(0);
    B.push_back(static_cast<uint8_t>(std::max(0, inst.Sustain)));
    B.push_back(0);
    B.push_back(0);
    B.insert(B.end(), 3, 0);
    // 1 turns the volume envelope on and 2 its sustain point. Without the 2, the point 0 written
    // above for a negative Sustain has no effect.
    B.push_back(static_cast<uint8_t>(inst.Envelope.empty() ? 0 : (1 | (inst.Sustain >= 0 ? 2 : 0))));
    B.push_back(0);
    B.insert(B.end(), 4, 0);  // no auto-vibrato
    Put(B, static_cast<uint32_t>(inst.Fadeout), 2);
    B.insert(B.end(), 22, 0);

    // The sample plays at its own rate when the base note sounds: relative note and finetune.
    const double shift = 12.0 * std::log2(inst.Rate / 8363.0) - (inst.BaseNote - 49);
    // 128 finetune steps make a semitone, and XM plays C4, note 49, at 8363 Hz. For Rate 22050 and
    // base note A3 (46) shift is about 16.78 + 3 = 19.78, so total is 2532, relative 20 and
    // finetune -28.
    const long total = std::lround(shift * 128.0);
    // The shift rounds down for negative totals too: -100 gives relative -1 and finetune 28, where
    // a division would give 0.
    const long relative = (total + 64) >> 7;  // nearest semitone, finetune within -64..63
    const long finetune = total - relative * 128;
    const uint32_t bytes = static_cast<uint32_t>(sample.size() * static_cast<size_t>(inst.Bits / 8));
    Put(B, bytes, 4);
    Put(B, 0, 4);
    // A loop covers the whole sample, and its length is in bytes, not samples.
    Put(B, inst.Loop ? bytes : 0, 4);
    B.push_back(static_cast<uint8_t>(inst.Volume));
    B.push_back(static_cast<uint8_t>(static_cast<int8_t>(finetune)));
    B.push_back(static_cast<uint8_t>((inst.Loop ? 1 : 0) | (inst.Bits == 16 ? 16 : 0)));
    B.push_back(static_cast<uint8_t>(inst.Panning));
    B.push_back(static_cast<uint8_t>(static_cast<int8_t>(relative)));
    B.push_back(0);
    PutText(B, inst.Name, 22);
    // Delta-coded: each value is the difference from the one before.
    int previous = 0;
    for (double s : sample) {
      const double clamped = std::clamp(s, -1.0, 1.0);
      const int v = inst.Bits == 16 ? static_cast<int>(std::lround(clamped * 32767.0))
                                    : static_cast<int>(std::lround(clamped * 127.0));
      // The difference can need one bit more than the sample, but its low bytes suffice because
      // the reader's sum wraps: from 32767 to -32767 is -65534, stored as 2, and 32767 + 2 wraps
      // to -32767.
      const int delta = v - previous;
      previous = v;
      Put(B, static_cast<uint32_t>(delta), inst.Bits / 8);
    }
  }
  return true;
}

}  // namespace music
