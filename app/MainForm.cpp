#include "app/MainForm.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Services.h"
#include "engine/Utils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "render/uOGL.h"

TFMain* FMain = nullptr;
int32_t MouseWheelDelta = 0;
bool FullScreen = false;

namespace {

const char* const ApplicationTitle = "Grimhollow";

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

}  // namespace

TFMain::TFMain() {
  FHandle = platform::CreateMainWindow(ApplicationTitle, 1280, 960, 680, 500);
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
  platform::SetWindowHandlers(std::move(h));
  FormCreate();
}

void TFMain::Close() { platform::CloseMainWindow(); }

void TFMain::FormCreate() {
  Rng.Seed(static_cast<uint32_t>(platform::PerformanceCounter()));
  Global = new TVars();
  Settings = new TSettings(platform::ProgramFolder());
  Storage = new TStorage(CommandLine.PackPath.empty() ? Settings->PgmPath() + "Grimhollow.scd"
                                                       : CommandLine.PackPath);
  Storage->LoadResource();
  Sound = new TSound(FHandle);
  OGL = new TOGL(FHandle);
  OGL->Init(RenderProc, UpdateProc);
  TheGame.Create();
  // A start straight into a level, for benchmarks and level testing: what the Continue door does.
  if (CommandLine.StartLevel > 0) {
    TheGame.SetGameState(gsGame);
    Level.Load(CommandLine.StartLevel);
  }
}

void TFMain::AppEveIdle() {
  if (StartFlag != 0) return;
  StartFlag = 1;
  const platform::WindowRect r = platform::GetWindowOuterRect();
  const int32_t left = Settings->GetValue("Window", "Left", r.Left);
  const int32_t top = Settings->GetValue("Window", "Top", r.Top);
  // A place stored on a display that is gone would open the window out of reach.
  const bool stored = left != r.Left || top != r.Top;
  if (stored && platform::RectReachable(platform::WindowRect{left, top, r.Width, r.Height}))
    platform::SetWindowPosition(left, top);
  platform::ShowWindowNormal();
  OGL->Resize(static_cast<uint32_t>(ClientWidthOf()), static_cast<uint32_t>(ClientHeightOf()));
  OGL->Loop(60);
  Close();
}

bool TFMain::FormCloseQuery() {
  const bool canClose = !OGL || !OGL->Active;
  if (Settings) {
    const platform::WindowRect r = platform::GetWindowOuterRect();
    Settings->SetValue("Window", "Left", r.Left);
    Settings->SetValue("Window", "Top", r.Top);
    Settings->SetValue("Window", "Width", r.Width);
    Settings->SetValue("Window", "Height", r.Height);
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
  platform::SetPointerHidden(true);
}

void TFMain::AppEveDeactivate() {
  if (Sound) Sound->PauseAll();
  platform::SetPointerHidden(false);
}

void TFMain::FormKeyUp(int Key, platform::KeyModifiers Shift) {
  if (Key != 13 || !Shift.Alt) return;
  FullScreen = !FullScreen;
  platform::SetFullScreenForm(FullScreen);
}

void TFMain::FormMouseWheel(int32_t WheelDelta) { MouseWheelDelta = WheelDelta; }

void RenderProc() {
  OGL->Clear();
  OGL->Blend(blSub);
  TheGame.Render();
}

void UpdateProc() {
  char caption[256];
  std::snprintf(caption, sizeof caption, "%s - [FPS: %2.2d]", ApplicationTitle, OGL->FPS());
  platform::SetCaption(caption);
  int32_t x, y;
  platform::GetCursorClientPos(x, y);
  const TPoint p = OGL->CalcMouseCoords(TPoint{x, y});
  Input.Update(p, MouseWheelDelta);
  MouseWheelDelta = 0;
  TheGame.Update();
}

int RunApplication() {
  if (!platform::InitApplication()) return 1;
  FMain = new TFMain();
  if (!FMain->Handle()) {
    platform::FatalMessage("Grimhollow cannot create its window.");
    return 1;
  }
  platform::RunMessageLoop();
  platform::ShutdownApplication();
  return 0;
}
