/*
 * Copies every readable resource of a pack into memory under its upper-cased name, runs a series
 * of checks over that copy and returns the problems as a list, going on after a finding instead of
 * stopping at the first. Reading comes first because the checks share the names, contents and
 * sound names it collects. The atlas is loaded next, since sequences and radio lines look up their
 * sprites in it. Text checks compare the Russian resources with their English versions and measure
 * lines against the screen. The rules for level grids, decor lines and radio pieces come from the
 * game's own helpers.
 */
#include "tools/scdlint/Lint.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/Language.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/Vars.h"
#include "game/LevelCheck.h"
#include "game/RadioLine.h"
#include "platform/Audio.h"
#include "render/Sprites.h"

namespace scdlint {

namespace {

// Resources the game's code asks for by name.
const char* const kRequired[] = {
    "MegaTex.png", "MegaTex.atl", "Radio.txt", "Title.txt", "Radio1.wav", "Radio2.wav",
    "Truck(Loop).wav", "Title.wav", "Help.txt", "Level0", "Level1", "Menu_Doors.seq",
    "ExitTimer.seq", "GetReady.seq", "Reload.seq", "Shot.seq", "Dryfire.seq", "Jumping.seq",
    "Falling.seq", "Walking.seq", "BunchDeath.seq", "BuckShot.seq", "Impact.seq", "Bone.seq",
    "SkeletonAttack.seq", "SkeletonWaiting.seq", "SkeletonWalking.seq", "GhostMove.seq",
    "SpiderAttack.seq", "EnemyDeath.seq", "Heart.dec", "DoorClose.dec", "DoorFrame.dec",
    "Exit_Door.dec", "Exit_Eyes.dec", "Continue_Eyes.dec", "NewGame_Eyes.dec",
    "HeartGet.wav", "Jump.wav", "Land.wav"};

// Sprites the code looks up by name; a run of variants also needs its followers in the atlas.
struct TCodeSprite {
  const char* Name;
  // Number of consecutive atlas entries needed, the named one included. "Back01" found at entry 10
  // with a run of 6 needs entries 10 to 15, so an atlas of at least 16.
  int Run;
};
const TCodeSprite kCodeSprites[] = {
    {"Back01", 6},  {"Solid", 1},     {"SolidWhite", 1}, {"Bulb", 8},     {"Platform01", 1},
    {"Shadow", 1},  {"Wall D01", 4},  {"Wall L01", 4},   {"Wall U01", 4}, {"Wall R01", 4},
    {"Title", 1},   {"Gargoyl", 1},   {"Truck", 1},      {"WheelBolts", 1}, {"Town", 1},
    {"Road", 1},    {"Top", 1},       {"Sight1", 1},     {"Sight2", 1},   {"Mag", 1},
    {"Shell", 1},   {"Gizmo", 1},     {"Font", 1},       {"Heart01", 1},  {"HudSkull", 1},
    {"HudClock", 1}};

// The names a frame's colour may use when it starts with "%"; CheckSequence reports any other.
const char* const kColourVariables[] = {"%BackWallColor", "%SideWallColor", "%PlatformColor"};

// Where the game draws its texts on the 640 x 480 screen, 8 pixels a character: help lines
// from x 8, radio pieces from x 104 beside the face, about lines centred from y 140, 20 apart.
constexpr size_t cHelpColumns = 79;
// From x 104 to the right edge there are 536 pixels, which is 67 characters of 8.
constexpr size_t cRadioColumns = 67;
constexpr size_t cTitleColumns = 80;
// Starting at y 140 and 20 pixels apart, 17 lines end exactly at 480.
constexpr size_t cTitleLines = 17;

// The length test comes first because the subtraction would wrap around for a name shorter than
// the suffix.
bool EndsWithText(const std::string& S, const std::string& Suffix) {
  return S.size() >= Suffix.size() && SameText(S.substr(S.size() - Suffix.size()), Suffix);
}

// Meant for a single Run: the collected names, contents and problems are not cleared between runs.
// The pack is held by reference and has to outlive the linter.
class TLinter {
 public:
  explicit TLinter(TStorage& APack) : Pack(APack) {}

  // ReadEntries has to precede everything else, and CheckAtlas has to precede the sequence and
  // language checks; with the atlas not yet loaded, every sprite lookup there would fail.
  std::vector<TProblem> Run() {
    ReadEntries();
    for (const char* name : kRequired)
      if (!Has(name)) Report(name, "missing: the game asks for it by name");
    CheckAtlas();
    CheckSounds();
    for (const std::string& name : Names)
      if (EndsWithText(name, ".seq") || EndsWithText(name, ".dec")) CheckSequence(name);
    CheckLevels();
    CheckLanguages();
    return Problems;
  }

 private:
  TStorage& Pack;
  std::vector<std::string> Names;                 // directory order, first of each name
  std::map<std::string, std::string> Bytes;       // upper-cased name -> content
  std::set<std::string> SoundNames;               // upper-cased, as the sound table holds them
  TSprites Atlas;
  bool HaveAtlas = false;
  std::vector<TProblem> Problems;

  void Report(const std::string& Resource, const std::string& Message) {
    Problems.push_back({Resource, Message});
  }

  bool Has(const std::string& Name) const { return Bytes.count(UpperAscii(Name)) > 0; }
  // Throws std::out_of_range for a name that was not read, so callers either ask Has first or take
  // the name from Names.
  const std::string& Content(const std::string& Name) const { return Bytes.at(UpperAscii(Name)); }
  std::vector<std::string> TextLines(const std::string& Name) const {
    return SplitLines(DecodeTextResource(Content(Name)));
  }

  // Every name the game can ask for once (later pack entries of a name are never read), the
  // mod folder's files in place of the pack's.
  void ReadEntries() {
    // The pack's own entries, kept apart from ResourceNames so that a failed read can be traced to
    // a bad directory entry or to a refused mod file.
    std::set<std::string> packNames;
    for (uint32_t i = 0; i < Pack.Count(); ++i) packNames.insert(UpperAscii(Pack.ItemName(i)));
    for (const std::string& name : Pack.ResourceNames()) {
      std::string key = UpperAscii(name);
      TMemoryStream stream;
      if (!Pack.GetRes(name, stream)) {
        // A mod file the pack has no entry for was refused, and the mod folder said why.
        if (packNames.count(key)) Report(name, "its directory entry points past the end of the pack's data");
        continue;
      }
      // Reached only after a successful read, so an unreadable resource counts as absent in all
      // later checks. If it is also a required one, it is reported a second time as missing.
      Names.push_back(name);
      Bytes[key] = std::string(stream.Data.begin(), stream.Data.end());
      // Looks for the extension anywhere in the name, the same test CheckSounds uses. The name is
      // trimmed here because CheckSequence trims the name it looks up.
      if (key.find(".WAV") != std::string::npos) SoundNames.insert(UpperAscii(Trim(name)));
    }
  }

  void CheckAtlas() {
    if (!Has("MegaTex.atl")) return;
    TMemoryStream stream;
    const std::string& atl = Content("MegaTex.atl");
    stream.Write(atl.data(), atl.size());
    // When loading fails, HaveAtlas stays false and SpriteExists then answers no to every name, so
    // the sequences and radio speakers naming sprites are reported as well.
    HaveAtlas = Atlas.loadAtlas(stream);
    if (!HaveAtlas) {
      Report("MegaTex.atl", "holds no sprites");
      return;
    }
    // The entries follow four leading bytes, so a complete file is at least that much longer than
    // its entries.
    if (atl.size() < 4 + Atlas.Items.size() * sizeof(TSpriteItem))
      Report("MegaTex.atl", "is shorter than its count of " + std::to_string(Atlas.Items.size()) + " entries");

    // A width of -1 means the image size is unknown. The bounds check is then left out, while the
    // lookups of the sprites drawn by name still run.
    long width = -1, height = -1;
    if (Has("MegaTex.png")) {
      const std::string& png = Content("MegaTex.png");
      static const char kSignature[] = "\x89PNG\r\n\x1a\n";
      // A PNG starts with 8 signature bytes, then the IHDR chunk's length, its type at 12, the
      // width at 16 and the height at 20. Requiring 24 bytes first makes those reads valid.
      if (png.size() < 24 || png.compare(0, 8, kSignature, 8) != 0 || png.compare(12, 4, "IHDR") != 0) {
        Report("MegaTex.png", "is not a PNG image");
      } else {
        // PNG stores its numbers with the highest byte first: 00 00 04 00 is 1024. Without the
        // cast to uint8_t, a byte above 127 could be sign-extended and spoil the higher ones.
        auto be32 = [&png](size_t p) {
          return static_cast<long>(static_cast<uint8_t>(png[p])) << 24 | static_cast<long>(static_cast<uint8_t>(png[p + 1])) << 16 |
                 static_cast<long>(static_cast<uint8_t>(png[p + 2])) << 8 | static_cast<long>(static_cast<uint8_t>(png[p + 3]));
        };
        width = be32(16);
        height = be32(20);
      }
    }
    for (size_t i = 0; i < Atlas.Items.size(); ++i) {
      const TSpriteItem& s = Atlas.Items[i];
      if (width < 0) break;
      if (s.Width < 0 || s.Height < 0 || s.TexCoorS < 0 || s.TexCoorT < 0 || s.TexCoorS + s.Width > width ||
          s.TexCoorT + s.Height > height)
        Report("MegaTex.atl", "sprite \"" + s.NameText() + "\" (entry " + std::to_string(i) +
                                  ") lies outside the " + std::to_string(width) + " x " + std::to_string(height) +
                                  " image");
    }
    // A missing name and a run cut short by the end of the atlas are separate reports, because the
    // second needs a valid id to count from.
    for (const TCodeSprite& c : kCodeSprites) {
      int32_t id = Atlas.GetIdByName(c.Name);
      if (id < 0) {
        Report("MegaTex.atl", std::string("lacks the sprite \"") + c.Name + "\" that the game draws");
      } else if (static_cast<size_t>(id) + static_cast<size_t>(c.Run) > Atlas.Items.size()) {
        Report("MegaTex.atl", std::string("sprite \"") + c.Name + "\" starts a run of " + std::to_string(c.Run) +
                                  " variants but the atlas ends after " +
                                  std::to_string(Atlas.Items.size() - static_cast<size_t>(id)));
      }
    }
  }

  // Sets Id to a negative value on failure rather than leaving it alone; CheckSequence relies on
  // this to tell a bad InitId from a usable one.
  bool SpriteExists(const std::string& Name, int32_t& Id) const {
    Id = HaveAtlas ? Atlas.GetIdByName(Name) : -1;
    return Id >= 0;
  }

  void CheckSounds() {
    // Chosen before Init so that the audio layer starts without a sound device. Loading a sample
    // then serves purely as a decoding test, where a handle of 0 means failure.
    platform::audio::UseNoDevice(true);
    platform::audio::Init(platform::audio::MixRate);
    for (const std::string& name : Names) {
      if (UpperAscii(name).find(".WAV") == std::string::npos) continue;
      const std::string& data = Content(name);
      // Reported apart from undecodable data, and skipped so that one empty file does not give two
      // messages.
      if (data.empty()) {
        Report(name, "is empty");
        continue;
      }
      if (platform::audio::SampleLoad(data.data(), data.size(), false, name) == 0)
        Report(name, "does not decode as a sound");
    }
    platform::audio::Free();
  }

  // Checks what the sequence names as a whole, then goes through its frames, which are numbered
  // from 1. Decors take the same path because they use the same keys.
  void CheckSequence(const std::string& Name) {
    std::vector<std::string> lines = TextLines(Name);
    // The default of 0 makes a missing Count fail the test below in the same way as a zero or
    // negative one. With no frames there is nothing further to check.
    int32_t count = StrToIntDef(KeyValueDef(lines, "Count"), 0);
    if (count <= 0) {
      Report(Name, "has no frames (Count missing or not above 0)");
      return;
    }
    // Stays 0 without an InitId and becomes negative when the lookup fails. The frame loop tests
    // for a value above 0, so a bad InitId is reported once and not again for its frames.
    int32_t initId = 0;
    std::string init = Trim(KeyValueDef(lines, "InitId"));
    if (!init.empty() && !SpriteExists(init, initId))
      Report(Name, "InitId names the sprite \"" + init + "\" that MegaTex.atl lacks");
    std::string link;
    // An absent or empty link is allowed. The lookup returns 0 for a flag name it does not know.
    if (FindKeyValue(lines, "AutoTrigLink", link) && !link.empty() && TVars().GetIdByString(link) == 0)
      Report(Name, "AutoTrigLink names the flag \"" + link + "\" that the game does not have");

    for (int32_t n = 1; n <= count; ++n) {
      std::string frame = "Frame" + std::to_string(n);
      // A frame without its own sprite takes the one counted on from InitId: if that is entry 20,
      // frame 3 takes entry 22. An atlas of 22 entries ends at 21, so that frame would be
      // reported.
      std::string spr = Trim(KeyValueDef(lines, frame + "_Spr"));
      int32_t id = 0;
      if (!spr.empty()) {
        if (!SpriteExists(spr, id)) Report(Name, frame + "_Spr names the sprite \"" + spr + "\" that MegaTex.atl lacks");
      } else if (initId > 0 && HaveAtlas && static_cast<size_t>(initId + n - 1) >= Atlas.Items.size()) {
        Report(Name, frame + " takes sprite " + std::to_string(initId + n - 1) + " after InitId \"" + init +
                         "\", past the end of MegaTex.atl");
      }
      std::string snd = KeyValueDef(lines, frame + "_Snd");
      // The key names the sound without its extension. Adding it and trimming before upper-casing
      // builds the same form in which ReadEntries stored the names.
      if (!snd.empty() && !SoundNames.count(UpperAscii(Trim(snd + ".wav"))))
        Report(Name, frame + "_Snd names the sound \"" + snd + ".wav\" that the pack lacks");
      std::string colour = KeyValueDef(lines, frame + "_Color");
      // Only a value starting with "%" is a variable; other colours are not examined here.
      if (!colour.empty() && colour[0] == '%' &&
          std::none_of(std::begin(kColourVariables), std::end(kColourVariables),
                       [&colour](const char* v) { return SameText(colour, v); }))
        Report(Name, frame + "_Color names the colour variable \"" + colour + "\" that no level sets");
      std::string english;
      // Only the presence of the English key is asked for; the value found is not looked at.
      if (!KeyValueDef(lines, frame + "_Text").empty() && !FindKeyValue(lines, frame + "_Text.en", english))
        Report(Name, frame + "_Text has no English text (" + frame + "_Text.en)");
    }
  }

  void CheckLevels() {
    // Collected while the levels are checked, for the gap test afterwards. With levels 1, 2, 4 and
    // 5 only Level4 is reported, since Level5 does have its predecessor. Numbers 0 and 1 need
    // none.
    std::set<long> numbers;
    for (const std::string& name : Names) {
      int32_t number = 0;
      if (!IsLevelResName(name, &number)) continue;
      numbers.insert(number);
      CheckLevel(name, number);
    }
    // Levels are played in order until a number is missing; later ones are never reached.
    for (long n : numbers)
      if (n > 1 && !numbers.count(n - 1))
        Report("Level" + std::to_string(n), "is never reached: Level" + std::to_string(n - 1) + " is missing");
  }

  void CheckLevel(const std::string& Name, long Number) {
    std::vector<std::string> lines = TextLines(Name);
    for (const TLevelProblem& problem : LevelProblems(lines, static_cast<int32_t>(Number)))
      Report(Name, problem.Message);
    std::string english;
    if (!KeyValueDef(lines, "Notice").empty() &&
        !FindKeyValue(lines, std::string("Notice") + cEnglishKeySuffix, english))
      Report(Name, "Notice has no English text (Notice.en)");
    const int32_t width = StrToIntDef(KeyValueDef(lines, "Width"), 0);
    const int32_t height = StrToIntDef(KeyValueDef(lines, "Height"), 0);
    // Without a positive Height the end of the grid is unknown, so the decor lines cannot be told
    // from grid rows. Problems reported up to here stand.
    if (width <= 0 || height <= 0) return;

    std::string key, decor, position;
    for (size_t i = static_cast<size_t>(height); i < lines.size(); ++i) {
      // Fills key, decor and position, which are declared outside the loop and reused. A line that
      // is no decor line is passed over silently, since other settings share this part of the
      // level.
      const TDecorLine kind = SplitDecorLine(lines[i], key, decor, position);
      if (kind == TDecorLine::None) continue;
      const std::string where = "line " + std::to_string(i + 1) + " (" + key + ")";
      if (kind == TDecorLine::NoAt) {
        Report(Name, where + " has no \"@\" and is skipped by the game");
        continue;
      }
      // The decor's name and its position are tested independently, so one line can give two
      // reports.
      if (!Has(decor)) Report(Name, where + " places the decor \"" + decor + "\" that the pack lacks");
      if (!IsPointText(position)) Report(Name, where + " has the position \"" + position + "\", not (x,y)");
    }
  }

  // Every text resource has its English version beside it, and the other way round.
  void CheckLanguages() {
    for (const std::string& name : Names) {
      if (!EndsWithText(name, ".txt")) continue;
      // The dot after the suffix keeps a name such as "The.end.txt" from counting as English.
      // Upper-casing ASCII letters does not change the length, so the position found also fits the
      // original name.
      const size_t infix = UpperAscii(name).rfind(UpperAscii(cEnglishKeySuffix) + ".");
      if (infix != std::string::npos) {
        // Cuts out the suffix but keeps the dot after it: "Help.en.txt" becomes "Help.txt".
        const std::string russian = name.substr(0, infix) + name.substr(infix + std::strlen(cEnglishKeySuffix));
        if (!Has(russian)) Report(name, "is the English version of \"" + russian + "\", which the pack lacks");
      } else if (!Has(EnglishResName(name))) {
        Report(name, "has no English version \"" + EnglishResName(name) + "\": English players see the Russian text");
      }
    }
    for (const std::string& help : {std::string("Help.txt"), EnglishResName("Help.txt")})
      if (Has(help)) CheckHelp(help);
    for (const std::string& title : {std::string("Title.txt"), EnglishResName("Title.txt")})
      if (Has(title)) CheckTitle(title);
    // The comparison needs both versions; with one missing, the other is still checked alone.
    // Either way CheckRadio runs once per resource, so its reports are not doubled.
    const std::string radioEnglish = EnglishResName("Radio.txt");
    if (Has("Radio.txt") && Has(radioEnglish))
      CompareRadio(CheckRadio("Radio.txt"), CheckRadio(radioEnglish));
    else
      for (const std::string& radio : {std::string("Radio.txt"), radioEnglish})
        if (Has(radio)) CheckRadio(radio);
  }

  void CheckHelp(const std::string& Name) {
    std::vector<std::string> lines = TextLines(Name);
    // The pause screen's scrolling window never reaches the first and the last line.
    if (!lines.empty() && !Trim(lines.front()).empty())
      Report(Name, "line 1 is never shown on the pause screen: leave it empty");
    // Asks for more than one line because a single line is both first and last and was already
    // covered by the test above.
    if (lines.size() > 1 && !Trim(lines.back()).empty())
      Report(Name, "line " + std::to_string(lines.size()) + ", the last, is never shown on the pause screen: leave it empty");
    CheckLineLengths(Name, lines, cHelpColumns, "the pause screen");
  }

  void CheckTitle(const std::string& Name) {
    std::vector<std::string> lines = TextLines(Name);
    if (lines.size() > cTitleLines)
      Report(Name, "has " + std::to_string(lines.size()) + " lines; the about screen shows " + std::to_string(cTitleLines));
    CheckLineLengths(Name, lines, cTitleColumns, "the about screen");
  }

  // A line of exactly Columns characters still fits. Lengths are those of the decoded text, one
  // character per byte.
  void CheckLineLengths(const std::string& Name, const std::vector<std::string>& Lines, size_t Columns,
                        const std::string& Screen) {
    for (size_t i = 0; i < Lines.size(); ++i)
      if (Lines[i].size() > Columns)
        Report(Name, "line " + std::to_string(i + 1) + " has " + std::to_string(Lines[i].size()) + " characters; " +
                         Screen + " shows " + std::to_string(Columns));
  }

  // Returns an entry for every line, faulty ones included, so that an index in the result matches
  // the line number in the text. CompareRadio depends on this when it pairs the two languages.
  std::vector<TRadioLine> CheckRadio(const std::string& Name) {
    std::vector<std::string> lines = TextLines(Name);
    std::vector<TRadioLine> radio;
    for (size_t i = 0; i < lines.size(); ++i) {
      const TRadioLine r(lines[i]);
      radio.push_back(r);
      int32_t id = 0;
      std::string where = "line " + std::to_string(i + 1);
      if (r.Speaker.empty())
        Report(Name, where + " has no speaker: it is never shown");
      else if (!SpriteExists(r.Speaker, id))
        Report(Name, where + ": the speaker \"" + r.Speaker + "\" has no face sprite in MegaTex.atl");
      // The width limit applies to the pieces RadioPieces makes of the text, not to the whole
      // line, so a long line is fine as long as its pieces are short enough.
      const std::vector<std::string> pieces = RadioPieces(r.Text);
      for (size_t piece = 0; piece < pieces.size(); ++piece)
        if (pieces[piece].size() > cRadioColumns)
          Report(Name, where + ": piece " + std::to_string(piece + 1) + " has " + std::to_string(pieces[piece].size()) +
                           " characters; beside the face there is room for " + std::to_string(cRadioColumns));
    }
    // Also true for a text without lines, so an empty radio file gets this report.
    if (std::none_of(radio.begin(), radio.end(), [](const TRadioLine& r) { return r.CuesTitle(); }))
      Report(Name, "no line carries the title cue \"4\": the title never shows in the intro");
    return radio;
  }

  // A switch of language during the dialogue goes on at the same line, so both languages
  // need the same lines, speakers and cues.
  void CompareRadio(const std::vector<TRadioLine>& Russian, const std::vector<TRadioLine>& English) {
    const std::string name = EnglishResName("Radio.txt");
    // Lines are paired by position. With different counts, one inserted line would shift all that
    // follow and cause a report for nearly every one, so the count alone is reported.
    if (Russian.size() != English.size()) {
      Report(name, "has " + std::to_string(English.size()) + " lines but Radio.txt has " + std::to_string(Russian.size()));
      return;
    }
    for (size_t i = 0; i < Russian.size(); ++i) {
      const std::string where = "line " + std::to_string(i + 1);
      if (!SameText(Russian[i].Speaker, English[i].Speaker))
        Report(name, where + " is spoken by \"" + English[i].Speaker + "\" but in Radio.txt by \"" + Russian[i].Speaker + "\"");
      if (Russian[i].CuesTitle() != English[i].CuesTitle())
        Report(name, where + (English[i].CuesTitle() ? " carries" : " lacks") + " the title cue \"4\" that the same line of Radio.txt " +
                         (Russian[i].CuesTitle() ? "carries" : "lacks"));
    }
  }
};

}  // namespace

// A fresh linter per call keeps the results of two packs apart. The temporary lives until Run has
// returned its own copy of the list.
std::vector<TProblem> LintPack(TStorage& Pack) { return TLinter(Pack).Run(); }

}  // namespace scdlint
