#include "engine/ScriptRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

void TScriptRecorder::Open(const std::string& Path, const std::string& Start) {
  FPath = Path;
  FPending = ScriptStep{};
  FMouseWritten = false;
  FTicks = 0;
  FOut.open(Path, std::ios::binary | std::ios::trunc);
  if (!FOut) {
    platform::DebugOutput("Grimhollow: cannot write the recording \"" + Path + "\": " + std::strerror(errno));
    return;
  }
  Write(Start);
}

void TScriptRecorder::Record(const ScriptStep& Tick) {
  if (!Recording()) return;
  ++FTicks;
  if (FPending.Count > 0 && Tick.Keys == FPending.Keys && Tick.MouseX == FPending.MouseX &&
      Tick.MouseY == FPending.MouseY && Tick.Wheel == FPending.Wheel) {
    FPending.Count += Tick.Count;
    return;
  }
  WritePending();
  FPending = Tick;
}

void TScriptRecorder::Close(const std::string& End) {
  if (!Recording()) return;
  WritePending();
  Write(End);
  FOut.close();
}

void TScriptRecorder::WritePending() {
  if (FPending.Count == 0) return;
  const bool moved = !FMouseWritten || FPending.MouseX != FMouse.X || FPending.MouseY != FMouse.Y;
  Write(FormatScriptLine(FPending, moved));
  FMouseWritten = true;
  FMouse = TPoint{FPending.MouseX, FPending.MouseY};
  FPending = ScriptStep{};
}

void TScriptRecorder::Write(const std::string& Text) {
  if (!Recording()) return;
  FOut << Text;
  FOut.flush();
  if (FOut) return;
  platform::DebugOutput("Grimhollow: cannot write the recording \"" + FPath + "\": " + std::strerror(errno));
  FOut.close();
}
