// fontconv: turns an 8 x 16 Linux console font (PSF1 or PSF2 with a Unicode table, plain
// or gzip-compressed) into the glyph text that the atlas build reads: 256 glyphs in code
// page 1251 order, 16 rows of 8 pixels each ('#' set, '.' clear).
//   fontconv FONT.psf[.gz] OUT.txt
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/Text.h"

namespace {

// gzread hands over files that are not compressed unchanged, so one path serves both kinds. It
// answers 0 at the end and a negative number on an error, hence the final test.
bool ReadGz(const std::string& AFileName, std::vector<uint8_t>& Out) {
  gzFile f = gzopen(AFileName.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) Out.insert(Out.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

// Decodes one UTF-8 character at p; answers its length (0 at malformed input).
size_t DecodeUtf8(const std::vector<uint8_t>& B, size_t p, uint32_t& Cp) {
  const uint8_t c = B[p];
  // The top bits of the first byte give the length: 110 for two, 1110 for three, 11110 for four. A
  // continuation byte in first place counts as malformed.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || p + len > B.size()) return 0;
  // The mask keeps the payload bits of the first byte. For D0 90 it leaves 0x10, and the loop
  // makes 0x10 << 6 | 0x10 = 0x410.
  Cp = len == 1 ? c : c & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) Cp = Cp << 6 | (B[p + i] & 0x3F);
  return len;
}

// Describes the font inside the file's bytes without copying them: glyph g starts at Offset + g *
// Bytes, so main has to keep the bytes as long as it uses this.
struct TPsf {
  size_t Glyphs = 0, Height = 0, Bytes = 0, Offset = 0;
  std::map<uint32_t, size_t> ByCodePoint;
};

bool ParsePsf(const std::vector<uint8_t>& B, TPsf& F, std::string& AError) {
  size_t table = 0;
  bool utf8Table = false;
  if (B.size() >= 4 && B[0] == 0x36 && B[1] == 0x04) {
    F.Glyphs = (B[2] & 1) ? 512 : 256;
    // One header byte serves for both, since a row of 8 pixels is one byte.
    F.Height = F.Bytes = B[3];
    F.Offset = 4;
    if (!(B[2] & 2)) { AError = "the font has no Unicode table"; return false; }
    table = F.Offset + F.Glyphs * F.Bytes;
  } else if (B.size() >= 32 && B[0] == 0x72 && B[1] == 0xB5 && B[2] == 0x4A && B[3] == 0x86) {
    // Little-endian. The top byte is widened before the shift, as a value of 0x80 or more would
    // run into the sign bit of an int.
    auto u32 = [&](size_t o) { return uint32_t(B[o] | B[o + 1] << 8 | B[o + 2] << 16 | uint32_t(B[o + 3]) << 24); };
    F.Offset = u32(8);
    if (!(u32(12) & 1)) { AError = "the font has no Unicode table"; return false; }
    F.Glyphs = u32(16);
    F.Bytes = u32(20);
    F.Height = u32(24);
    if (u32(28) != 8) { AError = "glyphs are not 8 pixels wide"; return false; }
    table = F.Offset + F.Glyphs * F.Bytes;
    utf8Table = true;
  } else {
    AError = "not a PSF font";
    return false;
  }
  if (F.Height != 16 || F.Bytes != 16) { AError = "glyphs are not 8 x 16"; return false; }
  // main reads the bitmaps without a check of its own, so they have to end within the file.
  if (table > B.size()) { AError = "the file is cut short"; return false; }
  size_t p = table;
  for (size_t g = 0; g < F.Glyphs && p < B.size(); ++g) {
    bool inSequence = false;  // combining sequences are not single characters: skip them
    if (!utf8Table) {
      for (; p + 1 < B.size(); p += 2) {
        const uint32_t v = B[p] | B[p + 1] << 8;
        // 0xFFFF ends the list of one glyph. When two glyphs claim a character, emplace keeps the
        // first.
        if (v == 0xFFFF) { p += 2; break; }
        if (v == 0xFFFE) inSequence = true;
        else if (!inSequence) F.ByCodePoint.emplace(v, g);
      }
    } else {
      while (p < B.size()) {
        // 0xFF and 0xFE do not occur in UTF-8, so they serve as marks and have to be tested before
        // decoding.
        if (B[p] == 0xFF) { ++p; break; }
        if (B[p] == 0xFE) { inSequence = true; ++p; continue; }
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(B, p, cp);
        if (len == 0) { AError = "malformed Unicode table"; return false; }
        if (!inSequence) F.ByCodePoint.emplace(cp, g);
        p += len;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontconv FONT.psf[.gz] OUT.txt\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!ReadGz(argv[1], bytes)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  TPsf font;
  std::string error;
  if (!ParsePsf(bytes, font, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Opened after the font has parsed, so a bad font does not wipe an existing output file.
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  // The line starts with "# ", which LoadFontText skips as a comment.
  std::fprintf(out, "# 8 x 16 glyphs in code page 1251 order, converted by fontconv.\n");
  int missing = 0;
  for (int code = 0; code < 256; ++code) {
    uint32_t cp = 0;
    const std::string utf8 = Cp1251ToUtf8(std::string(1, char(code)));
    const std::vector<uint8_t> u(utf8.begin(), utf8.end());
    const bool control = code < 32 || code == 127;
    // The decoding fills cp before find uses it. Control codes skip the lookup and come out blank
    // without counting as missing.
    const auto it = (!control && !u.empty() && DecodeUtf8(u, 0, cp)) ? font.ByCodePoint.find(cp) : font.ByCodePoint.end();
    if (!control && it == font.ByCodePoint.end()) ++missing;
    std::fprintf(out, "glyph %02X\n", code);
    for (size_t y = 0; y < 16; ++y) {
      const uint8_t row = it == font.ByCodePoint.end() ? 0 : bytes[font.Offset + it->second * font.Bytes + y];
      for (int x = 0; x < 8; ++x) std::fputc((row >> (7 - x)) & 1 ? '#' : '.', out);
      std::fputc('\n', out);
    }
  }
  std::fclose(out);
  // Missing glyphs are reported but do not fail the run.
  if (missing) std::fprintf(stderr, "%s: %d printable characters have no glyph (left blank)\n", argv[1], missing);
  return 0;
}
