// Damaged and hostile inputs, one table: each case breaks one file of the real pack (or the
// settings, or the input script) and names what must happen. The runner plays level 1 on it;
// start-up failures go through the real executable. Never a crash, a hang or memory beyond
// what the input justifies.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The defaults describe a failed run, so a field that RunBounded leaves alone cannot pass for a
// success: the cases expect exit codes of 0, 1 or 2, never -1.
struct Outcome {
  int ExitCode = -1;  // -1 when killed by a signal or the time limit
  bool TimedOut = false;
  long MaxRssMb = 0;
  std::string Err;
};

// Runs Argv with Env added, stdout discarded, and stops it after TimeoutSeconds.
Outcome RunBounded(const std::vector<std::string>& Argv, const std::vector<std::string>& Env, int TimeoutSeconds) {
  // Chosen before the fork, so that the child writes to the same path the parent reads at the end.
  const std::string errFile = testing_support::MakeTempDir() + "/err.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    // putenv keeps the pointer instead of copying the text. The strings stay alive in the child's
    // copy of Env until execv replaces the process.
    for (const std::string& e : Env) putenv(const_cast<char*>(e.c_str()));
    // The child must leave through _exit here and after a failed execv: returning would run the
    // rest of the tests a second time in the forked process. 127 matches no expected exit code, so
    // a program that cannot be started fails its case.
    if (!freopen("/dev/null", "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the argument list by this null pointer.
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Outcome o;
  int status = 0;
  rusage usage{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
  // With WNOHANG the call answers 0 while the child still runs, and its pid once it has ended.
  // wait4 also fills in the resource usage of this one child, so the peak memory of earlier cases
  // does not leak into the figure.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waits without WNOHANG this time: the killed child has to be collected, or it would stay as
      // a zombie and its memory usage would be unknown.
      wait4(pid, &status, 0, &usage);
      o.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal fails WIFEXITED and keeps -1, which is how a crash shows up as a
  // wrong exit code.
  if (!o.TimedOut && WIFEXITED(status)) o.ExitCode = WEXITSTATUS(status);
  // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MB.
  o.MaxRssMb = usage.ru_maxrss / 1024;
  o.Err = testing_support::ReadTextFile(errFile);
  return o;
}

// Reads the real pack once per test process and hands each caller its own copy, free to be
// changed. A pack that does not load gives an empty list, which is remembered too, so the tests
// that build on it assert first that it is not empty.
std::vector<TPackEntry> RealEntries() {
  static const std::vector<TPackEntry> entries = [] {
    std::vector<TPackEntry> e;
    TStorage pack(RealPackPath());
    if (!pack.LoadResource()) return e;
    for (uint32_t i = 0; i < pack.Count(); ++i) {
      TMemoryStream ms;
      pack.GetRes(pack.ItemName(i), ms);
      e.push_back(TPackEntry{pack.ItemName(i), ms.Data});
    }
    return e;
  }();
  return entries;
}

Bytes Text(const std::string& S) { return Bytes(S.begin(), S.end()); }

// compressBound gives the largest size the result can have. compress2 takes that as the room
// available and puts the real length back into size, to which the buffer is then cut.
Bytes Compress(const Bytes& Image, int Level = Z_BEST_SPEED) {
  uLongf size = compressBound(static_cast<uLong>(Image.size()));
  Bytes out(size);
  compress2(out.data(), &size, Image.data(), static_cast<uLong>(Image.size()), Level);
  out.resize(size);
  return out;
}

// The real pack with the named entries replaced (or added); an entry without bytes and the
// name "-Name" removes Name.
Bytes PackFile(const std::vector<TPackEntry>& Changes) {
  // A replaced entry keeps its place in the list and a new one goes to the end. The changes are
  // applied in order, and the image is built only afterwards, so these packs have a directory that
  // fits their contents. Cases that need a broken directory edit the image themselves before
  // compressing it.
  std::vector<TPackEntry> entries = RealEntries();
  for (const TPackEntry& c : Changes) {
    if (c.Name[0] == '-') {
      std::erase_if(entries, [&c](const TPackEntry& e) { return e.Name == c.Name.substr(1); });
      continue;
    }
    bool replaced = false;
    for (TPackEntry& e : entries)
      if (e.Name == c.Name) {
        e.Bytes = c.Bytes;
        replaced = true;
      }
    if (!replaced) entries.push_back(c);
  }
  return Compress(BuildPackImage(entries));
}

// Writes the low N bytes of V, lowest first: Le(16, 4) is 10 00 00 00. Passing a small value
// shifted up by 24 bits gives the opposite order, as the PNG case does: Le(13u << 24, 4) is 00 00
// 00 0D.
Bytes Le(uint32_t V, int N) {
  Bytes b;
  for (int i = 0; i < N; ++i) b.push_back(static_cast<uint8_t>(V >> (8 * i)));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> Parts) {
  Bytes out;
  for (const Bytes& p : Parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A WAV file: format tag, channels, rate, bits, the data chunk's claimed size and its bytes.
Bytes Wav(uint16_t Format, uint16_t Channels, uint32_t Rate, uint16_t Bits, uint32_t Claimed, size_t Present) {
  // Bytes per sample frame: 9 channels of 16 bits give 18, one channel of 12 bits gives 12 / 8 =
  // 1. The lower bound of 1 keeps the field from being zero. The RIFF size below counts the bytes
  // really present, so only the data chunk's own size can lie.
  const uint16_t block = static_cast<uint16_t>(std::max(1, Channels * Bits / 8));
  return Cat({Text("RIFF"), Le(static_cast<uint32_t>(36 + Present), 4), Text("WAVEfmt "), Le(16, 4), Le(Format, 2),
              Le(Channels, 2), Le(Rate, 4), Le(Rate * block, 4), Le(block, 2), Le(Bits, 2), Text("data"),
              Le(Claimed, 4), Bytes(Present, 0x80)});
}

// An atlas index of one "None" entry and one entry with the given rectangle.
Bytes Atlas(uint32_t Count, int32_t W, int32_t H, int32_t S, int32_t T) {
  // Each entry takes 62 bytes: a 4-byte number, 26 bytes of name and 32 bytes of which the first
  // 16 hold W, H, S and T in the second entry. Count is written as given, whatever follows it, so
  // Atlas(0xFFFFFFFF, ...) still carries two entries.
  Bytes name(26, 0);
  Bytes entry0 = Cat({Le(0, 4), name, Bytes(32, 0)});
  // The name is stored as a length byte followed by its letters. It is filled in only after entry0
  // has copied it, so the first entry keeps a blank name.
  name[0] = 4;
  std::memcpy(&name[1], "Hero", 4);
  return Cat({Le(Count, 4), entry0, Le(1, 4), name, Le(static_cast<uint32_t>(W), 4), Le(static_cast<uint32_t>(H), 4),
              Le(static_cast<uint32_t>(S), 4), Le(static_cast<uint32_t>(T), 4), Bytes(16, 0)});
}

// A level of Rows rows of Width copies of Fill between solid walls, respawn top left.
std::string Level(int Width, int Rows, char Fill, const std::string& Extra = "") {
  // The top wall, the respawn row and the bottom wall are three of the rows, and the loop adds
  // Rows - 3. Level(1024, 1024, '*') therefore holds 1021 x 1022 = 1043462 hearts. Width must be
  // at least 2, since Width - 2 is used as a length.
  std::string text = std::string(Width, '#') + "\r\n#@" + std::string(Width - 2, ' ') + "\r\n";
  for (int y = 2; y < Rows - 1; ++y) text += "#" + std::string(Width - 2, Fill) + "#\r\n";
  text += std::string(Width, '#') + "\r\n";
  return text + "Width=" + std::to_string(Width) + "\r\nHeight=" + std::to_string(Rows) + "\r\n" + Extra;
}

// Picks the executable and its arguments. The runner gets a level, a script and a settings folder
// on its command line; the game gets the pack alone and is skipped when there is no display.
enum class Via { Runner, Game };

// One row of the table. Pack is a function, so a pack is built and compressed only when its case
// runs, and the table does not hold dozens of whole packs at once.
struct BadInput {
  const char* What;
  Via Through;
  std::function<Bytes()> Pack;        // the pack file's bytes
  std::string Settings;               // Settings.ini written before the run, if not empty
  std::string Script;                 // the runner's input script
  int ExitCode;                       // 0: the documented default, the run goes on
  const char* Message;                // a part of stderr, or "" for none required
};

// 60 + 40 = 100 ticks of moving, shooting, jumping and reloading, so that damaged sequences,
// sounds and levels are put to use and not merely loaded.
const std::string kPlay = "60 right,fire mouse 600 200\n40 jump,reload mouse 100 300\n";

// The changes are captured by value because the returned function runs long after this call has
// ended. With({}) gives the real pack, compressed anew, for cases whose damage lies in the
// settings or the script.
std::function<Bytes()> With(std::vector<TPackEntry> Changes) {
  return [Changes] { return PackFile(Changes); };
}

// The bytes become the pack file as they are, without compression, so a case can supply something
// that is not a zlib stream.
std::function<Bytes()> Raw(Bytes File) {
  return [File] { return File; };
}

std::vector<BadInput> Cases() {
  // Puts both ends of the signed 32-bit range into speeds and frame offsets, so that adding,
  // subtracting or negating them carelessly would overflow. Three sequences share it, and so does
  // a decor, which appends its Contains line.
  const std::string seqLimits =
      "Count=2\r\nSpeedForward=2147483647\r\nSpeedBackward=-2147483648\r\nFrame1_X=2147483647\r\n"
      "Frame1_Y=-2147483648\r\nFrame2_X=-2147483648\r\nFrame2_Y=2147483647\r\nLooped=1\r\n";
  // With no sample bytes the file ends in the word "data" and its 4-byte size. Dropping those 8
  // bytes leaves a file that stops right after its format chunk.
  Bytes noData = Wav(1, 1, 22050, 8, 0, 0);
  noData.resize(noData.size() - 8);
  // Exit code 1 means there is nothing to play or show, 2 that the script was refused, and 0 that
  // the run went on despite the damage. Texts with a zero byte inside pass their length
  // explicitly, as they would otherwise end at that byte. Of the two script count cases, the first
  // uses 2^63 - 1 twice, where each count fits and only the sum does not; the second uses 2^63,
  // which does not fit by itself.
  return {
      {"an empty pack file", Via::Runner, Raw({}), "", kPlay, 1, "holds no resources"},
      {"a pack whose directory is empty", Via::Runner, Raw(Compress(Le(0, 4))), "", kPlay, 1, "holds no resources"},
      {"a pack that is not a zlib stream", Via::Runner, Raw(Text("PK\3\4 this is a zip, not a pack")), "", kPlay, 1,
       "not a valid zlib stream"},
      {"a pack cut after its directory", Via::Runner,
       [] {
         Bytes image = BuildPackImage(RealEntries());
         // The image starts with a 4-byte count and 272 bytes per directory entry. Keeping 10
         // bytes more leaves the directory whole while nearly all the data it points to is gone.
         image.resize(4 + 272 * RealEntries().size() + 10);
         return Compress(image);
       },
       "", kPlay, 1, "runs past the end of the pack"},
      {"a directory claiming four billion entries", Via::Runner,
       [] {
         Bytes image = BuildPackImage(RealEntries());
         // Only the count changes, to 4294967295; the real entries behind it are intact. That is
         // why the run is expected to report the claim and still play.
         std::memset(image.data(), 0xFF, 4);
         return Compress(image);
       },
       "", kPlay, 0, "the directory claims 4294967295 entries"},
      {"a level entry pointing past the data", Via::Runner,
       [] {
         std::vector<TPackEntry> entries = RealEntries();
         Bytes image = BuildPackImage(entries);
         // Entry i starts at 4 + 272 * i, in the order of the list. Eight bytes from offset 256
         // within it become 0x7F, far beyond any real pack, while the other entries stay usable,
         // so the run must go on without this level.
         for (size_t i = 0; i < entries.size(); ++i)
           if (entries[i].Name == "Level1") std::memset(&image[4 + 272 * i + 256], 0x7F, 8);
         return Compress(image);
       },
       "", kPlay, 0, "\"Level1\" runs past the end of the pack"},
      {"no atlas index", Via::Runner, With({{"-MegaTex.atl", {}}}), "", kPlay, 0, ""},
      {"an atlas index claiming 2^32-1 entries", Via::Runner, With({{"MegaTex.atl", Atlas(0xFFFFFFFF, 8, 8, 0, 0)}}),
       "", kPlay, 0, ""},
      {"an atlas rectangle at the 32-bit limits", Via::Runner,
       With({{"MegaTex.atl", Atlas(2, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX)}}), "", kPlay, 0, ""},
      {"no atlas image", Via::Game, With({{"-MegaTex.png", {}}}), "", "", 1, "\"MegaTex.png\" is missing"},
      {"an atlas image that is not a PNG", Via::Game, With({{"MegaTex.png", Text("GIF89a")}}), "", "", 1,
       "it is not a PNG image"},
      {"an atlas image of 150 bytes whose header claims 4096 x 4096", Via::Game,
       [] {
         // The width and height bytes 0, 0, 0x10, 0 are 4096, highest byte first. At 4 bytes a
         // pixel the header asks for 64 MiB.
         Bytes png = Cat({Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Le(13u << 24, 4), Text("IHDR"),
                          Bytes{0, 0, 0x10, 0, 0, 0, 0x10, 0, 8, 6, 0, 0, 0}});
         // The chunk type starts at byte 12, after the 8-byte signature and the 4-byte length. The
         // header gets its correct CRC so that the refusal comes from the claimed size and not
         // from a damaged chunk.
         const uLong crc = crc32(0, png.data() + 12, 17);
         png.insert(png.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
         // 100 bytes of data, as the length says, and 4 in the place of the CRC.
         png = Cat({png, Le(100u << 24, 4), Text("IDAT"), Bytes(104, 0)});
         return PackFile({{"MegaTex.png", png}});
       },
       "", "", 1, "more than the file's"},
      {"an atlas image cut in half", Via::Game,
       [] {
         Bytes png;
         for (const TPackEntry& e : RealEntries())
           if (e.Name == "MegaTex.png") png.assign(e.Bytes.begin(), e.Bytes.begin() + e.Bytes.size() / 2);
         return PackFile({{"MegaTex.png", png}});
       },
       "", "", 1, "cannot be used"},
      {"the shot's sequence at the 32-bit limits", Via::Runner, With({{"Shot.seq", Text(seqLimits)}}), "", kPlay, 0,
       ""},
      {"the walk's sequence at the 32-bit limits", Via::Runner, With({{"Walking.seq", Text(seqLimits)}}), "", kPlay,
       0, ""},
      {"the pellets' sequence at the 32-bit limits", Via::Runner, With({{"BuckShot.seq", Text(seqLimits)}}), "",
       kPlay, 0, ""},
      {"a sequence of two billion frames", Via::Runner, With({{"Reload.seq", Text("Count=2147483647\r\n")}}), "",
       kPlay, 0, "more than 4096 frames"},
      {"a skeleton whose waiting turns multiply its direction", Via::Runner,
       With({{"SkeletonWaiting.seq", Text("Count=2\r\nSpeedForward=1\r\nLooped=1\r\nFrame1_X=1000\r\nFrame2_X=1000\r\n")},
             {"Level1", Text("##########\r\n#@     s #\r\n##########\r\nWidth=10\r\nHeight=3\r\n")}}),
       "", kPlay, 0, ""},
      {"a decor at the 32-bit limits", Via::Runner, With({{"Heart.dec", Text(seqLimits + "Contains=Sound,Sprite\r\n")}}),
       "", kPlay, 0, ""},
      {"a decor placed at the 32-bit limits", Via::Runner,
       With({{"Level1", Text(Level(20, 8, ' ', "Decor1=Torch.dec@(2147483647,-2147483648)\r\n"))}}), "", kPlay, 0, ""},
      {"a level grid of 5000 columns", Via::Runner, With({{"Level1", Text("Width=5000\r\nHeight=3\r\n")}}), "", kPlay,
       0, "a side must be 0 to 4096"},
      {"a level of negative height", Via::Runner, With({{"Level1", Text("Width=3\r\nHeight=-1\r\n")}}), "", kPlay, 0,
       "a side must be 0 to 4096"},
      {"an empty level file", Via::Runner, With({{"Level1", {}}}), "", kPlay, 0, ""},
      {"a level of a million hearts", Via::Runner, With({{"Level1", Text(Level(1024, 1024, '*'))}}), "", "5 right\n",
       0, "decors left out; a level may have at most 4096"},
      {"a level of a million spiders", Via::Runner, With({{"Level1", Text(Level(1024, 1024, 'w'))}}), "", "5 right\n",
       0, "enemies left out; a level may have at most 1024"},
      {"no level 1 and no menu to fall back to", Via::Runner, With({{"-Level0", {}}, {"-Level1", {}}}), "", kPlay, 1,
       "no level \"Level0\""},
      {"a settings file of binary noise", Via::Runner, With({}), std::string("\0\xff[\x01=\n\r]]==", 12), kPlay, 0, ""},
      {"settings values at and past the 32-bit limits", Via::Runner, With({}),
       "[Game]\r\nLastLevel=2147483648\r\nShowIntro=-2147483648\r\n[Window]\r\nLeft=$FFFFFFFFF\r\n", kPlay, 0, ""},
      {"a sound at 2 Hz", Via::Runner, With({{"Jump.wav", Wav(1, 1, 2, 8, 64, 64)}}), "", kPlay, 0,
       "Jump.wav: its rate of 2 Hz is outside 1000 to 384000 Hz"},
      {"a sound at 13 MHz", Via::Runner, With({{"Jump.wav", Wav(1, 2, 13000000, 16, 64, 64)}}), "", kPlay, 0,
       "rate of 13000000 Hz"},
      {"a sound whose data chunk claims 4 GB", Via::Runner, With({{"Jump.wav", Wav(1, 1, 22050, 16, 0xFFFFFFF0, 4000)}}),
       "", kPlay, 0, ""},
      {"a sound of nine channels", Via::Runner, With({{"Shot.wav", Wav(1, 9, 22050, 16, 64, 64)}}), "", kPlay, 0,
       "it has 9 channels"},
      {"a sound of 12-bit samples", Via::Runner, With({{"Shot.wav", Wav(1, 1, 22050, 12, 64, 64)}}), "", kPlay, 0,
       "12-bit samples"},
      {"a sound without a data chunk", Via::Runner, With({{"Step.wav", noData}}), "", kPlay, 0, "no \"data\" chunk"},
      {"script counts adding up past 64 bits", Via::Runner, With({}), "",
       "9223372036854775807 right\n9223372036854775807 left\n", 2, "add up to more than"},
      {"a script count past 64 bits", Via::Runner, With({}), "", "9223372036854775808 right\n", 2, "tick count"},
      {"mouse positions at the 32-bit limits", Via::Runner, With({}), "",
       "30 fire mouse 2147483647 -2147483648\n30 fire,right mouse -2147483648 2147483647\n", 0, ""},
      {"a script of binary noise", Via::Runner, With({}), "", std::string("\x01\xff\0 12 x", 9), 2, ":1:"},
  };
}

TEST(BadInputs, EveryCaseEndsAsDocumentedWithoutACrashAHangOrARunawayAllocation) {
  // Without the real pack every change would be applied to an empty list, and the cases would test
  // something other than the damage they name.
  ASSERT_FALSE(RealEntries().empty()) << "the real pack is needed: " << RealPackPath();
  const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
  for (const BadInput& c : Cases()) {
    SCOPED_TRACE(c.What);
    if (c.Through == Via::Game && !haveDisplay) continue;  // the game needs a display
    // A new folder for each case holds the pack, script and settings, so nothing saved by one run
    // can influence the next.
    const std::string dir = testing_support::MakeTempDir();
    const std::string pack = dir + "/Grimhollow.scd";
    const Bytes file = c.Pack();
    testing_support::WriteTextFile(pack, std::string(file.begin(), file.end()));
    const std::string appData = dir + "/appdata";
    if (!c.Settings.empty()) {
      // The settings folder is created only for cases that bring a settings file; the others start
      // with no folder there at all.
      std::system(("mkdir -p '" + appData + "/Grimhollow'").c_str());
      testing_support::WriteTextFile(appData + "/Grimhollow/Settings.ini", c.Settings);
    }
    // The game's window is of no interest here, and a sanitizer build would blame the
    // graphics driver's leaks on it; the runner is checked for leaks like any test.
    std::vector<std::string> env = {"GRIMHOLLOW_NO_MESSAGE_BOX=1", "SDL_AUDIODRIVER=dummy", "APPDATA=" + appData,
                                    "ASAN_OPTIONS=detect_leaks=" + std::string(c.Through == Via::Game ? "0" : "1")};
    std::vector<std::string> argv;
    if (c.Through == Via::Runner) {
      testing_support::WriteTextFile(dir + "/script.txt", c.Script);
      argv = {GRIMHOLLOW_SIM_PATH, "--pack", pack, "--level", "1", "--dump", "none", "--appdata", appData,
              "--input", dir + "/script.txt"};
    } else {
      argv = {GRIMHOLLOW_GAME_PATH, "--pack", pack};
    }
    // The game stops at start-up or not at all; the runner plays 100 ticks.
    const int limit = c.Through == Via::Game ? 60 : 240;
    // The limit is a bound against hangs and not a speed target. RunBounded returns early when the
    // program ends, so a generous limit costs time only in a failing case.
    const Outcome o = RunBounded(argv, env, limit);
    EXPECT_FALSE(o.TimedOut) << "still running after " << limit << " s";
    EXPECT_EQ(o.ExitCode, c.ExitCode) << o.Err.substr(0, 2000);
    // An empty Message is found at position 0 of any text, so those cases put no demand on stderr.
    EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err.substr(0, 2000);
    // The real pack needs well under 100 MB; what a damaged input may add is bounded by the
    // limits (what the pack's bytes can inflate to, a million-cell grid), never by what a
    // header claims.
    EXPECT_LT(o.MaxRssMb, 600) << "MB at most";
    // The checks above are EXPECT and not ASSERT, so this clean-up is reached even when a case
    // fails.
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

// Deflate packs zeros about a thousand to one: a valid pack of such data must load whole,
// every resource after it included, and play exactly as the plain pack does.
TEST(BadInputs, APackHolding200MiBOfZerosBeforeTheShippedResourcesPlaysAsThePlainOne) {
  ASSERT_FALSE(RealEntries().empty()) << "the real pack is needed: " << RealPackPath();
  std::vector<TPackEntry> entries = RealEntries();
  // At the front of the list, so that the shipped resources come after 200 x 1048576 = 209715200
  // zero bytes. A loader that stopped early would lose them.
  entries.insert(entries.begin(), TPackEntry{"Zeros.bin", Bytes(200u << 20, 0)});
  const std::string dir = testing_support::MakeTempDir();
  const Bytes file = Compress(BuildPackImage(entries), Z_BEST_COMPRESSION);
  testing_support::WriteTextFile(dir + "/Grimhollow.scd", std::string(file.begin(), file.end()));
  // Lets go of the 200 MiB of zeros and the copied resources before the two runs start.
  entries.clear();

  const std::string replay = ReplayFolder() + "/Level8.txt";
  std::vector<std::string> ends;
  for (const std::string& pack : {RealPackPath(), dir + "/Grimhollow.scd"}) {
    // The seed, level and replay are the same for both packs, so the pack file is the only input
    // that differs. Each run gets a settings folder of its own, so the first cannot affect the
    // second.
    SimResult r = RunSim({"--pack", pack, "--appdata", testing_support::MakeTempDir(), "--seed", "1", "--level", "8", "--input",
                          replay, "--dump", "last"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "") << pack;
    ends.push_back(r.Out);
  }
  // Two runs that printed nothing would compare equal, so the first output has to hold something.
  EXPECT_NE(ends[0], "");
  EXPECT_EQ(ends[1], ends[0]);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace

namespace {

// What a player may name in place of a file: a pipe, a device, a folder or a huge file. The
// settings are refused and left as they are while the run goes on; a demo or a script is
// refused at once. Nothing may block, grow or be written over.
TEST(BadInputs, FilesThatAreNotSmallRegularFilesAreRefusedWithoutBlockingOrGrowing) {
  // Lets the table below say runner or !runner in place of a bare true or false.
  const bool runner = true;
  struct Case {
    const char* What;
    bool Runner;
    std::function<std::string(const std::string&)> Make;  // makes the thing in a folder, answers its path
    bool AsSettings;                                      // else as the demo or the script
    int ExitCode;
    const char* Message;
  };
  // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
  // here, so a program that opens it carelessly hangs until the time limit.
  const auto pipe = [](const std::string& Dir) {
    mkfifo((Dir + "/pipe").c_str(), 0644);
    return Dir + "/pipe";
  };
  // Reading /dev/zero never reaches an end, so a program that reads until the end of the file
  // would grow without bound. The link's target is absolute and stays valid when the link is
  // renamed.
  const auto zero = [](const std::string& Dir) {
    symlink("/dev/zero", (Dir + "/zero").c_str());
    return Dir + "/zero";
  };
  const auto folder = [](const std::string& Dir) {
    mkdir((Dir + "/folder").c_str(), 0755);
    return Dir + "/folder";
  };
  const auto huge = [](const std::string& Dir) {
    // The file starts as proper settings, so its size is what has to get it refused. truncate then
    // extends it with zeros to 65 MiB, above both the 16 MiB limit for settings and the 64 MiB
    // limit for scripts, without writing them out.
    testing_support::WriteTextFile(Dir + "/huge", "[Game]\r\nLastLevel=5\r\n");
    truncate((Dir + "/huge").c_str(), 65 << 20);
    return Dir + "/huge";
  };
  const Case cases[] = {
      {"settings: a pipe", runner, pipe, true, 0, "cannot use the settings file"},
      {"settings: a link to /dev/zero", runner, zero, true, 0, "not a regular file"},
      {"settings: a folder", runner, folder, true, 0, "it is a folder"},
      {"settings: 65 MiB", runner, huge, true, 0, "it is larger than 16 MiB"},
      {"script: a pipe", runner, pipe, false, 2, "it is not a regular file"},
      {"script: /dev/zero", runner, zero, false, 2, "it is not a regular file"},
      {"script: 65 MiB", runner, huge, false, 2, "it is larger than 64 MiB"},
      {"demo: a pipe", !runner, pipe, false, 2, "it is not a regular file"},
      {"demo: /dev/zero", !runner, zero, false, 2, "it is not a regular file"},
      {"demo: a folder", !runner, folder, false, 2, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string dir = testing_support::MakeTempDir();
    const std::string appData = dir + "/appdata";
    std::system(("mkdir -p '" + appData + "/Grimhollow'").c_str());
    // Settings cases make the thing inside the settings folder, so the rename below stays within
    // one folder and moves the pipe, link or folder itself, not a copy of it.
    const std::string made = c.Make(c.AsSettings ? appData + "/Grimhollow" : dir);
    const std::string settings = appData + "/Grimhollow/Settings.ini";
    if (c.AsSettings) std::rename(made.c_str(), settings.c_str());
    struct stat before {};
    // lstat looks at a link itself and not at what it points to. It runs after the rename and
    // before the program starts, so it records exactly what the program will find.
    lstat(c.AsSettings ? settings.c_str() : made.c_str(), &before);
    testing_support::WriteTextFile(dir + "/script.txt", "5 right\n");
    // A settings case needs a good script, so that the run can go on to exit code 0. In the others
    // the made thing takes the place of the script or the demo.
    const std::string input = c.AsSettings ? dir + "/script.txt" : made;
    std::vector<std::string> argv;
    if (c.Runner)
      argv = {GRIMHOLLOW_SIM_PATH, "--pack", RealPackPath(), "--level", "1", "--dump", "none", "--appdata", appData,
              "--input", input};
    else
      argv = {GRIMHOLLOW_GAME_PATH, "--pack", RealPackPath(), "--play", input};
    const Outcome o = RunBounded(argv, {"GRIMHOLLOW_NO_MESSAGE_BOX=1", "SDL_AUDIODRIVER=dummy", "APPDATA=" + appData}, 60);
    EXPECT_FALSE(o.TimedOut);
    EXPECT_EQ(o.ExitCode, c.ExitCode) << o.Err;
    EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    // A refusal repeated when the settings are saved at the end, or any further complaint, would
    // add a second line and fail here.
    EXPECT_EQ(std::count(o.Err.begin(), o.Err.end(), '\n'), 1) << "one line: " << o.Err;
    EXPECT_LT(o.MaxRssMb, 600) << "MB at most";
    struct stat after {};
    lstat(c.AsSettings ? settings.c_str() : made.c_str(), &after);
    // A changed mode would show a pipe, link or folder turned into a plain file, and a changed
    // size a file cut or rewritten. The inode also catches a new file renamed over the old one. If
    // the thing was deleted, after stays zero and the comparisons fail.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

}  // namespace
