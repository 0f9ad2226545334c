#include "engine/Sequence.h"

#include <cstdio>
#include <unordered_map>

#include "engine/Language.h"
#include "engine/NameIndex.h"
#include "engine/Sound.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/Vars.h"

namespace {

// More frames than any animation needs: a larger count is a broken file, not a request
// for a huge allocation.
constexpr int32_t kMaxFrames = 4096;

const TSequenceItem kEmptyFrame{};

// The sequences of the live load scope by resource name, in any case; null outside a scope.
TNameMap<TSequence>* LoadedInScope = nullptr;

std::string Cut255(const std::string& S) { return S.size() > 255 ? S.substr(0, 255) : S; }

TSpriteIdLookup SpriteLookup = nullptr;

int32_t SpriteIdByName(const std::string& AName) { return SpriteLookup ? SpriteLookup(AName) : -1; }

int32_t SoundIdByName(const std::string& AName) { return Sound ? Sound->GetIdByName(AName) : -1; }

}  // namespace

void SetSpriteIdLookup(TSpriteIdLookup ALookup) { SpriteLookup = ALookup; }

namespace {

TRGBA FrameColor(const std::string& AValue) {
  TRGBA color = colorWhite;
  if (AValue.empty()) return color;
  if (AValue[0] == '%') {
    std::string text;
    if (Global && Global->GetVar(AValue, text)) color.FromString(text);
    return color;
  }
  color.FromString(AValue);
  return color;
}

}  // namespace

TSequence TSequence::Create(const std::string& AName) {
  if (LoadedInScope)
    if (auto it = LoadedInScope->find(AName); it != LoadedInScope->end()) return it->second;
  TMemoryStream ms;
  TSequence seq;
  if (Storage && Storage->GetRes(AName, ms)) seq = CreateFromText(AName, ms.RemainingAsString());
  if (LoadedInScope) LoadedInScope->emplace(AName, seq);
  return seq;
}

TSequenceLoadScope::TSequenceLoadScope() : FOuter(LoadedInScope == nullptr) {
  if (FOuter) LoadedInScope = new TNameMap<TSequence>();
}

TSequenceLoadScope::~TSequenceLoadScope() {
  if (!FOuter) return;
  delete LoadedInScope;
  LoadedInScope = nullptr;
}

TSequence TSequence::CreateFromText(const std::string& AName, const std::string& ABytes) {
  TSequence seq;
  // Key=value lines indexed once by upper-cased key, the first line of a key winning, so
  // that a long file is not scanned again for every frame key.
  std::unordered_map<std::string, std::string> keys;
  for (const std::string& line : SplitLines(DecodeTextResource(ABytes))) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) keys.emplace(UpperAscii(line.substr(0, eq)), line.substr(eq + 1));
  }
  auto value = [&keys](const std::string& AKey) {
    auto it = keys.find(UpperAscii(AKey));
    return it == keys.end() ? std::string() : it->second;
  };

  const int32_t count = StrToIntDef(value("Count"), 0);
  if (count <= 0) return seq;
  if (count > kMaxFrames) {
    std::fprintf(stderr, "%s: Count=%d is more than %d frames; the sequence is left without frames\n",
                 AName.c_str(), count, kMaxFrames);
    return seq;
  }
  seq.Count = count;

  // Only an empty value means no run; blanks alone name no sprite (-1).
  const std::string initName = Cut255(value("InitId"));
  seq.InitId = initName.empty() ? 0 : SpriteIdByName(initName);
  seq.SpeedForward = StrToIntDef(value("SpeedForward"), 0);
  seq.SpeedBackward = StrToIntDef(value("SpeedBackward"), 0);
  seq.Looped = StrToBoolDef(value("Looped"), false);
  seq.Autoreset = StrToBoolDef(value("AutoReset"), true);
  seq.AutoActive = StrToBoolDef(value("AutoActive"), false);
  seq.FContains.LoadFromString(value("Contains"));
  seq.AutoTrigLink = Global ? Global->GetIdByString(value("AutoTrigLink")) : 0;

  auto items = std::make_shared<std::vector<TSequenceItem>>(static_cast<size_t>(count) + 1);
  seq.FStartFrame = 1;
  const bool english = CurrentLanguage() == lnEnglish;
  bool lacksEnglish = false;
  for (int32_t n = 1; n <= count; ++n) {
    TSequenceItem& item = (*items)[static_cast<size_t>(n)];
    const std::string prefix = "Frame" + std::to_string(n);
    auto frameValue = [&](const char* ASuffix) { return Cut255(value(prefix + ASuffix)); };
    // In English a frame key's ".en" variant, when the file has one, takes its place.
    auto englishValue = [&](const char* ASuffix, std::string& AValue) {
      if (!english || !keys.count(UpperAscii(prefix + ASuffix + cEnglishKeySuffix))) return false;
      AValue = Cut255(value(prefix + ASuffix + cEnglishKeySuffix));
      return true;
    };

    const std::string spr = Trim(frameValue("_Spr"));
    if (!spr.empty())
      item.SpriteID = SpriteIdByName(spr);
    else if (seq.InitId > 0)
      item.SpriteID = seq.InitId + n - 1;
    const std::string snd = frameValue("_Snd");
    if (!snd.empty()) item.SoundID = SoundIdByName(snd + ".wav");
    item.Y = ClampCoordinate(StrToIntDef(frameValue("_Y"), 0));
    item.X = ClampCoordinate(StrToIntDef(frameValue("_X"), 0));
    // An English text may bring its own X offset, to stay centred at another length.
    std::string englishX;
    if (englishValue("_X", englishX)) item.X = ClampCoordinate(StrToIntDef(englishX, 0));
    // A skip on the last frame keeps a loop on that frame instead of running past the end.
    if (!frameValue("_Skip").empty()) seq.FStartFrame = n < count ? n + 1 : count;
    item.Color = FrameColor(frameValue("_Color"));
    item.Text = frameValue("_Text");
    if (!englishValue("_Text", item.Text) && english && !item.Text.empty()) lacksEnglish = true;
  }
  if (lacksEnglish) ReportMissingEnglish(AName, "(a FrameN_Text.en key)");
  seq.Items = std::move(items);
  return seq;
}

void TSequence::Init() {
  InitId = 0;
  Count = 0;
  locAcc = 0;
  SpeedForward = 0;
  SpeedBackward = 0;
  Frame = 0;
  Looped = false;
  Active = false;
  FNewFrame = false;
  Autoreset = true;
  Items.reset();
}

void TSequence::Reset(int32_t ToFrame) {
  locAcc = 0;
  Frame = ToFrame;
  FNewFrame = true;
  Active = ToFrame != 0;
}

void TSequence::Update(int32_t ADir) {
  FNewFrame = false;
  if (!Active) return;
  if (AutoTrigLink > 0) {
    const int32_t target = (Global && Global->BoolById(AutoTrigLink)) ? 2 : 1;
    if (Frame != target) Reset(target);
    return;
  }
  if (ADir > 0) {
    if (SpeedForward <= 0) return;
    if (++locAcc <= SpeedForward) return;
    locAcc = 0;
    if (Frame != Count) {
      ++Frame;
      FNewFrame = true;
    } else if (Looped) {
      Frame = FStartFrame;
    } else if (Autoreset) {
      Reset(0);
    }
  } else if (ADir < 0) {
    if (SpeedBackward <= 0) return;
    if (--locAcc > 0) return;
    locAcc = SpeedBackward;
    if (Frame > FStartFrame) {
      --Frame;
      FNewFrame = true;
    } else if (Looped) {
      Frame = Count;
    } else if (Autoreset) {
      Reset(0);
    }
  }
}

const TSequenceItem& TSequence::Current() const {
  if (!Items || Frame < 0 || Frame > Count || static_cast<size_t>(Frame) >= Items->size()) return kEmptyFrame;
  return (*Items)[static_cast<size_t>(Frame)];
}
