#pragma once
// Files the player hands the game (settings, demos, recordings, shots), opened so that a
// pipe, a device or a folder in their place is refused instead of blocking or growing.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class TFileRead { Read, Missing, Refused };

// Reads the whole of Path into Text when it is a regular file of at most MaxBytes. Missing:
// nothing is there. Refused: Why says why (not a regular file, larger than the limit, or the
// system's reason such as a missing permission). Never waits on a pipe; never reads more
// than MaxBytes + 1 bytes.
TFileRead ReadWholeFile(const std::string& Path, uint64_t MaxBytes, std::string& Text, std::string& Why);

// Opens a regular file for reading, with its size; a pipe, a device or a folder is refused
// without waiting: nullptr, with Why.
std::FILE* OpenRegularFile(const std::string& Path, uint64_t& Size, std::string& Why);

// Creates Path, or empties it when it is a regular file, for writing. A pipe, a device or a
// folder in its place is refused without waiting: nullptr, with Why.
std::FILE* CreateRegularFile(const std::string& Path, std::string& Why);

// Creates a file that did not exist: Stem + Ext, or Stem + " (2)" + Ext, " (3)" and so on
// when the name is taken, so that nothing is replaced. Name receives the name used;
// nullptr with Why when no file can be made.
std::FILE* CreateNewFile(const std::string& Stem, const std::string& Ext, std::string& Name, std::string& Why);

// "16 MiB" for 16 << 20: a size limit as the messages and the documentation state it.
std::string SizeText(uint64_t Bytes);

// What a path names. Unreadable: its kind cannot be told (Why says why).
enum class TPathKind { Missing, File, Folder, Other, Unreadable };
TPathKind KindOf(const std::string& Path, std::string* Why = nullptr);
// The size of a regular file; false with Why.
bool FileSize(const std::string& Path, uint64_t& Size, std::string& Why);

// The regular files directly in Folder, in the order the system lists them; false with Why
// (the system's words) when the folder cannot be listed.
struct TFolderFile {
  std::string Name, Path;
};
bool ListFiles(const std::string& Folder, std::vector<TFolderFile>& Files, std::string& Why);
// Creates the folder and every missing parent; false with Why when it is not a folder after.
bool MakeFolders(const std::string& Path, std::string& Why);

// Paths as text: AName inside AFolder, the last part of a path, the folder that holds it, and
// the path with "." and ".." parts resolved without asking the file system.
std::string JoinPath(const std::string& AFolder, const std::string& AName);
std::string FileNameOf(const std::string& APath);
std::string FolderOf(const std::string& APath);
std::string NormalPath(const std::string& APath);

// Writes Bytes to Path whole or not at all: a temporary "<Path>.<pid>.tmp" beside it, synced
// and renamed over it. False with Err (an errno value) when any step failed, in which case Path
// is left as it was and the temporary file is gone. A written file is handed on to the
// browser's lasting store, unless HandOn is false (a file of a folder still being put together,
// which its writer hands on once it is complete).
bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, int& Err, bool HandOn = true);
// A folder written whole or not at all: AFill writes its files into a temporary
// "<Path>.<pid>.tmp" folder beside Path (with HandOn false); once it answers true the folder is
// renamed to Path and handed on to the browser's store. False with Why when a step failed, and
// then nothing is left at either name (a full disk leaves no half folder).
bool WriteFolderAtomically(const std::string& Path,
                           const std::function<bool(const std::string& ATemp, std::string& AWhy)>& AFill,
                           std::string& Why);
// The folders directly in Folder (their names); none when it cannot be listed.
std::vector<std::string> ListFolders(const std::string& Folder);
// Removes a folder and everything in it, and hands the change on to the browser's store.
bool RemoveFolder(const std::string& Path, std::string& Why);
// Removes "<FileName>.<pid>.tmp" files in Folder left by writers that were killed before their
// rename (folders too). A running process's file may be a write in progress and is left alone.
void RemoveStaleTemporaries(const std::string& Folder, const std::string& FileName);

}  // namespace platform
