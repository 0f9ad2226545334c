#pragma once
// Deflate never packs more than 1032 bytes into one (a 258-byte match in two bits): no zlib
// stream, whole or cut short, inflates to more than that many times its own size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr uint64_t csMaxDeflateRatio = 1032;

enum class TInflateResult { Complete, CutShort, NotZlib, TooLarge };

// Reads up to Count bytes of the packed data into Buffer; answers how many (0 at the end).
using TReadPacked = std::function<size_t(uint8_t* Buffer, size_t Count)>;

// Inflates the whole zlib stream into Out, but never past Limit bytes. A stream that ends
// early keeps what it gave; bytes after the end of the stream are ignored.
TInflateResult Inflate(const TReadPacked& Read, uint64_t Limit, std::vector<uint8_t>& Out);
// The same from bytes in memory.
TInflateResult InflateBytes(const uint8_t* AData, size_t ASize, uint64_t Limit, std::vector<uint8_t>& Out);
