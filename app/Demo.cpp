#include "app/Demo.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/PackSearch.h"
#include "engine/Language.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/UMain.h"
#include "game/ui/Kit.h"
#include "platform/Keys.h"
#include "platform/Paths.h"

TDemo Demo;

namespace {

// What a run may write into the settings besides the window's place, each with the value
// its absence stands for: a playback gives the player's own back at its end, so that a demo
// that switches the language or mutes the sound leaves the player's choice alone. No
// Language stands for the system's language.
struct TPlayerKey {
  const char* Section;
  const char* Key;
  const char* Absent;
};
constexpr TPlayerKey kPlayerKeys[] = {
    {"Game", "ShowIntro", "1"}, {"Game", "LastLevel", "0"}, {"Game", "Language", nullptr}, {"Sound", "Muted", "0"},
    {"Game", "HelpSeen", "0"}, {"Game", "GoalHintSeen", "0"}, {"Game", "KillEmAllHintSeen", ""}};

// The state a run ended in, as a recording's last line and the end of a playback tell it.
std::string DescribeRunState(int64_t Ticks) {
  return "tick " + std::to_string(Ticks) + ", level " + std::to_string(Level.CurrentLevel) + ", position " +
         std::to_string(Player.Position.X) + " " + std::to_string(Player.Position.Y) + ", hearts " +
         std::to_string(Player.Hearts) + ", ammo " + std::to_string(Player.AmmoCount);
}

const TFixedText cDemoEnded("Демо окончено · Esc - выход", "Demo ended · Esc quits");

}  // namespace

bool TDemo::Load(const std::string& Path, std::string& Error) {
  FSteps.Clear();
  FReader = TScriptSteps::TReader(FSteps);
  FStart = ScriptStart{};
  if (!LoadInputScript(Path, "demo", FSteps, Error, &FStart)) return false;
  FPlayPath = Path;
  FPlaying = true;
  return true;
}

uint32_t TDemo::Prepare(uint32_t ClockSeed) {
  if (!FPlaying) return ClockSeed;
  // A demo's runs are not the player's: his best times and ghosts stay as they are.
  KeepTimes = false;
  FPlayerValues.clear();
  for (const TPlayerKey& k : kPlayerKeys)
    FPlayerValues.push_back(Settings->GetValue(
        k.Section, k.Key, k.Absent ? k.Absent : LanguageSetting(LanguageOfLocale(platform::MessagesLocale()))));
  ApplyScriptStart(FStart, *Settings);
  platform::SetKeySource([this](int Vk) { return std::find(FHeld.begin(), FHeld.end(), Vk) != FHeld.end(); });
  return FStart.Seed.value_or(ClockSeed);
}

int32_t TDemo::StartLevel(int32_t Asked) const { return FPlaying ? FStart.Level.value_or(0) : Asked; }

void TDemo::Begin(const std::string& RecordPath, uint32_t Seed, int32_t ALevel) {
  if (RecordPath.empty()) return;
  const std::string pack = CommandLine.PackPath.empty() ? PackFileName : CommandLine.PackPath;
  // Escaped, so that a pack path with a line break cannot end the comment early.
  const std::string title = std::string("Grimhollow ") + GameVersion() + " demo; grimhollow-sim --pack " +
                            EscapeForMessage(pack) + " --input THIS_FILE replays it";
  FRecorder.Open(RecordPath, FormatScriptStart(title, Seed, TheGame.ShowIntro, TheGame.LastLevel(), ALevel));
}

void TDemo::BeforeInput(TPoint& Mouse, int32_t& Wheel) {
  if (!FPlaying) return;
  if (FLeftInStep == 0 && FReader.Next(FStep)) FLeftInStep = FStep.Count;
  FHeld.clear();
  Wheel = 0;
  if (FLeftInStep > 0) {
    FHeld = FStep.Keys;
    FMouse = TPoint{FStep.MouseX, FStep.MouseY};
    Wheel = FStep.Wheel;
    --FLeftInStep;
    ++FTick;
  } else if (!FEndReported) {
    FEndReported = true;
    platform::DebugOutput("Grimhollow: the demo \"" + EscapeForMessage(FPlayPath) + "\" has ended at " + DescribeRunState(FTick) +
                          "; Esc quits");
  }
  // Past the demo's end the mouse stays where it was and no key is held, as in the runner.
  Mouse = FMouse;
}

void TDemo::AfterInput() { FRecorder.Record(StepOfInput(Input)); }

void TDemo::Finish() {
  FRecorder.Close("# End: " + DescribeRunState(FRecorder.Ticks()) + "\n");
  if (!FPlaying) return;
  platform::SetKeySource(nullptr);
  if (!Settings) return;
  for (size_t i = 0; i < FPlayerValues.size(); ++i)
    Settings->SetValue(kPlayerKeys[i].Section, kPlayerKeys[i].Key, FPlayerValues[i]);
}

void TDemo::RenderEnd() const {
  if (!Ended()) return;
  const std::string& text = cDemoEnded.Text();
  const int32_t width = TextWidth(text);
  const int32_t top = ui::Panel(ui::PanelAround(ui::cScreenWidth / 2, 216, width, 1, false), "");
  ui::Text(text, ui::cScreenWidth / 2, top, ui::cChosenText, ui::alCentre);
}
