/*
 * Reads, creates, lists and replaces files and folders through POSIX calls and std::filesystem,
 * reporting failures as return values with a reason in words or an errno value. The openers check
 * the kind of file on the descriptor they have already opened, so the thing checked is the thing
 * used. The atomic writers build a temporary whose name holds the process id and rename it into
 * place, and RemoveStaleTemporaries later reads that id back to tell a dead writer from a live
 * one. A new or removed user file is announced through UserFilesChanged.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Page.h"

namespace platform {

namespace {

const char* NotRegular(mode_t Mode) {
  if (S_ISDIR(Mode)) return "it is a folder, not a file";
  return "it is not a regular file (a pipe, a device or a socket)";
}

}  // namespace

// Only a whole number of MiB is shortened, so the text stays exact: 16777216 gives "16 MiB",
// 1572864 gives "1572864 bytes". The first test keeps 0, which also divides evenly, from becoming
// "0 MiB".
std::string SizeText(uint64_t Bytes) {
  if (Bytes >= (1u << 20) && Bytes % (1u << 20) == 0) return std::to_string(Bytes >> 20) + " MiB";
  return std::to_string(Bytes) + " bytes";
}

TFileRead ReadWholeFile(const std::string& Path, uint64_t MaxBytes, std::string& Text, std::string& Why) {
  Text.clear();
  // O_NONBLOCK: opening a pipe without a writer must not wait for one.
  const int fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    Why = std::strerror(err);
    // ENOTDIR means that a parent in the path is itself a file, so nothing can exist there and it
    // counts as missing too.
    return err == ENOENT || err == ENOTDIR ? TFileRead::Missing : TFileRead::Refused;
  }
  struct stat st {};
  TFileRead result = TFileRead::Refused;
  if (fstat(fd, &st) != 0) {
    Why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    Why = NotRegular(st.st_mode);
  } else if (static_cast<uint64_t>(st.st_size) > MaxBytes) {
    Why = "it is larger than " + SizeText(MaxBytes);
  } else {
    // One byte past the size, so that the end shows without the text moving to a larger block.
    Text.resize(static_cast<size_t>(st.st_size) + 1);
    // Bytes filled so far. The free part of Text runs from here to its end, and the read loop ends
    // with a return of 0 while at least one byte is free.
    size_t got = 0;
    result = TFileRead::Read;
    // A file that grows while it is read is read up to one byte past the limit, then refused.
    while (true) {
      // A full buffer means the file grew after fstat. With MaxBytes 100 and a file of 100 bytes
      // the buffer holds 101; if all 101 fill, the loop stops here and the check after it refuses
      // the file.
      if (got == Text.size()) {
        if (Text.size() > MaxBytes) break;
        Text.resize(std::min<uint64_t>(MaxBytes + 1, Text.size() + 65536));
      }
      const ssize_t n = read(fd, Text.data() + got, Text.size() - got);
      // A signal arriving before any data was read is no failure; the same read is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        Why = std::strerror(errno);
        result = TFileRead::Refused;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    // Cuts off the spare byte and whatever a file that shrank meanwhile did not fill.
    Text.resize(got);
    if (result == TFileRead::Read && got > MaxBytes) {
      Why = "it is larger than " + SizeText(MaxBytes);
      result = TFileRead::Refused;
    }
  }
  close(fd);
  if (result != TFileRead::Read) Text.clear();
  return result;
}

std::FILE* OpenRegularFile(const std::string& Path, uint64_t& Size, std::string& Why) {
  const int fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Setting the flags to 0 drops O_NONBLOCK, which was wanted only for the open itself; the access
  // mode is not changed by F_SETFL.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    Why = S_ISREG(st.st_mode) ? std::strerror(errno) : NotRegular(st.st_mode);
    close(fd);
    return nullptr;
  }
  // On success the stream owns fd and fclose closes it; on failure fd is still ours to close.
  std::FILE* f = fdopen(fd, "rb");
  if (!f) {
    Why = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  Size = static_cast<uint64_t>(st.st_size);
  return f;
}

std::FILE* CreateRegularFile(const std::string& Path, std::string& Why) {
  struct stat st {};
  // A failed stat is let through, since the file may simply not exist yet; open then reports any
  // real obstacle.
  if (stat(Path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Why = NotRegular(st.st_mode);
    return nullptr;
  }
  // Checked again on the open file: something put in its place meanwhile is refused too.
  const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    Why = std::strerror(errno);
    return nullptr;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Why = S_ISREG(st.st_mode) ? std::strerror(errno) : NotRegular(st.st_mode);
    close(fd);
    return nullptr;
  }
  // The file is emptied only now that it is known to be regular, which is why open is not given
  // O_TRUNC.
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
    Why = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    Why = std::strerror(errno);
    close(fd);
  }
  return f;
}

// O_EXCL makes the test for a free name and the creation one step, so two processes cannot get the
// same file. With "shot" and ".png" the names tried are "shot.png", "shot (2).png" and so on up to
// "shot (1000).png".
std::FILE* CreateNewFile(const std::string& Stem, const std::string& Ext, std::string& Name, std::string& Why) {
  for (int n = 1; n <= 1000; ++n) {
    Name = n == 1 ? Stem + Ext : Stem + " (" + std::to_string(n) + ")" + Ext;
    const int fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    // Only a taken name moves on to the next number; other errors, such as a missing folder, end
    // the search at once.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      Why = std::strerror(errno);
      return nullptr;
    }
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
      Why = std::strerror(errno);
      close(fd);
      // The empty file was made by this call, so it is removed instead of leaving its name taken.
      unlink(Name.c_str());
    }
    return f;
  }
  Why = "a thousand files of that name exist already";
  return nullptr;
}

namespace fs = std::filesystem;

// Symbolic links are followed: a link counts as what it points to, and a dangling one as Missing.
TPathKind KindOf(const std::string& Path, std::string* Why) {
  std::error_code ec;
  const fs::file_status status = fs::status(Path, ec);
  if (!fs::exists(status)) return TPathKind::Missing;
  if (ec) {
    if (Why) *Why = ec.message();
    return TPathKind::Unreadable;
  }
  if (fs::is_regular_file(status)) return TPathKind::File;
  return fs::is_directory(status) ? TPathKind::Folder : TPathKind::Other;
}

// On failure Size holds the library's error value, the largest uint64_t, so read it only after a
// true answer.
bool FileSize(const std::string& Path, uint64_t& Size, std::string& Why) {
  std::error_code ec;
  Size = fs::file_size(Path, ec);
  if (ec) Why = ec.message();
  return !ec;
}

bool ListFiles(const std::string& Folder, std::vector<TFolderFile>& Files, std::string& Why) {
  Files.clear();
  std::error_code ec;
  fs::directory_iterator it(Folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so that an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeError;
    if (it->is_regular_file(typeError))
      Files.push_back(TFolderFile{it->path().filename().string(), it->path().string()});
  }
  if (ec) {
    // A listing that breaks off midway is discarded, so a false answer never comes with a partial
    // list.
    Files.clear();
    Why = ec.message();
  }
  return !ec;
}

// The answer is read from Why, so the caller must pass it in empty. A folder that already exists
// is a success.
bool MakeFolders(const std::string& Path, std::string& Why) {
  std::error_code ec;
  fs::create_directories(Path, ec);
  if (ec) Why = ec.message();
  else if (!fs::is_directory(Path, ec)) Why = "it is not a folder";
  return Why.empty();
}

// An absolute AName replaces AFolder altogether: "a" and "/b" give "/b".
std::string JoinPath(const std::string& AFolder, const std::string& AName) {
  return (fs::path(AFolder) / AName).string();
}
// A path ending in a slash has an empty last part, so "a/b/" gives "".
std::string FileNameOf(const std::string& APath) { return fs::path(APath).filename().string(); }
std::string FolderOf(const std::string& APath) { return fs::path(APath).parent_path().string(); }
std::string NormalPath(const std::string& APath) { return fs::path(APath).lexically_normal().string(); }

void RemoveStaleTemporaries(const std::string& Folder, const std::string& FileName) {
  const std::string prefix = FileName + ".";
  const std::string suffix = ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test leaves room for at least one digit. For "a.cfg" it rejects "a.cfg.tmp",
    // where prefix and suffix would share a dot, while "a.cfg.123.tmp" passes and yields "123".
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the number below 1,000,000,000, so stol cannot overflow and the
    // value fits a 32-bit pid_t.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does, under
    // another user. An id of 0 is skipped because kill would take it as the caller's own process
    // group.
    if (pid <= 0 || kill(pid, 0) == 0 || errno == EPERM) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);
  }
}

bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, int& Err, bool HandOn) {
  // Being in the same folder keeps the temporary on the same file system, which rename needs. The
  // name differs between processes but not between threads, so one process must not write the same
  // Path twice at once.
  const std::string temp = Path + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  Err = ok ? 0 : errno;
  if (ok) {
    ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size() && std::fflush(f) == 0;
    // Synced before the rename, so that the new name does not reach the disk ahead of its
    // contents.
    if (ok) fsync(fileno(f));
    else Err = errno;
    // The stream is closed even after a failed write, but Err then keeps the first error.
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
  else if (HandOn) UserFilesChanged();
  return ok;
}

bool WriteFolderAtomically(const std::string& Path,
                           const std::function<bool(const std::string& ATemp, std::string& AWhy)>& AFill,
                           std::string& Why) {
  const fs::path target = fs::path(Path).lexically_normal();
  // A trailing slash leaves the last part empty: "mods/x/" becomes "mods/x" here, otherwise the
  // temporary would land inside the target folder.
  const fs::path folder = target.has_filename() ? target : target.parent_path();
  const std::string temp = folder.string() + "." + std::to_string(getpid()) + ".tmp";
  std::error_code ec;
  // An earlier process with the same id may have left a folder of this name, whose files would
  // otherwise mix with the new ones.
  fs::remove_all(temp, ec);
  bool ok = MakeFolders(temp, Why) && AFill(temp + "/", Why);
  if (ok) {
    // Rename takes the place of a missing or empty folder only; one with contents makes it fail.
    fs::rename(temp, folder, ec);
    if (ec) {
      ok = false;
      Why = ec.message();
    }
  }
  if (!ok) {
    fs::remove_all(temp, ec);
    return false;
  }
  UserFilesChanged();
  return true;
}

// An error midway ends the listing and returns the names gathered so far, unlike ListFiles.
std::vector<std::string> ListFolders(const std::string& Folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind)) names.push_back(it->path().filename().string());
  }
  return names;
}

bool RemoveFolder(const std::string& Path, std::string& Why) {
  std::error_code ec;
  // A Path that does not exist is no error here, so removing it twice also answers true.
  fs::remove_all(Path, ec);
  if (ec) {
    Why = ec.message();
    return false;
  }
  UserFilesChanged();
  return true;
}

}  // namespace platform
