/*
 * Collects what a level needs to be played elsewhere: its bytes, its proof, a fitting ghost and
 * the resources that differ from the pack. AssembleSharedLevel gives up when the level or the
 * proof is missing, but simply leaves out a ghost that does not fit. The list of resources grows
 * while it is walked, because sequences and decors name sounds that must be looked at too. The
 * file name for the result is made separately, from the title.
 */
#include "game/SharedExport.h"

#include <set>
#include <vector>

#include "engine/Files.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/GhostTrack.h"
#include "game/TimeTrial.h"

std::string GameVersionText;

// AAppPath must already end with a path delimiter, since the folder name is appended directly.
std::string SharedExportFolder(const std::string& AAppPath) { return AAppPath + "Shared" + PathDelimiter; }

std::string SharedFileName(const std::string& ATitle) {
  std::string name;
  for (size_t i = 0; i < ATitle.size(); ++i) {
    const char c = ATitle[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
        c == '_') {
      // Characters past the limit are dropped one by one, not the whole rest: one byte below it a
      // Russian letter no longer fits, but a later Latin one still does.
      if (name.size() < csMaxSharedNameBytes) name += c;
      continue;
    }
    // Russian letters too (UTF-8 of U+0401, U+0410..U+044F, U+0451), whole or not at all.
    const auto b0 = static_cast<unsigned char>(c);
    // At the end of the title the second byte counts as 0, which matches no letter, so a cut one
    // is dropped.
    const auto b1 = i + 1 < ATitle.size() ? static_cast<unsigned char>(ATitle[i + 1]) : 0;
    const bool russian = (b0 == 0xD0 && (b1 == 0x81 || (b1 >= 0x90 && b1 <= 0xBF))) ||
                         (b0 == 0xD1 && ((b1 >= 0x80 && b1 <= 0x8F) || b1 == 0x91));
    if (!russian) continue;
    if (name.size() + 2 <= csMaxSharedNameBytes) name += ATitle.substr(i, 2);
    // The second byte is passed over even when the letter did not fit, so a letter is dropped
    // whole.
    ++i;
  }
  name = Trim(name);
  return (name.empty() ? std::string("Level") : name) + csSharedExtension;
}

// The closing nullptr ends the loop in AssembleSharedLevel, so new names go before it. A name the
// storage does not know is skipped there.
const char* const cLevelPlayResources[] = {
    "GetReady.seq", "Reload.seq", "Shot.seq", "Dryfire.seq", "Jumping.seq", "Falling.seq", "Walking.seq",
    "BunchDeath.seq", "BuckShot.seq", "Impact.seq", "Bone.seq", "SkeletonAttack.seq", "SkeletonWaiting.seq",
    "SkeletonWalking.seq", "GhostMove.seq", "SpiderAttack.seq", "EnemyDeath.seq", "ExitTimer.seq", "Heart.dec",
    "DoorClose.dec", "DoorFrame.dec", "Exit_Door.dec", "Exit_Eyes.dec", "HeartGet.wav", "Jump.wav", "Land.wav",
    nullptr};

namespace {

std::string Bytes(const TMemoryStream& AMS) { return std::string(AMS.Data.begin(), AMS.Data.end()); }

// The sounds a sequence or decor file's frames name ("FrameN_Snd=Step" plays "Step.wav").
void AddFrameSounds(const std::string& AText, std::vector<std::string>& Names) {
  for (const std::string& line : SplitLines(AText)) {
    const size_t eq = line.find('=');
    // A key shorter than four characters would make eq - 4 below wrap round. In "Frame3_Snd=Step"
    // eq is 10, the key ends in "_SND" from position 6, and "Step.wav" is added.
    if (eq == std::string::npos || eq < 4) continue;
    const std::string key = UpperAscii(line.substr(0, eq));
    if (key.compare(0, 5, "FRAME") != 0 || key.compare(eq - 4, 4, "_SND") != 0) continue;
    const std::string sound = Trim(line.substr(eq + 1));
    if (!sound.empty()) Names.push_back(sound + ".wav");
  }
}

}  // namespace

bool AssembleSharedLevel(TStorage& AStorage, const std::string& AAppPath, const std::string& AProofPath,
                         int32_t ANumber, const TSharedInfo& AInfo, TSharedLevel& Out, std::string& Why) {
  Out = TSharedLevel{};
  Out.Number = ANumber;
  Out.Info = AInfo;
  const std::string levelName = LevelResName(ANumber);
  TMemoryStream ms;
  if (ANumber < 1 || !AStorage.GetRes(levelName, ms)) {
    Why = "there is no level " + std::to_string(ANumber) + " to share";
    return false;
  }
  Out.Level = Bytes(ms);
  // Taken from the very bytes being packed, replacing whatever hash AInfo came with.
  Out.Info.LevelHash = LevelFileHash(Out.Level);

  std::string problem;
  if (AProofPath.empty() || ReadWholeFile(AProofPath, csMaxSharedFileBytes, Out.Proof, problem) != TFileRead::Read) {
    Out.Proof.clear();
    Why = "level " + std::to_string(ANumber) + " has no proof: play it to the exit and press Ctrl+P first";
    return false;
  }

  std::string ghost;
  TGhostTrack track;
  // Only a ghost that decodes as grOk for this number and hash goes along.
  if (ReadWholeFile(GhostFileName(AAppPath, ANumber), csMaxSharedFileBytes, ghost, problem) == TFileRead::Read &&
      track.Decode(ghost, ANumber, Out.Info.LevelHash, problem) == grOk)
    Out.Ghost = ghost;

  std::vector<std::string> names;
  for (const char* const* name = cLevelPlayResources; *name; ++name) names.push_back(*name);
  std::string key, decor, position;
  for (const std::string& line : SplitLines(Out.Level))
    if (SplitDecorLine(line, key, decor, position) == TDecorLine::Decor) names.push_back(decor);
  std::set<std::string> taken;
  // Walked by index because AddFrameSounds appends to names, which can move its storage and would
  // break iterators.
  for (size_t i = 0; i < names.size(); ++i) {
    // Compared in upper case, so a name that several files mention in different letter case is
    // taken once.
    if (!taken.insert(UpperAscii(names[i])).second) continue;
    TMemoryStream used, shipped;
    if (!AStorage.GetRes(names[i], used)) continue;
    const std::string text = Bytes(used);
    // Done before the comparison with the pack: a sequence that is itself unchanged can still name
    // a sound that the mod folder replaces.
    if (!SameText(names[i].substr(names[i].size() >= 4 ? names[i].size() - 4 : 0), ".wav")) AddFrameSounds(text, names);
    if (AStorage.GetPackRes(names[i], shipped) && Bytes(shipped) == text) continue;
    Out.Resources.push_back(TPackEntry{names[i], used.Data});
  }
  return true;
}
