// levelshot: draws a whole level of the pack into one PNG, screen by screen, with the game's
// own renderer on a hidden window, so that a level can be looked at without playing to it.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Services.h"
#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/OffscreenGL.h"
#include "render/uOGL.h"

namespace {

const char* const kUsage = "usage: levelshot --pack PACK [--mod DIR] --level N --out FILE.png [--ticks N]\n";
const char* const kHelp =
    "Draws the whole of level N of PACK into one PNG, screen by screen, with the game's own\n"
    "renderer (it needs a display: run it under xvfb-run on a machine without one).\n"
    "  --pack PACK    the resource pack, Grimhollow.scd\n"
    "  --mod DIR      the mod folder, whose files answer before the pack's as in the game\n"
    "  --level N      the level's number; 0 is the menu\n"
    "  --out FILE     the PNG to write\n"
    "  --ticks N      game ticks to run before drawing (default 30), so that decors and enemies move\n"
    "  --help         this text\n"
    "The hero stands at the level's entry; the magazine, the counters and the sights are left out.\n"
    "Exit code 0 on success, 1 when drawing or writing fails, 2 for bad arguments.\n";

// Ends the process with code 2 and the usage text. Failures in drawing or writing print their own
// message and return 1 from main instead.
[[noreturn]] void Fail(const std::string& Why) {
  std::cerr << "levelshot: " << Why << "\n" << kUsage;
  std::exit(2);
}

// The upper limit makes the cast to int exact. Negative numbers are refused, which leaves -1 free
// in main to mean that no level was given.
int NumberArg(const std::string& Option, const std::string& Text) {
  int64_t v = 0;
  if (!ParseDecimal(Text, 0, INT32_MAX, v)) Fail(Option + " needs a number of 0 or more, not " + QuoteToken(Text));
  return static_cast<int>(v);
}

// A PNG written a band of rows at a time, so that a picture of any level size needs only one
// band in memory.
class TPngWriter {
 public:
  // False means the writer is already cleaned up and must not be used again, since FPng is then
  // null.
  bool Open(const std::string& FileName, int Width, int Height) {
    FFile = std::fopen(FileName.c_str(), "wb");
    if (!FFile) return false;
    FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    FInfo = FPng ? png_create_info_struct(FPng) : nullptr;
    // libpng reports errors by jumping back to the last setjmp, whose function must still be
    // running; that is why each public method sets its own. The null test comes first because
    // png_jmpbuf needs a valid FPng.
    if (!FInfo || setjmp(png_jmpbuf(FPng))) return Abandon();
    png_init_io(FPng, FFile);
    png_set_IHDR(FPng, FInfo, Width, Height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(FPng, FInfo);
    FWidth = Width;
    return true;
  }
  // Rgba holds rows of FWidth * 4 bytes without padding, top row first. Only the first Rows of
  // them are written, so the buffer may be larger, and the Rows of all calls must add up to the
  // Height given to Open.
  bool WriteRows(const std::vector<uint8_t>& Rgba, int Rows) {
    if (setjmp(png_jmpbuf(FPng))) return Abandon();
    for (int y = 0; y < Rows; ++y)
      png_write_row(FPng, const_cast<png_bytep>(&Rgba[static_cast<size_t>(y) * FWidth * 4]));
    return true;
  }
  bool Close() {
    if (setjmp(png_jmpbuf(FPng))) return Abandon();
    png_write_end(FPng, nullptr);
    png_destroy_write_struct(&FPng, &FInfo);
    // fclose writes out what is still buffered, so a full disk may show up only here; its result
    // decides whether the picture counts as written.
    const bool ok = std::fclose(FFile) == 0;
    FFile = nullptr;
    return ok;
  }

 private:
  // Also serves an Open that got only part of the way: png_destroy_write_struct accepts null
  // structs and sets the pointers it frees to null.
  bool Abandon() {
    png_destroy_write_struct(&FPng, &FInfo);
    if (FFile) std::fclose(FFile);
    FFile = nullptr;
    return false;
  }
  FILE* FFile = nullptr;
  png_structp FPng = nullptr;
  png_infop FInfo = nullptr;
  int FWidth = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pack, mod, out;
  int level = -1, ticks = 30;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--pack") pack = value();
    else if (arg == "--mod") mod = value();
    else if (arg == "--level") level = NumberArg(arg, value());
    else if (arg == "--out") out = value();
    else if (arg == "--ticks") ticks = NumberArg(arg, value());
    else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    } else Fail("unknown argument " + QuoteToken(arg));
  }
  if (pack.empty() || out.empty() || level < 0) Fail("--pack, --level and --out are required");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(pack, ec)) Fail("pack file \"" + pack + "\" does not exist");
  if (!mod.empty() && !std::filesystem::is_directory(mod, ec)) Fail("mod folder \"" + mod + "\" is not a folder");

  // A settings folder of its own: the shot must not touch the player's progress.
  std::string appData = (std::filesystem::temp_directory_path() / "levelshot-XXXXXX").string();
  if (!mkdtemp(appData.data())) Fail("cannot make a temporary folder");
  setenv("APPDATA", appData.c_str(), 1);
  setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
  platform::audio::UseNoDevice(true);

  platform::OffscreenGL window;
  if (!window.Open(640, 480, false)) {
    std::cerr << "levelshot: no display for drawing (run under xvfb-run): " << window.Error() << "\n";
    return 1;
  }
  std::filesystem::path packPath = std::filesystem::absolute(pack);
  Global = new TVars();
  Settings = new TSettings(packPath.parent_path().string() + "/");
  Storage = new TStorage(packPath.string());
  if (!Storage->LoadResource()) Fail("cannot read the pack \"" + pack + "\"");
  if (!mod.empty()) AttachModFolder(mod);
  // Loading a missing level would fall back to the menu: ask the pack first.
  if (!Storage->HasRes(LevelResName(level)))
    Fail((mod.empty() ? "the pack has no level " : "neither the mod folder nor the pack has level ") +
         std::to_string(level));
  Sound = new TSound(0);
  OGL = new TOGL(window.WindowHandle());
  // The picture is read back from the window's own GL buffer.
  Settings->SetValue("Window", "Present", "gl");
  OGL->Init(nullptr, nullptr);
  OGL->Resize(640, 480);
  Rng.Seed(1);
  ShowHud = false;
  TheGame.Create();
  // A picture of the level is no play of it: no progress, no first-start hints over it.
  TheGame.RecordProgress = false;
  TheGame.SetGameState(level == 0 ? gsMenu : gsGame);
  if (level > 0) Level.Load(level);
  OGL->Active = true;
  for (int t = 0; t < ticks; ++t) {
    Input.Update(TPoint{320, 240}, 0);
    TheGame.Update();
  }

  const int width = Level.Width * 32, height = Level.Height * 32;
  if (width == 0 || height == 0) {
    std::cerr << "levelshot: level " << level << " has no cells to draw\n";
    return 1;
  }
  // One band of screens at a time, each written out before the next is drawn.
  TPngWriter png;
  bool ok = png.Open(out, width, height);
  std::vector<uint8_t> band(static_cast<size_t>(width) * 480 * 4, 0);
  for (int top = 0; ok && top < height; top += 480) {
    const int rows = std::min(480, height - top);
    for (int left = 0; left < width; left += 640) {
      // Point the camera so that the screen's top-left shows (left, top).
      Camera.CurrentPoint = TPoint{left - Camera.HitBox.Left, top - Camera.HitBox.Top};
      OGL->Clear();
      OGL->Blend(blSub);
      TheGame.Render();
      std::vector<uint8_t> screen = window.ReadPixels();
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 640 && left + x < width; ++x)
          for (int c = 0; c < 4; ++c)
            band[(static_cast<size_t>(y) * width + left + x) * 4 + c] =
                c == 3 ? 255 : screen[(static_cast<size_t>(y) * 640 + x) * 4 + c];
    }
    ok = png.WriteRows(band, rows);
  }
  if (!ok || !png.Close()) {
    std::cerr << "levelshot: cannot write \"" << EscapeForMessage(out) << "\"\n";
    std::remove(out.c_str());
    return 1;
  }
  platform::DestroyGLContext();
  FreeServices();
  window.Close();
  std::filesystem::remove_all(appData, ec);
  return 0;
}
