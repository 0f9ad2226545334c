#pragma once
// Text conventions of the pack's formats: number and boolean conversion, ASCII
// case-insensitive names, key=value lookup, line splitting and code page 1251.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Leading blanks, optional sign, decimal digits; "$", "x", "X" or "0x" (after the sign)
// select hexadecimal. Anything else, trailing blanks included, fails.
bool TryStrToInt(const std::string& S, int32_t& Value);
int32_t StrToIntDef(const std::string& S, int32_t Default);
// Plain decimal digits and nothing else (no sign, blank or prefix), from Min to Max: the
// form a number takes on a command line.
bool ParseDecimal(std::string_view S, int64_t Min, int64_t Max, int64_t& Value);
// A number (non-zero = true), or True/False in any case; anything else gives Default.
bool StrToBoolDef(const std::string& S, bool Default);

// Whole-string comparison ignoring the case of ASCII letters only.
bool SameText(std::string_view A, std::string_view B);
std::string UpperAscii(const std::string& S);
// Substring search ignoring the case of ASCII letters.
bool ContainsText(const std::string& Haystack, const std::string& Needle);

// Trims spaces and control characters (bytes <= 32).
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

// Text from outside quoted in a message or a comment line: control characters become \n, \r,
// \t or \xNN, and past MaxBytes the rest is cut (never inside a UTF-8 character) and "..."
// marks the cut.
std::string EscapeForMessage(std::string_view S, size_t MaxBytes = std::string_view::npos);
// The same in double quotes, at most 60 bytes of S: a bad token in an error message.
std::string QuoteToken(std::string_view S);

// Lines end at CR, LF or CR LF. A final line without an ending is kept; an empty text
// has no lines.
std::vector<std::string> SplitLines(const std::string& S);
// The same lines as views into S, for a reader that copies only what it keeps.
std::vector<std::string_view> SplitLineViews(std::string_view S);
// Texts from outside (the mod folder's, a level the editor opens) are used up to these: far
// more than any text the game reads, far less than what would fill its memory once split into
// lines.
inline constexpr uint64_t csMaxTextBytes = uint64_t{16} << 20;
inline constexpr size_t csMaxTextLines = 65536;
// "more than 65536 lines" for a text resource of more than csMaxTextLines lines, else empty.
std::string TextLinesProblem(std::string_view Bytes);

// The lines of a text resource's bytes one at a time, decoded as DecodeTextResource decodes
// the whole (each view lives until AEach returns), without a copy of the whole text: a
// reader that wants a few keys of a large file. AEach answers false to stop.
void ForEachTextLine(std::string_view Bytes, const std::function<bool(std::string_view)>& AEach);

// Key=value lookup over lines: the first line whose text before its first "=" equals
// AKey (ASCII case-insensitive, untrimmed) gives the text after that "=".
bool FindKeyValue(const std::vector<std::string>& Lines, const std::string& AKey, std::string& Value);
std::string KeyValueDef(const std::vector<std::string>& Lines, const std::string& AKey,
                        const std::string& Default = std::string());

// Text resources: a UTF-8 or UTF-16 (LE/BE) byte-order mark selects that encoding,
// otherwise the bytes are code page 1251 already. The result is code page 1251.
std::string DecodeTextResource(const std::string& Bytes);
std::string Utf8ToCp1251(const std::string& Utf8);   // unmappable characters become '?'
std::string Cp1251ToUtf8(const std::string& Cp1251);
