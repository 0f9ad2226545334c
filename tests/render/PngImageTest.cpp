// PNG decoding without a GL context: sizes are checked against the file before any pixel
// buffer exists.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "render/PngImage.h"
#include "support/TestPng.h"

namespace {

// Sends the highest byte first, the byte order of PNG integers: 16384 (0x4000) becomes 00 00 40
// 00.
void PutBE(std::vector<uint8_t>& B, uint32_t V) {
  for (int i = 3; i >= 0; --i) B.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

// A signature, an IHDR of the given size (RGBA, 8 bits) and an IDAT chunk of Idat zero bytes.
std::vector<uint8_t> HeaderOnly(uint32_t W, uint32_t H, uint32_t Idat) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutBE(b, 13);
  // A PNG chunk's CRC covers its type and data but not its length, so the sum starts here and runs
  // over 4 + 13 = 17 bytes.
  const size_t typeAt = b.size();
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  PutBE(b, W);
  PutBE(b, H);
  b.insert(b.end(), {8, 6, 0, 0, 0});
  PutBE(b, static_cast<uint32_t>(crc32(0, b.data() + typeAt, 17)));
  PutBE(b, Idat);
  b.insert(b.end(), {'I', 'D', 'A', 'T'});
  b.resize(b.size() + Idat + 4, 0);
  return b;
}

TEST(PngImage, RefusesSizesTheFileCannotHoldOrTheDriverCannotTake) {
  const struct {
    uint32_t W, H, MaxSide;
    const char* Refusal;
  } cases[] = {
      {16384, 16384, 16384, "more than the file's"},
      {4096, 4096, 16384, "more than the file's"},
      {16385, 1, 16384, "more than the 16384 pixels per side"},
      {64, 8192, 4096, "more than the 4096 pixels per side"},
  };
  // The first two sizes are within the side limit and must fail on the file's length: 4096 x 4096
  // RGBA is 64 MiB, claimed by 145 bytes. The last two exceed the limit on one side only, 16385 by
  // a single pixel.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H);
    const std::vector<uint8_t> png = HeaderOnly(c.W, c.H, 100);
    TImage image;
    const std::string error = DecodePngImage(png.data(), png.size(), c.MaxSide, image);
    EXPECT_NE(error.find(c.Refusal), std::string::npos) << error;
    EXPECT_TRUE(image.Pixels.empty());
    // A buffer that was allocated and then cleared would pass the check above but keep its
    // capacity.
    EXPECT_EQ(image.Pixels.capacity(), 0u) << "nothing allocated for the claimed image";
  }
}

TEST(PngImage, DecodesRowsFromTheTopAndRefusesWhatIsNotAPng) {
  std::vector<uint8_t> pixels(3 * 2 * 4);
  // The 24 values run from 0 to 161 without wrapping, so each is different and swapped rows or
  // channels would show.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> png = testing_support::EncodeRgbaPng(3, 2, pixels);
  TImage image;
  ASSERT_EQ(DecodePngImage(png.data(), png.size(), 16, image), "");
  EXPECT_EQ(image.Width, 3u);
  EXPECT_EQ(image.Height, 2u);
  EXPECT_EQ(image.Pixels, pixels);

  // The closing IEND chunk takes 12 bytes, so this also cuts 8 bytes before it. The image still
  // holds the first result, which the failed call must clear.
  std::vector<uint8_t> cut(png.begin(), png.end() - 20);
  EXPECT_NE(DecodePngImage(cut.data(), cut.size(), 16, image), "");
  EXPECT_TRUE(image.Pixels.empty());
  EXPECT_EQ(DecodePngImage(nullptr, 0, 16, image), "it is not a PNG image");
}

}  // namespace
