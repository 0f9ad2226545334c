#pragma once
// Deflate never packs more than 1032 bytes into one (a 258-byte match in two bits): no zlib
// stream, whole or cut short, inflates to more than that many times its own size.
#include <cstdint>

inline constexpr uint64_t csMaxDeflateRatio = 1032;
