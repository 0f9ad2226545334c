/*
 * Decodes a PNG held in memory into 8-bit RGBA rows, top row first, using libpng with its reading,
 * errors and allocation routed through the callbacks here. A libpng error jumps back into the
 * decoder, which frees libpng's structures, empties the image and returns the reason; an empty
 * string means success. The claimed dimensions are checked before pixel memory is taken.
 */
#include "render/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Deflate.h"

namespace {

// No buffer of libpng's own needs more (a row of the widest texture is half a megabyte);
// without a cap it allocates whatever a side chunk's length field claims before reading it.
constexpr png_alloc_size_t csMaxLibpngBlock = 16u << 20;

// Serves as both the read and the error pointer of libpng, so it must outlive the read structure.
struct PngReader {
  const uint8_t* Data;
  size_t Size;
  size_t Position;
  char Message[256];
  jmp_buf Jump;
};

void PngRead(png_structp Png, png_bytep Out, png_size_t Length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(Png));
  // Position never exceeds Size, so the subtraction can't wrap, whereas Position + Length could.
  if (reader->Size - reader->Position < Length) png_error(Png, "the image data ends too early");
  std::memcpy(Out, reader->Data + reader->Position, Length);
  reader->Position += Length;
}

// libpng requires that its error handler never returns. The message is copied first, cut to 255
// characters.
void PngFail(png_structp Png, png_const_charp Message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(Png));
  std::snprintf(reader->Message, sizeof(reader->Message), "%s", Message);
  std::longjmp(reader->Jump, 1);
}

void PngWarn(png_structp, png_const_charp) {}

// libpng treats null as being out of memory.
png_voidp PngAlloc(png_structp, png_alloc_size_t Size) {
  return Size > csMaxLibpngBlock ? nullptr : std::malloc(Size);
}

void PngFree(png_structp, png_voidp Block) { std::free(Block); }

}  // namespace

std::string DecodePngImage(const uint8_t* Data, size_t Size, uint32_t MaxSide, TImage& Image) {
  Image = TImage{};
  if (Data == nullptr || Size < 8 || png_sig_cmp(Data, 0, 8) != 0) return "it is not a PNG image";
  PngReader reader{Data, Size, 0, {}, {}};
  png_structp png =
      png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &reader, PngFail, PngWarn, nullptr, PngAlloc, PngFree);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "out of memory";
  }
  // The rows go straight into the caller's image, so the error branch can free them by resetting
  // Image.
  std::vector<uint8_t>& pixels = Image.Pixels;
  // Nothing that needs a destructor is created between here and the jumps out of libpng.
  if (setjmp(reader.Jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    Image = TImage{};
    return std::string("the image data is damaged (") + reader.Message + ")";
  }
  png_set_read_fn(png, &reader, PngRead);
  // Our own size check below gives the clearer message.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  const uint32_t w = png_get_image_width(png, info);
  const uint32_t h = png_get_image_height(png, info);
  if (w > MaxSide || h > MaxSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
           std::to_string(MaxSide) + " pixels per side that the graphics driver takes";
  }
  // Each stored row has one filter byte before its pixels: 100 x 100 in 8-bit RGB needs 100 * 301
  // = 30100 bytes. The row size is still the file's own here, as no conversion has been requested
  // yet.
  const uint64_t storedBytes = static_cast<uint64_t>(h) * (png_get_rowbytes(png, info) + 1);
  if (storedBytes > static_cast<uint64_t>(Size) * csMaxDeflateRatio) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "the header claims " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than the file's " + std::to_string(Size) + " bytes can hold";
  }
  const int colorType = png_get_color_type(png, info);
  // Turns palettes into RGB, widens small grey samples to 8 bits and makes tRNS transparency an
  // alpha channel. The steps below bring the other layouts to four bytes as well.
  png_set_expand(png);
  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Opaque alpha is added only where neither the colour type nor tRNS supplies one; otherwise
  // pixels would get a fifth byte.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Rows are written at this stride, so a longer one would run past the buffer. The error takes
  // the setjmp branch.
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unsupported pixel layout");
  if (passes > 1) {
    // Interlaced passes revisit every row, so the whole image must exist from the start.
    pixels.assign(rowBytes * h, 0);
    for (int pass = 0; pass < passes; ++pass)
      for (uint32_t y = 0; y < h; ++y) png_read_row(png, pixels.data() + y * rowBytes, nullptr);
  } else {
    for (uint32_t y = 0; y < h; ++y) {
      // Grows with the rows decoded, so a truncated file fails before the full claimed size is
      // taken. The row pointer is fetched after the resize, which may move the data.
      pixels.resize(rowBytes * (y + 1));
      png_read_row(png, pixels.data() + y * rowBytes, nullptr);
    }
  }
  // Reads on to the end of the file, so damage after the last row can still fail the image.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  Image.Width = w;
  Image.Height = h;
  return std::string();
}
