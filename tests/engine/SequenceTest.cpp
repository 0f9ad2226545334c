/*
 * Checks how TSequence reads its text files and plays their frames. Each test puts a "T.seq" text
 * into a small pack, the fixture starts the services on that pack, and TSequence::Create reads the
 * text back. Playback tests then drive the sequence with Reset(frame) and Update(direction), where
 * 1 is forward, -1 backward and 0 a standstill, and compare the frame, the new-frame mark and the
 * active state. The services and Global are shared state: loading another text restarts the
 * services, and the tests fill Global after that restart.
 */
#include <gtest/gtest.h>

#include "engine/Utils.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TextEntry;

// Sprites S0..S15 with ids 0..15, "Run" at id 10; sounds Jump.wav (1) and Land.wav (2).
class SequenceTest : public testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void TearDown() override { testing_support::StopServices(); }

  // The position in rects is the sprite id the tests expect, so the order must stay: "Run" at
  // index 10 is what InitId=Run resolves to.
  void Start(std::vector<TPackEntry> Entries) {
    std::vector<testing_support::AtlasRect> rects;
    for (int i = 0; i < 16; ++i) rects.emplace_back(i == 10 ? "Run" : "S" + std::to_string(i), 8, 8, 0, 0);
    Entries.push_back(TPackEntry{"MegaTex.atl", testing_support::AtlasIndexBytes(rects)});
    Entries.push_back(TextEntry("Jump.wav", "not really a wave"));
    Entries.push_back(TextEntry("Land.wav", "not really a wave"));
    testing::internal::CaptureStderr();  // the fake waves do not load; that is not tested here
    testing_support::StartServices(Entries);
    testing::internal::GetCapturedStderr();
  }

  // A sequence from a pack holding Text as "T.seq".
  TSequence Load(const std::string& Text) {
    Prepare(Text);
    return TSequence::Create("T.seq");
  }
  // Restarts on a new pack without creating a sequence, for tests that need the first Create under
  // their own conditions, such as inside a stderr capture or a load scope. SetUp has already
  // started the services, so they are stopped first.
  void Prepare(const std::string& Text) {
    testing_support::StopServices();
    Start({TextEntry("T.seq", Text)});
  }
};

// One Update(dir) call and the state expected right after it.
struct TStep {
  int32_t dir, frame;
  bool newFrame, active;
};

// Steps continue from wherever Seq stands and its counter carries over between them, so a row
// cannot be moved or dropped without changing the rows after it. Failures name the call, counted
// from 1 within this table.
void RunSteps(TSequence& Seq, const std::vector<TStep>& Steps) {
  for (size_t i = 0; i < Steps.size(); ++i) {
    Seq.Update(Steps[i].dir);
    EXPECT_EQ(Seq.Frame, Steps[i].frame) << "call " << i + 1;
    EXPECT_EQ(Seq.isNewFrame(), Steps[i].newFrame) << "call " << i + 1;
    EXPECT_EQ(Seq.Active, Steps[i].active) << "call " << i + 1;
  }
}

TEST_F(SequenceTest, ForwardWorkedExample) {
  TSequence s = Load("Count=3\nSpeedForward=2\nFrame1_Spr=S1\nFrame2_Spr=S2\nFrame3_Spr=S3\n");
  EXPECT_FALSE(s.Active);
  s.Reset(1);
  EXPECT_TRUE(s.isNewFrame());
  EXPECT_EQ(s.SpriteID(), 1);
  // Forward play moves once in SpeedForward + 1 calls. With a speed of 2, calls 3 and 6 bring
  // frames 2 and 3, and call 9 runs off the end: frame 0, inactive, yet still marked as a new
  // frame. Call 10 finds a stopped sequence and changes nothing.
  RunSteps(s, {{1, 1, false, true}, {1, 1, false, true}, {1, 2, true, true}, {1, 2, false, true},
               {1, 2, false, true}, {1, 3, true, true}, {1, 3, false, true}, {1, 3, false, true},
               {1, 0, true, false}, {1, 0, false, false}});
  EXPECT_EQ(s.SpriteID(), 0);
}

TEST_F(SequenceTest, LastFrameStaysWithoutAutoReset) {
  TSequence s = Load("Count=2\nSpeedForward=1\nAutoReset=False\n");
  s.Reset(1);
  // Call 2 reaches the last frame. Call 4 would end the sequence under the default AutoReset; here
  // it stays on frame 2, active, and the new-frame mark does not come back.
  RunSteps(s, {{1, 1, false, true}, {1, 2, true, true}, {1, 2, false, true}, {1, 2, false, true},
               {1, 2, false, true}});
}

TEST_F(SequenceTest, BackwardStepsOnTheFirstCallThenEveryB) {
  TSequence s = Load("Count=4\nSpeedBackward=3\n");
  s.Reset(4);
  // Backward play has no initial wait, unlike forward play: call 1 already moves from 4 to 3.
  // After that a move takes SpeedBackward calls, not one more, so with a speed of 3 the moves fall
  // on calls 4, 7 and 10, and the last one stops the sequence at frame 0.
  RunSteps(s, {{-1, 3, true, true}, {-1, 3, false, true}, {-1, 3, false, true}, {-1, 2, true, true},
               {-1, 2, false, true}, {-1, 2, false, true}, {-1, 1, true, true}, {-1, 1, false, true},
               {-1, 1, false, true}, {-1, 0, true, false}});
  // No backward speed: no backward play at all.
  TSequence still = Load("Count=4\nSpeedForward=1\n");
  still.Reset(3);
  RunSteps(still, {{-1, 3, false, true}, {-1, 3, false, true}});
}

TEST_F(SequenceTest, LoopWithSkipWrapsWithoutNewFrame) {
  TSequence s = Load("Count=4\nLooped=1\nSpeedForward=1\nSpeedBackward=1\nFrame2_Skip=1\n");
  s.Reset(1);
  // The skip on frame 2 does not hide it on the first pass; it puts the loop start behind it, at
  // frame 3. Frames therefore run 1, 2, 3, 4, 3, 4. Call 8 is the wrap from 4 to 3, and it reports
  // no new frame although the frame number changes.
  RunSteps(s, {{1, 1, false, true}, {1, 2, true, true}, {1, 2, false, true}, {1, 3, true, true},
               {1, 3, false, true}, {1, 4, true, true}, {1, 4, false, true}, {1, 3, false, true},
               {1, 3, false, true}, {1, 4, true, true}});
  // Backward: down to the loop start, then wrap to the last frame.
  s.Reset(4);
  RunSteps(s, {{-1, 3, true, true}, {-1, 4, false, true}, {-1, 3, true, true}});
}

TEST_F(SequenceTest, SkipOnTheLastFrameHoldsThatFrame) {
  TSequence s = Load("Count=3\nLooped=1\nSpeedForward=0\nSpeedForward=1\nFrame3_Skip=x\nFrame3_Y=4\n");
  s.Reset(3);
  for (int i = 0; i < 6; ++i) s.Update(1);
  EXPECT_EQ(s.Frame, 3);
  EXPECT_EQ(s.dY(), 4);
}

TEST_F(SequenceTest, UpdateZeroOnlyClearsNewFrame) {
  TSequence s = Load("Count=3\nSpeedForward=1\nSpeedBackward=1\n");
  s.Reset(2);
  // One forward call leaves the counter at 1, which is one short of a move at this speed. The zero
  // calls below must neither advance nor clear it.
  s.Update(1);
  RunSteps(s, {{0, 2, false, true}, {0, 2, false, true}});
  EXPECT_EQ(s.locAcc, 1);
  // A stopped sequence does not move either way.
  s.Reset(0);
  RunSteps(s, {{1, 0, false, false}, {-1, 0, false, false}});
}

// Zero means no forward movement at all, not a move on each call as the speed + 1 rule would
// suggest.
TEST_F(SequenceTest, NoForwardSpeedNeverAdvances) {
  TSequence s = Load("Count=2\nFrame1_Spr=S4\nFrame2_Spr=S7\nSpeedForward=0\n");
  s.Reset(1);
  for (int i = 0; i < 10; ++i) s.Update(1);
  EXPECT_EQ(s.Frame, 1);
  s.Reset(2);
  EXPECT_EQ(s.SpriteID(), 7);
}

// With AutoTrigLink set, the linked flag picks the frame: false gives 1, true gives 2. Direction,
// speed and looping play no part, so even Update(0) switches the frame, and the new-frame mark
// appears just on the call that switches.
TEST_F(SequenceTest, FlagFollowingShowsFrameOneOrTwo) {
  TSequence s = Load("Count=2\nAutoTrigLink=varAllowToFinish\nSpeedForward=1\nLooped=1\n");
  EXPECT_EQ(s.AutoTrigLink, varAllowToFinish);
  s.Update(1);
  EXPECT_EQ(s.Frame, 0);  // not active yet: nothing follows
  s.Reset(1);
  // Without the link, the second of these calls would move to frame 2 at this speed.
  RunSteps(s, {{1, 1, false, true}, {1, 1, false, true}});
  Global->Vars[varAllowToFinish].BoolFlag = true;
  RunSteps(s, {{0, 2, true, true}, {1, 2, false, true}, {-1, 2, false, true}});
  Global->Vars[varAllowToFinish].BoolFlag = false;
  RunSteps(s, {{1, 1, true, true}, {1, 1, false, true}});
  Global->Vars[varAllowToContinue].BoolFlag = true;  // another flag changes nothing
  RunSteps(s, {{1, 1, false, true}});
}

// Key names and variable names match in any letter case, and $ introduces a hex number, so $A is
// 10. The first of two equal keys wins. A blank matters: "Count =3" is not the key Count, "Count=3
// " is not a number, and a trailing blank also breaks the variable name. A count that is unusable
// or negative gives the empty sequence, whose other header values are not taken from the file, so
// even Autoreset is false.
TEST_F(SequenceTest, HeaderKeysAndDefaults) {
  struct Case {
    const char* text;
    int32_t count, speedF, speedB, trig;
    bool looped, autoreset, autoactive;
    uint8_t contains;
  } cases[] = {
      {"Count=2", 2, 0, 0, 0, false, true, false, 0},
      {"count=2\nSPEEDFORWARD=$A\nspeedbackward=-3\nlooped=true\nautoreset=0\nAutoActive=5\ncontains=Sprite+Sound",
       2, 10, -3, 0, true, false, true, 6},
      {"Count=1\nLooped=maybe\nAutoReset=\nAutoTrigLink=VARALLOWTONEWGAME", 1, 0, 0, 3, false, true, false, 0},
      {"Count=1\nAutoTrigLink=varAllowToFinish \nContains=text", 1, 0, 0, 0, false, true, false, 1},
      {"Count =3\nSpeedForward=4", 0, 0, 0, 0, false, false, false, 0},
      {"Count=-2\nSpeedForward=4", 0, 0, 0, 0, false, false, false, 0},
      {"Count=3 \nSpeedForward=4", 0, 0, 0, 0, false, false, false, 0},
      {"; a comment\nCount=1\nCount=5\nSpeedForward=1\nSpeedForward=2", 1, 1, 0, 0, false, true, false, 0},
  };
  for (const Case& c : cases) {
    TSequence s = Load(c.text);
    EXPECT_EQ(s.Count, c.count) << c.text;
    EXPECT_EQ(s.SpeedForward, c.speedF) << c.text;
    EXPECT_EQ(s.SpeedBackward, c.speedB) << c.text;
    EXPECT_EQ(s.AutoTrigLink, c.trig) << c.text;
    EXPECT_EQ(s.Looped, c.looped) << c.text;
    EXPECT_EQ(s.Autoreset, c.autoreset) << c.text;
    EXPECT_EQ(s.AutoActive, c.autoactive) << c.text;
    EXPECT_EQ(s.Contains().Value, c.contains) << c.text;
    // Frames are numbered from 1 and 0 is the stopped state, so the vector has one entry more than
    // Count: Count=2 gives 3 entries.
    EXPECT_EQ(s.Items ? s.Items->size() : 0u, c.count ? static_cast<size_t>(c.count) + 1 : 0u) << c.text;
    EXPECT_FALSE(s.Active) << c.text;
  }
}

// InitId names the sprite of frame 1 and later frames count up from it, so Run gives 10, 11, 12,
// 13. A FrameN_Spr replaces its own frame without shifting the rest: 10, 11, 5, 13. Both names are
// trimmed and ignore letter case. An unknown frame sprite reads as -1, but an unknown InitId
// leaves the frames at 0 while InitId itself becomes -1.
TEST_F(SequenceTest, SpritesByNameAndInitIdRuns) {
  struct Case {
    const char* text;
    std::vector<int32_t> sprites;
  } cases[] = {
      {"Count=4\nInitId=Run", {10, 11, 12, 13}},
      {"Count=4\nInitId=  run \nFrame3_Spr=S5", {10, 11, 5, 13}},
      {"Count=3\nFrame1_Spr= S2 \nFrame2_Spr=Nobody\nFrame3_Spr=", {2, -1, 0}},
      {"Count=2\nInitId=Nobody", {0, 0}},
      {"Count=2\nInitId=Run\nframe2_spr=S1", {10, 1}},
  };
  for (const Case& c : cases) {
    TSequence s = Load(c.text);
    ASSERT_EQ(s.Count, static_cast<int32_t>(c.sprites.size())) << c.text;
    for (int32_t n = 1; n <= s.Count; ++n) {
      s.Reset(n);
      EXPECT_EQ(s.SpriteID(), c.sprites[n - 1]) << c.text << " frame " << n;
    }
  }
  EXPECT_EQ(Load("Count=2\nInitId=Run").InitId, 10);
  EXPECT_EQ(Load("Count=2\nInitId=Nobody").InitId, -1);
  EXPECT_EQ(Load("Count=2").InitId, 0);
  EXPECT_EQ(Load("Count=2\nInitId=").InitId, 0);
  EXPECT_EQ(Load("Count=2\nInitId=   ").InitId, -1);
}

// Sounds are named without their extension, in any letter case, but are not trimmed: "Jump " gives
// -1 like an unknown name, while a frame with no sound gives 0. A number with a trailing blank
// falls back to 0. Text splits at the first equals sign, keeping "world=1", and is cut to 255
// bytes.
TEST_F(SequenceTest, FrameValues) {
  TSequence s = Load(
      "Count=5\nFrame1_Snd=Jump\nFrame2_Snd=LAND\nFrame3_Snd=Jump \nFrame4_Snd=Nothing\n"
      "Frame1_X=-3\nFrame1_Y=$10\nFrame2_X=4 \nFrame1_Text=Hello, world=1\nFrame5_Text=" +
      std::string(300, 'z'));
  struct Case {
    int32_t frame, sound, x, y;
    std::string text;
  } cases[] = {{1, 1, -3, 16, "Hello, world=1"}, {2, 2, 0, 0, ""}, {3, -1, 0, 0, ""}, {4, -1, 0, 0, ""},
               {5, 0, 0, 0, std::string(255, 'z')}};
  for (const Case& c : cases) {
    s.Reset(c.frame);
    EXPECT_EQ(s.SoundID(), c.sound) << "frame " << c.frame;
    EXPECT_EQ(s.dX(), c.x) << "frame " << c.frame;
    EXPECT_EQ(s.dY(), c.y) << "frame " << c.frame;
    EXPECT_EQ(s.Text(), c.text) << "frame " << c.frame;
    EXPECT_EQ(s.Color(), colorWhite) << "frame " << c.frame;
  }
}

TEST_F(SequenceTest, ColoursAndColourVariables) {
  const std::string text =
      "Count=4\nFrame1_Color=(10,20,30,40)\nFrame2_Color=%BackWallColor\nFrame3_Color=%Unknown\n";
  TSequence before = Load(text);
  // Filled between the two creations. Colour variables are resolved while a sequence is created,
  // so the first one stays white even though it is read after this line. A colour of three parts
  // gets alpha 255.
  Global->VarList = {"%SideWallColor=(9,9,9)", "%BackWallColor=(1,2,3)"};
  TSequence after = TSequence::Create("T.seq");
  struct Case {
    int32_t frame;
    TRGBA before, after;
  } cases[] = {{1, {10, 20, 30, 40}, {10, 20, 30, 40}},
               {2, colorWhite, {1, 2, 3, 255}},
               {3, colorWhite, colorWhite},
               {4, colorWhite, colorWhite}};
  for (const Case& c : cases) {
    before.Reset(c.frame);
    after.Reset(c.frame);
    EXPECT_EQ(before.Color(), c.before) << "frame " << c.frame;
    EXPECT_EQ(after.Color(), c.after) << "frame " << c.frame;
  }
}

TEST_F(SequenceTest, TextEncodings) {
  const std::string cp = "\xCF\xE0\xF3\xE7\xE0";  // "Пауза" in code page 1251
  std::string le = "\xFF\xFE";
  // Widens the ASCII part to UTF-16 little endian by adding a zero high byte to each character.
  for (char ch : std::string("Count=1\r\nFrame1_Text=")) le += std::string{ch, '\0'};
  for (uint16_t u : {0x041F, 0x0430, 0x0443, 0x0437, 0x0430}) le += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  // The three files also differ in line ends: a lone CR, LF and CRLF. The literal is split after
  // the byte order mark because the C of Count is a hex digit and would otherwise be read as part
  // of the \xBF escape.
  for (const std::string& file : std::vector<std::string>{"Count=1\rFrame1_Text=" + cp, "\xEF\xBB\xBF" "Count=1\nFrame1_Text=Пауза", le}) {
    TSequence s = Load(file);
    s.Reset(1);
    EXPECT_EQ(s.Text(), cp);
  }
}

TEST_F(SequenceTest, BrokenAndMissingFilesGiveTheEmptySequence) {
  // Prepare and Create are apart here because Start captures stderr itself, and GoogleTest allows
  // one stderr capture at a time.
  Prepare("Count=100000000\nSpeedForward=1\n");
  testing::internal::CaptureStderr();
  TSequence huge = TSequence::Create("T.seq");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(huge.Count, 0);
  EXPECT_FALSE(huge.Items);
  EXPECT_NE(err.find("T.seq"), std::string::npos) << err;
  EXPECT_EQ(Load("Count=4096").Count, 4096);

  TSequence missing = TSequence::Create("Nothing.seq");
  EXPECT_EQ(missing.Count, 0);
  // Includes a negative frame and frames beyond the count: the getters must answer with their
  // defaults instead of indexing the frames.
  for (int32_t frame : {0, 1, 5, -1}) {
    missing.Reset(frame);
    missing.Update(1);
    EXPECT_EQ(missing.SpriteID(), 0);
    EXPECT_EQ(missing.SoundID(), 0);
    EXPECT_EQ(missing.dX(), 0);
    EXPECT_EQ(missing.Color(), colorWhite);
    EXPECT_EQ(missing.Text(), "");
  }
  // A frame beyond the count reads as the empty frame.
  TSequence s = Load("Count=1\nFrame1_Spr=S3\nFrame1_Text=a");
  s.Reset(2);
  EXPECT_EQ(s.SpriteID(), 0);
  EXPECT_EQ(s.Text(), "");
}

TEST_F(SequenceTest, CopiesShareFramesButRunIndependently) {
  TSequence a = Load("Count=3\nSpeedForward=1\nFrame2_Spr=S9");
  TSequence b = TSequence::Create("T.seq");
  TSequence c = a;
  // A copy shares the parsed frames, while a second Create outside a load scope parses again and
  // gets its own. The play position belongs to each object in both cases.
  EXPECT_EQ(a.Items.get(), c.Items.get());
  EXPECT_NE(a.Items.get(), b.Items.get());
  a.Reset(2);
  EXPECT_EQ(b.Frame, 0);
  EXPECT_EQ(c.Frame, 0);
  EXPECT_EQ(a.SpriteID(), 9);
}

TEST_F(SequenceTest, ALoadScopeParsesEachFileOnceAndForgetsItAtItsEnd) {
  Prepare("Count=2\nFrame1_Spr=S4\nFrame2_Color=%BackWallColor\n");
  // Holding the pointer keeps the frames alive past the scope, so a later parse cannot land at the
  // same address and blur the comparison with after.Items.
  std::shared_ptr<const std::vector<TSequenceItem>> inScope;
  {
    const TSequenceLoadScope scope;
    TSequence first = TSequence::Create("T.seq");
    inScope = first.Items;
    first.Reset(1);
    first.Coord = TPoint{7, 8};
    // A copy of the fresh sequence, under any spelling of the name, not of the one used above.
    TSequence again = TSequence::Create("t.SEQ");
    EXPECT_EQ(again.Items.get(), inScope.get());
    EXPECT_EQ(again.Frame, 0);
    EXPECT_EQ(again.Coord, TPoint{});
    {
      // A nested scope must use the outer cache and must not empty it when it closes.
      const TSequenceLoadScope inner;
      EXPECT_EQ(TSequence::Create("T.seq").Items.get(), inScope.get());
    }
    EXPECT_EQ(TSequence::Create("T.seq").Items.get(), inScope.get()) << "the inner scope's end kept the outer's";
    // Asked twice, so that a missing file is also covered when the scope has already met its name.
    EXPECT_EQ(TSequence::Create("Nothing.seq").Count, 0);
    EXPECT_EQ(TSequence::Create("Nothing.seq").Count, 0);
  }
  // After the scope a new colour variable reaches the frames again.
  Global->VarList = {"%BackWallColor=(1,2,3)"};
  TSequence after = TSequence::Create("T.seq");
  EXPECT_NE(after.Items.get(), inScope.get());
  after.Reset(2);
  EXPECT_EQ(after.Color(), (TRGBA{1, 2, 3, 255}));
  after.Reset(1);
  EXPECT_EQ(after.SpriteID(), 4);
}

TEST_F(SequenceTest, InitEmptiesButKeepsOwnerFields) {
  TSequence s = Load("Count=2\nLooped=1\nAutoActive=1\nContains=Text\nAutoTrigLink=varAllowToContinue\nFrame1_Skip=1\n"
                     "SpeedForward=3\nSpeedBackward=2\nAutoReset=0");
  s.Coord = TPoint{5, 6};
  s.Reset(2);
  // Init clears the frames and the play state, and puts Autoreset back to true although the file
  // had set it to 0. The start frame given to Reset, the position, Contains, AutoActive and the
  // flag link survive.
  s.Init();
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Frame, 0);
  EXPECT_EQ(s.SpeedForward, 0);
  EXPECT_EQ(s.SpeedBackward, 0);
  EXPECT_FALSE(s.Looped);
  EXPECT_FALSE(s.Active);
  EXPECT_FALSE(s.isNewFrame());
  EXPECT_TRUE(s.Autoreset);
  EXPECT_FALSE(s.Items);
  EXPECT_TRUE(s.AutoActive);
  EXPECT_EQ(s.FStartFrame, 2);
  EXPECT_EQ(s.Contains().Value, 1);
  EXPECT_EQ(s.AutoTrigLink, varAllowToContinue);
  EXPECT_EQ(s.Coord, (TPoint{5, 6}));
}

}  // namespace
