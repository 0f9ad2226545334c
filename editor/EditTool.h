#pragma once
// One tool of the editor (the brush, the line, the fill, the eyedropper, the selection, the
// decors): what it does when a button goes down over the level, while it is held and moved,
// when it goes up, when the pointer only hovers, and what it draws over the level. Every edit
// a tool makes goes through its host as a command, so that undo takes it back exactly.
#include <cstdint>
#include <memory>
#include <string>

#include "editor/EditCommand.h"
#include "editor/EditLevel.h"
#include "engine/Values.h"

class TEditorCanvas;
struct TRegion;

// Where the pointer is and what is held with it.
struct TToolEvent {
  TPoint Level;  // the level pixel under the pointer
  TPoint Cell;   // its cell, inside the grid or not
  int Button = 0;  // 1: left, 2: right; 0 while hovering
  bool Shift = false, Ctrl = false;
};

// The keys a tool may answer besides the mouse.
enum TToolKey : uint8_t { tkDelete, tkCopy, tkCut, tkPaste, tkCancel };

// What a tool works on: the editor, or a test's small stand-in.
class TToolHost {
 public:
  virtual ~TToolHost() = default;
  virtual const TEditLevel& Doc() const = 0;
  // Does the edit and records it; AContinue merges it into the step before (one stroke).
  // False when it changed nothing.
  virtual bool Edit(std::unique_ptr<TEditCommand> ACommand, bool AContinue = false) = 0;
  template <class T>
  bool Edit(T ACommand, bool AContinue = false) {
    return Edit(std::unique_ptr<TEditCommand>(new T(std::move(ACommand))), AContinue);
  }
  // The palette's choice, painted by the left button (the right one paints back wall).
  virtual char ChosenCell() const = 0;
  virtual void ChooseCell(char ACell) = 0;
  // The decor list's choice; empty when the list is empty.
  virtual std::string ChosenDecor() const = 0;
  // The level pixels a decor covers in its first frame (16 x 16 where it shows nothing).
  virtual TRect DecorBox(const TEditDecor& ADecor) const = 0;
  // A decor's first frame: its sprite (0: none) and where it is drawn from the decor's place.
  virtual int32_t DecorSprite(const std::string& AName, TPoint& AOffset) const = 0;
  virtual TRegion& Clipboard() = 0;
  virtual const TRegion& Clipboard() const = 0;
  // A line for the message row (code page 1251).
  virtual void Say(const std::string& ACp1251) = 0;
};

class TEditTool {
 public:
  virtual ~TEditTool() = default;
  // Its name on the top line and its line on the help page (code page 1251, the game's language).
  virtual std::string Name() const = 0;
  virtual std::string HelpLine() const = 0;
  // True when the top line names the chosen cell, false for the chosen decor.
  virtual bool UsesCells() const { return true; }

  virtual void Press(TToolHost& AHost, const TToolEvent& AAt) {
    (void)AHost;
    (void)AAt;
  }
  // Every tick the button stays down.
  virtual void Drag(TToolHost& AHost, const TToolEvent& AAt) {
    (void)AHost;
    (void)AAt;
  }
  // AAt: where the button was last seen held, not where the pointer went after.
  virtual void Release(TToolHost& AHost, const TToolEvent& AAt) {
    (void)AHost;
    (void)AAt;
  }
  virtual void Hover(TToolHost& AHost, const TToolEvent& AAt) {
    (void)AHost;
    (void)AAt;
  }
  // A key for the tool; true when it took it.
  virtual bool Key(TToolHost& AHost, TToolKey AKey, const TToolEvent& AAt) {
    (void)AHost;
    (void)AKey;
    (void)AAt;
    return false;
  }
  virtual void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
    (void)AHost;
    (void)ACanvas;
    (void)APointer;
  }
  // Drops what is under way (undo, a play test, another tool): a stroke ends, a drag is let go.
  virtual void Cancel() {}
  // True while something is under way that Esc should drop rather than leave the editor.
  virtual bool Busy() const { return false; }
};
