// levelshot: the whole level, screen by screen, stitched into one PNG.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace {

// A decoded picture with four bytes per pixel and rows stored top to bottom without padding, so
// the size of Rgba is Width * Height * 4.
struct Image {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  // Points at a pixel's red byte, with green, blue and alpha after it. In an 800 pixel wide
  // picture (176, 16) starts at byte (16 * 800 + 176) * 4 = 51904. Nothing checks the range, so
  // the tests compare the size or pick points inside the expected one.
  const uint8_t* At(int x, int y) const { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
};

// Reads in libpng's two steps: the first call takes the header, the second decodes into a buffer
// sized in between. Out is only meaningful when this returns true.
bool ReadPng(const std::string& FileName, Image& Out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, FileName.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which works out the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  Out.Width = static_cast<int>(image.width);
  Out.Height = static_cast<int>(image.height);
  Out.Rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, Out.Rgba.data(), 0, nullptr) != 0;
}

// Gives the command's exit code, or -1 when no shell could be started or it did not exit normally,
// so a crash is not mistaken for an expected code.
int RunCommand(const std::string& Command) {
  int status = std::system(Command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A white atlas: every tile takes the level's colours unchanged.
std::vector<TPackEntry> Pack(const std::string& LevelText) {
  // All names share one 32x32 rectangle at the corner of the 64x64 texture, which is enough
  // because every texel is white.
  std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}};
  for (int i = 1; i <= 6; ++i) rects.emplace_back("Back0" + std::to_string(i), 32, 32, 0, 0);
  rects.emplace_back("Solid", 32, 32, 0, 0);
  for (const char* hud : {"Mag", "Sight1", "Sight2"}) rects.emplace_back(hud, 32, 32, 0, 0);
  return {{"MegaTex.png", testing_support::EncodeRgbaPng(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255))},
          {"MegaTex.atl", testing_support::AtlasIndexBytes(rects)},
          testing_support::TextEntry("Level1", LevelText)};
}

TEST(DrawingLevelshot, StitchesEveryScreenOfAWideLevel) {
  // 25 cells (800 pixels) wide: the right part comes from a second screen.
  std::string text = "#" + std::string(23, '.') + "#\n" + std::string(25, '#') + "\n" +
                     "Width=25\nHeight=2\nBackWallColor=(0,0,255)\nSideWallColor=(255,0,0)\n";
  std::string pack = testing_support::WriteTestPack(Pack(text));
  std::string out = testing_support::MakeTempDir() + "/level1.png";
  ASSERT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --pack '" + pack + "' --level 1 --out '" + out + "'"), 0);
  Image shot;
  ASSERT_TRUE(ReadPng(out, shot));
  // 25 cells of 32 pixels make 800, and 2 rows make 64.
  EXPECT_EQ(shot.Width, 800);
  EXPECT_EQ(shot.Height, 64);
  // One column from each screen: cell 5 is sampled at x = 176, cell 22 at x = 720, past the 640
  // pixels of the first screen.
  for (int cx : {5, 22}) {
    SCOPED_TRACE(cx);
    const uint8_t* p = shot.At(32 * cx + 16, 16);
    EXPECT_LE(p[0], 3);
    EXPECT_LE(p[1], 3);
    EXPECT_GE(p[2], 252);
  }
  // Rock of the second screen in the side-wall colour.
  const uint8_t* rock = shot.At(32 * 20 + 16, 48);
  // Column 20 is the first one of the second screen, so a seam placed wrongly would show here.
  EXPECT_GE(rock[0], 252);
  EXPECT_LE(rock[2], 3);
}

TEST(DrawingLevelshot, LeavesOutTheMagazineAndTheSights) {
  // One screen of blue back wall; the hero's magazine would sit at (5, 457), his sights at the
  // screen's middle where levelshot puts the mouse.
  std::string text;
  // 20 by 15 cells fill exactly one 640x480 screen. The hero stands at the left edge in row 13,
  // which ends at y = 447, above the magazine's sample point.
  for (int row = 0; row < 15; ++row) text += std::string(row == 13 ? "@" : ".") + std::string(19, '.') + "\n";
  text += "Width=20\nHeight=15\nBackWallColor=(0,0,255)\n";
  std::string pack = testing_support::WriteTestPack(Pack(text));
  std::string out = testing_support::MakeTempDir() + "/level1.png";
  ASSERT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --pack '" + pack + "' --level 1 --out '" + out + "'"), 0);
  Image shot;
  ASSERT_TRUE(ReadPng(out, shot));
  // The first point lies just inside the magazine's corner, the second is the exact middle of the
  // screen. Both must show plain back wall.
  for (auto [x, y] : {std::pair{20, 465}, std::pair{320, 240}}) {
    const uint8_t* p = shot.At(x, y);
    EXPECT_LE(p[0], 3) << x << "," << y;
    EXPECT_GE(p[2], 252) << x << "," << y;
  }
}

TEST(Levelshot, HelpPrintsTheUsageAndExitsZero) {
  const std::string out = testing_support::MakeTempDir() + "/help.txt";
  // Only standard output is redirected, so usage text printed to standard error would fail the
  // checks below.
  ASSERT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --help > '" + out + "'"), 0);
  const std::string help = testing_support::ReadTextFile(out);
  for (const char* part : {"usage: levelshot", "--pack", "--level", "--out", "--ticks"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(DrawingLevelshot, DrawsALevelFromTheModFolderAsTheGameLoadsIt) {
  const std::string pack = testing_support::WriteTestPack(Pack("#\nWidth=1\nHeight=1\n"));
  const std::string mod = testing_support::MakeTempDir();
  // Level 1 replaced and level 2 added: each is drawn from the mod, blue back wall at its size.
  testing_support::WriteTextFile(mod + "/level1", std::string(30, '.') + "\nWidth=30\nHeight=1\nBackWallColor=(0,0,255)\n");
  // The two files differ in the case of their first letter, and both have to be found.
  testing_support::WriteTextFile(mod + "/Level2", "..\n..\nWidth=2\nHeight=2\nBackWallColor=(0,0,255)\n");
  for (auto [level, width, height] : {std::tuple{1, 960, 32}, std::tuple{2, 64, 64}}) {
    SCOPED_TRACE(level);
    // A new folder for each level, so a picture left by the previous pass cannot stand in for a
    // missing one.
    const std::string out = testing_support::MakeTempDir() + "/mod.png";
    ASSERT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --pack '" + pack + "' --mod '" + mod +
                         "' --level " + std::to_string(level) + " --out '" + out + "'"),
              0);
    Image shot;
    ASSERT_TRUE(ReadPng(out, shot));
    EXPECT_EQ(shot.Width, width);
    EXPECT_EQ(shot.Height, height);
    // The middle of the last column's top cell: x = 944 for level 1, which is on the second
    // screen, and x = 48 for level 2.
    EXPECT_GE(shot.At(width - 16, 16)[2], 252);
  }
  // Without the mod the pack has no level 2.
  EXPECT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --pack '" + pack + "' --level 2 --out '" +
                       testing_support::MakeTempDir() + "/none.png' 2>/dev/null"),
            2);
}

// The pack holds Level1 alone, so asking for 7 must end with exit code 2, not with a crash, which
// RunCommand reports as -1.
TEST(DrawingLevelshot, RejectsAMissingLevel) {
  std::string pack = testing_support::WriteTestPack(Pack("#\nWidth=1\nHeight=1\n"));
  std::string out = testing_support::MakeTempDir() + "/none.png";
  EXPECT_EQ(RunCommand(std::string("'") + GRIMHOLLOW_LEVELSHOT_PATH + "' --pack '" + pack + "' --level 7 --out '" + out +
                "' 2>/dev/null"),
            2);
}

}  // namespace
