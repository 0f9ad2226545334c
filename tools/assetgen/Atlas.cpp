/*
 * Places images in one power-of-two atlas and converts the placement to index bytes and back.
 * PackAtlas sorts a list of image numbers, lets Shelve try each width, keeps the best result and
 * copies the pixels. Only the numbers are sorted: entries stay in input order, and their position
 * is the id that AtlasIndexBytes writes. ParseAtlasIndex reads by fixed offsets, so the two must
 * change together.
 */
#include "tools/assetgen/Atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

constexpr int cPadding = 2;  // keeps linear minification from sampling a neighbour
constexpr int cMaxSize = 2048;

// Places every image on shelves of the given width; answers the height used, or -1 when
// an image is wider than the shelf.
int Shelve(const std::vector<std::pair<std::string, const TImage*>>& Images, const std::vector<size_t>& Order,
           int Width, std::vector<TAtlasEntry>& Out) {
  // x and y are the next free corner; shelf is the height of the tallest image on the current
  // shelf, padding included.
  int x = 0, y = 0, shelf = 0;
  for (size_t i : Order) {
    const TImage& img = *Images[i].second;
    const int w = img.Width + cPadding, h = img.Height + cPadding;
    // Padding counts against the width, so the widest image for a 128-pixel shelf is 126.
    if (w > Width) return -1;
    if (x + w > Width) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    // Stored under the image's own number, not its turn in the order, so Out must already hold one
    // slot per image.
    Out[i] = TAtlasEntry{Images[i].first, x, y, img.Width, img.Height};
    x += w;
    shelf = std::max(shelf, h);
  }
  return y + shelf;
}

void PutInt(std::vector<uint8_t>& B, int32_t v) {
  for (int i = 0; i < 4; ++i) B.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& B, double v) {
  // The bits are copied unchanged and written low byte first, whatever the byte order of the
  // machine.
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) B.push_back(uint8_t(bits >> (8 * i)));
}

// The top byte is widened to unsigned first, as shifting 128 or more by 24 would overflow an int.
// Four FF bytes give -1.
int32_t GetInt(const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

}  // namespace

bool PackAtlas(const std::vector<std::pair<std::string, const TImage*>>& Images, TAtlas& AAtlas) {
  std::vector<size_t> order(Images.size());
  std::iota(order.begin(), order.end(), 0);
  // Tall images first leave less waste on each shelf. The stable sort keeps images of equal size
  // in the given order, so the layout is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const TImage& A = *Images[a].second;
    const TImage& B = *Images[b].second;
    if (A.Height != B.Height) return A.Height > B.Height;
    return A.Width > B.Width;
  });
  int bestW = 0, bestH = 0;
  std::vector<TAtlasEntry> best;
  for (int w = 128; w <= cMaxSize; w *= 2) {
    std::vector<TAtlasEntry> placed(Images.size());
    const int used = Shelve(Images, order, w, placed);
    if (used < 0) continue;
    // Rounds up to a power of two: 300 rows used give a height of 512.
    int h = 1;
    while (h < used) h *= 2;
    if (h > cMaxSize) continue;
    // Smallest area first, then the squarer image.
    if (best.empty() || int64_t(w) * h < int64_t(bestW) * bestH ||
        (int64_t(w) * h == int64_t(bestW) * bestH && std::max(w, h) < std::max(bestW, bestH))) {
      bestW = w;
      bestH = h;
      best = placed;
    }
  }
  // An empty image list ends here too, since its placement is empty.
  if (best.empty()) {
    std::fprintf(stderr, "atlas: the sprites do not fit in %d x %d\n", cMaxSize, cMaxSize);
    return false;
  }
  AAtlas.Image = TImage(bestW, bestH);
  AAtlas.Entries = best;
  for (size_t i = 0; i < Images.size(); ++i)
    for (int y = 0; y < best[i].Height; ++y)
      for (int x = 0; x < best[i].Width; ++x)
        AAtlas.Image.Set(best[i].X + x, best[i].Y + y, Images[i].second->Get(x, y));
  return true;
}

std::vector<uint8_t> AtlasIndexBytes(const TAtlas& AAtlas) {
  std::vector<uint8_t> b;
  PutInt(b, int32_t(AAtlas.Entries.size()));
  for (size_t i = 0; i < AAtlas.Entries.size(); ++i) {
    const TAtlasEntry& e = AAtlas.Entries[i];
    // An entry takes 62 bytes: id 4, name length 1, name 25, four integers 16 and two doubles 16.
    // Longer names are cut to 25 bytes.
    PutInt(b, int32_t(i));
    const size_t len = std::min<size_t>(e.Name.size(), 25);
    b.push_back(uint8_t(len));
    for (size_t k = 0; k < 25; ++k) b.push_back(k < len ? uint8_t(e.Name[k]) : 0);
    PutInt(b, e.Width);
    PutInt(b, e.Height);
    PutInt(b, e.X);
    PutInt(b, e.Y);
    // Half the width and height, the centre of the sprite measured from its own corner.
    PutDouble(b, e.Width / 2.0);
    PutDouble(b, e.Height / 2.0);
  }
  return b;
}

bool ParseAtlasIndex(const std::vector<uint8_t>& Bytes, std::vector<TAtlasEntry>& AEntries) {
  if (Bytes.size() < 4) return false;
  const uint32_t count = uint32_t(GetInt(Bytes.data()));
  // A negative count turns into a huge unsigned one and fails the size test. Extra bytes after the
  // last entry are accepted, and on failure AEntries keeps its old content.
  if (count == 0 || Bytes.size() < 4 + size_t(count) * 62) return false;
  AEntries.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = Bytes.data() + 4 + size_t(i) * 62;
    TAtlasEntry e;
    // Bounds a length byte above 25 to the name field. The stored id and the centre are skipped,
    // as the position gives the id.
    e.Name.assign(reinterpret_cast<const char*>(p + 5), std::min<int>(p[4], 25));
    e.Width = GetInt(p + 30);
    e.Height = GetInt(p + 34);
    e.X = GetInt(p + 38);
    e.Y = GetInt(p + 42);
    AEntries.push_back(e);
  }
  return true;
}
