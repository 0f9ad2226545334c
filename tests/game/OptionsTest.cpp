#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/KeyBindings.h"
#include "engine/Settings.h"
#include "game/TimeTrial.h"
#include "game/Options.h"
#include "game/OptionsScreen.h"
#include "game/ui/ListView.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

class FakeHost : public TOptionsHost {
 public:
  TLanguage Language() const override { return Lang; }
  void SetLanguage(TLanguage A) override { Lang = A; }
  int32_t Volume() const override { return Vol; }
  void SetVolume(int32_t A) override { Vol = A; }
  int32_t MusicVolume() const override { return MusicVol; }
  void SetMusicVolume(int32_t A) override { MusicVol = A; }
  bool Muted() const override { return Mute; }
  void SetMuted(bool A) override { Mute = A; }
  bool FullScreen() const override { return Full; }
  bool SetFullScreen(bool A) override {
    if (!FullScreenWorks) return false;
    Full = A;
    return true;
  }
  bool OffersDrawing(TPresentChoice A) const override { return A != pcCPU || SoftwareOffered; }
  TPresentChoice Drawing() const override { return InEffect; }
  bool SetDrawing(TPresentChoice) override { return false; }
  bool Ghost() const override { return GhostOn; }
  void SetGhost(bool A) override { GhostOn = A; }

  TLanguage Lang = lnRussian;
  int32_t Vol = 100, MusicVol = 70;
  bool Mute = false, Full = false, FullScreenWorks = true, SoftwareOffered = false, GhostOn = true;
  TPresentChoice InEffect = pcAuto;
};

class OptionsModel : public testing::Test {
 protected:
  void SetUp() override {
    AppData = testing_support::MakeTempDir();
    setenv("APPDATA", AppData.c_str(), 1);
    Store = std::make_unique<TSettings>("/opt/game");
    Model.Open(Host, Store.get());
  }
  void TearDown() override {
    TimeTrial.GhostOn = true;
    Store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(AppData, ignored);
  }
  // What the file on disk says: every change is saved at once.
  std::string OnDisk(const char* Section, const char* Key) {
    return TSettings("/opt/game").GetValue(Section, Key, "(none)");
  }
  void Pick(TOptionItem Item) {
    for (size_t i = 0; i < Model.Items().size(); ++i)
      if (Model.Items()[i] == Item) Model.Select(i);
    ASSERT_EQ(Model.SelectedItem(), Item);
  }

  std::string AppData;
  std::unique_ptr<TSettings> Store;
  FakeHost Host;
  TOptionsModel Model;
};

TEST_F(OptionsModel, ListWrapsAndItsLastEntriesLeave) {
  EXPECT_EQ(Model.SelectedItem(), oiLanguage);
  Model.Move(-1);
  EXPECT_EQ(Model.SelectedItem(), oiBack);
  EXPECT_EQ(Model.Choose(), TOptionsModel::orClose);
  Model.Move(1);
  EXPECT_EQ(Model.SelectedItem(), oiLanguage);
  Pick(oiControls);
  EXPECT_EQ(Model.Choose(), TOptionsModel::orControls);
  Model.Change(1);  // nothing to change on Controls...
  EXPECT_EQ(Model.SelectedItem(), oiControls);
  EXPECT_EQ(OnDisk("Game", "Language"), "(none)");
}

TEST_F(OptionsModel, VolumeAndMusicStepByTenHeardAndSavedAtOnce) {
  // Each row moves its own value and key alone.
  const struct {
    TOptionItem Item;
    int32_t FakeHost::*Value;
    int32_t FakeHost::*Other;
    const char* Key;
  } rows[] = {{oiVolume, &FakeHost::Vol, &FakeHost::MusicVol, "Volume"},
              {oiMusic, &FakeHost::MusicVol, &FakeHost::Vol, "Music"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Key);
    Pick(row.Item);
    Host.*row.Other = 55;
    const struct {
      int32_t From;
      int Direction;
      int32_t To;
    } cases[] = {{100, 1, 100}, {100, -1, 90}, {73, 1, 80}, {73, -1, 70}, {70, -1, 60}, {0, -1, 0}, {5, -1, 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.From) + (c.Direction > 0 ? " up" : " down"));
      Host.*row.Value = c.From;
      Model.Change(c.Direction);
      EXPECT_EQ(Host.*row.Value, c.To);
      if (c.To != c.From) {
        EXPECT_EQ(OnDisk("Sound", row.Key), std::to_string(c.To));
      }
    }
    // Choosing steps forward and stops at full: it never wraps round to silence.
    Host.*row.Value = 90;
    Model.Choose();
    EXPECT_EQ(Host.*row.Value, 100);
    Model.Choose();
    EXPECT_EQ(Host.*row.Value, 100);
    EXPECT_EQ(OnDisk("Sound", row.Key), "100");
    EXPECT_EQ(Host.*row.Other, 55);
  }
}

TEST_F(OptionsModel, TogglesReachTheHostAndTheFile) {
  Pick(oiLanguage);
  Model.Choose();
  EXPECT_EQ(Host.Lang, lnEnglish);
  EXPECT_EQ(OnDisk("Game", "Language"), "en");
  Pick(oiSound);
  Model.Change(-1);
  EXPECT_TRUE(Host.Mute);
  EXPECT_FALSE(Model.SoundOn());
  EXPECT_EQ(OnDisk("Sound", "Muted"), "1");
  Pick(oiFocusPause);
  EXPECT_TRUE(Model.PauseOnFocusLoss());
  Model.Choose();
  EXPECT_FALSE(PauseOnFocusLossSetting(Store.get()));
  EXPECT_EQ(OnDisk("Game", "PauseOnFocusLoss"), "0");
  Pick(oiGhost);
  EXPECT_TRUE(Model.Ghost());
  Model.Choose();
  EXPECT_FALSE(Host.GhostOn) << "the ghost is switched through the host";
  EXPECT_FALSE(Model.Ghost());
  EXPECT_EQ(OnDisk("Game", "Ghost"), "0");
  Pick(oiFullScreen);
  Model.Choose();
  EXPECT_TRUE(Host.Full);
  EXPECT_EQ(OnDisk("Window", "FullScreen"), "1");
}

TEST_F(OptionsModel, RefusedFullScreenIsShownAndNotStored) {
  Host.FullScreenWorks = false;
  Pick(oiFullScreen);
  Model.Choose();
  EXPECT_FALSE(Host.Full);
  EXPECT_TRUE(Model.FullScreenRefused());
  EXPECT_EQ(OnDisk("Window", "FullScreen"), "(none)");
  Host.FullScreenWorks = true;
  Model.Choose();
  EXPECT_FALSE(Model.FullScreenRefused());
  EXPECT_TRUE(Host.Full);
}

TEST_F(OptionsModel, DrawingOffersOnlyWhatTheRendererCanAndWaitsForTheNextStart) {
  Pick(oiDrawing);
  EXPECT_EQ(Model.Drawing(), pcAuto);
  Model.Choose();
  EXPECT_EQ(Model.Drawing(), pcGL);
  EXPECT_TRUE(Model.DrawingAtNextStart());
  EXPECT_EQ(OnDisk("Window", "Present"), "gl");
  Model.Choose();  // software is not offered: round to auto
  EXPECT_EQ(Model.Drawing(), pcAuto);
  EXPECT_FALSE(Model.DrawingAtNextStart());
  Host.SoftwareOffered = true;
  Model.Change(-1);
  EXPECT_EQ(Model.Drawing(), pcCPU);
  EXPECT_EQ(OnDisk("Window", "Present"), "cpu");
  // Opened again, the stored choice shows, and a hand-written value is read in any case.
  Store->SetValue("Window", "Present", "GL");
  Model.Open(Host, Store.get());
  EXPECT_EQ(Model.Drawing(), pcGL);
}

// The Controls page's "press the new key": one tick of the screen with the given key held
// (as Input reports the first key down) and Enter or Esc up or down.
class ControlsPage : public testing::Test {
 protected:
  void SetUp() override {
    level_world::Boot();
    KeyBindings.ResetDefaults();
    OptionsHost = &Host;
    OptionsScreen.Open();
  }
  void TearDown() override {
    OptionsScreen.Close();
    OptionsHost = nullptr;
    KeyBindings.ResetDefaults();
    testing_support::StopServices();
  }
  void Tick(int Held, bool Choose = false, bool Back = false, bool Up = false) {
    Input.HeldKey.UpdateState(static_cast<int32_t>(Held));
    Input.ListChoose.UpdateState(Choose);
    Input.ListBack.UpdateState(Back);
    Input.ListUp.UpdateState(Up);
    for (TInputElement* e : {&Input.ListDown, &Input.ListLeft, &Input.ListRight, &Input.ListClick})
      e->UpdateState(false);
    OptionsScreen.Update();
  }
  void Enter() {
    Tick(vkReturn, true);
    Tick(0);
  }
  void Press(int Key) {
    Tick(Key);
    Tick(0);
  }
  // Up twice from the top: Back, then Controls...
  void OpenControls() {
    Tick(0, false, false, true);
    Tick(0);
    Tick(0, false, false, true);
    Tick(0);
    Enter();
  }

  FakeHost Host;
};

TEST_F(ControlsPage, NewKeyEscDeleteAndAClashAnsweredWithEsc) {
  OpenControls();
  ASSERT_EQ(OptionsScreen.Page(), TOptionsScreen::pgControls);

  // Walk left, first slot. The key is taken while it goes down; until it is let go nothing
  // else on the page reacts, so a new Enter does not start another capture.
  const int k = platform::KeyOfName("K");
  Enter();
  EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpWaiting);
  Tick(k);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "K, Left");
  EXPECT_EQ(Settings->GetValue("Keys", "Left", ""), "K, Left");
  Tick(vkReturn, true);
  EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpRelease);
  Tick(0);
  EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpNone);

  // Esc cancels; Delete removes the slot's key, but never the control's last one.
  Enter();
  Press(vkEscape);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "K, Left");
  Enter();
  Press(0x2E);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "Left");
  Enter();
  Press(0x2E);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "Left");

  // D is walking right's: the clash waits for an answer, and Esc leaves both as they were.
  Enter();
  Tick(vkD);
  EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpClash);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "Left");
  Tick(vkEscape, false, true);
  Tick(0);
  EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpNone);
  EXPECT_EQ(KeyBindings.Names(ctLeft), "Left");
  EXPECT_EQ(KeyBindings.Names(ctRight), "D, Right");
  EXPECT_TRUE(OptionsScreen.Active());
}

TEST_F(ControlsPage, KeysAScreenReadsOnItsOwnAreRefusedUnlessTheControlsOwn) {
  OpenControls();
  ASSERT_EQ(OptionsScreen.Page(), TOptionsScreen::pgControls);
  // Walk left, first slot.
  const struct {
    const char* Name;
    int Key;
    TOptionsScreen::TCapture Then;
    const char* Left;
  } cases[] = {
      {"O opens the options", vkO, TOptionsScreen::cpFixed, "A, Left"},
      {"E opens the editor on the pause screen", vkE, TOptionsScreen::cpFixed, "A, Left"},
      {"F1 opens the help", vkF1, TOptionsScreen::cpFixed, "A, Left"},
      {"Backspace goes back", vkBack, TOptionsScreen::cpFixed, "A, Left"},
      {"Enter chooses", vkReturn, TOptionsScreen::cpFixed, "A, Left"},
      {"Up moves through lists", vkUp, TOptionsScreen::cpFixed, "A, Left"},
      {"Right moves through lists", vkRight, TOptionsScreen::cpFixed, "A, Left"},
      {"the Left arrow is walking left's own", vkLeft, TOptionsScreen::cpRelease, "Left, A"},
      {"K is free", vkK, TOptionsScreen::cpRelease, "K, Left"},
      {"D is walking right's: a swap is offered", vkD, TOptionsScreen::cpClash, "A, Left"},
  };
  for (const auto& c : cases) {
    KeyBindings.ResetDefaults();
    Enter();
    ASSERT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpWaiting) << c.Name;
    Tick(c.Key);
    EXPECT_EQ(OptionsScreen.Capture(), c.Then) << c.Name;
    EXPECT_EQ(KeyBindings.Names(ctLeft), c.Left) << c.Name;
    // Esc answers a refusal or a clash; a key taken waits for its release.
    Tick(0, false, c.Then != TOptionsScreen::cpRelease);
    Tick(0);
    EXPECT_EQ(OptionsScreen.Capture(), TOptionsScreen::cpNone) << c.Name;
    EXPECT_EQ(KeyBindings.Names(ctLeft), c.Left) << c.Name;
    EXPECT_EQ(OptionsScreen.Page(), TOptionsScreen::pgControls) << c.Name;
  }
}

// The volume row by the mouse alone: "<" lowers, ">" raises, and either stops at its end; a
// click on the value's halves does what the arrow on that side does.
TEST_F(ControlsPage, TheVolumeRowTakesTheMouseOnBothArrowsAndStopsAtItsEnds) {
  const ui::TListLayout& layout = TOptionsScreen::ListLayout();
  const int32_t y = layout.Area.Top + layout.Step + layout.TextTop + 4;  // the second row: Volume
  ui::TListView geometry(layout);
  const auto valueText = [](int32_t AVolume) {
    ui::TListRow row;
    row.Value = std::to_string(AVolume) + "%";
    row.Arrows = true;
    return row;
  };
  // The pointer moves onto the row, then the button goes down and up.
  const auto clickAt = [&](int32_t AX) {
    Input.MouseX.UpdateState(AX);
    Input.MouseY.UpdateState(y);
    Input.ListClick.UpdateState(false);
    OptionsScreen.Update();
    for (bool down : {true, false}) {
      Input.MouseX.UpdateState(AX);
      Input.MouseY.UpdateState(y);
      Input.ListClick.UpdateState(down);
      OptionsScreen.Update();
    }
  };
  const auto lowerArrow = [&] { return layout.ValueX + 2; };
  const auto upperArrow = [&] { return layout.ValueX + TextWidth(geometry.ValueText(valueText(Host.Vol))) - 2; };
  Host.Vol = 100;
  clickAt(upperArrow());
  EXPECT_EQ(Host.Vol, 100) << "\">\" at 100 wrapped round";
  clickAt(lowerArrow());
  EXPECT_EQ(Host.Vol, 90);
  clickAt(upperArrow());
  EXPECT_EQ(Host.Vol, 100);
  clickAt(layout.LabelX + 4);  // the label chooses: forward, but no further than 100
  EXPECT_EQ(Host.Vol, 100);
  for (int i = 0; i < 12; ++i) clickAt(lowerArrow());
  EXPECT_EQ(Host.Vol, 0);
  clickAt(geometry.ValueMiddle(valueText(Host.Vol)) + 1);  // the value's right half
  EXPECT_EQ(Host.Vol, 10);
  clickAt(geometry.ValueMiddle(valueText(Host.Vol)) - 1);
  EXPECT_EQ(Host.Vol, 0);
  EXPECT_EQ(OptionsScreen.Model().SelectedItem(), oiVolume);
}

}  // namespace
