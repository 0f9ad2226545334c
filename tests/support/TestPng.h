#pragma once
// Small PNG files made in memory with libpng, for atlas fixtures.
#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Rows from the top, each Width * (bytes per pixel of ColorType at BitDepth) bytes, packed.
// Palette images take Palette (and optional Trns alpha values).
struct PngLayout {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int ColorType = PNG_COLOR_TYPE_RGBA;
  int BitDepth = 8;
  std::vector<uint8_t> Pixels;
  std::vector<png_color> Palette;
  std::vector<uint8_t> Trns;
};

inline std::vector<uint8_t> EncodePng(const PngLayout& Layout) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng cannot start");
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng cannot encode the test image");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, Layout.Width, Layout.Height, Layout.BitDepth, Layout.ColorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!Layout.Palette.empty())
    png_set_PLTE(png, info, Layout.Palette.data(), static_cast<int>(Layout.Palette.size()));
  if (!Layout.Trns.empty()) png_set_tRNS(png, info, Layout.Trns.data(), static_cast<int>(Layout.Trns.size()), nullptr);
  png_write_info(png, info);
  const size_t rowBytes = Layout.Height ? Layout.Pixels.size() / Layout.Height : 0;
  for (uint32_t y = 0; y < Layout.Height; ++y)
    png_write_row(png, const_cast<png_bytep>(Layout.Pixels.data() + y * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An 8-bit RGBA image, rows from the top.
inline std::vector<uint8_t> EncodeRgbaPng(uint32_t Width, uint32_t Height, const std::vector<uint8_t>& Rgba) {
  PngLayout layout;
  layout.Width = Width;
  layout.Height = Height;
  layout.Pixels = Rgba;
  return EncodePng(layout);
}

}  // namespace testing_support
