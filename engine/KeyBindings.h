#pragma once
// Which keys and mouse buttons drive each control: up to three per control, stored in
// Settings.ini [Keys] by SDL's names of the physical keys ("Left=A, Left"). Codes are the
// key codes of platform/Keys.h; 0 is an empty slot.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TSettings;

enum TControl : uint8_t {
  ctLeft, ctRight, ctJump, ctDown, ctFire, ctReload, ctPause, ctToMenu, ctLanguage, ctSound, ctScreenshot,
  ctFullScreen, ctCount
};

inline constexpr size_t cKeysPerControl = 3;
using TControlKeys = std::array<int, cKeysPerControl>;

// The control's key in [Keys] ("Jump").
const char* ControlSettingName(TControl AControl);
// The key codes a game controller's mapping gives the control (0: none).
const std::array<int, 2>& ControlPadKeys(TControl AControl);

class TKeyBindings {
 public:
  TKeyBindings() { ResetDefaults(); }

  static const TControlKeys& Defaults(TControl AControl);
  const TControlKeys& Keys(TControl AControl) const { return FKeys[AControl]; }
  bool Has(TControl AControl, int AKey) const;
  // "A, Left": the names of the control's keys in slot order.
  std::string Names(TControl AControl) const;
  // A key's name as the settings write it ("Space", "J"); "?" for a key without one. ASCII,
  // the same in both languages.
  static std::string KeyText(int AKey);
  // The same name, empty for a key without one.
  static std::string KeyName(int AKey);

  // Where AKey is bound: the control and slot, or false.
  bool Find(int AKey, TControl& AControl, size_t& ASlot) const;

  // What putting AKey into a slot would do to another control holding it.
  struct TClash {
    bool Exists = false;   // another control holds AKey
    TControl Other = ctCount;
    size_t OtherSlot = 0;
    bool CanSwap = false;  // the other control may take this slot's present key instead
  };
  TClash ClashOf(TControl AControl, size_t ASlot, int AKey) const;
  // Puts AKey into the slot. A key the same control holds in another slot changes places
  // with this slot's key; a key of another control is refused (false) unless ASwap, which
  // gives that control this slot's present key in its place (refused when that would leave
  // it without a key). An empty AKey clears the slot unless it is the control's last key.
  bool Assign(TControl AControl, size_t ASlot, int AKey, bool ASwap = false);
  void ResetDefaults();

  // Reads [Keys]: a control without an entry keeps its defaults, less keys that entries
  // claim. An entry naming no key, a key twice, a key an earlier entry holds, more keys than
  // the slots, no key at all, or the last default key of a control without an entry falls
  // back to the defaults with one line on stderr.
  void Load(const TSettings& ASettings);
  void Save(TSettings& ASettings) const;

 private:
  std::array<TControlKeys, ctCount> FKeys{};
};

// The player's bindings; the main window loads them from the settings.
extern TKeyBindings KeyBindings;
