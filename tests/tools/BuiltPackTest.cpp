// The real pack, as the build makes it: reproducible, the atlas decodes and holds every
// sprite the game asks for, and every sequence and decor loads through the game's own
// loader with the properties the game relies on.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/Language.h"
#include "engine/Sequence.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/FixedTexts.h"
#include "render/OGL.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MakeTempDir;

const std::string cBinary = GRIMHOLLOW_BINARY_DIR;
const std::string cSource = GRIMHOLLOW_SOURCE_DIR;

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the exit code, or -1 when the command did not exit normally. Its output is thrown away,
// so only the code tells what happened.
int RunQuietly(const std::string& Command) {
  const int status = std::system((Command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Q(const std::string& S) { return "'" + S + "'"; }

// Every resource of the built pack, in directory order, started as the game starts them.
class BuiltPack : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The entries read from the built pack are written to a temporary
  // pack, and the services start from that copy, so the tests share one set of services and leave
  // the built file alone.
  static void SetUpTestSuite() {
    ASSERT_TRUE(testing_support::ReadPackEntries(cBinary + "/Grimhollow.scd", Entries()))
        << "build the pack first (target grimhollow_pack)";
    testing_support::StartServices(Entries());
  }
  static void TearDownTestSuite() { testing_support::StopServices(); }
  // A function-local static, so the static set-up and all the tests see the same list.
  static std::vector<TPackEntry>& Entries() {
    static std::vector<TPackEntry> entries;
    return entries;
  }
  // Finds a resource by name, ignoring case. A missing one gives an empty string rather than a
  // failure, so the caller has to notice.
  static std::string Resource(const std::string& Name) {
    for (const TPackEntry& e : Entries())
      if (SameText(e.Name, Name)) return std::string(e.Bytes.begin(), e.Bytes.end());
    return std::string();
  }
  static int32_t Sprite(const std::string& Name) { return OGL->Sprites().GetIdByName(Name); }
  // Drops element 0 of Items, because frames are numbered from 1: index 0 of the result is frame
  // 1. A sequence without Items gives an empty list.
  static std::vector<TSequenceItem> Frames(const TSequence& S) {
    if (!S.Items) return {};
    return std::vector<TSequenceItem>(S.Items->begin() + 1, S.Items->end());
  }
  // Calls of Update(1) after Reset(1) until the sequence stops; -1 when it never does.
  static int TicksToStop(TSequence S) {
    S.Reset(1);
    // The limit turns a sequence that loops for ever into the answer -1 instead of a hanging test.
    for (int t = 1; t <= 100000; ++t) {
      S.Update(1);
      if (!S.Active) return t;
    }
    return -1;
  }
};

// Builds the atlas and then the pack twice in separate folders, and compares the results with each
// other and with the build's own files. The first comparison catches output that varies from run
// to run, the second a built file that no longer matches its sources.
TEST_F(BuiltPack, AtlasAndPackAreRebuiltByteForByte) {
  const std::string a = MakeTempDir(), b = MakeTempDir();
  const std::string tool = cBinary + "/tools/assetgen";
  for (const std::string& dir : {a, b})
    ASSERT_EQ(RunQuietly(tool + " atlas " + Q(cSource + "/assets/sprites") + " " +
                  Q(cSource + "/assets/font/TerminusBold1251.txt") + " " + Q(dir + "/MegaTex.png") + " " +
                  Q(dir + "/MegaTex.atl")),
              0);
  for (const char* name : {"/MegaTex.png", "/MegaTex.atl"}) {
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, which would print both binary files when they
    // differ.
    EXPECT_TRUE(ReadBytes(a + name) == ReadBytes(b + name)) << name << " differs between two builds";
    EXPECT_TRUE(ReadBytes(a + name) == ReadBytes(cBinary + "/pack" + name)) << name << " differs from the built one";
  }

  // The build's own list is used so that the files go to the tool in the same order. The order of
  // entries is part of the pack's bytes.
  std::ifstream list(cBinary + "/pack/PackFiles.txt");
  std::string line, files;
  while (std::getline(list, line))
    if (!line.empty()) files += " " + Q(line);
  ASSERT_FALSE(files.empty());
  for (const std::string& dir : {a, b}) ASSERT_EQ(RunQuietly(tool + " pack " + Q(dir + "/Grimhollow.scd") + files), 0);
  const std::string first = ReadBytes(a + "/Grimhollow.scd");
  EXPECT_TRUE(first == ReadBytes(b + "/Grimhollow.scd")) << "the pack differs between two builds";
  EXPECT_TRUE(first == ReadBytes(cBinary + "/Grimhollow.scd")) << "the pack differs from the built one";
}

// Code page 1251 does have the euro sign, so the CJK character alone must cause the refusal. The
// tool has to exit with 1 and leave no output file behind.
TEST_F(BuiltPack, PackRefusesTextThatCodePage1251CannotHold) {
  const std::string dir = MakeTempDir();
  testing_support::WriteTextFile(dir + "/Bad.txt", "\xE2\x82\xAC ok, \xE4\xB8\xAD not");  // euro sign, then a CJK character
  EXPECT_EQ(RunQuietly(cBinary + "/tools/assetgen pack " + Q(dir + "/out.scd") + " " + Q(dir + "/Bad.txt")), 1);
  EXPECT_FALSE(fs::exists(dir + "/out.scd"));
}

TEST_F(BuiltPack, AtlasImageDecodesAndHoldsEveryRectangle) {
  const std::string png = Resource("MegaTex.png");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  // Looks at the format stored in the file, so it has to come before the next line replaces it
  // with the wanted output format.
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  EXPECT_LE(image.width, 2048u);
  EXPECT_LE(image.height, 2048u);

  // These items were loaded from the atlas index in the pack, so the loop checks the index against
  // the image it belongs to.
  const auto& items = OGL->Sprites().Items;
  ASSERT_GT(items.size(), 100u);
  EXPECT_EQ(items[0].NameText(), "None");
  std::set<std::string> names;
  for (size_t i = 0; i < items.size(); ++i) {
    const TSpriteItem& it = items[i];
    // The entry is packed: its fields are passed by value (+), since gtest binds references.
    SCOPED_TRACE(it.NameText());
    EXPECT_LE(it.Name[0], 25);
    // Names are compared in upper case, so two that differ only in case count as duplicates.
    EXPECT_TRUE(names.insert(UpperAscii(it.NameText())).second) << "name used twice";
    EXPECT_GE(+it.TexCoorS, 0);
    EXPECT_GE(+it.TexCoorT, 0);
    EXPECT_GT(+it.Width, 0);
    EXPECT_GT(+it.Height, 0);
    // The cast to unsigned relies on the checks above that the position is not negative and the
    // size is above zero.
    EXPECT_LE(uint32_t(+it.TexCoorS + it.Width), image.width);
    EXPECT_LE(uint32_t(+it.TexCoorT + it.Height), image.height);
  }
  // The font grid: 16 x 16 cells of 8 x 16; "A" (65) has ink, a space (32) has none.
  const TSpriteItem& font = items[OGL->Sprites().FontID];
  EXPECT_EQ(+font.Width, 128);
  EXPECT_EQ(+font.Height, 256);
  // Counts the pixels of one character cell whose alpha is above 127. The cell's column is Code %
  // 16 and its row Code / 16: "A" (65) is column 1, row 4, so its cell starts 8 pixels right and
  // 64 down from the font's corner.
  auto inkIn = [&](int Code) {
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const size_t px = size_t(font.TexCoorT + (Code / 16) * 16 + y) * image.width + font.TexCoorS + (Code % 16) * 8 + x;
        ink += pixels[px * 4 + 3] > 127;
      }
    return ink;
  };
  EXPECT_GT(inkIn('A'), 10);
  EXPECT_GT(inkIn(0xC6), 10);  // Cyrillic capital Zhe
  EXPECT_EQ(inkIn(' '), 0);
}

// An id has to be above 0, because entry 0 is "None". Within a run the ids must also be
// consecutive.
TEST_F(BuiltPack, AtlasHoldsEverySpriteTheGameLooksUpAndItsRuns) {
  for (const char* name : {"Solid", "SolidWhite", "Platform01", "Shadow", "Title", "Gargoyl", "Truck", "WheelBolts",
                           "Town", "Road", "Top", "Sight1", "Sight2", "Mag", "Shell", "Gizmo", "Font", "Bunch", "Base",
                           "Heart01", "HudSkull", "HudClock"})
    EXPECT_GT(Sprite(name), 0) << name;
  struct TRun {
    const char* First;
    const char* Pattern;
    int Count;
  };
  // First is written out separately because a run may start with a name that has no number: "Bulb"
  // is followed by "Bulb02" up to "Bulb08".
  for (const TRun& run : {TRun{"Back01", "Back%02d", 6}, TRun{"Bulb", "Bulb%02d", 8}, TRun{"Wall U01", "Wall U%02d", 4},
                          TRun{"Wall D01", "Wall D%02d", 4}, TRun{"Wall L01", "Wall L%02d", 4},
                          TRun{"Wall R01", "Wall R%02d", 4}}) {
    const int32_t first = Sprite(run.First);
    ASSERT_GT(first, 0) << run.First;
    for (int k = 2; k <= run.Count; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, run.Pattern, k);
      // Member k of a run must have the first id plus k - 1. Sprites placed between two members in
      // the scripts would break this.
      EXPECT_EQ(Sprite(name), first + k - 1) << name;
    }
  }
  // The radio speakers of the intro have faces.
  for (const std::string& line : SplitLines(DecodeTextResource(Resource("Radio.txt"))))
    if (line.size() > 8) {
      // The speaker's name is taken from the first seven characters, with padding trimmed. Lines
      // of 8 characters or fewer are skipped.
      EXPECT_GT(Sprite(Trim(line.substr(0, 7))), 0) << line;
    }
}

TEST_F(BuiltPack, EverySequenceAndDecorLoadsWithKnownSpritesSoundsAndFlags) {
  int files = 0;
  for (const TPackEntry& e : Entries()) {
    const std::string ext = e.Name.size() > 4 ? e.Name.substr(e.Name.size() - 4) : "";
    // The comparison is case-sensitive and includes the dot. Names of four characters or fewer
    // have an empty extension and are skipped here.
    if (ext != ".seq" && ext != ".dec") continue;
    ++files;
    SCOPED_TRACE(e.Name);
    const TSequence s = TSequence::Create(e.Name);
    ASSERT_GT(s.Count, 0);
    for (const TSequenceItem& f : Frames(s)) {
      // An id of 0 passes, so a frame may go without a sprite or a sound. Only -1 fails.
      EXPECT_NE(f.SpriteID, -1);
      EXPECT_NE(f.SoundID, -1);
    }
    const std::vector<std::string> lines = SplitLines(DecodeTextResource(Resource(e.Name)));
    // Only files that have the key are checked: a link that is written down must load as a number
    // above 0.
    if (!KeyValueDef(lines, "AutoTrigLink").empty()) {
      EXPECT_GT(s.AutoTrigLink, 0);
    }
    // A decor that runs by itself must show something once it has started.
    if (ext == ".dec" && s.AutoActive) {
      // Works on a copy, since Update changes the sequence. Active is set by hand, in place of the
      // flag or trigger that would start it.
      TSequence d = s;
      d.Active = true;
      bool shows = false;
      // 120 ticks are the two seconds of the message, at 60 ticks a second. The loop ends at the
      // first tick that shows a sprite or text.
      for (int t = 0; t < 120 && !shows; ++t) {
        d.Update(1);
        shows = d.SpriteID() > 0 || !d.Text().empty();
      }
      EXPECT_TRUE(shows) << "nothing shown in its first two seconds";
      // A decor that has text must be showing it at that tick; one without text must have sprites.
      EXPECT_TRUE(d.Contains().Has(alText) ? !d.Text().empty() : d.Contains().Has(alSprite));
    }
  }
  // Keeps the test from passing when few or no files match the two extensions.
  EXPECT_GE(files, 19 + 7);
}

TEST_F(BuiltPack, SequencesThatMustEndByThemselvesDoSo) {
  struct TCase {
    const char* Name;
    int MinTicks, MaxTicks;
  };
  // Each range limits how many ticks the sequence may run. One that never stops gives -1, which
  // fails the lower limit.
  for (const TCase& c : {TCase{"Shot.seq", 20, 45}, TCase{"Dryfire.seq", 5, 40}, TCase{"Reload.seq", 20, 90},
                         TCase{"GetReady.seq", 30, 120}, TCase{"BunchDeath.seq", 30, 120}, TCase{"Impact.seq", 4, 40},
                         TCase{"SkeletonWaiting.seq", 10, 200}, TCase{"SkeletonAttack.seq", 10, 120},
                         TCase{"EnemyDeath.seq", 5, 60}, TCase{"ExitTimer.seq", 30, 120}}) {
    SCOPED_TRACE(c.Name);
    const int t = TicksToStop(TSequence::Create(c.Name));
    EXPECT_GE(t, c.MinTicks);
    EXPECT_LE(t, c.MaxTicks);
  }
  // These must keep running until something else stops them, so here -1 is the wanted answer.
  for (const char* name : {"Walking.seq", "Falling.seq", "SkeletonWalking.seq", "GhostMove.seq"})
    EXPECT_EQ(TicksToStop(TSequence::Create(name)), -1) << name;
}

TEST_F(BuiltPack, MotionCurvesGiveAThreeCellJumpAndATerminalFall) {
  const TSequence jump = TSequence::Create("Jumping.seq");
  const std::vector<TSequenceItem> jf = Frames(jump);
  ASSERT_GE(jf.size(), 2u);
  int rise = 0;
  // The last frame is left out of both the check and the sum, so it may have Y 0 and end the jump.
  for (size_t i = 0; i + 1 < jf.size(); ++i) {
    EXPECT_GE(jf[i].Y, 1) << "a frame with Y 0 would end the jump at frame " << i + 1;
    // A frame lasts SpeedForward + 1 ticks and each tick moves Y + 1 pixels. With SpeedForward 1
    // and Y 3 a frame adds 2 * 4 = 8 pixels.
    rise += (jump.SpeedForward + 1) * (jf[i].Y + 1);
  }
  // Three cells of 32 pixels are 96. The upper limit allows half a cell more.
  EXPECT_GE(rise, 96);
  EXPECT_LE(rise, 112);

  const TSequence fall = TSequence::Create("Falling.seq");
  EXPECT_TRUE(fall.Looped);
  EXPECT_GT(fall.FStartFrame, 1) << "the fall must loop over its last frames only";
  for (const TSequenceItem& f : Frames(fall)) EXPECT_GE(f.Y, 1) << "Y 0 counts as landing";
  // The last frame holds the final speed, since the fall loops over its end. Y + 1 is the distance
  // per tick, so Y may be 11 at most.
  EXPECT_LE(Frames(fall).back().Y + 1, 12) << "faster than this and a fall skips thin floors in few ticks";

  for (const TSequenceItem& f : Frames(TSequence::Create("Walking.seq"))) {
    EXPECT_GE(f.Y, 0);
    EXPECT_LE(f.Y, 1);
    EXPECT_GT(f.SpriteID, 0);
  }
}

TEST_F(BuiltPack, EventAndDataFramesCarryWhatTheGameReads) {
  // Menu cutscene: Y 1 (with a sound) before Y 2 before Y 3.
  const std::vector<TSequenceItem> doors = Frames(TSequence::Create("Menu_Doors.seq"));
  // Counts how far the events have come in their order. A frame has one Y, so it moves the stage
  // on by one at most, and a 2 before the first 1 or a 3 before the 2 is ignored. Only the
  // complete order 1, 2, 3 ends at stage 3.
  int stage = 0;
  for (const TSequenceItem& f : doors) {
    if (f.Y == 1 && stage == 0) {
      EXPECT_GT(f.SoundID, 0);
      stage = 1;
    }
    if (f.Y == 2 && stage == 1) stage = 2;
    if (f.Y == 3 && stage == 2) stage = 3;
  }
  EXPECT_EQ(stage, 3);

  const std::vector<TSequenceItem> shot = Frames(TSequence::Create("Shot.seq"));
  EXPECT_GT(shot.front().SoundID, 0);
  EXPECT_GT(shot.front().SpriteID, 0);
  EXPECT_GT(Frames(TSequence::Create("Dryfire.seq")).front().SoundID, 0);
  EXPECT_GT(Frames(TSequence::Create("BunchDeath.seq")).front().SoundID, 0);

  // The sound may sit on any frame of the attack; one is enough.
  bool throws = false;
  for (const TSequenceItem& f : Frames(TSequence::Create("SkeletonAttack.seq"))) throws |= f.SoundID > 0;
  EXPECT_TRUE(throws);
  for (const TSequenceItem& f : Frames(TSequence::Create("SkeletonWaiting.seq"))) EXPECT_TRUE(f.X == 1 || f.X == -1);
  for (const TSequenceItem& f : Frames(TSequence::Create("GhostMove.seq"))) {
    EXPECT_GE(f.X, 9);
    EXPECT_LE(f.X, 15);
    EXPECT_GE(f.Y, 9);
    EXPECT_LE(f.Y, 15);
  }
  for (const TSequenceItem& f : Frames(TSequence::Create("SpiderAttack.seq"))) {
    EXPECT_GE(f.Y, 30) << "a spider darker than this vanishes";
    EXPECT_LE(f.Y, 100);
  }
  const std::vector<TSequenceItem> death = Frames(TSequence::Create("EnemyDeath.seq"));
  EXPECT_GT(death.front().SoundID, 0);
  // Y must fall strictly from frame to frame, so two equal neighbours fail as well. The loop
  // starts at 1 because each frame is compared with the one before it.
  for (size_t i = 1; i < death.size(); ++i) EXPECT_LT(death[i].Y, death[i - 1].Y);

  // Flag-following doors: frame 1 shut, frame 2 open, both standing on the floor.
  for (const char* name : {"Exit_Door.dec", "NewGame_Door.dec", "Continue_Door.dec", "Quit_Door.dec"}) {
    SCOPED_TRACE(name);
    const TSequence d = TSequence::Create(name);
    EXPECT_TRUE(d.AutoActive);
    EXPECT_GT(d.AutoTrigLink, 0);
    const std::vector<TSequenceItem> f = Frames(d);
    ASSERT_EQ(f.size(), 2u);
    // With the same sprite in both frames, an open door would look the same as a shut one.
    EXPECT_NE(f[0].SpriteID, f[1].SpriteID);
    EXPECT_EQ(f[0].Y, -64);
    EXPECT_EQ(f[1].Y, -64);
  }
}

}  // namespace

namespace {

// A screen rectangle whose Right and Bottom lie just outside it. Meets uses strict comparisons, so
// boxes that only touch, such as one ending at 100 and one starting there, do not meet.
struct TBox {
  std::string What;
  int32_t Left, Top, Right, Bottom;
  bool Meets(const TBox& B) const { return Left < B.Right && B.Left < Right && Top < B.Bottom && B.Top < Bottom; }
};

// Each character takes a cell of 8 x 16 pixels and one byte of the string. Ten characters at (100,
// 50) reach to x = 180 and y = 66.
TBox TextBox(const std::string& What, const std::string& Text, TPoint At) {
  return {What, At.X, At.Y, At.X + 8 * static_cast<int32_t>(Text.size()), At.Y + 16};
}

}  // namespace

// The one-screen menu's texts in each language: the door labels, the status line (at its longest) and
// the title keep clear of each other and stay on the screen.
TEST_F(BuiltPack, MenuTextsKeepClearOfEachOtherInBothLanguages) {
  const std::vector<std::string> level = SplitLines(DecodeTextResource(Resource("Level0")));
  const int32_t title = Sprite("Title");
  ASSERT_GT(title, 0);
  const TSpriteItem& t = OGL->Sprites().Items[static_cast<size_t>(title)];
  for (TLanguage language : {lnRussian, lnEnglish}) {
    SCOPED_TRACE(LanguageSetting(language));
    // Has to come before the status line is fetched and the decors are created, so that both are
    // made under the language being tested.
    SetLanguage(language);
    // The title is centred on the 640-pixel width: one 200 pixels wide would run from 220 to 420.
    std::vector<TBox> boxes = {{"title", (640 - t.Width) / 2, 48, (640 - t.Width) / 2 + t.Width, 48 + t.Height},
                               TextBox("status line", MenuStatusLine(false),
                                       LanguageHintPosition(MenuStatusLine(false)))};
    int labels = 0;
    // Tries each number from 1 to 99, so gaps in the numbering do no harm. A value has the form
    // name@position, and one without "@" is passed over.
    for (int n = 1; n < 100; ++n) {
      const std::string decor = KeyValueDef(level, "Decor" + std::to_string(n));
      const size_t at = decor.find('@');
      if (at == std::string::npos) continue;
      const TSequence s = TSequence::Create(Trim(decor.substr(0, at)));
      if (!s.Contains().Has(alText)) continue;
      ++labels;
      const TPoint place = PointFromString(decor.substr(at + 1));
      // Adds a box for each frame, offset from the decor's place by the frame's own X and Y, so
      // all the states of a label are checked and not just the first.
      for (const TSequenceItem& f : Frames(s))
        boxes.push_back(TextBox(decor, f.Text, TPoint{place.X + f.X, place.Y + f.Y}));
    }
    // Guards against an empty check: without labels there would be little left to overlap.
    EXPECT_GE(labels, 4);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const TBox& a = boxes[i];
      EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Right <= 640 && a.Bottom <= 480) << a.What << " leaves the screen";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        // Frames of one decor share their What and lie over each other by design, so they are not
        // compared.
        if (boxes[j].What != a.What) {
          EXPECT_FALSE(a.Meets(boxes[j])) << a.What << " overlaps " << boxes[j].What;
        }
      }
    }
  }
  // The language outlives this test, so it is set back for those that run after it.
  SetLanguage(lnRussian);
}
