/*
 * Interprets line-based drawing scripts into images kept in memory, and loads and lays out the
 * bitmap font that their text command uses. RunFile reads a script line by line: inside a pixel
 * map it blends the characters itself, otherwise it cuts the comment, splits the line with Tokens
 * and passes it to RunLine, which parses numbers and colours and calls the drawing helpers.
 * Drawing goes into the last sprite in FSprites, so the order of lines matters: named colours,
 * keys and stamped sprites have to be defined before use. Colours and sprites survive from file to
 * file, keys do not.
 */
#include "tools/assetgen/SpriteScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Text.h"

namespace {

// A private generator so that drawings do not depend on the library's random numbers.
struct TDrawRandom {
  uint32_t S;
  // Unsigned arithmetic wraps, and the multiplier is odd, so different seeds give different
  // starting states.
  explicit TDrawRandom(uint32_t Seed) : S(Seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    S = S * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly (the lowest one just alternates), so the
    // bottom 8 are dropped and 24 remain.
    return S >> 8;
  }
  // A range of zero or less answers 0 without advancing the sequence.
  int Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }
};

// Takes an optional sign and decimal digits. The digits are checked first because stoi alone would
// read "12px" as 12. V is unchanged when the answer is false.
bool ToInt(const std::string& S, int& V) {
  if (S.empty()) return false;
  size_t i = (S[0] == '-' || S[0] == '+') ? 1 : 0;
  if (i == S.size()) return false;
  for (size_t k = i; k < S.size(); ++k)
    if (S[k] < '0' || S[k] > '9') return false;
  V = std::stoi(S);
  return true;
}

uint8_t Clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

TColor Scale(TColor c, int Delta) {
  return TColor{Clamp8(c.R + Delta), Clamp8(c.G + Delta), Clamp8(c.B + Delta), c.A};
}

// Num 0 gives a and Num equal to Den gives b; from 0 to 255, step 1 of 3 gives 85. A gradient one
// pixel long passes Num 0 and Den 0, and the max turns that into plain a instead of a division by
// zero.
TColor Lerp(TColor a, TColor b, int Num, int Den) {
  auto l = [&](int x, int y) { return uint8_t(x + (y - x) * Num / std::max(Den, 1)); };
  return TColor{l(a.R, b.R), l(a.G, b.G), l(a.B, b.B), l(a.A, b.A)};
}

// The extra r * 4 / 5 rounds the rim. For r = 2 the limit is 4 + 1 = 5, so (2, 1) is inside and
// (2, 2) is not; with r * r alone a single pixel would stick out at each of the four ends.
void DrawDisc(TImage& I, int cx, int cy, int r, TColor c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r * 4 / 5) I.Blend(cx + x, cy + y, c);
}

void DrawEllipse(TImage& I, int cx, int cy, int rx, int ry, TColor c) {
  // The added 0.4 fills out the ends in the same way, and keeps the divisions defined for a radius
  // of 0.
  const double ex = rx + 0.4, ey = ry + 0.4;
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if ((x / ex) * (x / ex) + (y / ey) * (y / ey) <= 1.0) I.Blend(cx + x, cy + y, c);
}

void DrawLine(TImage& I, int x0, int y0, int x1, int y1, TColor c, int T) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term, with dy kept negative so that one loop serves every direction. From
  // (0, 0) to (2, 1) err starts at 1; the first step moves both x and y, the second x alone.
  int err = dx + dy;
  // A square brush keeps thick lines crisp; the whole line is collected first so that
  // overlapping brush positions do not blend twice.
  TImage mask(I.Width, I.Height);
  // The brush is T pixels wide: T = 2 covers 0..1 and T = 3 covers -1..1, so an even width leans
  // right and down.
  const int lo = -(T - 1) / 2, hi = T / 2;
  for (;;) {
    for (int by = lo; by <= hi; ++by)
      for (int bx = lo; bx <= hi; ++bx) mask.Set(x0 + bx, y0 + by, TColor{0, 0, 0, 255});
    // Tested after the brush is set, so the end point is drawn and a line of zero length still
    // leaves a mark.
    if (x0 == x1 && y0 == y1) break;
    // Both tests below use the value from before the step; reading err again after the x move
    // would spoil the y decision.
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x)
      if (mask.Get(x, y).A) I.Blend(x, y, c);
}

// Even-odd scanline fill: for each pixel row it collects the x where edges cross, sorts them and
// fills between pairs, so overlapping parts of one outline can become holes. P holds x, y pairs,
// and the modulo joins the last corner to the first.
void DrawPoly(TImage& I, const std::vector<int>& P, TColor c) {
  const size_t n = P.size() / 2;
  for (int y = 0; y < I.Height; ++y) {
    // Corners are integers and the sample lies half a pixel lower, so a scanline does not pass
    // through a corner, and a horizontal edge gives no crossing and no division by zero.
    const double py = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      const double ax = P[2 * i], ay = P[2 * i + 1];
      const double bx = P[2 * ((i + 1) % n)], by = P[2 * ((i + 1) % n) + 1];
      if ((ay <= py && by > py) || (by <= py && ay > py)) xs.push_back(ax + (py - ay) * (bx - ax) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    // A pixel belongs to a span when its centre does, the right end excluded. A square from (0, 0)
    // to (4, 4) fills columns and rows 0..3, and a neighbour starting at x = 4 does not blend over
    // it.
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int x = 0; x < I.Width; ++x)
        if (x + 0.5 >= xs[k] && x + 0.5 < xs[k + 1]) I.Blend(x, y, c);
  }
}

// Irregular stones that tile seamlessly: nearest of Count seed points with wrap-around.
void DrawStones(TImage& I, uint32_t Seed, int Count, TColor Mortar, TColor Base, TColor Light,
                TColor Dark, int Jitter) {
  TDrawRandom rnd(Seed);
  std::vector<int> px(Count), py(Count), shade(Count);
  // The order of these three draws is part of the picture: changing it would give existing seeds
  // other stones. A Jitter of 4 gives shades from -4 to 4.
  for (int i = 0; i < Count; ++i) {
    px[i] = rnd.Below(I.Width);
    py[i] = rnd.Below(I.Height);
    shade[i] = rnd.Below(2 * Jitter + 1) - Jitter;
  }
  const int W = I.Width, H = I.Height;
  std::vector<int> id(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int best = 0, bestD = 1 << 30;
      for (int i = 0; i < Count; ++i) {
        int dx = std::abs(x - px[i]), dy = std::abs(y - py[i]);
        // Takes the shorter way round the border, which makes the picture tile: in a width of 64,
        // x = 2 and a seed at 60 are 58 apart directly but 6 across the edge.
        dx = std::min(dx, W - dx);
        dy = std::min(dy, H - dy);
        // Stones a little wider than high, like laid masonry.
        const int d = dx * dx * 2 + dy * dy * 3;
        // The strict comparison gives ties to the lower index, so a second seed on the same spot
        // owns no pixels.
        if (d < bestD) { bestD = d; best = i; }
      }
      id[size_t(y) * W + x] = best;
    }
  // The size is added before the modulo because x - 1 and y - 1 can be -1, for which % would give
  // a negative index.
  auto at = [&](int x, int y) { return id[size_t((y + H) % H) * W + (x + W) % W]; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int me = at(x, y);
      TColor c;
      // The first matching test wins: mortar on the right and lower border, light on the left and
      // upper one, dark just inside the mortar. Mortar looks right and down only, so one of two
      // touching stones gives up pixels, not both.
      if (at(x + 1, y) != me || at(x, y + 1) != me) c = Mortar;
      else if (at(x - 1, y) != me || at(x, y - 1) != me) c = Scale(Light, shade[me]);
      else if (at(x + 2, y) != me || at(x, y + 2) != me) c = Scale(Dark, shade[me]);
      else c = Scale(Base, shade[me]);
      I.Blend(x, y, c);
    }
}

void Outline(TImage& I, TColor c) {
  // Neighbours are read from a copy; otherwise a fresh outline pixel would count as solid and the
  // outline would spread along the scan. Alphas from 64 to 127 neither receive an outline nor
  // cause one, and diagonal neighbours do not count.
  TImage copy = I;
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x) {
      if (copy.Get(x, y).A >= 64) continue;
      if (copy.Get(x - 1, y).A >= 128 || copy.Get(x + 1, y).A >= 128 || copy.Get(x, y - 1).A >= 128 ||
          copy.Get(x, y + 1).A >= 128)
        I.Set(x, y, c);
    }
}

// The offset picks the side: with (0, -1) c goes onto solid pixels that have no solid pixel above
// them. The copy makes the tests see the shape as it was before the first blend.
void Rim(TImage& I, int dx, int dy, TColor c) {
  TImage copy = I;
  for (int y = 0; y < I.Height; ++y)
    for (int x = 0; x < I.Width; ++x)
      if (copy.Get(x, y).A >= 128 && copy.Get(x + dx, y + dy).A < 128) I.Blend(x, y, c);
}

// Nearest-neighbour rotation of Src about its centre, composited with that centre at (cx, cy).
void StampRotated(TImage& I, const TImage& Src, double cx, double cy, double Degrees, bool FlipX) {
  // Goes over the target pixels and turns each one back into Src, because turning source pixels
  // forward would leave gaps.
  const double a = Degrees * 0.01745329251, ca = std::cos(a), sa = std::sin(a);
  const double hx = Src.Width / 2.0, hy = Src.Height / 2.0;
  // Half the diagonal covers the picture at any angle; the extra 1 makes up for cutting the centre
  // to an integer.
  const int reach = int(std::ceil(std::hypot(hx, hy))) + 1;
  for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
    for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
      const double rx = x + 0.5 - cx, ry = y + 0.5 - cy;
      double sx = rx * ca + ry * sa + hx, sy = -rx * sa + ry * ca + hy;
      // Tested before the conversion to int, which cuts toward zero and would turn -0.5 into
      // column 0.
      if (sx < 0 || sy < 0 || sx >= Src.Width || sy >= Src.Height) continue;
      int ix = int(sx);
      // The mirror acts on the source column, so a flipped sprite is flipped first and turned
      // afterwards.
      if (FlipX) ix = Src.Width - 1 - ix;
      I.Blend(x, y, Src.Get(ix, int(sy)));
    }
}

// Words split at blanks; a word in double quotes may hold blanks ("Wall U01").
std::vector<std::string> Tokens(const std::string& Line) {
  std::vector<std::string> t;
  size_t i = 0;
  while (i < Line.size()) {
    if (Line[i] == ' ' || Line[i] == '\t') { ++i; continue; }
    if (Line[i] == '"') {
      // A missing closing quote takes the rest of the line, and "" gives an empty word. A quote in
      // the middle of an unquoted word is an ordinary character.
      const size_t end = Line.find('"', i + 1);
      const size_t stop = end == std::string::npos ? Line.size() : end;
      t.push_back(Line.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    const size_t end = Line.find_first_of(" \t", i);
    const size_t stop = end == std::string::npos ? Line.size() : end;
    t.push_back(Line.substr(i, stop - i));
    i = stop;
  }
  return t;
}

}  // namespace

// Reads with two pieces of state: code is the glyph being filled, -1 before the first, and row is
// its next pixel row. On failure AFont may already be partly overwritten.
bool LoadFontText(const std::string& AFileName, TFont& AFont) {
  std::ifstream in(AFileName);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open the font\n", AFileName.c_str());
    return false;
  }
  std::string line;
  int code = -1, row = 0, lineNo = 0, glyphs = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment needs the blank after '#', since a pixel row such as "##....##" starts with '#'
    // too.
    if (line.empty() || line.rfind("# ", 0) == 0) continue;
    if (line.rfind("glyph ", 0) == 0) {
      code = int(std::strtol(line.c_str() + 6, nullptr, 16));
      row = 0;
      if (code < 0 || code > 255) {
        std::fprintf(stderr, "%s:%d: glyph code out of range\n", AFileName.c_str(), lineNo);
        return false;
      }
      ++glyphs;
      continue;
    }
    // Catches a row before the first glyph, a seventeenth row and a row of the wrong width.
    if (code < 0 || row >= 16 || line.size() != 8) {
      std::fprintf(stderr, "%s:%d: expected a row of 8 pixels of a glyph\n", AFileName.c_str(), lineNo);
      return false;
    }
    // The leftmost pixel goes into the top bit, as TFont::Pixel expects: "#......#" becomes 0x81.
    uint8_t bits = 0;
    for (int x = 0; x < 8; ++x)
      if (line[x] == '#') bits |= uint8_t(0x80 >> x);
    AFont.Rows[size_t(code) * 16 + row++] = bits;
  }
  if (glyphs != 256) {
    std::fprintf(stderr, "%s: %d glyphs, expected 256\n", AFileName.c_str(), glyphs);
    return false;
  }
  return true;
}

TImage FontImage(const TFont& AFont) {
  TImage img(128, 256);
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        if (AFont.Pixel(code, x, y)) img.Set((code % 16) * 8 + x, (code / 16) * 16 + y, TColor{255, 255, 255, 255});
  return img;
}

// The pointer holds only until FSprites grows, because push_back may move the sprites.
const TSprite* TSpriteBuilder::Find(const std::string& AName) const {
  for (const TSprite& s : FSprites)
    if (s.Name == AName) return &s;
  return nullptr;
}

// Takes #RRGGBB, #RRGGBBAA or a name from an earlier color line; a '#' word of another length is
// looked up as a name. C is unchanged on failure.
bool TSpriteBuilder::ParseColor(const std::string& S, TColor& C, std::string& AError) const {
  if (!S.empty() && S[0] == '#' && (S.size() == 7 || S.size() == 9)) {
    // Alpha starts at 255 because the six-digit form fills just the first three values.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (S.size() - 1) / 2; ++i) {
      char* end = nullptr;
      const std::string part = S.substr(1 + 2 * i, 2);
      v[i] = unsigned(std::strtoul(part.c_str(), &end, 16));
      // strtoul stops at the first character that is not a hex digit, so a pair is good only when
      // it stopped at the terminator.
      if (*end) { AError = "bad colour " + S; return false; }
    }
    C = TColor{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
    return true;
  }
  const auto it = FColors.find(S);
  if (it == FColors.end()) {
    AError = "unknown colour " + S;
    return false;
  }
  C = it->second;
  return true;
}

bool TSpriteBuilder::RunFile(const std::string& AFileName) {
  std::ifstream in(AFileName);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", AFileName.c_str());
    return false;
  }
  // FInMap is reset as well, because a file that failed inside a map leaves it set.
  FKeys.clear();
  FInMap = false;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error;
    if (FInMap) {
      // Map rows may be indented, so columns at the left are skipped with dots, not blanks.
      // Comments are not cut here, which leaves '#' free as a key, and a blank line still moves
      // down one row.
      const std::string t = Trim(line);
      if (t == "end") {
        FInMap = false;
        continue;
      }
      // RunLine refuses "map" before the first sprite, so back() exists here.
      TImage& img = FSprites.back().Image;
      for (size_t x = 0; x < t.size(); ++x) {
        if (t[x] == '.') continue;
        const auto it = FKeys.find(t[x]);
        if (it == FKeys.end()) {
          std::fprintf(stderr, "%s:%d: pixel key '%c' is not defined\n", AFileName.c_str(), lineNo, t[x]);
          return false;
        }
        img.Blend(FMapX + int(x), FMapY, it->second);
      }
      ++FMapY;
      continue;
    }
    const size_t hash = line.find('#');
    // "#" starts a comment only at the beginning of a word that is not a colour.
    std::string code = line;
    // "rect 0 0 4 4 #FF0000" keeps its colour because 'F' follows the '#', while "disc 8 8 3 red #
    // eye" is cut before the '#'.
    if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ') &&
        (hash + 1 >= line.size() || line[hash + 1] == ' ' || line[hash + 1] == '#'))
      code = line.substr(0, hash);
    const std::vector<std::string> t = Tokens(code);
    if (t.empty()) continue;
    if (!RunLine(t, code, error)) {
      std::fprintf(stderr, "%s:%d: %s\n", AFileName.c_str(), lineNo, error.c_str());
      return false;
    }
  }
  if (FInMap) {
    std::fprintf(stderr, "%s: pixel map without \"end\"\n", AFileName.c_str());
    return false;
  }
  return true;
}

// T has at least one word, as RunFile skips empty lines. The commands color, key and sprite work
// without an image, so they come before the check for a first sprite.
bool TSpriteBuilder::RunLine(const std::vector<std::string>& T, const std::string& ARawLine, std::string& AError) {
  const std::string& cmd = T[0];
  std::vector<int> n;
  // Refills n from the words starting at From, so n[0] is the first number wherever it stands in
  // the line. Sets AError itself on failure.
  auto ints = [&](size_t From, size_t Count) {
    n.clear();
    if (T.size() < From + Count) {
      AError = cmd + ": expected " + std::to_string(Count) + " numbers";
      return false;
    }
    for (size_t i = From; i < From + Count; ++i) {
      int v = 0;
      if (!ToInt(T[i], v)) {
        AError = cmd + ": not a number: " + T[i];
        return false;
      }
      n.push_back(v);
    }
    return true;
  };
  TColor c, c2, c3, c4;

  if (cmd == "color") {
    if (T.size() != 3) { AError = "color NAME VALUE"; return false; }
    if (!ParseColor(T[2], c, AError)) return false;
    FColors[T[1]] = c;
    return true;
  }
  if (cmd == "key") {
    if (T.size() != 3 || T[1].size() != 1) { AError = "key CHAR COLOUR"; return false; }
    if (!ParseColor(T[2], c, AError)) return false;
    FKeys[T[1][0]] = c;
    return true;
  }
  if (cmd == "sprite") {
    if (!ints(2, 2)) return false;
    if (T[1].size() > 25) { AError = "sprite name longer than 25 characters: " + T[1]; return false; }
    // Find answers the first match, so a second sprite of the same name could not be reached by
    // stamp.
    if (Find(T[1])) { AError = "sprite defined twice: " + T[1]; return false; }
    if (n[0] <= 0 || n[1] <= 0 || n[0] > 1024 || n[1] > 1024) { AError = "bad sprite size"; return false; }
    FSprites.push_back(TSprite{T[1], TImage(n[0], n[1]), T.size() > 4 && T[4] == "hidden"});
    return true;
  }
  if (FSprites.empty()) {
    AError = cmd + " before the first sprite";
    return false;
  }
  // A reference into FSprites: a command below must not append a sprite while it still uses I.
  TImage& I = FSprites.back().Image;

  if (cmd == "rect" || cmd == "box") {
    // The usage pattern of the commands below: ints and ParseColor set their own messages, so
    // AError is still empty only when words are missing, and then the usage text goes in. The ||
    // order keeps T[5] from being read before the size is checked.
    if (!ints(1, 4) || T.size() < 6 || !ParseColor(T[5], c, AError)) return AError.empty() ? (AError = cmd + " X Y W H C", false) : false;
    for (int y = n[1]; y < n[1] + n[3]; ++y)
      for (int x = n[0]; x < n[0] + n[2]; ++x)
        if (cmd == "rect" || y == n[1] || x == n[0] || y == n[1] + n[3] - 1 || x == n[0] + n[2] - 1) I.Blend(x, y, c);
    return true;
  }
  if (cmd == "erase") {
    if (!ints(1, 4)) return false;
    for (int y = n[1]; y < n[1] + n[3]; ++y)
      for (int x = n[0]; x < n[0] + n[2]; ++x) I.Set(x, y, TColor{});
    return true;
  }
  if (cmd == "hole") {
    if (!ints(1, 3)) return false;
    // The same test as in DrawDisc, so a hole covers the same pixels as a disc of equal radius.
    for (int y = -n[2]; y <= n[2]; ++y)
      for (int x = -n[2]; x <= n[2]; ++x)
        if (x * x + y * y <= n[2] * n[2] + n[2] * 4 / 5) I.Set(n[0] + x, n[1] + y, TColor{});
    return true;
  }
  if (cmd == "pixel") {
    if (!ints(1, 2) || T.size() < 4 || !ParseColor(T[3], c, AError)) return AError.empty() ? (AError = "pixel X Y C", false) : false;
    I.Blend(n[0], n[1], c);
    return true;
  }
  if (cmd == "line") {
    if (!ints(1, 4) || T.size() < 6 || !ParseColor(T[5], c, AError)) return AError.empty() ? (AError = "line X0 Y0 X1 Y1 C [T]", false) : false;
    int th = 1;
    if (T.size() > 6 && !ToInt(T[6], th)) { AError = "line thickness"; return false; }
    DrawLine(I, n[0], n[1], n[2], n[3], c, std::max(th, 1));
    return true;
  }
  if (cmd == "disc") {
    if (!ints(1, 3) || T.size() < 5 || !ParseColor(T[4], c, AError)) return AError.empty() ? (AError = "disc CX CY R C", false) : false;
    DrawDisc(I, n[0], n[1], n[2], c);
    return true;
  }
  if (cmd == "ellipse") {
    if (!ints(1, 4) || T.size() < 6 || !ParseColor(T[5], c, AError)) return AError.empty() ? (AError = "ellipse CX CY RX RY C", false) : false;
    DrawEllipse(I, n[0], n[1], n[2], n[3], c);
    return true;
  }
  if (cmd == "poly") {
    // The colour comes first because the number of corners is open. Eight words make the smallest
    // polygon, three corners; a coordinate without a partner is refused.
    if (T.size() < 8 || (T.size() - 2) % 2 || !ParseColor(T[1], c, AError)) return AError.empty() ? (AError = "poly C X Y X Y X Y ...", false) : false;
    if (!ints(2, T.size() - 2)) return false;
    DrawPoly(I, n, c);
    return true;
  }
  if (cmd == "glow") {
    // glow CX CY R C POWER: alpha falls from the colour's alpha at the centre to 0 at R,
    // shaped by POWER/10.
    if (!ints(1, 3) || T.size() < 6 || !ParseColor(T[4], c, AError)) return AError.empty() ? (AError = "glow CX CY R C POWER", false) : false;
    int p = 10;
    if (!ToInt(T[5], p)) { AError = "glow power"; return false; }
    for (int y = 0; y < I.Height; ++y)
      for (int x = 0; x < I.Width; ++x) {
        // Distance as a fraction of R. With alpha 200 and POWER 20, a pixel halfway out gets 200 *
        // 0.5 * 0.5 = 50; POWER 10 falls in a straight line.
        const double d = std::hypot(x + 0.5 - n[0], y + 0.5 - n[1]) / std::max(n[2], 1);
        if (d >= 1) continue;
        TColor g = c;
        g.A = uint8_t(std::lround(c.A * std::pow(1 - d, p / 10.0)));
        I.Blend(x, y, g);
      }
    return true;
  }
  if (cmd == "vgrad" || cmd == "hgrad" || cmd == "vshade" || cmd == "hshade") {
    // The shades blend only onto pixels already drawn, so they colour a shape in place.
    if (!ints(1, 4) || T.size() < 7 || !ParseColor(T[5], c, AError) || !ParseColor(T[6], c2, AError))
      return AError.empty() ? (AError = cmd + " X Y W H C1 C2", false) : false;
    // The first letter gives the direction, and the second tells vshade and hshade from vgrad and
    // hgrad.
    const bool vertical = cmd[0] == 'v', onDrawn = cmd[1] == 's';
    for (int y = 0; y < n[3]; ++y)
      for (int x = 0; x < n[2]; ++x)
        if (!onDrawn || I.Get(n[0] + x, n[1] + y).A > 0)
          I.Blend(n[0] + x, n[1] + y, vertical ? Lerp(c, c2, y, n[3] - 1) : Lerp(c, c2, x, n[2] - 1));
    return true;
  }
  if (cmd == "bricks") {
    // bricks SEED W H MORTAR BASE LIGHT DARK JITTER: courses of W x H bricks, every other
    // course offset by half a brick; tiles seamlessly when W and H divide the sprite.
    if (!ints(1, 3) || T.size() < 9 || !ParseColor(T[4], c, AError) || !ParseColor(T[5], c2, AError) ||
        !ParseColor(T[6], c3, AError) || !ParseColor(T[7], c4, AError))
      return AError.empty() ? (AError = "bricks SEED W H MORTAR BASE LIGHT DARK JITTER", false) : false;
    int jitter = 0;
    if (!ToInt(T[8], jitter) || n[1] < 2 || n[2] < 2) { AError = "bricks size or jitter"; return false; }
    TDrawRandom rnd(static_cast<uint32_t>(n[0]));
    const int bw = n[1], bh = n[2], cols = (I.Width + bw - 1) / bw, rows = (I.Height + bh - 1) / bh;
    // Shades are drawn up front, one per brick, so the pixels of a brick agree on theirs.
    std::vector<int> shade(size_t(cols + 1) * rows);
    for (int& v : shade) v = rnd.Below(2 * jitter + 1) - jitter;
    for (int y = 0; y < I.Height; ++y)
      for (int x = 0; x < I.Width; ++x) {
        // The shifted course wraps at the right border: with W = 8 in a width of 32, x = 30 in row
        // 1 becomes 34 % 32 = 2, so the brick cut by the border is brick 0 at both ends.
        const int row = y / bh, sx = (x + (row % 2) * bw / 2) % I.Width;
        const int col = sx / bw, bx = sx % bw, by = y % bh;
        const int delta = shade[size_t(row) * (cols + 1) + col];
        TColor p;
        // Mortar takes the last column and row of each cell, so a brick of W x H shows W - 1 by H
        // - 1 pixels of stone. Where light and dark meet in a corner, light wins.
        if (bx == bw - 1 || by == bh - 1) p = c;
        else if (bx == 0 || by == 0) p = Scale(c3, delta);
        else if (bx == bw - 2 || by == bh - 2) p = Scale(c4, delta);
        else p = Scale(c2, delta);
        I.Blend(x, y, p);
      }
    return true;
  }
  if (cmd == "noise" || cmd == "scatter") {
    // noise SEED X Y W H C PERCENT blends C onto that share of the drawn pixels; scatter
    // onto any pixel, transparent ones included.
    if (!ints(1, 5) || T.size() < 8 || !ParseColor(T[6], c, AError)) return AError.empty() ? (AError = cmd + " SEED X Y W H C PERCENT", false) : false;
    int pct = 0;
    if (!ToInt(T[7], pct)) { AError = cmd + " percent"; return false; }
    TDrawRandom rnd(static_cast<uint32_t>(n[0]));
    // A number is drawn for each pixel before the alpha test, so changing the shape underneath
    // does not shift the pattern elsewhere. PERCENT 0 hits nothing and 100 passes the draw
    // everywhere.
    for (int y = n[2]; y < n[2] + n[4]; ++y)
      for (int x = n[1]; x < n[1] + n[3]; ++x)
        if (rnd.Below(100) < pct && (cmd == "scatter" || I.Get(x, y).A > 0)) I.Blend(x, y, c);
    return true;
  }
  if (cmd == "stones") {
    // stones SEED COUNT MORTAR BASE LIGHT DARK JITTER
    if (!ints(1, 2) || T.size() < 8 || !ParseColor(T[3], c, AError) || !ParseColor(T[4], c2, AError) ||
        !ParseColor(T[5], c3, AError) || !ParseColor(T[6], c4, AError))
      return AError.empty() ? (AError = "stones SEED COUNT MORTAR BASE LIGHT DARK JITTER", false) : false;
    int jitter = 0;
    // At least one stone is needed: with none, DrawStones would look up shade 0 in an empty list.
    if (!ToInt(T[7], jitter) || n[1] < 1) { AError = "stones jitter or count"; return false; }
    DrawStones(I, uint32_t(n[0]), n[1], c, c2, c3, c4, jitter);
    return true;
  }
  if (cmd == "outline") {
    if (T.size() < 2 || !ParseColor(T[1], c, AError)) return AError.empty() ? (AError = "outline C", false) : false;
    Outline(I, c);
    return true;
  }
  if (cmd == "rim") {
    if (!ints(1, 2) || T.size() < 4 || !ParseColor(T[3], c, AError)) return AError.empty() ? (AError = "rim DX DY C", false) : false;
    Rim(I, n[0], n[1], c);
    return true;
  }
  if (cmd == "tint") {
    if (T.size() < 2 || !ParseColor(T[1], c, AError)) return AError.empty() ? (AError = "tint C", false) : false;
    // Multiplies alpha too: 255 keeps a channel and 128 about halves it (200 becomes 100). A
    // six-digit colour therefore leaves the transparency alone.
    for (TColor& p : I.Pixels)
      p = TColor{uint8_t(p.R * c.R / 255), uint8_t(p.G * c.G / 255), uint8_t(p.B * c.B / 255), uint8_t(p.A * c.A / 255)};
    return true;
  }
  if (cmd == "stamp") {
    // stamp NAME X Y [flip] [rot DEGREES]: another sprite, top-left at (X, Y); rotated
    // about its own centre when asked.
    if (T.size() < 4 || !ints(2, 2)) return AError.empty() ? (AError = "stamp NAME X Y [flip] [rot DEG]", false) : false;
    const TSprite* src = Find(T[1]);
    if (!src) { AError = "stamp of an unknown sprite " + T[1]; return false; }
    const TImage srcImg = src->Image;  // the vector may move while we draw
    bool flip = false;
    int rot = 0;
    for (size_t i = 4; i < T.size(); ++i) {
      if (T[i] == "flip") flip = true;
      else if (T[i] == "rot" && i + 1 < T.size() && ToInt(T[i + 1], rot)) ++i;
      else { AError = "stamp: unknown option " + T[i]; return false; }
    }
    if (rot == 0) I.Stamp(srcImg, n[0], n[1], flip);
    else StampRotated(I, srcImg, n[0] + srcImg.Width / 2.0, n[1] + srcImg.Height / 2.0, rot, flip);
    return true;
  }
  if (cmd == "text") {
    // text X Y SCALE C STRING (the rest of the line, UTF-8)
    if (!ints(1, 3) || T.size() < 6 || !ParseColor(T[4], c, AError)) return AError.empty() ? (AError = "text X Y SCALE C STRING", false) : false;
    // The string comes from the raw line because Tokens drops quote marks and runs of blanks.
    size_t pos = ARawLine.find(T[4]);
    pos = ARawLine.find_first_not_of(' ', pos + T[4].size());
    const std::string text = Utf8ToCp1251(TrimRight(ARawLine.substr(pos)));
    for (size_t i = 0; i < text.size(); ++i) {
      // Goes through uint8_t because char may be signed, and codes above 127 would then give a
      // negative row. Below, k runs over the SCALE x SCALE block of one font pixel: at SCALE 2, k
      // = 3 is its lower right pixel.
      const int code = uint8_t(text[i]);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
          if (FFont.Pixel(code, x, y))
            for (int k = 0; k < n[2] * n[2]; ++k)
              I.Blend(n[0] + (int(i) * 8 + x) * n[2] + k % n[2], n[1] + y * n[2] + k / n[2], c);
    }
    return true;
  }
  if (cmd == "map") {
    if (!ints(1, 2)) return false;
    // Nothing is drawn yet: RunFile takes the following lines as pixel rows until "end".
    FInMap = true;
    FMapX = n[0];
    FMapY = n[1];
    return true;
  }
  AError = "unknown command " + cmd;
  return false;
}
