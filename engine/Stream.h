#pragma once
// A growable byte buffer with a read/write position: what the pack hands to its readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemoryStream {
 public:
  std::vector<uint8_t> Data;
  size_t Position = 0;

  size_t Size() const { return Data.size(); }
  void Clear() { Data.clear(); Position = 0; }
  // Reads up to Count bytes from Position; answers how many were read.
  size_t Read(void* Buffer, size_t Count);
  // Writes at Position, growing the buffer as needed.
  void Write(const void* Buffer, size_t Count);
  // The bytes from Position to the end, as a string (Position is not moved).
  std::string RemainingAsString() const;
};
