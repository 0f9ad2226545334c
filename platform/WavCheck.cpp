/*
 * Reads a WAV file's header, refuses sounds outside the accepted formats and limits, and writes
 * the accepted ones out again with sizes that match their contents. CheckWav first walks the
 * chunks, noting where the format, fact and data bodies lie, then tests the format fields, and
 * only then builds the new file through PutChunk. The noted pointers lead into the caller's Data,
 * which must therefore not lie inside Clean.
 */
#include "platform/WavCheck.h"

#include <algorithm>

namespace platform::audio {

namespace {

// Values of the format chunk's first field. fmtExtensible is no encoding itself: CheckWav then
// reads the real one from further inside the chunk.
enum : uint16_t {
  fmtPcm = 1,
  fmtMsAdpcm = 2,
  fmtFloat = 3,
  fmtALaw = 6,
  fmtMuLaw = 7,
  fmtImaAdpcm = 0x11,
  fmtExtensible = 0xFFFE,
};

// Builds the number from the last byte down, as WAV stores the lowest first: 44 AC (hex) gives
// 0xAC44, or 44100. The caller makes sure the bytes exist; at most four fit.
uint32_t Le(const uint8_t* P, int Bytes) {
  uint32_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

void PutLe(std::vector<uint8_t>& Out, uint32_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

// Chunks start at even offsets, so an odd body gets a zero byte that Size does not count: 5 bytes
// of body take 14 in all.
void PutChunk(std::vector<uint8_t>& Out, const char* Id, const uint8_t* Body, uint32_t Size) {
  Out.insert(Out.end(), Id, Id + 4);
  PutLe(Out, Size, 4);
  Out.insert(Out.end(), Body, Body + Size);
  if (Size % 2) Out.push_back(0);
}

bool IsId(const uint8_t* P, const char* Id) { return std::equal(Id, Id + 4, P); }

// A chunk id as a message quotes it: bytes outside printable ASCII as \xNN.
std::string IdText(const uint8_t* P) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // A space counts as printable, so "fmt " is quoted as it stands, while a byte 9C becomes \x9C.
    if (P[i] >= 0x20 && P[i] < 0x7F) text += static_cast<char>(P[i]);
    else text.append("\\x").append(1, kHex[P[i] >> 4]).append(1, kHex[P[i] & 15]);
  }
  return text;
}

// The bit depths each encoding has; anything else is not a sound SDL decodes correctly.
bool BitsFit(uint16_t Format, uint16_t Bits) {
  // No accepted pair has 0 bits, which CheckWav relies on when it divides by the bits.
  switch (Format) {
    case fmtPcm: return Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
    case fmtFloat: return Bits == 32 || Bits == 64;
    case fmtALaw:
    case fmtMuLaw: return Bits == 8;
    case fmtMsAdpcm:
    case fmtImaAdpcm: return Bits == 4;
    default: return false;
  }
}

}  // namespace

bool IsWavFile(const uint8_t* Data, size_t Size) {
  // The size test must come before the ids are compared, as the second one reads up to byte 11.
  return Data != nullptr && Size >= 12 && IsId(Data, "RIFF") && IsId(Data + 8, "WAVE");
}

std::string CheckWav(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Clean) {
  // Emptied first, and filled only after the last test, so a refused sound leaves Clean empty.
  Clean.clear();
  if (!IsWavFile(Data, Size))
    return "it is not a WAV file (no RIFF/WAVE header)";
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* fact = nullptr;
  uint32_t factSize = 0;
  const uint8_t* data = nullptr;
  uint64_t dataSize = 0;
  // The RIFF size field is not trusted: the chunks are walked up to the file's real end.
  for (size_t at = 12; at + 8 <= Size && data == nullptr;) {
    const uint8_t* id = Data + at;
    const uint64_t claimed = Le(Data + at + 4, 4);
    const size_t bodyAt = at + 8;
    // Cannot go below zero, because the loop runs only while a whole 8-byte chunk head fits.
    const uint64_t present = Size - bodyAt;
    if (IsId(id, "data")) {
      data = Data + bodyAt;
      dataSize = std::min(claimed, present);
      break;
    }
    // Only the data chunk, handled above, may claim too much. Past this test a chunk's whole body
    // is present, so the later reads and copies need only check its size.
    if (claimed > present) return "its \"" + IdText(id) +
                                  "\" chunk claims " + std::to_string(claimed) + " bytes, more than the file holds";
    if (IsId(id, "fmt ") && fmt == nullptr) {
      fmt = Data + bodyAt;
      fmtSize = static_cast<uint32_t>(claimed);
    } else if (IsId(id, "fact") && fact == nullptr) {
      fact = Data + bodyAt;
      factSize = static_cast<uint32_t>(claimed);
    }
    // Skips the padding byte of an odd chunk: a 5-byte body at offset 20 puts the next chunk at
    // 26.
    at = bodyAt + static_cast<size_t>(claimed) + (claimed % 2);
  }
  // The fields read below end at byte 16 of the chunk.
  if (fmt == nullptr || fmtSize < 16) return "it has no complete \"fmt \" chunk before its data";
  if (data == nullptr) return "it has no \"data\" chunk";

  uint16_t format = static_cast<uint16_t>(Le(fmt, 2));
  const uint16_t channels = static_cast<uint16_t>(Le(fmt + 2, 2));
  const uint32_t rate = Le(fmt + 4, 4);
  const uint16_t blockAlign = static_cast<uint16_t>(Le(fmt + 12, 2));
  const uint16_t bits = static_cast<uint16_t>(Le(fmt + 14, 2));
  if (format == fmtExtensible) {
    if (fmtSize < 40) return "its extensible format chunk is cut short";
    format = static_cast<uint16_t>(Le(fmt + 24, 2));
  }
  if (format != fmtPcm && format != fmtFloat && format != fmtALaw && format != fmtMuLaw &&
      format != fmtMsAdpcm && format != fmtImaAdpcm)
    return "its encoding " + std::to_string(format) + " is not one the game plays";
  if (channels < 1 || channels > csWavMaxChannels)
    return "it has " + std::to_string(channels) + " channels (1 to " + std::to_string(csWavMaxChannels) + " are played)";
  // The lower limit also keeps rate from being 0 in the division that gives the seconds.
  if (rate < csWavMinRate || rate > csWavMaxRate)
    return "its rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(csWavMinRate) + " to " +
           std::to_string(csWavMaxRate) + " Hz";
  if (!BitsFit(format, bits)) return "its " + std::to_string(bits) + "-bit samples do not fit its encoding";
  if (blockAlign == 0) return "its block size is 0";

  // Only whole blocks are decoded; a sound without one has nothing to play.
  dataSize -= dataSize % blockAlign;
  if (dataSize == 0) return "it has no sound data";
  // 176400 bytes of 16-bit stereo make 44100 frames, one second at 44100 Hz. For the ADPCM
  // encodings this comes out somewhat high, since block headers are counted as samples.
  const uint64_t frames = dataSize * 8 / (static_cast<uint64_t>(bits) * channels);
  // Whole seconds are compared, so a sound of exactly 600 is refused and one just short of it
  // passes.
  if (frames / rate >= csWavMaxSeconds)
    return "it plays " + std::to_string(frames / rate) + " seconds, more than the " +
           std::to_string(csWavMaxSeconds) + " a sound may last";

  const uint32_t cleanFmtSize = std::min<uint32_t>(fmtSize, 0xFFFF);
  // The 40 covers the 12-byte file header, three chunk heads of 8 and up to three padding bytes,
  // 39 in all.
  Clean.reserve(static_cast<size_t>(dataSize) + cleanFmtSize + factSize + 40);
  Clean.insert(Clean.end(), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  PutChunk(Clean, "fmt ", fmt, cleanFmtSize);
  if (fact != nullptr) PutChunk(Clean, "fact", fact, factSize);
  PutChunk(Clean, "data", data, static_cast<uint32_t>(dataSize));
  // The RIFF size leaves out the first 8 bytes and is known only now, so it replaces the zeros
  // written above. A 16-byte format chunk and 1000 bytes of data make 1044 bytes and a size of
  // 1036.
  const uint32_t riffSize = static_cast<uint32_t>(Clean.size() - 8);
  for (int i = 0; i < 4; ++i) Clean[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return std::string();
}

}  // namespace platform::audio
