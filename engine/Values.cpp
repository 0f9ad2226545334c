/*
 * Turns the text forms of points, colours and allow sets into small values, and does the
 * arithmetic on ranges, angles and coordinates. The parsers do not report errors: bad numbers
 * become 0 and missing colour components 255. The IsPointText and IsColorText checks are stricter,
 * so a caller that must reject bad text asks them first. Both colour types go through one parser,
 * which strips parentheses, splits at commas and clamps each item.
 */
#include "engine/Values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Random.h"
#include "engine/Text.h"

namespace {

std::string WithoutParentheses(const std::string& S) {
  std::string r;
  r.reserve(S.size());
  for (char c : S)
    if (c != '(' && c != ')') r += c;
  return r;
}

// Items of a comma-separated text; an item wrapped in double quotes loses them.
std::vector<std::string> SplitCommas(const std::string& S) {
  // Empty text gives no items, but "1," gives two, the last one empty. Quotes do not protect a
  // comma, because the split comes before they are removed.
  std::vector<std::string> items;
  if (S.empty()) return items;
  size_t start = 0;
  while (true) {
    size_t comma = S.find(',', start);
    std::string item = S.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

uint8_t ColorComponent(const std::string& Item) {
  // Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping to 44.
  return static_cast<uint8_t>(std::clamp(StrToIntDef(Item, 0), 0, 255));
}

// Fills Count components from the colour text; the ones without an item stay 255.
void ParseColor(const std::string& AString, uint8_t* Components[], int Count) {
  // With four components, "(10,300)" gives 10, 255, 255, 255; items beyond Count are ignored.
  for (int i = 0; i < Count; ++i) *Components[i] = 255;
  std::vector<std::string> items = SplitCommas(WithoutParentheses(AString));
  for (int i = 0; i < Count && i < static_cast<int>(items.size()); ++i) *Components[i] = ColorComponent(items[i]);
}

}  // namespace

void TRGB::Black() { R = G = B = 0; }
void TRGB::White() { R = G = B = 255; }
void TRGB::Color(uint8_t aR, uint8_t aG, uint8_t aB) {
  R = aR;
  G = aG;
  B = aB;
}
void TRGB::FromString(const std::string& AString) {
  uint8_t* c[] = {&R, &G, &B};
  ParseColor(AString, c, 3);
}

void TRGBA::Black() {
  R = G = B = 0;
  A = 255;
}
void TRGBA::White() { R = G = B = A = 255; }
void TRGBA::Color(uint8_t aR, uint8_t aG, uint8_t aB, uint8_t aA) {
  R = aR;
  G = aG;
  B = aB;
  A = aA;
}
void TRGBA::FromString(const std::string& AString) {
  uint8_t* c[] = {&R, &G, &B, &A};
  ParseColor(AString, c, 4);
}

void TRange::Set(int32_t aFrom, int32_t aTo) {
  lFrom = aFrom;
  lTo = aTo;
}

int32_t TRange::Get() const {
  int32_t lo = std::min(lFrom, lTo);
  // The span is taken in 64 bits because bounds of opposite sign can lie further apart than an
  // int32_t holds; it is then capped at INT32_MAX.
  int64_t span = static_cast<int64_t>(std::max(lFrom, lTo)) - lo;
  return static_cast<int32_t>(lo + Rng.Random(static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX))));
}

void TAllows::LoadFromString(const std::string& AString) {
  // Names are found as substrings, so "Text,Sprite" sets bits 0 and 2, giving 5.
  Value = 0;
  if (ContainsText(AString, "Text")) Include(alText);
  if (ContainsText(AString, "Sound")) Include(alSound);
  if (ContainsText(AString, "Sprite")) Include(alSprite);
}

void SwapVar(double& Var1, double& Var2) { std::swap(Var1, Var2); }

float GetAngle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t dx = static_cast<int64_t>(x1) - x0;
  const int64_t dy = static_cast<int64_t>(y1) - y0;
  // Handled before the division by dx; two equal points give 0.
  if (dx == 0) return dy > 0 ? 180.0f : 0.0f;
  // The unsigned angle from the horizontal, 0 to 90 degrees; the signs of dx and dy then place it.
  // For dx = 1, dy = 1 it is 45 and the result 135; for dx = -1, dy = 1 the result is -135.
  const float a = static_cast<float>(std::fabs(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) / pi180));
  if (dy == 0) return dx > 0 ? 90.0f : -90.0f;
  if (dx > 0) return dy > 0 ? 90.0f + a : 90.0f - a;
  return dy > 0 ? -(90.0f + a) : -(90.0f - a);
}

float GetAngle(TPoint Point0, TPoint Point1) { return GetAngle(Point0.X, Point0.Y, Point1.X, Point1.Y); }

TPoint PointFromString(const std::string& AString) {
  TPoint p;
  std::string s = WithoutParentheses(AString);
  size_t comma = s.find(',');
  if (comma == std::string::npos) return p;
  p.X = StrToIntDef(s.substr(0, comma), 0);
  // Y takes everything after the first comma, so "1,2,3" gives (1, 0).
  p.Y = StrToIntDef(s.substr(comma + 1), 0);
  return p;
}

int32_t ClampCoordinate(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, -cMaxCoordinate, cMaxCoordinate));
}

TPoint ClampCoordinate(TPoint APoint) { return TPoint{ClampCoordinate(APoint.X), ClampCoordinate(APoint.Y)}; }

bool IsPointText(const std::string& AString) {
  const std::string t = Trim(AString);
  // The shortest valid text, "(1,2)", has five characters.
  if (t.size() < 5 || t.front() != '(' || t.back() != ')') return false;
  const std::string inner = t.substr(1, t.size() - 2);
  const size_t comma = inner.find(',');
  int32_t v = 0;
  return comma != std::string::npos && TryStrToInt(inner.substr(0, comma), v) &&
         TryStrToInt(inner.substr(comma + 1), v);
}

bool IsColorText(const std::string& AString) {
  const std::string t = Trim(AString);
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
  // Only the outer parentheses are removed here, so nested ones fail the number test although the
  // parser would drop them.
  const std::vector<std::string> items = SplitCommas(t.substr(1, t.size() - 2));
  if (items.size() != 3 && items.size() != 4) return false;
  for (const std::string& item : items) {
    int32_t v = 0;
    if (!TryStrToInt(item, v) || v < 0 || v > 255) return false;
  }
  return true;
}
