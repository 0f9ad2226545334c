#include "engine/KeyBindings.h"

#include <algorithm>
#include <vector>

#include "engine/Settings.h"
#include "engine/Text.h"
#include "platform/Keys.h"
#include "platform/Paths.h"

// The constructor copies the defaults during static initialisation, which works because kControls
// is constexpr and so exists before any constructor runs.
TKeyBindings KeyBindings;

namespace {

struct TControlInfo {
  const char* Name;
  TControlKeys Defaults;
  std::array<int, 2> PadKeys;  // what a game controller's mapping gives the control
};

constexpr TControlInfo kControls[ctCount] = {
    {"Left", {vkA, vkLeft, 0}, {vkA, 0}},
    {"Right", {vkD, vkRight, 0}, {vkD, 0}},
    {"Jump", {vkW, vkSpace, vkUp}, {vkSpace, 0}},
    {"Down", {vkS, vkDown, 0}, {vkS, 0}},
    {"Fire", {vkLButton, 0, 0}, {vkLButton, 0}},
    {"Reload", {vkR, vkRButton, 0}, {vkR, 0}},
    {"Pause", {vkF1, vkEscape, 0}, {vkF1, vkEscape}},
    {"Menu", {vkQ, 0, 0}, {vkQ, 0}},  // the touch screen's button; no game controller has one
    {"Language", {vkL, 0, 0}, {0, 0}},
    {"Sound", {vkM, 0, 0}, {0, 0}},
    {"Screenshot", {vkSnapshot, vkF12, 0}, {0, 0}},
    {"FullScreen", {vkReturn, 0, 0}, {0, 0}},
};

size_t KeyCount(const TControlKeys& AKeys) {
  return static_cast<size_t>(std::count_if(AKeys.begin(), AKeys.end(), [](int k) { return k != 0; }));
}

// Empty slots go last, so that the first key shown is always a key.
void Pack(TControlKeys& AKeys) { std::stable_partition(AKeys.begin(), AKeys.end(), [](int k) { return k != 0; }); }

// The names that are not empty, at most AMost of them: an entry of a million commas costs
// no more than one of four keys.
std::vector<std::string> SplitNames(std::string_view AValue, size_t AMost) {
  std::vector<std::string> names;
  size_t start = 0;
  while (names.size() < AMost) {
    const size_t comma = AValue.find(',', start);
    std::string name = Trim(AValue.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!name.empty()) names.push_back(std::move(name));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

}  // namespace

const char* ControlSettingName(TControl AControl) { return kControls[AControl].Name; }

const std::array<int, 2>& ControlPadKeys(TControl AControl) { return kControls[AControl].PadKeys; }

const TControlKeys& TKeyBindings::Defaults(TControl AControl) { return kControls[AControl].Defaults; }

// Code 0 is turned away first, because it would otherwise match any empty slot.
bool TKeyBindings::Has(TControl AControl, int AKey) const {
  if (AKey == 0) return false;
  const TControlKeys& k = FKeys[AControl];
  return std::find(k.begin(), k.end(), AKey) != k.end();
}

std::string TKeyBindings::KeyText(int AKey) {
  const std::string name = KeyName(AKey);
  return name.empty() ? std::string("?") : name;
}

std::string TKeyBindings::KeyName(int AKey) { return platform::KeyName(AKey); }

std::string TKeyBindings::Names(TControl AControl) const {
  std::string out;
  for (int k : FKeys[AControl])
    if (k != 0) out += (out.empty() ? "" : ", ") + platform::KeyName(k);
  return out;
}

// Searches in control order, then slot order, and the first holder wins. When it answers false,
// AControl and ASlot are left unset, so callers must test the result first.
bool TKeyBindings::Find(int AKey, TControl& AControl, size_t& ASlot) const {
  if (AKey == 0) return false;
  for (uint8_t c = 0; c < ctCount; ++c)
    for (size_t s = 0; s < cKeysPerControl; ++s)
      if (FKeys[c][s] == AKey) {
        AControl = static_cast<TControl>(c);
        ASlot = s;
        return true;
      }
  return false;
}

TKeyBindings::TClash TKeyBindings::ClashOf(TControl AControl, size_t ASlot, int AKey) const {
  TClash clash;
  TControl other;
  size_t slot;
  if (!Find(AKey, other, slot) || other == AControl) return clash;
  clash.Exists = true;
  clash.Other = other;
  clash.OtherSlot = slot;
  // The other control receives this slot's present key in exchange. If this slot is empty it
  // receives nothing, so it must hold a second key: Fire with one key cannot give it up to an
  // empty slot of Jump.
  clash.CanSwap = FKeys[AControl][ASlot] != 0 || KeyCount(FKeys[other]) > 1;
  return clash;
}

bool TKeyBindings::Assign(TControl AControl, size_t ASlot, int AKey, bool ASwap) {
  if (AControl >= ctCount || ASlot >= cKeysPerControl) return false;
  TControlKeys& keys = FKeys[AControl];
  if (AKey == 0) {
    // Clearing a slot that is already empty changes nothing and answers false, as does clearing
    // the control's last key.
    if (keys[ASlot] == 0 || KeyCount(keys) <= 1) return false;
    keys[ASlot] = 0;
    Pack(keys);
    return true;
  }
  const TClash clash = ClashOf(AControl, ASlot, AKey);
  if (clash.Exists) {
    if (!ASwap || !clash.CanSwap) return false;
    // This slot's key may be 0 here, which leaves a gap in the other control's row; Pack closes
    // it.
    FKeys[clash.Other][clash.OtherSlot] = keys[ASlot];
    Pack(FKeys[clash.Other]);
  } else {
    const auto same = std::find(keys.begin(), keys.end(), AKey);
    // The control's old slot takes this slot's key, so no key appears twice: {W, Space, 0} with W
    // put into slot 2 becomes {0, Space, W}, and Pack makes it {Space, W, 0}.
    if (same != keys.end()) *same = keys[ASlot];
  }
  keys[ASlot] = AKey;
  Pack(keys);
  return true;
}

void TKeyBindings::ResetDefaults() {
  for (uint8_t c = 0; c < ctCount; ++c) FKeys[c] = kControls[c].Defaults;
}

void TKeyBindings::Load(const TSettings& ASettings) {
  ResetDefaults();
  // Entries in the file claim their keys first; a control without one gets its defaults
  // less the keys claimed, so that "Jump=A" leaves walking left with the arrow key alone.
  std::vector<int> taken;
  const auto isTaken = [&taken](int k) { return std::find(taken.begin(), taken.end(), k) != taken.end(); };
  std::array<bool, ctCount> own{};
  for (uint8_t c = 0; c < ctCount; ++c) {
    const auto control = static_cast<TControl>(c);
    if (!ASettings.HasValue("Keys", kControls[c].Name)) continue;
    const std::string value = ASettings.GetValue("Keys", kControls[c].Name, std::string());
    TControlKeys keys{};
    size_t n = 0;
    std::string problem;
    // One name past the slots is enough to find that there are too many.
    for (const std::string& name : SplitNames(value, cKeysPerControl + 1)) {
      const int key = platform::KeyOfName(name);
      if (key == 0) problem = QuoteToken(name) + " names no key";
      else if (std::find(keys.begin(), keys.end(), key) != keys.end()) problem = QuoteToken(name) + " is named twice";
      else if (isTaken(key)) problem = QuoteToken(name) + " is already another control's key";
      else if (n == cKeysPerControl) problem = "more than " + std::to_string(cKeysPerControl) + " keys";
      else keys[n++] = key;
      if (!problem.empty()) break;
    }
    if (problem.empty() && n == 0) problem = "no key";
    // A control left to its defaults must keep one of them.
    for (uint8_t d = 0; d < ctCount && problem.empty(); ++d) {
      if (d == c || ASettings.HasValue("Keys", kControls[d].Name)) continue;
      const TControlKeys& defaults = kControls[d].Defaults;
      const bool left = std::any_of(defaults.begin(), defaults.end(), [&](int k) {
        return k != 0 && !isTaken(k) && std::find(keys.begin(), keys.end(), k) == keys.end();
      });
      if (!left) problem = std::string("it would leave ") + kControls[d].Name + " without a key";
    }
    if (!problem.empty()) {
      platform::DebugOutput(EscapeForMessage(ASettings.SettingsFileName()) + ": [Keys] " + kControls[c].Name + "=" +
                            EscapeForMessage(value, 60) + ": " + problem + "; the defaults (" + Names(control) +
                            ") are used");
      continue;
    }
    FKeys[c] = keys;
    own[c] = true;
    taken.insert(taken.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
  }
  for (uint8_t c = 0; c < ctCount; ++c) {
    if (own[c]) continue;
    TControlKeys free = kControls[c].Defaults;
    for (int& k : free)
      if (isTaken(k)) k = 0;
    Pack(free);
    // A control keeps at least one key, even one that another control names too.
    if (KeyCount(free) > 0) FKeys[c] = free;
    for (int k : FKeys[c])
      if (k != 0) taken.push_back(k);
  }
  // A key left on two controls would work both at once: both take their defaults. Defaults
  // share no key, so each round settles one more control and the loop ends.
  for (bool clash = true; clash;) {
    clash = false;
    for (uint8_t c = 0; c < ctCount && !clash; ++c)
      for (uint8_t d = c + 1; d < ctCount && !clash; ++d)
        for (int k : FKeys[c])
          if (k != 0 && Has(static_cast<TControl>(d), k) && !clash) {
            clash = true;
            FKeys[c] = kControls[c].Defaults;
            FKeys[d] = kControls[d].Defaults;
            platform::DebugOutput(EscapeForMessage(ASettings.SettingsFileName()) + ": [Keys] would leave " +
                                  platform::KeyName(k) + " on both " + kControls[c].Name + " and " + kControls[d].Name +
                                  "; the defaults of both are used (" + kControls[c].Name + "=" +
                                  Names(static_cast<TControl>(c)) + "; " + kControls[d].Name + "=" +
                                  Names(static_cast<TControl>(d)) + ")");
          }
  }
}

// Writes every control, changed or not, so the next Load finds an entry for each and no longer
// fills in defaults for missing ones.
void TKeyBindings::Save(TSettings& ASettings) const {
  for (uint8_t c = 0; c < ctCount; ++c) ASettings.SetValue("Keys", kControls[c].Name, Names(static_cast<TControl>(c)));
}
