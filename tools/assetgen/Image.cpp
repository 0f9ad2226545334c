/*
 * Composites, scales, reads and writes RGBA images. Stamp goes through Blend pixel by pixel, and
 * both clip at the edges, so a sprite may hang over the border. Colours are stored without alpha
 * multiplied in, which is why Blend and Resample weight them by alpha and divide it out again. The
 * PNG functions print the cause of a failure to stderr and answer false.
 */
#include "tools/assetgen/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

void TImage::Blend(int x, int y, TColor c) {
  if (!Inside(x, y) || c.A == 0) return;
  TColor& d = Pixels[size_t(y) * Width + x];
  // An opaque source or an empty target needs no mixing. Past this point oa is at least 1, so the
  // division below cannot be by zero.
  if (c.A == 255 || d.A == 0) {
    d = c;
    return;
  }
  // Integer source-over: exact and the same on every machine.
  const int sa = c.A, da = d.A * (255 - sa) / 255;
  // White with alpha 128 over opaque black: da = 255 * 127 / 255 = 127, oa = 255, and each channel
  // becomes (255 * 128 + 127) / 255 = 128. The oa / 2 term rounds to nearest.
  const int oa = sa + da;
  auto mix = [&](int s, int t) { return uint8_t((s * sa + t * da + oa / 2) / oa); };
  d = TColor{mix(c.R, d.R), mix(c.G, d.G), mix(c.B, d.B), uint8_t(oa)};
}

// With FlipX the source column 0 lands on the rightmost target column, x + Src.Width - 1.
void TImage::Stamp(const TImage& Src, int x, int y, bool FlipX) {
  for (int sy = 0; sy < Src.Height; ++sy)
    for (int sx = 0; sx < Src.Width; ++sx)
      Blend(x + (FlipX ? Src.Width - 1 - sx : sx), y + sy, Src.Get(sx, sy));
}

TImage Resample(const TImage& Src, int Width, int Height) {
  TImage out(Width, Height);
  if (Src.Width <= 0 || Src.Height <= 0) return out;
  // In units where a source pixel is Width (Height) long, target pixel x covers
  // [x * Src.Width, (x + 1) * Src.Width).
  auto overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
  };
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // Scaling 3 pixels to 2: target pixel 0 covers [0, 3) and source pixels are 2 long, so
      // source pixel 0 weighs 2 and pixel 1 weighs 1.
      const int64_t x0 = int64_t{x} * Src.Width, x1 = x0 + Src.Width;
      const int64_t y0 = int64_t{y} * Src.Height, y1 = y0 + Src.Height;
      int64_t r = 0, g = 0, b = 0, a = 0;
      // Starts at the first source row that touches the target pixel and stops at the first one
      // that begins at or after its end.
      for (int sy = int(y0 / Height); sy < Src.Height && int64_t{sy} * Height < y1; ++sy) {
        const int64_t wy = overlap(y0, y1, int64_t{sy} * Height, int64_t{sy + 1} * Height);
        for (int sx = int(x0 / Width); sx < Src.Width && int64_t{sx} * Width < x1; ++sx) {
          const int64_t w = wy * overlap(x0, x1, int64_t{sx} * Width, int64_t{sx + 1} * Width);
          const TColor c = Src.Get(sx, sy);
          a += w * c.A;
          // Weighting colour by alpha keeps invisible pixels from tinting the edges of a sprite.
          r += w * c.A * c.R;
          g += w * c.A * c.G;
          b += w * c.A * c.B;
        }
      }
      // Nothing visible under this pixel: it stays transparent, and the division by a is avoided.
      if (a == 0) continue;
      // The weights under one target pixel add up to this area. Alpha is averaged over all of it,
      // colour only over the alpha found.
      const int64_t area = int64_t{Src.Width} * Src.Height;
      out.Set(x, y, TColor{uint8_t((r + a / 2) / a), uint8_t((g + a / 2) / a), uint8_t((b + a / 2) / a),
                           uint8_t((a + area / 2) / area)});
    }
  return out;
}

namespace {
// Lets unique_ptr close the file on each way out of WritePng.
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};
}  // namespace

bool WritePng(const std::string& AFileName, const TImage& AImage) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(AFileName.c_str(), "wb"));
  if (!f) {
    std::fprintf(stderr, "%s: cannot open for writing\n", AFileName.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "%s: cannot start the PNG encoder\n", AFileName.c_str());
    return false;
  }
  // libpng reports errors by jumping back to this point, so it must be set before the calls that
  // write. The file is opened earlier and is closed by the normal return from this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "%s: PNG encoding failed\n", AFileName.c_str());
    return false;
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, AImage.Width, AImage.Height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < AImage.Height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&AImage.Pixels[size_t(y) * AImage.Width]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& AFileName, TImage& AImage) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, AFileName.c_str())) {
    std::fprintf(stderr, "%s: not a readable PNG (%s)\n", AFileName.c_str(), image.message);
    return false;
  }
  // The header has been read by now, so the size is known. Setting the format asks libpng to
  // convert whatever the file holds to RGBA.
  image.format = PNG_FORMAT_RGBA;
  AImage = TImage(int(image.width), int(image.height));
  // The pixels land directly in the vector, which relies on TColor being four bytes in R, G, B, A
  // order. A stride of 0 means rows without gaps.
  if (!png_image_finish_read(&image, nullptr, AImage.Pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: PNG decoding failed (%s)\n", AFileName.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}
