// The value parsers: integers, booleans, colours, points, ranges of text lines and the
// text-resource decoding, on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Text.h"
#include "engine/Values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  int32_t value = 0;
  if (TryStrToInt(text, value) && StrToIntDef(text, value ^ 1) != value) __builtin_trap();
  StrToBoolDef(text, false);
  TRGB rgb;
  rgb.FromString(text);
  TRGBA rgba;
  rgba.FromString(text);
  const TPoint p = PointFromString(text);
  GetAngle(TPoint{}, p);
  GetAngle(p, TPoint{p.Y, INT32_MIN});
  TAllows allows;
  allows.LoadFromString(text);
  const std::vector<std::string> lines = SplitLines(DecodeTextResource(text));
  KeyValueDef(lines, "Width");
  Cp1251ToUtf8(text);
  Utf8ToCp1251(text);
  Trim(text);
  ContainsText(text, "wav");
  return 0;
}
