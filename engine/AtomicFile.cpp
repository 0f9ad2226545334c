/*
 * Writes a file under a temporary name carrying the process id, then renames it over the target.
 * The sweep finds such leftovers by the same pattern, such as "a.cfg.123.tmp", so both functions
 * must agree on it.
 */
#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <signal.h>
#include <unistd.h>

#include "platform/Page.h"

void RemoveStaleTemporaries(const std::string& Folder, const std::string& FileName) {
  const std::string prefix = FileName + ".";
  const std::string suffix = ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the number within range for stol and pid_t.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does, under
    // another user. Such a temporary may still be in use and stays.
    if (pid <= 0 || kill(pid, 0) == 0 || errno == EPERM) continue;
    std::error_code removeError;
    std::filesystem::remove_all(it->path(), removeError);
  }
}

bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, int& Err) {
  const std::string temp = Path + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  Err = ok ? 0 : errno;
  if (ok) {
    ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size() && std::fflush(f) == 0;
    if (ok) fsync(fileno(f));
    else Err = errno;
    // The file is closed even after a failed write, but a close error counts only when no earlier
    // one is held in Err.
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      Err = errno;
    }
  }
  if (ok && std::rename(temp.c_str(), Path.c_str()) != 0) {
    ok = false;
    Err = errno;
  }
  if (!ok) std::remove(temp.c_str());
  // Every such file lives in the per-user folder (settings, ghosts, the mod folder's levels
  // and proofs), which the browser keeps only once it is copied to its lasting store.
  else platform::UserFilesChanged();
  return ok;
}
