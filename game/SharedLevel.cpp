/*
 * Turns a shared level into a compressed pack and back, and a pack into a text code that can be
 * pasted or put in a link. Decoding goes from the outside in: size, compression, directory, names,
 * then the level and its info, and last the remaining entries, each checked by its kind. The level
 * has to be found first because the names of the proof and the ghost derive from its number.
 * Refusals are worded in the caller's language through the fixed texts below, and the first
 * problem found is the one reported.
 */
#include "game/SharedLevel.h"

#include <algorithm>
#include <cstring>

#include "engine/Deflate.h"
#include "engine/InputScript.h"
#include "engine/LevelFile.h"
#include "engine/ModFolder.h"
#include "engine/NameIndex.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/GhostTrack.h"

namespace {

// Each text is given in Russian and then in English; %1 and %2 stand for the values passed to
// FillUtf8, so both wordings must use them in the same sense.
const TFixedText cNoName("запись без имени", "an entry without a name");
const TFixedText cLongName("у записи \"%1\" имя длиннее %2 байт", "the entry \"%1\" has a name longer than %2 bytes");
const TFixedText cSeparator("в имени записи \"%1\" есть разделитель пути",
                            "the entry \"%1\" has a path separator in its name");
const TFixedText cControlInName("в имени записи \"%1\" есть управляющий символ",
                                "the entry \"%1\" has a control character in its name");
const TFixedText cNotAscii("в имени записи \"%1\" есть знаки не из ASCII",
                           "the entry \"%1\" has a name that is not plain ASCII");
const TFixedText cDotDot("в имени записи \"%1\" есть \"..\"", "the entry \"%1\" has \"..\" in its name");
const TFixedText cInfoLarge("описание длиннее %1 байт", "the info text is larger than %1 bytes");
const TFixedText cInfoNotUtf8("описание не в кодировке UTF-8", "the info text is not UTF-8");
const TFixedText cInfoControl("в описании есть управляющий символ", "the info text has a control character");
const TFixedText cInfoNoHash("в описании нет хеша уровня", "the info text names no level hash");
const TFixedText cTooLarge("он больше %1", "it is larger than %1");
const TFixedText cUnpacksLarge("в распакованном виде он больше %1", "it unpacks to more than %1");
const TFixedText cCutShort("он обрезан", "it is cut short");
const TFixedText cNotPack("это не пакет игры", "it is not a pack of the game");
const TFixedText cManyEntries("в нём больше %1 записей", "it has more than %1 entries");
const TFixedText cDirectoryPastEnd("его оглавление выходит за конец пакета", "its directory runs past its end");
const TFixedText cEntryPastEnd("запись \"%1\" выходит за конец пакета",
                               "the entry \"%1\" runs past the end of the pack");
const TFixedText cTwoEntries("в нём две записи с именем \"%1\" (заглавные и строчные буквы не различаются)",
                             "it has two entries named \"%1\" (letter case does not count)");
const TFixedText cTwoLevels("в нём два уровня, %1 и %2", "it holds two levels, %1 and %2");
const TFixedText cMenuLevel("его уровень — меню (%1)", "its level is the menu (%1)");
const TFixedText cNoLevel("в нём нет уровня", "it holds no level");
// The detail after the colon is the content check's own (a sound's format, a text's lines).
const TFixedText cBadResource("%1 не годится для игры: %2", "%1: %2");
const TFixedText cNoInfo("в нём нет описания (%1)", "it has no info text (%1)");
const TFixedText cProofLarge("доказательство больше %1", "the proof is larger than %1");
const TFixedText cProofBadLine("в доказательстве неверная строка: %1", "the proof has a bad line: %1");
const TFixedText cGhostDamaged("призрак повреждён: %1", "the ghost is damaged: %1");
const TFixedText cNoResourceKind("уровень не может принести ресурс \"%1\"",
                                 "the entry \"%1\" is no kind of resource a level may bring");
const TFixedText cNoCode("нет кода уровня (он начинается с %1)", "there is no level code (it starts with %1)");
const TFixedText cCodeLong("код длиннее кода уровня в %1", "the code is longer than the code of a %1 level");
const TFixedText cCodeCutShort("код обрезан", "the code is cut short");
const TFixedText cMiB("%1 МБ", "%1 MiB");

// A character's position is its value, for both LevelCode and Base64Value, so the order must not
// change. With "-" and "_" for 62 and 63 a code needs no escaping in a link.
const char cBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// 64-bit FNV-1a: XOR first, then multiply, with the product wrapping modulo 2^64. Changing the
// order or the constants would change the identifier of each package.
uint64_t Fnv1a(const uint8_t* AData, size_t ASize) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < ASize; ++i) h = (h ^ AData[i]) * 1099511628211ull;
  return h;
}

// Starts from the highest byte, so the bytes 34 12 (hex) give 0x1234 whatever the machine's byte
// order, and P needs no alignment. The caller makes sure that P has that many bytes.
uint64_t ReadLE(const uint8_t* P, int Bytes) {
  uint64_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view S) {
  size_t i = 0;
  while (i < S.size()) {
    const auto c = static_cast<unsigned char>(S[i]);
    int extra = 0;
    // min is the smallest code point that needs a sequence of this length; anything below it was
    // written too long.
    uint32_t cp = 0, min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // The index of the last continuation byte must lie inside the text: a three-byte lead at
    // position 0 of a two-byte text gives 2 >= 2 and is refused.
    if (i + static_cast<size_t>(extra) >= S.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(S[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the 0x80 that two bytes are for, and ED A0 80 decode
    // to the surrogate 0xD800; both are refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Why a directory name cannot be unpacked anywhere safely; empty when it can.
std::string NameProblem(std::string_view AName, TLanguage ALanguage) {
  if (AName.empty()) return cNoName.FillUtf8(ALanguage, {});
  const std::vector<std::string> shown{EscapeForMessage(AName, 80), std::to_string(csMaxSharedNameBytes)};
  if (AName.size() > csMaxSharedNameBytes) return cLongName.FillUtf8(ALanguage, shown);
  for (unsigned char c : AName) {
    // The colon counts as a separator as well, because it ends a drive letter on Windows.
    if (c == '/' || c == '\\' || c == ':') return cSeparator.FillUtf8(ALanguage, shown);
    if (c < 0x20 || c == 0x7F) return cControlInName.FillUtf8(ALanguage, shown);
    if (c >= 0x80) return cNotAscii.FillUtf8(ALanguage, shown);
  }
  // Two dots are refused wherever they stand, so "a..b.wav" does not pass either.
  if (AName.find("..") != std::string_view::npos || AName == ".") return cDotDot.FillUtf8(ALanguage, shown);
  return std::string();
}

std::string InfoText(const TSharedInfo& AInfo) {
  // A value ends at its line: line breaks in what a player typed become spaces.
  auto line = [](const char* AKey, std::string AValue) {
    // Without this a title of the two lines "A" and "Author=B" would be read back as two keys; now
    // it stays the single value "A Author=B".
    std::replace_if(AValue.begin(), AValue.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(AKey) + "=" + AValue + "\n";
  };
  return line("Title", AInfo.Title) + line("Author", AInfo.Author) + line("Description", AInfo.Description) +
         line("Version", AInfo.Version) + line("LevelHash", HashText(AInfo.LevelHash));
}

bool ReadInfo(const std::string& AText, TSharedInfo& Out, std::string& Why, TLanguage ALanguage) {
  if (AText.size() > csMaxSharedInfoBytes) {
    Why = cInfoLarge.FillUtf8(ALanguage, {std::to_string(csMaxSharedInfoBytes)});
    return false;
  }
  if (!IsUtf8(AText)) {
    Why = cInfoNotUtf8.FillUtf8(ALanguage, {});
    return false;
  }
  // Tab, carriage return and line feed are the only control characters allowed. The characters are
  // unsigned, so the bytes of non-Latin letters do not look like values below 0x20.
  for (unsigned char c : AText)
    if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F) {
      Why = cInfoControl.FillUtf8(ALanguage, {});
      return false;
    }
  const std::vector<std::string> lines = SplitLines(AText);
  Out.Title = Trim(KeyValueDef(lines, "Title"));
  Out.Author = Trim(KeyValueDef(lines, "Author"));
  Out.Description = Trim(KeyValueDef(lines, "Description"));
  Out.Version = Trim(KeyValueDef(lines, "Version"));
  const std::string hash = Trim(KeyValueDef(lines, "LevelHash"));
  // Stays 0 when the hash is missing or malformed, though the other fields are filled by then.
  Out.LevelHash = 0;
  // std::stoull throws on text that is no number or is out of range; exactly 16 hex digits rule
  // out both, since they fill 64 bits.
  if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    Why = cInfoNoHash.FillUtf8(ALanguage, {});
    return false;
  }
  Out.LevelHash = std::stoull(hash, nullptr, 16);
  return true;
}

// The base64url value of a character, -1 for any other.
int Base64Value(char c) {
  // strchr also finds the closing zero of the alphabet, so a zero character would get the value 64
  // without this test.
  const char* at = c ? std::strchr(cBase64Url, c) : nullptr;
  return at ? static_cast<int>(at - cBase64Url) : -1;
}

// The longest code a package of csMaxSharedFileBytes can have, without its prefix.
constexpr size_t cMaxCodeChars = (csMaxSharedFileBytes * 4 + 2) / 3;

}  // namespace

std::string MiBText(uint64_t ABytes, TLanguage ALanguage) {
  // The shift drops fractions: one and a half MiB shows as 1.
  return cMiB.FillUtf8(ALanguage, {std::to_string(ABytes >> 20)});
}

std::string SharedFileTooLargeText(TLanguage ALanguage) {
  return cTooLarge.FillUtf8(ALanguage, {MiBText(csMaxSharedFileBytes, ALanguage)});
}

std::string HashText(uint64_t AHash) {
  static const char digits[] = "0123456789abcdef";
  std::string s(16, '0');
  // Filled from the last digit backwards, so small values keep their leading zeros: 255 gives
  // fourteen zeros and "ff". ReadInfo insists on all 16 digits.
  for (int i = 15; i >= 0; --i, AHash >>= 4) s[static_cast<size_t>(i)] = digits[AHash & 15];
  return s;
}

bool TSharedLevel::LevelMatchesInfo() const { return LevelFileHash(Level) == Info.LevelHash; }

// The layer holds copies of the bytes, so it can outlive ALevel.
std::shared_ptr<const TNameMap<std::string>> SharedLayerOf(const TSharedLevel& ALevel) {
  auto layer = std::make_shared<TNameMap<std::string>>();
  layer->emplace(LevelResName(ALevel.Number), ALevel.Level);
  for (const TPackEntry& e : ALevel.Resources) layer->emplace(e.Name, std::string(e.Bytes.begin(), e.Bytes.end()));
  return layer;
}

std::vector<uint8_t> EncodeSharedLevel(const TSharedLevel& ALevel) {
  const std::string level = LevelResName(ALevel.Number);
  auto entry = [](const std::string& AName, const std::string& ABytes) {
    return TPackEntry{AName, std::vector<uint8_t>(ABytes.begin(), ABytes.end())};
  };
  std::vector<TPackEntry> entries{entry(csSharedInfoName, InfoText(ALevel.Info)), entry(level, ALevel.Level)};
  // An empty proof or ghost gets no entry at all. DecodeSharedLevel finds the parts by name, so
  // the suffixes here must match the ones it builds.
  if (!ALevel.Proof.empty()) entries.push_back(entry(level + ".proof", ALevel.Proof));
  if (!ALevel.Ghost.empty()) entries.push_back(entry(level + ".ghost", ALevel.Ghost));
  entries.insert(entries.end(), ALevel.Resources.begin(), ALevel.Resources.end());
  return CompressPack(BuildPackImage(entries));
}

bool DecodeSharedLevel(const std::vector<uint8_t>& ABytes, TSharedLevel& Out, std::string& Why,
                       TLanguage ALanguage) {
  // After a refusal Out may be partly filled, with the number and level set for instance, so it is
  // to be used only when the answer is true.
  Out = TSharedLevel{};
  auto refuse = [&Why, ALanguage](const TFixedText& AText, const std::vector<std::string>& AValues) {
    Why = AText.FillUtf8(ALanguage, AValues);
    return false;
  };
  if (ABytes.size() > csMaxSharedFileBytes) {
    Why = SharedFileTooLargeText(ALanguage);
    return false;
  }
  std::vector<uint8_t> image;
  // The limit on the unpacked size is separate from the one on the file, since a small file can
  // unpack to a very large image.
  switch (InflateBytes(ABytes.data(), ABytes.size(), csMaxSharedImageBytes, image)) {
    case TInflateResult::Complete: break;
    case TInflateResult::TooLarge: return refuse(cUnpacksLarge, {MiBText(csMaxSharedImageBytes, ALanguage)});
    case TInflateResult::CutShort: return refuse(cCutShort, {});
    case TInflateResult::NotZlib: return refuse(cNotPack, {});
  }
  // The image starts with a four-byte entry count, followed by the directory.
  if (image.size() < 4) return refuse(cNotPack, {});
  const uint64_t count = ReadLE(image.data(), 4);
  if (count > csMaxSharedEntries) return refuse(cManyEntries, {std::to_string(csMaxSharedEntries)});
  // Once this holds, each directory entry read in the loop lies inside the image.
  if (4 + count * sizeof(TStorageItems) > image.size()) return refuse(cDirectoryPastEnd, {});
  TNameMap<std::string> entries;
  // Keeps the directory's order, so that problems are reported and resources listed in the order
  // of the file.
  std::vector<std::string> order;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = image.data() + 4 + i * sizeof(TStorageItems);
    // The first byte is the length, at most 255, so a name starting at byte 1 ends before the
    // offset at byte 256.
    const std::string name(reinterpret_cast<const char*>(e + 1), e[0]);
    const uint64_t offset = ReadLE(e + 256, 8), size = ReadLE(e + 264, 8);
    Why = NameProblem(name, ALanguage);
    if (!Why.empty()) return false;
    // Written as a subtraction because offset + size could wrap round in 64 bits. In an image of
    // 100 bytes, offset 90 with size 20 is refused as 20 > 10; testing the offset first keeps the
    // subtraction from going below zero.
    if (offset > image.size() || size > image.size() - offset) return refuse(cEntryPastEnd, {name});
    if (!entries.emplace(name, std::string(image.begin() + static_cast<ptrdiff_t>(offset),
                                           image.begin() + static_cast<ptrdiff_t>(offset + size)))
             .second)
      return refuse(cTwoEntries, {name});
    order.push_back(name);
  }

  std::string levelName;
  for (const std::string& name : order) {
    int32_t number = 0;
    if (!IsLevelResName(name, &number)) continue;
    if (!levelName.empty()) return refuse(cTwoLevels, {levelName, name});
    // Numbers below 1 belong to the menu, which cannot be shared as a level.
    if (number < 1) return refuse(cMenuLevel, {name});
    levelName = name;
    Out.Number = number;
  }
  if (levelName.empty()) return refuse(cNoLevel, {});
  Out.Level = entries[levelName];
  if (const std::string problem = TModFolder::CheckContent(levelName, {Out.Level.begin(), Out.Level.end()});
      !problem.empty())
    return refuse(cBadResource, {levelName, problem});
  const auto info = entries.find(csSharedInfoName);
  if (info == entries.end()) return refuse(cNoInfo, {csSharedInfoName});
  // Whether the hash really belongs to the level is not decided here; CheckSharedProof asks
  // LevelMatchesInfo for that.
  if (!ReadInfo(info->second, Out.Info, Why, ALanguage)) return false;

  const std::string proofName = LevelResName(Out.Number) + ".proof", ghostName = LevelResName(Out.Number) + ".ghost";
  for (const std::string& name : order) {
    std::string& bytes = entries[name];
    if (SameText(name, levelName) || SameText(name, csSharedInfoName)) continue;
    if (SameText(name, proofName)) {
      // The steps are parsed only to see that the proof can be read; what is kept is its text,
      // which RunProof parses again.
      TScriptSteps steps;
      std::string error;
      if (bytes.size() > csMaxScriptBytes) return refuse(cProofLarge, {MiBText(csMaxScriptBytes, ALanguage)});
      if (!ParseInputScript(bytes, name, steps, error)) return refuse(cProofBadLine, {error});
      Out.Proof = std::move(bytes);
    } else if (SameText(name, ghostName)) {
      TGhostTrack track;
      std::string problem;
      // A ghost of another version of the level is simply not raced.
      if (track.Decode(bytes, Out.Number, Out.Info.LevelHash, problem) == grDamaged)
        return refuse(cGhostDamaged, {problem});
      Out.Ghost = std::move(bytes);
    } else if (!TModFolder::ServesName(name) || IsLevelResName(name)) {
      return refuse(cNoResourceKind, {name});
    } else if (const std::string problem = TModFolder::CheckContent(name, {bytes.begin(), bytes.end()});
               !problem.empty()) {
      return refuse(cBadResource, {name, problem});
    } else {
      Out.Resources.push_back(TPackEntry{name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
  }
  Why.clear();
  return true;
}

std::string SharedLevelId(const std::vector<uint8_t>& AFileBytes) {
  std::vector<uint8_t> image;
  // What it holds, not how it was compressed; bytes that do not unpack are hashed as they are.
  if (InflateBytes(AFileBytes.data(), AFileBytes.size(), csMaxSharedImageBytes, image) != TInflateResult::Complete)
    image = AFileBytes;
  return HashText(Fnv1a(image.data(), image.size()));
}

std::string LevelCode(const std::vector<uint8_t>& AFileBytes) {
  std::string out = csLevelCodePrefix;
  // The length of base64 without padding, rounded up: one byte takes 2 characters, two take 3 and
  // three take 4.
  out.reserve(out.size() + (AFileBytes.size() * 4 + 2) / 3);
  for (size_t i = 0; i < AFileBytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, AFileBytes.size() - i);
    uint32_t v = 0;
    // Bytes missing from the last group count as zero, which keeps the shifts the same for groups
    // of any length.
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? AFileBytes[i + k] : 0);
    // n bytes give n + 1 characters. A lone byte FF makes v = FF0000 (hex), whose first two groups
    // are 63 and 48, so the code is "_w".
    for (size_t k = 0; k <= n; ++k) out += cBase64Url[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

std::string ShareLink(const std::string& APageAddress, const std::string& ACode) {
  // An address that already has a fragment loses it: "page#old" becomes "page#level=" and the
  // code. Without a "#" the whole address is kept.
  return APageAddress.substr(0, APageAddress.find('#')) + "#level=" + ACode;
}

// Tells only that a prefix is present, plain or with its colon escaped; whether a code follows
// shows in DecodeLevelCode.
bool HasLevelCode(const std::string& AText) { return ContainsText(AText, csLevelCodePrefix) || ContainsText(AText, "GH1%3A"); }

bool DecodeLevelCode(const std::string& AText, std::vector<uint8_t>& AFileBytes, std::string& Why,
                     TLanguage ALanguage) {
  AFileBytes.clear();
  // Only the search for the prefix uses the upper-case copy. The code itself is read from AText,
  // because letter case carries value in base64.
  const std::string upper = UpperAscii(AText);
  size_t start = upper.find(csLevelCodePrefix);
  size_t prefixLength = std::strlen(csLevelCodePrefix);
  // A link copied from an address bar may have its colon escaped.
  if (const size_t escaped = upper.find("GH1%3A"); escaped < start) {
    // The form that comes first wins. A form that is absent is at npos, the largest value, so it
    // cannot displace one that was found.
    start = escaped;
    prefixLength = 6;
  }
  if (start == std::string::npos) {
    Why = cNoCode.FillUtf8(ALanguage, {csLevelCodePrefix});
    return false;
  }
  std::string code;
  for (size_t i = start + prefixLength; i < AText.size(); ++i) {
    const char c = AText[i];
    // Blanks and line breaks are passed over, so a code that was wrapped over several lines still
    // reads as one.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (Base64Value(c) < 0) break;
    // Checked while collecting, so an overlong text is refused before more of it is copied.
    if (code.size() >= cMaxCodeChars) {
      Why = cCodeLong.FillUtf8(ALanguage, {MiBText(csMaxSharedFileBytes, ALanguage)});
      return false;
    }
    code += c;
  }
  // A last group of one character carries only 6 bits, too few for a byte, so no complete code has
  // such a length.
  if (code.size() % 4 == 1 || code.empty()) {
    Why = cCodeCutShort.FillUtf8(ALanguage, {});
    return false;
  }
  AFileBytes.reserve(code.size() * 3 / 4);
  uint32_t bits = 0;
  int held = 0;
  for (char c : code) {
    bits = (bits << 6) | static_cast<uint32_t>(Base64Value(c));
    held += 6;
    // A byte is taken as soon as 8 bits are there. For "_w" 6 bits become 12, the top 8 give FF
    // (hex) and the 4 left over are dropped at the end. Older bits leave through the top of the
    // 32-bit value, after they have been used.
    if (held >= 8) {
      held -= 8;
      AFileBytes.push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  return true;
}
