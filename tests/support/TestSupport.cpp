/*
 * Builds the test files in memory, writes them to temporary folders and starts or stops the
 * engine's global services on them. StartServices leads the path: it stops earlier services, has
 * WriteTestPack turn the entries into a pack in a folder from MakeTempDir, then creates the
 * globals in an order where later ones use earlier ones. StopServices removes the folders noted in
 * ServiceFolders, while a second list clears up what is left when the process ends.
 */
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Services.h"
#include "engine/Utils.h"
#include "platform/Audio.h"
#include "render/uOGL.h"

namespace testing_support {

// Tests never open a real audio device unless a test asks for one: ids still come from
// names and the mix can be pulled, but nothing plays out loud on a developer machine.
namespace {
// The comma expression lets a call serve as an initializer, so it runs during static
// initialization.
const bool kNoAudioDevice = (platform::audio::UseNoDevice(true), true);

// The per-user folder and the pack's folder of the running services.
std::vector<std::string> ServiceFolders;

// The folders MakeTempDir made, removed with everything in them when the process that made
// them ends; a forked child that exits leaves them to its parent.
class TTempFolders {
 public:
  void Add(const std::string& Path) { FPaths.push_back(Path); }
  ~TTempFolders() {
    if (getpid() != FOwner) return;
    std::error_code ignored;
    for (const std::string& path : FPaths) std::filesystem::remove_all(path, ignored);
  }

 private:
  // Taken when the list is first used, so a child forked before that owns its own list.
  pid_t FOwner = getpid();
  std::vector<std::string> FPaths;
};
TTempFolders& TempFolders() {
  static TTempFolders folders;
  return folders;
}
}

std::string MakeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "grimhollow-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so templ then holds the real path.
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary folder");
  TempFolders().Add(templ);
  return templ;
}

void WriteTextFile(const std::string& Path, const std::string& Content) {
  std::ofstream out(Path, std::ios::binary);
  out << Content;
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadTextFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> MonoWav(uint32_t Rate, uint32_t Frames, uint8_t Level) {
  std::vector<uint8_t> wav;
  wav.reserve(44 + static_cast<size_t>(Frames));
  auto text = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
  // Low byte first, as WAV needs: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
  auto number = [&wav](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 + Frames - 8.
  number(36 + Frames, 4);
  text("WAVE");
  text("fmt ");
  number(16, 4);
  number(1, 2);  // PCM, mono, 8 bits
  number(1, 2);
  number(Rate, 4);
  number(Rate, 4);
  number(1, 2);
  number(8, 2);
  text("data");
  number(Frames, 4);
  wav.insert(wav.end(), Frames, Level);
  return wav;
}

TPackEntry TextEntry(const std::string& Name, const std::string& Text) {
  return TPackEntry{Name, std::vector<uint8_t>(Text.begin(), Text.end())};
}

// Each entry takes 4 + 26 + 16 + 16 = 62 bytes after the 4-byte count, so two entries make 128
// bytes.
std::vector<uint8_t> AtlasIndexBytes(const std::vector<AtlasRect>& Rects) {
  std::vector<uint8_t> out;
  auto put32 = [&out](int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  };
  put32(static_cast<int32_t>(Rects.size()));
  for (size_t i = 0; i < Rects.size(); ++i) {
    const auto& [name, w, h, s, t] = Rects[i];
    put32(static_cast<int32_t>(i));
    uint8_t nameField[26] = {};
    // One length byte leaves room for 25 characters; longer names are cut and shorter ones padded
    // with zeros.
    size_t len = name.size() > 25 ? 25 : name.size();
    nameField[0] = static_cast<uint8_t>(len);
    for (size_t k = 0; k < len; ++k) nameField[1 + k] = static_cast<uint8_t>(name[k]);
    out.insert(out.end(), nameField, nameField + 26);
    put32(w);
    put32(h);
    put32(s);
    put32(t);
    for (int k = 0; k < 16; ++k) out.push_back(0);  // CentreX, CentreY
  }
  return out;
}

std::string WriteTestPack(const std::vector<TPackEntry>& Entries) {
  std::string path = MakeTempDir() + "/Grimhollow.scd";
  if (!WritePackFile(path, Entries)) throw std::runtime_error("cannot write the test pack");
  return path;
}

bool ReadPackEntries(const std::string& Path, std::vector<TPackEntry>& Entries) {
  Entries.clear();
  TStorage pack(Path);
  if (!pack.LoadResource()) return false;
  for (uint32_t i = 0; i < pack.Count(); ++i) {
    TMemoryStream ms;
    TPackEntry e;
    e.Name = pack.ItemName(i);
    if (!pack.GetRes(e.Name, ms)) return false;
    e.Bytes = ms.Data;
    Entries.push_back(e);
  }
  return true;
}

int EndedProcessId() {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) _exit(0);
  // Reaping the child frees its id; until then it would linger as a zombie that still counts as
  // existing.
  waitpid(child, nullptr, 0);
  return child;
}

void StopServices() {
  FreeServices();
  std::error_code ignored;
  for (const std::string& folder : ServiceFolders) std::filesystem::remove_all(folder, ignored);
  ServiceFolders.clear();
}

void StartServices(const std::vector<TPackEntry>& Entries, unsigned Seed) {
  StopServices();
  std::string appData = MakeTempDir();
  // Must be set before TSettings is created below.
  setenv("APPDATA", appData.c_str(), 1);
  std::string pack = WriteTestPack(Entries);
  // Cuts only the file name and keeps the slash, so "/tmp/a/Grimhollow.scd" gives "/tmp/a/" and
  // the name can be appended directly.
  std::string folder = pack.substr(0, pack.size() - std::string("Grimhollow.scd").size());
  ServiceFolders = {appData, folder};
  Global = new TVars();
  Settings = new TSettings(folder);
  Storage = new TStorage(Settings->PgmPath() + "Grimhollow.scd");
  Storage->LoadResource();
  Sound = new TSound(0);
  OGL = new TOGL(0);
  OGL->InitHeadless();
  Rng.Seed(Seed);
}

}  // namespace testing_support
