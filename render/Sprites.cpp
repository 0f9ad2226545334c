/*
 * Loads the sprite atlas from the resource pack and draws its rectangles as immediate-mode GL
 * quads. The image goes from the pack through a memory stream and the PNG decoder into one
 * texture, while the index becomes a list of records whose position is the sprite id, plus a
 * lookup by name. A draw call checks the id, turns the record into texture coordinates, skips
 * quads outside the view and then sends the rest. The draw calls bind no texture themselves: they
 * rely on the atlas still being bound, as loading and SampleNearest leave it.
 */
#include "render/Sprites.h"

#include "render/GL.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Storage.h"
#include "engine/Text.h"
#include "platform/Paths.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/PngImage.h"

namespace {

// Larger images are refused before anything is allocated for them.
constexpr uint32_t csMaxImageSide = 16384;

// Guards the GL calls below, so that loading and drawing also work as no-ops in a run without a
// window.
bool HasGLContext() { return OGL != nullptr && OGL->HasContext(); }

uint32_t MaxTextureSide() {
  GLint glMax = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
  // A failed query leaves glMax at 0, and the fixed limit then stands alone. Otherwise the smaller
  // one counts: 8192 from the driver gives 8192, 32768 gives 16384.
  if (glMax <= 0) return csMaxImageSide;
  return std::min(csMaxImageSide, static_cast<uint32_t>(glMax));
}

// Why the last TTexture::LoadFromStream failed, for the message that stops the game.
std::string LastTextureError;

[[noreturn]] void StopGame(const std::string& Text) {
  platform::FatalMessage(Text);
  std::exit(1);
}

// One sprite quad, its corners from the top-left clockwise.
void TexturedQuad(const TTexRect& r, double Left, double Top, double Right, double Bottom) {
  glBegin(GL_QUADS);
  glTexCoord2d(r.s, r.t);
  glVertex2d(Left, Top);
  glTexCoord2d(r.s1, r.t);
  glVertex2d(Right, Top);
  glTexCoord2d(r.s1, r.t1);
  glVertex2d(Right, Bottom);
  glTexCoord2d(r.s, r.t1);
  glVertex2d(Left, Bottom);
  glEnd();
}

// Whether a quad spanning [X0, X1] x [Y0, Y1] (in either order) can cover a pixel of View;
// the others are not sent at all.
bool InView(const TViewArea& View, double X0, double X1, double Y0, double Y1) {
  // The comparisons are strict, so a quad that only touches an edge is skipped: one from -32 to 0
  // fails against View.X0 = 0. Taking min and max lets a negative scale mirror the quad.
  return std::max(X0, X1) > View.X0 && std::min(X0, X1) < View.X1 && std::max(Y0, Y1) > View.Y0 &&
         std::min(Y0, Y1) < View.Y1;
}

// These states stay set after the draw. The alpha function and blending are not touched, so
// whatever was set before applies.
void BeginTextured() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace

// On failure the fields stay at the zeros Init wrote, and TexRectOf then refuses every sprite.
// Without a context the answer is true with the same zero size.
bool TTexture::LoadFromStream(TMemoryStream& AStream) {
  Init();
  LastTextureError.clear();
  // Without a GL context nothing would ever sample the image, so it is not even decoded.
  if (!HasGLContext()) return true;
  // A position past the end is pulled back to it, otherwise the unsigned subtraction below would
  // wrap to a huge length.
  const size_t start = std::min(AStream.Position, AStream.Size());
  TImage image;
  LastTextureError = DecodePngImage(AStream.Data.data() + start, AStream.Size() - start, MaxTextureSide(), image);
  if (!LastTextureError.empty()) return false;
  const uint32_t w = image.Width, h = image.Height;
  Width = w;
  Height = h;
  GLuint name = 0;
  glGenTextures(1, &name);
  ID = name;
  glBindTexture(GL_TEXTURE_2D, name);
  // The minifying filter has to be set: GL's default expects mipmaps, and with only level 0
  // uploaded the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.Pixels.data());
  return true;
}

void TSpriteItem::Init() { std::memset(this, 0, sizeof(*this)); }

// The length byte is capped at the 25 characters the field holds, so a damaged value of 200 cannot
// read into Width.
std::string TSpriteItem::NameText() const {
  const size_t length = std::min<size_t>(Name[0], 25);
  return std::string(reinterpret_cast<const char*>(Name + 1), length);
}

// Leaves FMegaTex alone, which lets loadAtlas call this after the image has been loaded.
void TSprites::Clear() {
  Items.clear();
  FNames.Clear();
  FontID = -1;
}

bool TSprites::LoadFromStream() {
  if (!LoadImage()) return false;
  TMemoryStream stream;
  if (Storage) Storage->GetRes("MegaTex.atl", stream);
  return loadAtlas(stream);
}

// With a context, a missing or unusable image ends the game here instead of returning. Without
// one, loadMegatex succeeds without looking at the stream.
bool TSprites::LoadImage() {
  TMemoryStream stream;
  const bool imageFound = Storage != nullptr && Storage->GetRes("MegaTex.png", stream);
  // The headless runner draws nothing, so only a game with a GL context needs the image.
  if (!imageFound && HasGLContext()) {
    if (Storage && !Storage->Loaded())
      StopGame("The resource pack " + Storage->FileName() + " is missing or cannot be read.");
    StopGame("The atlas image \"MegaTex.png\" is missing from the resource pack" +
             (Storage ? " " + Storage->FileName() : std::string()) + ".");
  }
  // Decoding begins at the stream's position, so it must be at the start of the image.
  stream.Position = 0;
  if (!loadMegatex(stream)) {
    if (HasGLContext())
      StopGame("The atlas image \"MegaTex.png\" in the resource pack cannot be used: " + LastTextureError + ".");
    return false;
  }
  return true;
}

bool TSprites::loadMegatex(TMemoryStream& AStream) {
  FMegaTex.Init();
  return FMegaTex.LoadFromStream(AStream);
}

// The data is a four-byte count, lowest byte first, then packed 62-byte records copied straight
// into TSpriteItem. Changing that struct's layout changes the file format.
bool TSprites::loadAtlas(TMemoryStream& AStream) {
  Clear();
  AStream.Position = 0;
  uint8_t countBytes[4];
  if (AStream.Read(countBytes, 4) < 4) return false;
  const uint32_t count = static_cast<uint32_t>(countBytes[0]) | static_cast<uint32_t>(countBytes[1]) << 8 |
                         static_cast<uint32_t>(countBytes[2]) << 16 | static_cast<uint32_t>(countBytes[3]) << 24;
  if (count == 0) return false;
  // A count beyond the data would only add all-zero entries; those the data cannot reach
  // are not made, so a damaged count cannot exhaust memory.
  const size_t reachable = (AStream.Size() - AStream.Position + sizeof(TSpriteItem) - 1) / sizeof(TSpriteItem);
  // The division above rounds up, so a cut-off last record still gets an entry: 130 bytes left
  // make (130 + 61) / 62 = 3 entries, the third with 6 bytes read and the rest zero.
  const size_t entries = std::min<size_t>(count, reachable);
  Items.resize(entries);
  for (size_t i = 0; i < entries; ++i) {
    Items[i].Init();
    AStream.Read(&Items[i], sizeof(TSpriteItem));
    const std::string name = Items[i].NameText();
    FNames.Add(name, static_cast<int32_t>(i));
    // A later entry of this name replaces an earlier one; with none, FontID stays -1 and TextOut
    // draws nothing.
    if (SameText(name, "Font")) FontID = static_cast<int32_t>(i);
  }
  return true;
}

bool TSprites::TexRectOf(uint32_t Id, TFlip Flip, TTexRect& Rect) const {
  if (Id == 0 || Id >= Items.size()) return false;
  const TSpriteItem& item = Items[Id];
  // In 64 bits, since a damaged index may hold any 32-bit values.
  const int64_t left = item.TexCoorS, top = item.TexCoorT;
  const int64_t right = left + item.Width, bottom = top + item.Height;
  if (item.Width < 0 || item.Height < 0 || left < 0 || top < 0 || right > FMegaTex.Width ||
      bottom > FMegaTex.Height || FMegaTex.Width == 0 || FMegaTex.Height == 0)
    return false;
  const double W = FMegaTex.Width, H = FMegaTex.Height;
  // Left and right move inwards a little to keep off the neighbouring sprites. In a texture 1024
  // wide, a sprite at 64 with width 32 gets s = 0.0626 and s1 = 0.09365, about a tenth of a texel
  // in from each side.
  Rect = TTexRect{left / W + dCorrection, right / W - dCorrection, top / H, bottom / H};
  // Swapping after the inset keeps it pointing inwards; both flags together give a half turn.
  if (Flip & flHoriz) std::swap(Rect.s, Rect.s1);
  if (Flip & flVert) std::swap(Rect.t, Rect.t1);
  return true;
}

// A blank name gives -1, which as an unsigned Id lies past the last entry, so the draw calls
// ignore it.
int32_t TSprites::GetIdByName(const std::string& AName) const {
  const std::string name = Trim(AName);
  return name.empty() ? -1 : FNames.Find(name);
}

void TSprites::Draw(uint32_t Id, int32_t x, int32_t y, double Angle, double CenterX, double CenterY, TFlip Flip,
                    double Sx, double Sy) const {
  if (Id == 0 || Id >= Items.size() || !HasGLContext()) return;
  TTexRect r;
  if (!TexRectOf(Id, Flip, r)) return;
  const TSpriteItem& item = Items[Id];
  const double w = item.Width, h = item.Height;
  // (x, y) is the pivot, and the quad's middle lies CenterX scaled widths from it. With a width of
  // 32 and Sx = 1, CenterX = 0 spans -16 to 16 and CenterX = 0.5 spans 0 to 32.
  const double left = Sx * w * CenterX - Sx * w * 0.5;
  const double right = Sx * w * CenterX + Sx * w * 0.5;
  const double top = Sy * h * CenterY - Sy * h * 0.5;
  const double bottom = Sy * h * CenterY + Sy * h * 0.5;
  if (Angle == 0) {
    if (!InView(View, x + left, x + right, y + top, y + bottom)) return;
  } else {
    // Turned about (x, y), the quad stays within the circle through its farthest corner.
    const double reach = std::hypot(std::max(std::abs(left), std::abs(right)), std::max(std::abs(top), std::abs(bottom)));
    if (!InView(View, x - reach, x + reach, y - reach, y + reach)) return;
  }
  BeginTextured();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Moving first and rotating second makes the quad turn about (x, y); the angle is in degrees.
  glTranslated(x, y, 0.0);
  glRotated(Angle, 0.0, 0.0, 1.0);
  TexturedQuad(r, left, top, right, bottom);
  glPopMatrix();
}

void TSprites::DrawStatic(uint32_t Id, int32_t x, int32_t y, TFlip Flip, double Sx, double Sy) const {
  if (Id == 0 || Id >= Items.size() || !HasGLContext()) return;
  TTexRect r;
  if (!TexRectOf(Id, Flip, r)) return;
  const TSpriteItem& item = Items[Id];
  if (!InView(View, x, x + item.Width * Sx, y, y + item.Height * Sy)) return;
  BeginTextured();
  glMatrixMode(GL_MODELVIEW);
  // Unlike Draw, this replaces the modelview matrix without restoring it, so the translation
  // remains afterwards.
  glLoadIdentity();
  glTranslated(x, y, 0.0);
  TexturedQuad(r, 0.0, 0.0, item.Width * Sx, item.Height * Sy);
}

void TSprites::CamDraw(uint32_t Id, int32_t x, int32_t y, double Angle, double CenterX, double CenterY, TFlip Flip,
                       double Sx, double Sy) const {
  const TPoint upperLeft = Camera.GetUpperLeft();
  // View is in camera space, so the offset comes off before Draw tests visibility: x = 1000 with
  // the camera's left edge at 900 is drawn at 100.
  Draw(Id, x - upperLeft.X, y - upperLeft.Y, Angle, CenterX, CenterY, Flip, Sx, Sy);
}

void TSprites::CamDrawStatic(uint32_t Id, int32_t x, int32_t y, TFlip Flip, double Sx, double Sy) const {
  const TPoint upperLeft = Camera.GetUpperLeft();
  DrawStatic(Id, x - upperLeft.X, y - upperLeft.Y, Flip, Sx, Sy);
}

// The filter belongs to the texture object and lasts until the next call or a reload, which starts
// at linear again.
void TSprites::SampleNearest(bool Nearest) const {
  if (!HasGLContext() || FMegaTex.ID == 0) return;
  glBindTexture(GL_TEXTURE_2D, FMegaTex.ID);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Nearest ? GL_NEAREST : GL_LINEAR);
}

void TSprites::TextOut(const std::string& AText, int32_t x, int32_t y) const {
  if (FontID < 0 || static_cast<size_t>(FontID) >= Items.size() || Trim(AText).empty() || !HasGLContext()) return;
  const TSpriteItem& font = Items[static_cast<size_t>(FontID)];
  // The 16 x 16 grid of 8 x 16 glyphs must lie inside the texture, like any sprite.
  if (font.TexCoorS < 0 || font.TexCoorT < 0 || int64_t{font.TexCoorS} + 128 > FMegaTex.Width ||
      int64_t{font.TexCoorT} + 256 > FMegaTex.Height)
    return;
  const double W = FMegaTex.Width, H = FMegaTex.Height;
  BeginTextured();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(x, y, 0.0);
  glBegin(GL_QUADS);
  for (size_t i = 0; i < AText.size(); ++i) {
    // The cast keeps bytes above 127 from turning negative. The byte then picks the cell: 65 is
    // column 1, row 4, at (8, 64) inside the font. Line breaks get a cell like any other byte, so
    // text stays on one line.
    const unsigned c = static_cast<uint8_t>(AText[i]);
    const double gw = cGlyphWidth, gh = cGlyphHeight;
    const double u = font.TexCoorS + gw * (c % 16), v = font.TexCoorT + gh * (c / 16);
    const double left = gw * static_cast<double>(i);
    glTexCoord2d(u / W, v / H);
    glVertex2d(left, 0.0);
    glTexCoord2d((u + gw) / W, v / H);
    glVertex2d(left + gw, 0.0);
    glTexCoord2d((u + gw) / W, (v + gh) / H);
    glVertex2d(left + gw, gh);
    glTexCoord2d(u / W, (v + gh) / H);
    glVertex2d(left, gh);
  }
  glEnd();
}
