#pragma once
// PNG decoding into 8-bit RGBA pixels, apart from any GL context (the atlas uploads the
// result; the fuzzer and tests decode without one).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height * 4 bytes, rows from the top
};

// Palette, grey and RGB images are expanded, 16-bit channels reduced, and an image without
// alpha becomes opaque. The header is checked first: a side above MaxSide is refused before
// any pixel buffer exists, and the buffer then grows only with the rows actually decoded.
// Answers an empty string on success, otherwise what is wrong with the data.
std::string DecodePngImage(const uint8_t* Data, size_t Size, uint32_t MaxSide, TImage& Image);
