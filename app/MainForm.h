#pragma once
// The main window: builds and frees the services, starts the renderer's loop at the first
// idle moment, and supplies the loop's two frame procedures.
#include <cstdint>

#include "platform/Window.h"

class TFMain {
 public:
  // Creates the window (hidden until the first idle moment) and runs FormCreate.
  TFMain();
  TFMain(const TFMain&) = delete;
  TFMain& operator=(const TFMain&) = delete;

  uintptr_t Handle() const { return FHandle; }
  void Close();

  void FormCreate();
  void AppEveIdle();
  bool FormCloseQuery();
  void FormClose();
  void FormActivate();
  void FormResize();
  void AppEveActivate();
  void AppEveDeactivate();
  void FormKeyUp(int Key, platform::KeyModifiers Shift);
  void FormMouseWheel(int32_t WheelDelta);

  int32_t StartFlag = 0;  // set by the first idle event

 private:
  uintptr_t FHandle = 0;
};

void RenderProc();
void UpdateProc();

// The program entry: creates the main window and runs until it closes; the exit code.
int RunApplication();

extern TFMain* FMain;
extern int32_t MouseWheelDelta;
extern bool FullScreen;
