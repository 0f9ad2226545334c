/*
 * Folds runs of equal input ticks into single script lines and sends them to a file or a string.
 * Open or OpenInMemory starts a recording, Record compares each tick with FPending, and
 * WritePending formats the finished run when the input changes or Close is called. Text of either
 * kind passes through Write, and once Recording() is false, Record and Close do nothing.
 */
#include "engine/ScriptRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/Text.h"
#include "platform/Files.h"
#include "platform/Paths.h"

void TScriptRecorder::Open(const std::string& Path, const std::string& Start) {
  Reset();
  FPath = Path;
  std::string why;
  FOut = platform::CreateRegularFile(Path, why);
  if (!FOut) {
    platform::DebugOutput("Grimhollow: cannot write the recording \"" + EscapeForMessage(Path) + "\": " + why +
                          "; playing on without recording");
    return;
  }
  Write(Start);
}

void TScriptRecorder::OpenInMemory(const std::string& Start) {
  Reset();
  FInMemory = true;
  Write(Start);
}

void TScriptRecorder::Reset() {
  // A recording still open is closed without its pending run or end text; call Close first to keep
  // them.
  if (FOut) std::fclose(FOut);
  FOut = nullptr;
  FInMemory = false;
  FText.clear();
  FPending = ScriptStep{};
  FMouseWritten = false;
  FTicks = 0;
}

void TScriptRecorder::Record(const ScriptStep& Tick) {
  if (!Recording()) return;
  ++FTicks;
  // Count 0 means that no run is pending. Three equal ticks of Count 1 end up as one step of Count
  // 3.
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
  if (FOut) std::fclose(FOut);
  FOut = nullptr;
  // FText and FTicks stay readable until the next Open or OpenInMemory resets them.
  FInMemory = false;
}

void TScriptRecorder::WritePending() {
  if (FPending.Count == 0) return;
  // FMouse is where the last written line left the pointer; the first line counts as moved because
  // no position has been written yet.
  const bool moved = !FMouseWritten || FPending.MouseX != FMouse.X || FPending.MouseY != FMouse.Y;
  Write(FormatScriptLine(FPending, moved));
  FMouseWritten = true;
  FMouse = TPoint{FPending.MouseX, FPending.MouseY};
  FPending = ScriptStep{};
}

void TScriptRecorder::Write(const std::string& Text) {
  if (!Recording()) return;
  if (FInMemory) {
    FText += Text;
    return;
  }
  if (std::fwrite(Text.data(), 1, Text.size(), FOut) == Text.size() && std::fflush(FOut) == 0) return;
  platform::DebugOutput("Grimhollow: cannot write the recording \"" + EscapeForMessage(FPath) +
                        "\": " + std::strerror(errno));
  // Dropping the file makes Recording() false, so a failed write is reported once and later ticks
  // are ignored.
  std::fclose(FOut);
  FOut = nullptr;
}
