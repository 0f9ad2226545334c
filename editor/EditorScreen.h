#pragma once
// Draws the editor over the level the game has drawn: the grid, the pointer's cell, the
// palette or the decor list, the top and bottom lines, and the panels (help, properties,
// level map, the leave prompt), in the game's atlas and font on the 640 x 480 screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Values.h"

class TExportPrompt;

class TEditor;

class TEditorScreen {
 public:
  explicit TEditorScreen(const TEditor& AEditor) : FEditor(AEditor) {}
  // The level as the game draws it, then every overlay.
  void Draw() const;
  // Only the level, without the hero, the HUD or an overlay.
  void DrawLevel() const;
  // The game during a play test, with a line that says how to come back.
  void DrawPlayTest() const;
  // Only the overlays.
  void DrawOverlays() const;

  // The level map's place on the screen and its cell size in pixels.
  struct TMapPlace {
    int32_t Left = 0, Top = 0, Cell = 1;
  };
  static TMapPlace MapPlace(int32_t AWidth, int32_t AHeight);
  // The share prompt's box and its lines (code page 1251): the caption, each field on a line of
  // its own with the typed field's letters counted against its limit, then the keys.
  static TRect ExportPromptBox();
  static std::vector<std::string> ExportPromptLines(const TExportPrompt& APrompt);

 private:
  const TEditor& FEditor;

  void DrawZoomed() const;
  void DrawGrid() const;
  void DrawEdgeAndProblems() const;
  void DrawPalette() const;
  void DrawDecorList() const;
  // A decor's look in a square of ASize: its first frame, its text, or a marked box.
  void DrawDecorPreview(const std::string& AName, int32_t X, int32_t Y, int32_t ASize) const;
  void DrawTopLine() const;
  void DrawBottomLines() const;
  void DrawMinimap() const;
  void DrawHelp() const;
  void DrawProperties() const;
  void DrawPrompt(const std::string& AQuestion, const std::string& AKeys) const;
  void DrawLeavePrompt() const;
  void DrawOpenPrompt() const;
  void DrawKeepProofPrompt() const;
  void DrawExportPrompt() const;
};
