#pragma once
// Writes a run's input as a runner script while it plays. Equal ticks in a row become one
// line, and each line reaches the file as soon as the input changes, so that a run cut short
// still leaves a script of what came before.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/InputScript.h"

class TScriptRecorder {
 public:
  // Creates the file and writes Start (comment lines). A file that cannot be written, or a
  // pipe or a device in its place, is reported once on stderr; nothing more is recorded and
  // the run goes on.
  void Open(const std::string& Path, const std::string& Start);
  // The same into memory: Text() holds the script written so far, and keeps it after Close.
  void OpenInMemory(const std::string& Start);
  // Adds one tick.
  void Record(const ScriptStep& Tick);
  // Writes the pending line and End (comment lines), and closes the file.
  void Close(const std::string& End);

  TScriptRecorder() = default;
  ~TScriptRecorder() {
    if (FOut) std::fclose(FOut);
  }
  TScriptRecorder(const TScriptRecorder&) = delete;
  TScriptRecorder& operator=(const TScriptRecorder&) = delete;
  bool Recording() const { return FOut != nullptr || FInMemory; }
  const std::string& Text() const { return FText; }
  int64_t Ticks() const { return FTicks; }

 private:
  void Reset();
  void Write(const std::string& Text);
  void WritePending();

  std::string FPath;
  std::FILE* FOut = nullptr;
  bool FInMemory = false;
  std::string FText;
  ScriptStep FPending;
  bool FMouseWritten = false;
  TPoint FMouse;  // where the lines written so far left the mouse
  int64_t FTicks = 0;
};
