#include "app/MainForm.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/GameOptionsHost.h"
#include "app/Import.h"
#include "app/PackSearch.h"
#include "app/Services.h"
#include "editor/Editor.h"
#include "engine/KeyBindings.h"
#include "engine/Notice.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelsScreen.h"
#include "game/SharedExport.h"
#include "game/MusicChoice.h"
#include "game/OptionsScreen.h"
#include "platform/Clock.h"
#include "platform/GLContext.h"
#include "platform/Gamepad.h"
#include "platform/Memory.h"
#include "platform/Page.h"
#include "platform/Paths.h"
#include "platform/Touch.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Present.h"
#include "render/uOGL.h"

TFMain* FMain = nullptr;
int32_t MouseWheelDelta = 0;
bool FullScreen = false;

namespace {

const char* const ApplicationTitle = "Grimhollow";
TGameOptionsHost GameOptionsHost;
constexpr int32_t LogicalScreenWidth = 640, LogicalScreenHeight = 480;
constexpr int32_t FullClientWidth = 1280, FullClientHeight = 960;
constexpr int32_t MinOuterWidth = 680, MinOuterHeight = 500;
bool SettingsRefused = false;  // Settings.ini was there but could not be used
bool EditingFromPause = false;  // the editor was opened from a level's pause screen
bool PointerHidden = true;
TMusic Music;
TMusicDirector MusicDirector;
// Files dropped on the window, installed before the next tick.
std::vector<std::string> DroppedFiles;

// Opens the editor on level ANumber; a level it cannot edit is said on stderr and on screen.
bool OpenEditor(int32_t ANumber, std::optional<TPoint> AView) {
  std::string error;
  if (Editor.Open(ANumber, AView, error)) return true;
  if (error.empty()) return false;
  platform::DebugOutput("Grimhollow: cannot edit level " + std::to_string(ANumber) + ": " + error);
  ShowNotice(Utf8ToCp1251(error));
  return false;
}

// Back from the editor: to the level it was opened from, started afresh with the edits the
// game now reads, or to the menu.
void EditorLeft(int32_t ANumber) {
  if (Editor.CloseAnswered()) {
    FMain->Close();
    return;
  }
  // The key that left the editor (Esc) must not pause the level straight away.
  Input.HoldOver();
  if (EditingFromPause && ANumber > 0) StartInLevel(ANumber, "Grimhollow");
  else TheGame.SetGameState(gsMenu);
  EditingFromPause = false;
}

// The system pointer shows while the editor is worked by the mouse; the game draws its own sight.
bool GameDrawsPointer() { return !Editor.Active() || Editor.Playing(); }

void SetPointerHidden(bool AHidden) {
  PointerHidden = AHidden;
  platform::SetPointerHidden(AHidden);
}

void ShowPointerForEditor() {
  if (GameDrawsPointer() != PointerHidden) SetPointerHidden(GameDrawsPointer());
}

// What a finger does on the screen now shown: lists and buttons take it as the mouse, the
// editor too (with Save and Play buttons), the intro as Esc, the pause screen has its
// buttons, a level its pads.
void FollowWithTouch() {
  platform::TouchMode mode = platform::tmPlay;
  if (Editor.Active() && !Editor.Playing()) mode = platform::tmEditor;
  else if (OptionsScreen.Active()) mode = platform::tmPointer;
  else if (!Editor.Active() && TheGame.State() == gsIntro) mode = platform::tmSkip;
  else if (Level.State == lsPause) mode = platform::tmPause;
  platform::SetTouchMode(mode, TheGame.State() == gsGame, static_cast<bool>(PauseEditAction));
}

int32_t ClientWidthOf() {
  int32_t w, h;
  platform::GetClientSize(w, h);
  return w;
}

int32_t ClientHeightOf() {
  int32_t w, h;
  platform::GetClientSize(w, h);
  return h;
}

// Fits the window to its display: the full client area where the usable area holds it,
// otherwise the largest 4:3 size that fits, centred; a stored place where it still fits.
void PlaceWindow(std::optional<std::pair<int32_t, int32_t>> Stored) {
  int32_t frameW, frameH;
  platform::GetFrameSize(frameW, frameH);
  const platform::WindowRect current = platform::GetWindowOuterRect();
  const platform::WindowPlace place = platform::ChooseWindowPlace(
      platform::Displays(), platform::CurrentDisplayIndex(), current, FullClientWidth, FullClientHeight, frameW, frameH,
      Stored);
  if (place.Outer.Width != current.Width || place.Outer.Height != current.Height) {
    // A shrunk window must not be held larger than its display by the minimum size.
    platform::SetMinimumOuterSize(std::min(MinOuterWidth, place.Outer.Width),
                                  std::min(MinOuterHeight, place.Outer.Height));
    platform::SetClientSize(place.ClientWidth, place.ClientHeight);
  }
  if (place.Outer.Left != current.Left || place.Outer.Top != current.Top)
    platform::SetWindowPosition(place.Outer.Left, place.Outer.Top);
}

}  // namespace

TFMain::TFMain() {
  // The settings come first: a software rasteriser takes its thread count when the window is
  // made, and the count that suits it depends on how frames are presented.
  Global = new TVars();
  Settings = new TSettings(platform::ProgramFolder());
  platform::LimitSoftwareRendererThreads(SoftwareRendererThreads(
      ParsePresentChoice(Settings->GetValue("Window", "Present", "auto")), Settings->GetValue("Window", "RenderScale", -1)));
  FHandle = platform::CreateMainWindow(ApplicationTitle, FullClientWidth, FullClientHeight, MinOuterWidth, MinOuterHeight);
  if (!FHandle) return;
  platform::WindowHandlers h;
  h.Activate = [this] {
    AppEveActivate();
    FormActivate();
  };
  h.Deactivate = [this] { AppEveDeactivate(); };
  h.KeyUp = [this](int Vk, platform::KeyModifiers M) { FormKeyUp(Vk, M); };
  h.Wheel = [this](int32_t Delta) { FormMouseWheel(Delta); };
  h.Resize = [this](int32_t, int32_t) { FormResize(); };
  h.CloseQuery = [this] { return FormCloseQuery(); };
  h.Close = [this] { FormClose(); };
  h.Idle = [this] { AppEveIdle(); };
  h.DropFile = [](const std::string& APath) { DroppedFiles.push_back(APath); };
  h.FullScreenChanged = FullScreenFollowed;
  platform::SetWindowHandlers(std::move(h));
  FormCreate();
}

void TFMain::Close() { platform::CloseMainWindow(); }

void TFMain::FormCreate() {
  SettingsRefused = Settings->Refused();
  const uint32_t seed = Demo.Prepare(static_cast<uint32_t>(platform::PerformanceCounter()));
  Rng.Seed(seed);
  Storage = new TStorage(CommandLine.PackPath.empty() ? FindPack(Settings->PgmPath()) : CommandLine.PackPath);
  Storage->LoadResource();
  AttachModFolder(CommandLine.ModPath);
  Sound = new TSound(FHandle);
  OGL = new TOGL(FHandle);
  OGL->OnScreenShot = [](const std::string& AFile) {
    static const TFixedText written("Снимок: ", "Screenshot: ");
    // The name within the settings folder, where the player finds it.
    const std::string& folder = Settings->AppPath();
    ShowNotice(written.Text() + (AFile.rfind(folder, 0) == 0 ? AFile.substr(folder.size()) : AFile));
  };
  OGL->Init(RenderProc, UpdateProc);
  // A demo names controls by their default keys; the player's own keys wait for the player.
  if (!Demo.Playing()) KeyBindings.Load(*Settings);
  GameOptionsHost.DrawingAtStart = ParsePresentChoice(Settings->GetValue("Window", "Present", "auto"));
  OptionsHost = &GameOptionsHost;
  TheGame.Create();
  // A start straight into a level, for benchmarks and level testing: what the Continue door does.
  // A demo played back starts where its recording started.
  const int32_t startLevel = Demo.StartLevel(CommandLine.StartLevel);
  Demo.Begin(CommandLine.RecordPath, seed, startLevel);
  if (startLevel > 0) StartInLevel(startLevel, "Grimhollow");
  Editor.OnLeave = EditorLeft;
  // A recorded or replayed run must not be interrupted by editing.
  if (!Demo.Running())
    PauseEditAction = [] {
      if (OpenEditor(Level.CurrentLevel, Camera.GetUpperLeft())) EditingFromPause = true;
    };
  if (CommandLine.EditLevel >= 0) OpenEditor(CommandLine.EditLevel, std::nullopt);
  ClipboardTextSource = [] { return platform::ClipboardText(); };
  GameVersionText = GameVersion();
  if (!CommandLine.OpenPath.empty()) OpenPackageFile(CommandLine.OpenPath);
  if (!CommandLine.Ignored.empty()) {
    std::string ignored;
    for (const std::string& item : CommandLine.Ignored) ignored += (ignored.empty() ? "" : ", ") + item;
    // Shown while the page is still settling (the intro fades in): longer than a notice.
    ShowNotice(cAddressIgnoredNotice.Text() + Utf8ToCp1251(ignored), 6 * cNoticeTicks);
  }
  if (!CommandLine.LinkPath.empty()) OpenPackageFile(CommandLine.LinkPath, true);
}

void TFMain::AppEveIdle() {
  if (StartFlag != 0) return;
  StartFlag = 1;
  const platform::WindowRect r = platform::GetWindowOuterRect();
  const int32_t left = Settings->GetValue("Window", "Left", r.Left);
  const int32_t top = Settings->GetValue("Window", "Top", r.Top);
  std::optional<std::pair<int32_t, int32_t>> stored;
  if (left != r.Left || top != r.Top) stored.emplace(left, top);
  PlaceWindow(stored);
  platform::ShowWindowNormal();
  // The frame's size is known only now that the window shows: check the fit again.
  PlaceWindow(stored);
  // Closed in full screen: full screen again, on the display of the windowed place it keeps.
  if (Settings->GetValue("Window", "FullScreen", false)) SetFullScreenMode(true);
  OGL->Resize(static_cast<uint32_t>(ClientWidthOf()), static_cast<uint32_t>(ClientHeightOf()));
  OGL->Loop(60);
  Close();
}

bool TFMain::FormCloseQuery() {
  // Unsaved edits are asked about first; the answer closes the window.
  if (!Editor.CloseRequested()) return false;
  const bool canClose = !OGL || !OGL->Active;
  Demo.Finish();
  if (Settings) {
    // In the full-screen form the place to remember is the window it returns to.
    const platform::WindowRect r = platform::GetWindowNormalRect();
    Settings->SetValue("Window", "Left", r.Left);
    Settings->SetValue("Window", "Top", r.Top);
    Settings->SetValue("Window", "Width", r.Width);
    Settings->SetValue("Window", "Height", r.Height);
    Settings->SetValue("Window", "FullScreen", FullScreen);
    Settings->Save();
  }
  if (OGL) OGL->Active = false;
  return canClose;
}

void TFMain::FormClose() {
  platform::DetachResizeHandler();
  FreeServices();
}

void TFMain::FormActivate() { FormResize(); }

void TFMain::FormResize() {
  if (OGL) OGL->Resize(static_cast<uint32_t>(ClientWidthOf()), static_cast<uint32_t>(ClientHeightOf()));
}

void TFMain::AppEveActivate() {
  if (Sound) Sound->StartAll();
  SetPointerHidden(GameDrawsPointer());
}

void TFMain::AppEveDeactivate() {
  if (Sound) Sound->PauseAll();
  SetPointerHidden(false);
  // Switching to another window must not get the hero killed; a demo's play is its input's.
  if (TheGame.State() == gsGame && !Demo.Running() && PauseOnFocusLossSetting(Settings)) Level.OpenPause();
}

void TFMain::FormKeyUp(int Key, platform::KeyModifiers Shift) {
  if (Key == vkEscape && Demo.Playing()) {
    Close();
    return;
  }
  // Keys being chosen on the Controls page, or typed into an editor prompt, do nothing else.
  if (OptionsScreen.Active() && OptionsScreen.Capture() != TOptionsScreen::cpNone) return;
  if (Editor.TakesText()) return;
  if (KeyBindings.Has(ctSound, Key) && !Shift.Alt && !Shift.Ctrl) {
    if (!Sound) return;
    Sound->ToggleMute();
    ShowNotice((Sound->Muted() ? cSoundOffNotice : cSoundOnNotice).Text());
    return;
  }
  if (!KeyBindings.Has(ctFullScreen, Key) || !Shift.Alt) return;
  SetFullScreenMode(!FullScreen);
}

// Notches between two ticks add up, so a quick turn of the wheel moves as far as a slow one.
void TFMain::FormMouseWheel(int32_t WheelDelta) { MouseWheelDelta += WheelDelta; }

void RenderProc() {
  OGL->Clear();
  OGL->Blend(blSub);
  if (Editor.Active()) Editor.Render();
  else TheGame.Render();
  Demo.RenderEnd();
}

void UpdateProc() {
  if (platform::CaptionShowsFrameRate()) {
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s - [FPS: %2.2d]", ApplicationTitle, OGL->FPS());
    platform::SetCaption(caption);
  } else {
    platform::ShowFrameRate(OGL->FPS());
  }
  int32_t x, y;
  platform::GetCursorClientPos(x, y);
  TPoint p = OGL->CalcMouseCoords(TPoint{x, y});
  platform::UpdateGamepads(p.X, p.Y, LogicalScreenWidth, LogicalScreenHeight);
  int32_t wheel = MouseWheelDelta;
  Demo.BeforeInput(p, wheel);
  Input.Update(p, wheel);
  MouseWheelDelta = 0;
  Demo.AfterInput();
  // A dropped level (in a browser: one the page was handed) waits while the editor is open or a
  // demo runs.
  for (std::string& file : platform::TakeHandedFiles()) DroppedFiles.push_back(std::move(file));
  if (!DroppedFiles.empty() && !Editor.Active() && !Demo.Running()) {
    const std::vector<std::string> files = std::move(DroppedFiles);
    DroppedFiles.clear();
    for (const std::string& file : files) OpenPackageFile(file);
  }
  if (Editor.Active()) Editor.Update();
  else if (!Demo.Ended()) TheGame.Update();  // the end of a demo freezes the level
  MusicDirector.Update(Music, Storage);
  FollowWithTouch();
  ShowPointerForEditor();
  platform::SetLeaveWarning(Editor.Active() && Editor.History().Changed());
}

int RunApplication() {
  platform::KeepLargeBlocksOutOfTheHeap();
  std::string error;
  if (!CommandLine.PlayPath.empty() && !Demo.Load(CommandLine.PlayPath, error)) {
    platform::DebugOutput("Grimhollow: " + error);
    return 2;
  }
  if (!platform::InitApplication()) return 1;
  FMain = new TFMain();
  if (!FMain->Handle()) {
    platform::FatalMessage("Grimhollow cannot create its window.");
    return 1;
  }
  platform::RunMessageLoop();
  platform::ShutdownApplication();
  // The run went on without the player's settings: a start-up file was refused.
  return SettingsRefused ? 1 : 0;
}
