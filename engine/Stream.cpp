/*
 * Copies bytes in and out of the buffer at Position, which reading and writing share and move
 * forward.
 */
#include "engine/Stream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
  if (Position >= Data.size()) return 0;
  size_t n = std::min(Count, Data.size() - Position);
  std::memcpy(Buffer, Data.data() + Position, n);
  Position += n;
  return n;
}

void TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return;
  // Grows the buffer just as far as this write reaches; a write inside it overwrites and keeps the
  // bytes behind.
  if (Position + Count > Data.size()) Data.resize(Position + Count);
  std::memcpy(Data.data() + Position, Buffer, Count);
  Position += Count;
}

std::string TMemoryStream::RemainingAsString() const {
  if (Position >= Data.size()) return std::string();
  return std::string(reinterpret_cast<const char*>(Data.data()) + Position, Data.size() - Position);
}
