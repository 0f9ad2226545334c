/*
 * Parses numbers, compares and trims strings, splits text into lines and converts between code
 * page 1251 and Unicode. Decoding goes by the byte order mark at the start: marked UTF-8 or UTF-16
 * becomes code page 1251, and text without a mark passes through unchanged. Line splitting in both
 * the byte and the UTF-16 form rests on ForEachLineSpan, so both agree on what a line is. Letter
 * case is folded for ASCII only, and no function keeps state between calls.
 */
#include "engine/Text.h"

#include <algorithm>
#include <cstddef>

namespace {

// Independent of the locale. Bytes from 0x80 up stay as they are, so Cyrillic letters that differ
// in case count as different in SameText and the searches.
char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98 (0x98 is unassigned)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The top 64 bytes map by a plain offset: 0xC6 is 0x0410 + 6, or U+0416. Only 0x80..0xBF need the
// table.
uint32_t Cp1251ToCodePoint(uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kCp1251High[b - 0x80];
}

// The inverse of Cp1251ToCodePoint: U+2116 is found at index 57 and gives 0xB9. A character the
// code page lacks becomes '?', so the conversion can lose text.
char CodePointToCp1251(uint32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kCp1251High[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

// Uses the shortest form that holds the value: U+0416 becomes D0 96, five bits in the lead byte
// and six in the next.
void AppendUtf8(std::string& Out, uint32_t cp) {
  if (cp < 0x80) {
    Out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    Out += static_cast<char>(0xC0 | (cp >> 6));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (cp >> 12));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (cp >> 18));
    Out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code unit at byte At of UTF-16 text.
uint32_t Utf16Unit(std::string_view Bytes, size_t At, bool BigEndian) {
  // The caller must make sure that At + 1 is still inside Bytes. The bytes 16 04 are 0x0416 in
  // little-endian order.
  const auto b0 = static_cast<uint8_t>(Bytes[At]), b1 = static_cast<uint8_t>(Bytes[At + 1]);
  return BigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
}

// UTF-16 code units to code page 1251, appended to Out; a pair of surrogates is one
// (unmappable) character, and an odd last byte is no unit.
void AppendUtf16AsCp1251(std::string_view Bytes, bool BigEndian, std::string& Out) {
  for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
    const uint32_t unit = Utf16Unit(Bytes, i, BigEndian);
    // Looks ahead only when a whole second unit is there. A valid pair advances over both units
    // and yields one '?'; a lone surrogate also yields one '?', and the unit after it is converted
    // on its own.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < Bytes.size()) {
      const uint32_t next = Utf16Unit(Bytes, i + 2, BigEndian);
      if (next >= 0xDC00 && next <= 0xDFFF) i += 2;
    }
    Out += CodePointToCp1251(unit);
  }
}

// Calls AEach(start, length) for each line of a text of ACount units, AUnit(i) giving unit i:
// lines end at CR, LF or CR LF, a last line without an ending counts, an empty text has none.
// Stops when AEach answers false.
template <typename TUnit, typename TEach>
void ForEachLineSpan(size_t ACount, TUnit AUnit, TEach AEach) {
  size_t start = 0, i = 0;
  while (i < ACount) {
    const uint32_t u = AUnit(i);
    if (u != '\r' && u != '\n') {
      ++i;
      continue;
    }
    // The span ends before the line ending. For "a\r\n\nb" the calls are (0,1), (3,0) and (4,1).
    if (!AEach(start, i - start)) return;
    // Takes the LF of a CR LF along with its CR; otherwise each such ending would add an empty
    // line.
    if (u == '\r' && i + 1 < ACount && AUnit(i + 1) == '\n') ++i;
    start = ++i;
  }
  // Text that ends in a line ending leaves start at ACount, so no empty last line is reported.
  if (start < ACount) AEach(start, ACount - start);
}

bool IsAscii(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

}  // namespace

// Accepts leading spaces and tabs, one sign, then decimal digits or hexadecimal ones after $, x or
// 0x. Anything after the digits, a trailing space included, refuses the whole string. Value is
// written only on success.
bool TryStrToInt(const std::string& S, int32_t& Value) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && (S[i] == ' ' || S[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or a prefix with no digit after it is not a number.
  if (i >= n) return false;
  uint64_t acc = 0;
  for (; i < n; ++i) {
    int d = hex ? HexDigit(S[i]) : ((S[i] >= '0' && S[i] <= '9') ? S[i] - '0' : -1);
    if (d < 0) return false;
    acc = acc * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Checked after each digit, so acc is below 2^32 before the next multiplication and cannot
    // overflow 64 bits, however long the string is.
    if (acc > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal covers the whole 32-bit pattern: $FFFFFFFF is -1.
    uint32_t bits = static_cast<uint32_t>(acc);
    // Unsigned negation wraps by definition: "-$1" gives 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    Value = static_cast<int32_t>(bits);
    return true;
  }
  if (negative) {
    // The negative side reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not. The negation is done in 64 bits because 2147483648 does not fit in an
    // int32_t.
    if (acc > 0x80000000ull) return false;
    Value = static_cast<int32_t>(-static_cast<int64_t>(acc));
  } else {
    if (acc > 0x7FFFFFFFull) return false;
    Value = static_cast<int32_t>(acc);
  }
  return true;
}

int32_t StrToIntDef(const std::string& S, int32_t Default) {
  int32_t v;
  return TryStrToInt(S, v) ? v : Default;
}

// Stricter than TryStrToInt: digits alone, with no sign, blank or prefix. The 19 characters
// include leading zeros. Value is left alone on failure.
bool ParseDecimal(std::string_view S, int64_t Min, int64_t Max, int64_t& Value) {
  if (S.empty() || S.size() > 19) return false;
  int64_t v = 0;
  for (const char c : S) {
    if (c < '0' || c > '9') return false;
    // Nineteen digits may pass the largest 64-bit number: refused, never wrapped.
    if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, c - '0', &v)) return false;
  }
  if (v < Min || v > Max) return false;
  Value = v;
  return true;
}

// MaxBytes counts bytes of S, not of the result, which grows with each escape and with the closing
// "...". Bytes from 0x80 up are copied as they are.
std::string EscapeForMessage(std::string_view S, size_t MaxBytes) {
  size_t keep = S.size();
  if (keep > MaxBytes) {
    // S[keep] is the first byte left out. While it is a UTF-8 continuation byte the cut moves
    // back, so no character is split: with a limit of 4, "abc" followed by D0 96 and "d" is cut to
    // 3 bytes.
    keep = MaxBytes;
    while (keep > 0 && (static_cast<uint8_t>(S[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  for (size_t i = 0; i < keep; ++i) {
    const auto c = static_cast<uint8_t>(S[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < S.size()) out += "...";
  return out;
}

std::string QuoteToken(std::string_view S) { return "\"" + EscapeForMessage(S, 60) + "\""; }

// Numbers are tried first, so "-1" is true and "$0" is false. The words must match whole: " 1" is
// read as a number, but " True" gives Default.
bool StrToBoolDef(const std::string& S, bool Default) {
  int32_t v;
  if (TryStrToInt(S, v)) return v != 0;
  if (SameText(S, "True")) return true;
  if (SameText(S, "False")) return false;
  return Default;
}

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (UpperChar(A[i]) != UpperChar(B[i])) return false;
  return true;
}

std::string UpperAscii(const std::string& S) {
  std::string r = S;
  for (char& c : r) c = UpperChar(c);
  return r;
}

// Works on upper-case copies of both strings; an empty Needle is found in any Haystack.
bool ContainsText(const std::string& Haystack, const std::string& Needle) {
  return UpperAscii(Haystack).find(UpperAscii(Needle)) != std::string::npos;
}

namespace {
// The cast matters where char is signed: without it the bytes from 0x80 up would be negative and
// be trimmed as blanks. Control characters and the zero byte do count as blank.
bool IsBlank(char c) { return static_cast<uint8_t>(c) <= 32; }

std::string_view TrimmedLeft(std::string_view S) {
  size_t i = 0;
  while (i < S.size() && IsBlank(S[i])) ++i;
  return S.substr(i);
}

std::string_view TrimmedRight(std::string_view S) {
  size_t n = S.size();
  while (n > 0 && IsBlank(S[n - 1])) --n;
  return S.substr(0, n);
}

}  // namespace

std::string Trim(std::string_view S) { return std::string(TrimmedLeft(TrimmedRight(S))); }
std::string TrimLeft(std::string_view S) { return std::string(TrimmedLeft(S)); }
std::string TrimRight(std::string_view S) { return std::string(TrimmedRight(S)); }

// The views point into the caller's text and are valid only as long as it is; SplitLines gives
// copies instead.
std::vector<std::string_view> SplitLineViews(std::string_view S) {
  std::vector<std::string_view> lines;
  ForEachLineSpan(
      S.size(), [S](size_t i) { return static_cast<uint8_t>(S[i]); },
      [&](size_t Start, size_t Length) {
        lines.push_back(S.substr(Start, Length));
        return true;
      });
  return lines;
}

// Converts line by line, so an AEach that answers false also spares the decoding of the rest. The
// view it receives may point into a buffer reused for the next line, so it must be copied to be
// kept.
void ForEachTextLine(std::string_view Bytes, const std::function<bool(std::string_view)>& AEach) {
  const bool utf8 = Bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const bool littleEndian = Bytes.substr(0, 2) == "\xFF\xFE", bigEndian = Bytes.substr(0, 2) == "\xFE\xFF";
  std::string decoded;
  if (littleEndian || bigEndian) {
    const std::string_view units = Bytes.substr(2);
    // Lines are counted in 16-bit units here, hence the doubling for byte offsets. The division
    // drops an odd last byte.
    ForEachLineSpan(
        units.size() / 2, [&](size_t i) { return Utf16Unit(units, 2 * i, bigEndian); },
        [&](size_t Start, size_t Length) {
          decoded.clear();
          AppendUtf16AsCp1251(units.substr(2 * Start, 2 * Length), bigEndian, decoded);
          return AEach(decoded);
        });
    return;
  }
  const std::string_view text = utf8 ? Bytes.substr(3) : Bytes;
  ForEachLineSpan(
      text.size(), [text](size_t i) { return static_cast<uint8_t>(text[i]); },
      [&](size_t Start, size_t Length) {
        const std::string_view line = text.substr(Start, Length);
        // A line of ASCII alone reads the same in UTF-8: only the others are converted.
        if (!utf8 || IsAscii(line)) return AEach(line);
        decoded = Utf8ToCp1251(std::string(line));
        return AEach(decoded);
      });
}

std::vector<std::string> SplitLines(const std::string& S) {
  const std::vector<std::string_view> views = SplitLineViews(S);
  return std::vector<std::string>(views.begin(), views.end());
}

// Splits at the first '=', so "Name=a=b" has the value "a=b". Neither side is trimmed: a blank
// before '=' belongs to the key and prevents a match. The first matching line wins, and Value is
// untouched when there is none.
bool FindKeyValue(const std::vector<std::string>& Lines, const std::string& AKey, std::string& Value) {
  for (const std::string& line : Lines) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (eq == AKey.size() && SameText(std::string_view(line).substr(0, eq), AKey)) {
      Value = line.substr(eq + 1);
      return true;
    }
  }
  return false;
}

// A key that is present with nothing after '=' gives an empty string, not Default.
std::string KeyValueDef(const std::vector<std::string>& Lines, const std::string& AKey, const std::string& Default) {
  std::string v;
  return FindKeyValue(Lines, AKey, v) ? v : Default;
}

// Stops one line past the limit, so a huge text is not walked to its end. An empty answer means
// that the count is acceptable.
std::string TextLinesProblem(std::string_view Bytes) {
  size_t lines = 0;
  ForEachTextLine(Bytes, [&lines](std::string_view) { return ++lines <= csMaxTextLines; });
  return lines > csMaxTextLines ? "more than " + std::to_string(csMaxTextLines) + " lines" : std::string();
}

std::string DecodeTextResource(const std::string& Bytes) {
  auto startsWith = [&Bytes](std::initializer_list<uint8_t> bom) {
    if (Bytes.size() < bom.size()) return false;
    size_t i = 0;
    for (uint8_t b : bom)
      if (static_cast<uint8_t>(Bytes[i++]) != b) return false;
    return true;
  };
  if (startsWith({0xEF, 0xBB, 0xBF})) return Utf8ToCp1251(Bytes.substr(3));
  std::string out;
  if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
    AppendUtf16AsCp1251(std::string_view(Bytes).substr(2), startsWith({0xFE, 0xFF}), out);
    return out;
  }
  return Bytes;
}

// Malformed input never stops the conversion: a bad byte becomes '?' and reading resumes at the
// next one. The result is never longer than the input, so the reservation is enough.
std::string Utf8ToCp1251(const std::string& Utf8) {
  std::string out;
  out.reserve(Utf8.size());
  size_t i = 0;
  const size_t n = Utf8.size();
  while (i < n) {
    uint8_t b = static_cast<uint8_t>(Utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte tells how many bytes follow. Continuation bytes, C0, C1 and everything above
    // F4 cannot start a character and leave extra at -1; a sequence cut off by the end of the text
    // is refused by the same test.
    int extra = -1;
    if (b >= 0xC2 && b < 0xE0) extra = 1;
    else if (b >= 0xE0 && b < 0xF0) extra = 2;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3;
    if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
      out += '?';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. D0 96 gives 0x10, then 0x10 << 6 | 0x16, or U+0416.
    uint32_t cp = b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      uint8_t c = static_cast<uint8_t>(Utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only the lead byte is given up, so the byte that broke the sequence is read afresh: D0 41
    // becomes "?A".
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += CodePointToCp1251(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Cp1251ToUtf8(const std::string& Cp1251) {
  std::string out;
  // Two bytes a character suit Cyrillic; a few characters need three, such as 0x88 (U+20AC), and
  // the string then grows by itself if it must.
  out.reserve(Cp1251.size() * 2);
  for (char c : Cp1251) AppendUtf8(out, Cp1251ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}
