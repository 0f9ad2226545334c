#pragma once
// An RGBA image in memory with the few pixel operations the sprite builder needs, and
// deterministic PNG input and output.
#include <cstdint>
#include <string>
#include <vector>

struct TColor {
  uint8_t R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

struct TImage {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;  // row by row from the top

  TImage() = default;
  TImage(int AWidth, int AHeight) : Width(AWidth), Height(AHeight), Pixels(size_t(AWidth) * AHeight) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  TColor Get(int x, int y) const { return Inside(x, y) ? Pixels[size_t(y) * Width + x] : TColor{}; }
  void Set(int x, int y, TColor c) {
    if (Inside(x, y)) Pixels[size_t(y) * Width + x] = c;
  }
  // Source-over compositing of c onto the pixel.
  void Blend(int x, int y, TColor c);
  // Copies a whole image with its top-left at (x, y), compositing over what is there.
  void Stamp(const TImage& Src, int x, int y, bool FlipX = false);
};

// The image scaled to Width x Height by averaging the source area under each pixel (alpha
// weighted; whole-number enlargements repeat pixels). Integer arithmetic: same bytes everywhere.
TImage Resample(const TImage& Src, int Width, int Height);

// Writes an 8-bit RGBA PNG without time or text chunks, so the same pixels give the same
// bytes. Answers false with a message on stderr when the file cannot be written.
bool WritePng(const std::string& AFileName, const TImage& AImage);
// Reads any PNG into RGBA; false with a message on stderr on failure.
bool ReadPng(const std::string& AFileName, TImage& AImage);
