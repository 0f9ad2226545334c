#pragma once
// The Levels screen, over the dimmed menu: the game's own levels up to the furthest one reached,
// the mod folder's levels beyond the shipped chain, and every installed shared level, to choose
// one and play it. Keys, mouse and pad through the screen kit's list; Delete removes a shared
// level (asking first); Ctrl+V installs a pasted level code. Tab or the menu's Levels door
// opens it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/SharedLevels.h"
#include "game/ui/ListView.h"

class TStorage;
struct TBestTimes;

struct TLevelChoice {
  enum TKind : uint8_t { lkGame, lkMod, lkShared };
  TKind Kind = lkGame;
  int32_t Number = 0;  // the level's number (a shared level's in its maker's chain)
  std::string Id;      // a shared level's installed id
  std::string Label, Value;  // code page 1251
};

// The rows of the screen: levels 1..AFurthest of the chain the game plays, each with its best
// time and whether a ghost of it exists (AHasGhost); the mod folder's levels past the pack's own
// chain; then the installed levels: title, author, proven time, the player's best, and "race the
// author" while the author's ghost has not been beaten. Labels and values in ALanguage.
std::vector<TLevelChoice> LevelChoices(TStorage& AStorage, int32_t AFurthest, const TBestTimes& ABest,
                                       const std::vector<TInstalledLevel>& AShared,
                                       const std::function<bool(int32_t)>& AHasGhost, TLanguage ALanguage);

class TLevelsScreen {
 public:
  bool Active() const { return FActive; }
  // Opens with the installed level AId chosen (the first row when empty), and AMessage on its
  // message line.
  void Open(const std::string& AId = std::string(), const std::string& AMessage = std::string());
  void Close() { FActive = false; }
  // One tick; false (nothing done) while closed.
  bool Update();
  void Render() const;

  // Installs a package that came from ASource (a file name, "the pasted code"): checked, its
  // proof run, the one line said on stderr and on the screen, which opens at the level. The
  // game is set up afresh in the menu (the proof ran on its records).
  // AAskToPlay (a share link): the screen then asks "Play the shared level ...?".
  void Import(const std::string& ASource, const std::vector<uint8_t>& ABytes, bool AAskToPlay = false);
  // The same for pasted text: a code, or a link with one.
  void Paste(const std::string& AText);

  const std::vector<TLevelChoice>& Choices() const { return FChoices; }
  size_t Selected() const { return FList.Selected(); }
  bool Confirming() const { return FConfirm; }
  bool AskingToPlay() const { return FAskPlay; }
  const std::string& Message() const { return FMessage; }

 private:
  void Reload(const std::string& AId);
  void Play(const TLevelChoice& AChoice);
  std::vector<ui::TListRow> Rows() const;
  std::string PlayQuestion(const std::string& AId) const;

  bool FActive = false;
  bool FConfirm = false;  // "remove this level?" is asked
  bool FAskPlay = false;  // "play the shared level?" is asked
  std::vector<TLevelChoice> FChoices;
  std::vector<TInstalledLevel> FShared;
  std::string FMessage;
  ui::TListView FList{Layout()};
  static ui::TListLayout Layout();
};

extern TLevelsScreen LevelsScreen;
// The clipboard's text, for Ctrl+V (the main window sets it); without it Ctrl+V does nothing.
extern std::function<std::string()> ClipboardTextSource;
