// One whole frame as the game draws it (the render procedure, the stretch to the window and
// the swap, finished with glFinish) on a hidden window with Mesa's renderer, on the real pack:
// the menu, the intro, the busiest view of every shipped level and a stress view. Each at
// 1280 x 960 and 1920 x 1080, presented through GL at 640 x 480 stretched (scale 1) and
// straight at the window's resolution (scale 0), and on the CPU path (scale -1: drawn at
// 640 x 480, read back and scaled into the window surface); each also with its quads batched
// as the browser draws them ("batched"). Besides the real time and this thread's CPU
// time, "process CPU" counts every thread's (a software renderer draws on threads of its own)
// and "draw calls" the calls that reached the driver, each per frame. The CPU path scales
// every row of each frame (in the game only the rows that changed).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/MainForm.h"
#include "app/Services.h"
#include "editor/EditLevel.h"
#include "editor/Editor.h"
#include "editor/EditorScreen.h"
#include "editor/LevelSave.h"
#include "engine/Input.h"
#include "engine/Utils.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/Keys.h"
#include "platform/OffscreenGL.h"
#include "render/GL.h"
#include "render/Present.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

namespace {

// 1..8: the busiest view of that level; vwBlank: a cleared frame, what presenting alone costs;
// vwScroll: level 8 with the camera panning 4 pixels a frame, so that the cached tiles of the
// newly uncovered strips are drawn as the frames go by.
enum TView : int { vwBlank = -3, vwMenu = -2, vwIntro = -1, vwStress = 100, vwScroll = 101 };

// The game's services on the real pack and its renderer on a hidden window of the given size.
class FrameWorld {
 public:
  FrameWorld(int Width, int Height, int RenderScale) {
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    setenv("APPDATA", testing_support::MakeTempDir().c_str(), 1);
    platform::audio::UseNoDevice(true);
    // The thread count the game picks on its default settings. llvmpipe takes it once, for
    // the first window of the process, so every view here runs with it; LP_NUM_THREADS set
    // for the benchmark measures another.
    platform::LimitSoftwareRendererThreads(SoftwareRendererThreads(pcAuto, -1));
    if (!FWindow.Open(Width, Height, false)) return;
    Global = new TVars();
    Settings = new TSettings(GRIMHOLLOW_BINARY_DIR);
    Settings->SetValue("Window", "Present", RenderScale < 0 ? "cpu" : "gl");
    Settings->SetValue("Window", "RenderScale", RenderScale < 0 ? 1 : RenderScale);
    Storage = new TStorage(Settings->PgmPath() + "Grimhollow.scd");
    Storage->LoadResource();
    Sound = new TSound(0);
    OGL = new TOGL(FWindow.WindowHandle());
    OGL->Init(RenderProc, nullptr);
    OGL->Resize(static_cast<uint32_t>(Width), static_cast<uint32_t>(Height));
    OGL->Active = true;
    Rng.Seed(1);
    TheGame.Create();
    Ready = OGL->HasContext() && Storage->Loaded();
  }

  ~FrameWorld() {
    FreeServices();
    platform::DestroyGLContext();
    FWindow.Close();
  }

  bool Ready = false;

 private:
  platform::OffscreenGL FWindow;
};

void Ticks(int N) {
  for (int i = 0; i < N; ++i) TheGame.Update();
}

// Sprites a view of the level would send: every decor and enemy in it counts, rock and walls
// break ties.
int ViewLoad(TPoint UpperLeft) {
  auto inView = [UpperLeft](TPoint P) {
    return P.X >= UpperLeft.X - 32 && P.X < UpperLeft.X + 672 && P.Y >= UpperLeft.Y - 32 && P.Y < UpperLeft.Y + 512;
  };
  int load = 0;
  for (const TDecorItem& d : Decors.Decor) load += 100 * inView(d.Seq.Coord);
  for (const TEnemy& e : Enemies.Items) load += 300 * inView(e.Position);
  for (int32_t x = std::max(0, UpperLeft.X / 32); x < std::min(Level.Width, UpperLeft.X / 32 + 21); ++x)
    for (int32_t y = std::max(0, UpperLeft.Y / 32); y < std::min(Level.Height, UpperLeft.Y / 32 + 16); ++y) {
      const TLevelItem& c = Level.Items[static_cast<size_t>(x)][static_cast<size_t>(y)];
      load += (c.WallU > 0) + (c.WallD > 0) + (c.WallL > 0) + (c.WallR > 0) + (c.RenderFront_Id > 0);
    }
  return load;
}

// Points the camera at the view of the loaded level that sends the most.
void BusiestView() {
  const int32_t w = Level.Width * 32, h = Level.Height * 32;
  TPoint best{0, 0};
  int bestLoad = -1;
  for (int32_t y = 240; y <= std::max(240, h - 240); y += 32)
    for (int32_t x = 320; x <= std::max(320, w - 320); x += 32) {
      Camera.Init(w, h, TPoint{x, y});
      const int load = ViewLoad(Camera.GetUpperLeft());
      if (load > bestLoad) {
        bestLoad = load;
        best = TPoint{x, y};
      }
    }
  Camera.Init(w, h, best);
}

void EnterView(int View) {
  switch (View) {
    case vwBlank:
      TheGame.SetGameState(gsNone);
      break;
    case vwMenu:
      TheGame.SetGameState(gsMenu);
      Ticks(300);  // the door cutscene is over, the eyes behind the doors shine
      break;
    case vwIntro:
      TheGame.SetGameState(gsIntro);
      Intro.Init();
      Intro.State = insPrepare;
      Ticks(400);  // the truck on the road
      break;
    case vwStress: {
      TheGame.SetGameState(gsGame);
      Level.Load(8);
      Ticks(2);
      BusiestView();
      const TPoint ul = Camera.GetUpperLeft();
      for (int i = 0; i < 200; ++i)
        Enemies.Add(static_cast<TEnemyType>(i % 3), TPoint{ul.X + 16 + (i * 37) % 608, ul.Y + 40 + (i * 53) % 420},
                    i % 2 == 0);
      for (int i = 0; i < 100; ++i)
        Shots.Add(stBuckshot, ul.X + 10 + (i * 61) % 620, ul.Y + 10 + (i * 29) % 460, static_cast<float>(i * 7), 50,
                  3, 1, TRGBA{255, 230, 150, 255});
      int i = 0;
      for (TDecorItem& d : Decors.Decor) {
        d.Seq.Coord = TPoint{ul.X + (i * 97) % 600, ul.Y + (i * 71) % 440};
        ++i;
      }
      break;
    }
    case vwScroll:
      TheGame.SetGameState(gsGame);
      Level.Load(8);
      Ticks(2);
      break;
    default:
      TheGame.SetGameState(gsGame);
      Level.Load(View);
      Ticks(2);
      BusiestView();
      break;
  }
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Frame(benchmark::State& State) {
  const int width = static_cast<int>(State.range(0)), height = static_cast<int>(State.range(1));
  FrameWorld world(width, height, static_cast<int>(State.range(2)));
  glshim::SetBatching(State.range(4) != 0);
  if (!world.Ready) {
    State.SkipWithError("no display, no GL or no pack (run under xvfb-run after building the pack)");
    return;
  }
  EnterView(static_cast<int>(State.range(3)));
  // The frames here repeat one picture, which the CPU path would find unchanged and not scale
  // again: every row is scaled, as when everything on screen moves.
  OGL->CpuPresent().ScaleEveryRow(true);
  OGL->FRender();  // the offscreen texture is made on the first frame
  glFinish();
  const int32_t levelW = Level.Width * 32, levelH = Level.Height * 32;
  int32_t pan = 0;
  glshim::TakeDrawCalls();
  const double cpuStart = ProcessCpuMs();
  for (auto _ : State) {
    if (State.range(3) == vwScroll) {
      // Across the level and back, at mid height.
      const int32_t span = std::max(1, levelW - 640), x = pan % (2 * span);
      Camera.Init(levelW, levelH, TPoint{320 + (x < span ? x : 2 * span - x), levelH / 2});
      pan += 4;
    }
    OGL->FRender();
    glFinish();
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(State.iterations(), 1));
  State.counters["process CPU ms"] = (ProcessCpuMs() - cpuStart) / frames;
  State.counters["draw calls"] = glshim::TakeDrawCalls() / frames;
  State.counters["offscreen scale"] = OGL->FrameTarget().Scale();
  glshim::SetBatching(false);
}

void Views(benchmark::internal::Benchmark* B) {
  B->ArgNames({"w", "h", "scale", "view", "batched"});
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}})
    for (int scale : {1, 0, -1})
      for (int batched : {0, 1}) {
        for (int view : {int(vwBlank), int(vwMenu), int(vwIntro), 1, 2, 3, 4, 5, 6, 7, 8, int(vwStress), int(vwScroll)})
          B->Args({w, h, scale, view, batched});
      }
  B->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(Frame)->Apply(Views);

// A level at the size limits: 1024 x 1024 cells in runs of every kind, 4096 decors all over it.
std::string LevelAtTheLimits() {
  const int32_t side = 1024;
  TEditLevel level = TEditLevel::NewLevel(side, side);
  std::vector<std::string>& rows = level.MutableRows();
  const char kinds[] = {'.', '#', '.', '-', '.', '~', '.', '|', '.', '='};
  uint32_t seed = 7;
  for (int32_t y = 1; y + 1 < side; ++y)
    for (int32_t x = 1; x + 1 < side;) {
      seed = seed * 1103515245u + 12345u;
      const int32_t run = 1 + static_cast<int32_t>((seed >> 16) % 9);
      const char c = kinds[(seed >> 8) % sizeof kinds];
      for (int32_t i = 0; i < run && x + 1 < side; ++i, ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
    }
  rows[512][512] = '@';
  rows[512][600] = 'x';
  level.RowsChanged();
  const char* const names[] = {"Torch.dec", "Chain.dec", "Cobweb.dec", "Skulls.dec", "Drip.dec", "Banner.dec"};
  std::vector<TEditDecor> decors;
  // With the doors the spawn and the exit bring, the game holds 4096 decors, its limit.
  for (int i = 0; i < 4091; ++i)
    decors.push_back(TEditDecor{names[i % 6], (i * 7919) % (side * 32), (i * 104729) % (side * 32)});
  level.SetDecors(decors);
  return level.Save();
}

// One editor frame (the level, its overlays, the palette, the lines) of a level at the size
// limits, zoomed out to 1/4, on the game's real renderer.
void EditorFrameAtTheLimits(benchmark::State& State) {
  FrameWorld world(1280, 960, 1);
  if (!world.Ready) {
    State.SkipWithError("no display, no GL or no pack (run under xvfb-run after building the pack)");
    return;
  }
  const std::string mod = testing_support::MakeTempDir() + "/mods";
  Storage->UseModFolder(mod, false, [](const std::string&) {});
  const int32_t number = 500;
  if (!SaveLevelFile(*Storage, number, LevelAtTheLimits()).empty()) {
    State.SkipWithError("cannot write the level into the mod folder");
    return;
  }
  std::string error;
  if (!Editor.Open(number, TPoint{16000, 16000}, error)) {
    State.SkipWithError(("cannot open the level: " + error).c_str());
    return;
  }
  // Z, twice: 1/2, then 1/4.
  bool zHeld = false;
  platform::SetKeySource([&zHeld](int Vk) { return zHeld && Vk == vkZ; });
  for (int i = 0; i < 4; ++i) {
    zHeld = i % 2 == 0;
    Input.Update(TPoint{320, 240}, 0);
    Editor.Update();
  }
  platform::SetKeySource(nullptr);
  if (Editor.View().Scale() != 4) {
    State.SkipWithError("the editor did not zoom out to 1/4");
    return;
  }
  glshim::SetBatching(State.range(1) != 0);
  OGL->FRender();
  glFinish();
  const TEditorScreen screen(Editor);
  glshim::TakeDrawCalls();
  const double cpuStart = ProcessCpuMs();
  for (auto _ : State) {
    // 0: the whole frame as the window shows it; 1: the editor's drawing alone, submitted and
    // finished (what the editor adds to presenting a frame).
    if (State.range(0) == 0) {
      OGL->FRender();
    } else {
      OGL->Clear();
      screen.Draw();
    }
    glFinish();
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(State.iterations(), 1));
  State.counters["process CPU ms"] = (ProcessCpuMs() - cpuStart) / frames;
  State.counters["draw calls"] = glshim::TakeDrawCalls() / frames;
  glshim::SetBatching(false);
  State.counters["cells"] = static_cast<double>(Editor.Document().Width()) * Editor.Document().Height();
  State.counters["decors"] = static_cast<double>(Decors.Count());
  Editor.Discard();
}
BENCHMARK(EditorFrameAtTheLimits)
    ->ArgNames({"part", "batched"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
