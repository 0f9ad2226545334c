#pragma once
// The export prompt of the editor (Ctrl+E): a title and an author typed in plain letters,
// digits and spaces, Tab between them, Enter to share the saved level, Esc to leave it.
#include <cstdint>
#include <string>

class TEditorKeys;

class TExportPrompt {
 public:
  enum TResult : uint8_t { erGoing, erShare, erCancel };
  static constexpr size_t cMaxLength = 40;

  void Open(const std::string& ATitle, const std::string& AAuthor);
  TResult Update(const TEditorKeys& AKeys);

  // Code page 1251 as drawn: the letters typed are ASCII, the title offered may be Russian.
  std::string Title, Author;
  bool OnAuthor = false;      // the author is being typed
};
