/*
 * Unpacks a zlib stream in 64 KB pieces, pulling input from a callback and appending to Out until
 * the stream ends, fails or passes Limit. InflateBytes feeds the same loop from memory.
 */
#include "engine/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

TInflateResult Inflate(const TReadPacked& Read, uint64_t Limit, std::vector<uint8_t>& Out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return TInflateResult::NotZlib;
  std::vector<uint8_t> inBuf(1 << 16);
  std::vector<uint8_t> outBuf(1 << 16);
  // Stands when Read runs dry before the stream's end.
  TInflateResult result = TInflateResult::CutShort;
  bool done = false;
  while (!done) {
    const size_t got = Read(inBuf.data(), inBuf.size());
    if (got == 0) break;
    zs.next_in = inBuf.data();
    zs.avail_in = static_cast<uInt>(got);
    // A full output buffer may leave data inside the inflater even once the input is used up.
    do {
      zs.next_out = outBuf.data();
      zs.avail_out = static_cast<uInt>(outBuf.size());
      const int rc = inflate(&zs, Z_NO_FLUSH);
      const size_t produced = outBuf.size() - zs.avail_out;
      // Out is not cleared, so bytes already in it count towards Limit and must not exceed it on
      // entry. With Limit 100000 and 65536 bytes in Out, 34464 still fit; one byte more is
      // TooLarge.
      if (produced > Limit - Out.size()) {
        Out.insert(Out.end(), outBuf.data(), outBuf.data() + (Limit - Out.size()));
        result = TInflateResult::TooLarge;
        done = true;
        break;
      }
      Out.insert(Out.end(), outBuf.data(), outBuf.data() + produced);
      if (rc == Z_STREAM_END) {
        result = TInflateResult::Complete;
        done = true;
        break;
      }
      if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
        result = TInflateResult::NotZlib;
        done = true;
        break;
      }
      // Not a fault in the data: the inflater can't go on without more input, so the outer loop
      // reads again.
      if (rc == Z_BUF_ERROR) break;
    } while (zs.avail_in > 0 || zs.avail_out == 0);
  }
  inflateEnd(&zs);
  return result;
}

TInflateResult InflateBytes(const uint8_t* AData, size_t ASize, uint64_t Limit, std::vector<uint8_t>& Out) {
  size_t position = 0;
  const TReadPacked read = [&](uint8_t* Buffer, size_t Count) {
    const size_t n = std::min(Count, ASize - position);
    if (n > 0) std::memcpy(Buffer, AData + position, n);
    position += n;
    return n;
  };
  return Inflate(read, Limit, Out);
}
