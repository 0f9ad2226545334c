#pragma once
// Files the player hands the game (settings, demos, recordings, shots), opened so that a
// pipe, a device or a folder in their place is refused instead of blocking or growing.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class TFileRead { Read, Missing, Refused };

// Reads the whole of Path into Text when it is a regular file of at most MaxBytes. Missing:
// nothing is there. Refused: Why says why (not a regular file, larger than the limit, or the
// system's reason such as a missing permission). Never waits on a pipe; never reads more
// than MaxBytes + 1 bytes.
TFileRead ReadWholeFile(const std::string& Path, uint64_t MaxBytes, std::string& Text, std::string& Why);

// Creates Path, or empties it when it is a regular file, for writing. A pipe, a device or a
// folder in its place is refused without waiting: nullptr, with Why.
std::FILE* CreateRegularFile(const std::string& Path, std::string& Why);

// Creates a file that did not exist: Stem + Ext, or Stem + " (2)" + Ext, " (3)" and so on
// when the name is taken, so that nothing is replaced. Name receives the name used;
// nullptr with Why when no file can be made.
std::FILE* CreateNewFile(const std::string& Stem, const std::string& Ext, std::string& Name, std::string& Why);

// "16 MiB" for 16 << 20: a size limit as the messages and the documentation state it.
std::string SizeText(uint64_t Bytes);

}  // namespace platform
