/*
 * Lays resources out in one flat image, compresses that image and writes it to disk. WritePackFile
 * rejects long names first, then passes BuildPackImage's result through CompressPack and writes it
 * in a single call. CompressPack signals failure with an empty vector, which WritePackFile turns
 * into a message and false.
 */
#include "engine/PackWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "engine/Storage.h"
#include "platform/Files.h"

namespace {

// Writes the low byte first on any host. Out must already reach At + Bytes, since nothing grows
// here; 0x0110 in 4 bytes becomes 10 01 00 00.
void PutLE(std::vector<uint8_t>& Out, size_t At, uint64_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out[At + static_cast<size_t>(i)] = static_cast<uint8_t>(Value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> BuildPackImage(const std::vector<TPackEntry>& Entries) {
  // Resource offsets count from the start of the image, so with 272-byte entries and two resources
  // the first one starts at 4 + 2 * 272 = 548.
  const size_t dirSize = 4 + sizeof(TStorageItems) * Entries.size();
  size_t total = dirSize;
  for (const TPackEntry& e : Entries) total += e.Bytes.size();

  std::vector<uint8_t> image(total, 0);
  PutLE(image, 0, Entries.size(), 4);
  size_t offset = dirSize;
  for (size_t i = 0; i < Entries.size(); ++i) {
    const TPackEntry& e = Entries[i];
    const size_t at = 4 + sizeof(TStorageItems) * i;
    // The length has one byte and the name field ends at byte 256 of the entry, so 255 is the most
    // that fits. WritePackFile refuses longer names; a direct caller gets them cut.
    const size_t len = e.Name.size() > 255 ? 255 : e.Name.size();
    image[at] = static_cast<uint8_t>(len);
    std::memcpy(&image[at + 1], e.Name.data(), len);
    PutLE(image, at + 256, offset, 8);
    PutLE(image, at + 264, e.Bytes.size(), 8);
    // An empty last resource has an offset equal to the image size, where indexing would be out of
    // range; its entry still records the offset with size 0.
    if (!e.Bytes.empty()) std::memcpy(&image[offset], e.Bytes.data(), e.Bytes.size());
    offset += e.Bytes.size();
  }
  return image;
}

std::vector<uint8_t> CompressPack(const std::vector<uint8_t>& Image) {
  uLongf size = compressBound(static_cast<uLong>(Image.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, Image.data(), static_cast<uLong>(Image.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // compress2 has replaced the worst-case bound in size with the real length, so this drops the
  // unused tail.
  out.resize(size);
  return out;
}

bool WritePackFile(const std::string& AFileName, const std::vector<TPackEntry>& Entries) {
  for (const TPackEntry& e : Entries) {
    if (e.Name.size() > 255) {
      std::fprintf(stderr, "%s: resource name longer than 255 characters: %s\n", AFileName.c_str(), e.Name.c_str());
      return false;
    }
  }
  std::vector<uint8_t> packed = CompressPack(BuildPackImage(Entries));
  if (packed.empty()) {
    std::fprintf(stderr, "%s: cannot compress the pack\n", AFileName.c_str());
    return false;
  }
  std::string why;
  std::FILE* out = platform::CreateRegularFile(AFileName, why);
  const bool written = out && std::fwrite(packed.data(), 1, packed.size(), out) == packed.size();
  // fclose flushes what is still buffered, so a full disk may show only here; a null out carries
  // that failure into the check below.
  if (out && std::fclose(out) != 0) out = nullptr;
  if (!out || !written) {
    std::fprintf(stderr, "%s: cannot write the pack file\n", AFileName.c_str());
    return false;
  }
  return true;
}
