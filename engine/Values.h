#pragma once
// Small value types shared by every layer: points, rectangles, colours, ranges and the
// set of things a sequence frame carries.
#include <cstdint>
#include <string>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TRGB {
  uint8_t R = 0, G = 0, B = 0;
  void Black();
  void White();
  void Color(uint8_t aR, uint8_t aG, uint8_t aB);
  void FromString(const std::string& AString);
  friend bool operator==(const TRGB&, const TRGB&) = default;
};

struct TRGBA {
  uint8_t R = 0, G = 0, B = 0, A = 0;
  void Black();
  void White();
  void Color(uint8_t aR, uint8_t aG, uint8_t aB, uint8_t aA);
  void FromString(const std::string& AString);
  friend bool operator==(const TRGBA&, const TRGBA&) = default;
};

inline constexpr TRGBA colorWhite{255, 255, 255, 255};

// Degrees to radians, with the constant the game has always used.
inline constexpr double pi180 = 0.01745329251;

// A half-open random range; the bounds may come in either order.
struct TRange {
  int32_t lFrom = 0;
  int32_t lTo = 0;
  void Set(int32_t aFrom, int32_t aTo);
  int32_t Get() const;
};

enum TAllow : uint8_t { alText = 0, alSound = 1, alSprite = 2 };

struct TAllows {
  uint8_t Value = 0;  // bit per TAllow member
  bool Has(TAllow a) const { return (Value >> a) & 1u; }
  void Include(TAllow a) { Value = static_cast<uint8_t>(Value | (1u << a)); }
  void LoadFromString(const std::string& AString);
};

void SwapVar(double& Var1, double& Var2);

// Bearing in degrees from (x0, y0) to (x1, y1): 0 up, 90 right, 180 down, -90 left.
float GetAngle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
float GetAngle(TPoint Point0, TPoint Point1);

// "x,y" optionally in parentheses; (0, 0) without a comma.
TPoint PointFromString(const std::string& AString);
// True for "(x,y)" with two integers that PointFromString reads as written (blanks before a
// number are allowed, after it they make it 0).
bool IsPointText(const std::string& AString);
// True for "(r,g,b)" or "(r,g,b,a)" with integers 0 to 255 that the colour parser reads as
// written.
bool IsColorText(const std::string& AString);

// No level (at most 4096 cells of 32 pixels a side) or screen comes near this. Positions and
// offsets from outside (the mouse, sequence and level files) are clamped to it, so that the
// game's sums of a few of them always stay inside 32 bits.
inline constexpr int32_t cMaxCoordinate = 1 << 24;
int32_t ClampCoordinate(int64_t AValue);
TPoint ClampCoordinate(TPoint APoint);
