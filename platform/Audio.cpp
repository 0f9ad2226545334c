#include "platform/Audio.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/MusicVoice.h"
#include "platform/WavCheck.h"

namespace platform::audio {

namespace {

// A channel handle is its sample's handle with this bit set, so either one finds the pair.
constexpr uint32_t ChannelTag = 0x80000000u;

struct Sample {
  // 16-bit frames at the mixing rate, mono or interleaved stereo as the file has them: a
  // quarter of the memory that float stereo takes for the game's mono effects.
  std::vector<int16_t> Frames;
  int Channels = 1;
  bool Looped = false;
  bool ChannelMade = false;
  bool Playing = false;
  size_t Position = 0;  // in frames
  float Volume = 1.0f;
  float Pan = 0.0f;

  size_t FrameCount() const { return Frames.size() / static_cast<size_t>(Channels); }
};

// The device's callback runs on SDL's audio thread; everything it reads is guarded here.
std::mutex StateLock;
std::unordered_map<uint32_t, std::unique_ptr<Sample>> Samples;
uint32_t NextHandle = 1;
bool Initialized = false;
bool WithoutDevice = false;
bool Paused = false;
float MasterVolume = 1.0f;  // scales the whole mix: the player's volume setting
int Rate = MixRate;
int LastErrorCode = ErrOk;
SDL_AudioDeviceID Device = 0;

// A module fading in, playing or fading out. Fade runs 0 .. 1 toward Target by Step a
// frame; Gain is the whole gain the mixer used last, so every block glides on from it.
struct MusicSlot {
  std::unique_ptr<TMusicVoice> Voice;
  float Fade = 0.0f;
  float Target = 0.0f;
  float Step = 1.0f;
  float Gain = 0.0f;
  bool Silent() const { return !Voice || (Fade <= 0.0f && Target <= 0.0f && Gain <= 0.0f); }
};
// Room for a change while two earlier ones still fade: the quietest is dropped only beyond.
std::array<MusicSlot, 4> Music;
float MusicVolume = 1.0f;
// About -10 dB on the pause screen.
constexpr float MusicDuckGain = 0.316f;
bool MusicDuckOn = false;
// The volume and the duck glide at this rate a frame toward their target (a 50 ms swing).
float MusicLevel = 1.0f;

bool Fail(int Code) {
  LastErrorCode = Code;
  return false;
}

uint32_t NoHandle(int Code) {
  LastErrorCode = Code;
  return 0;
}

bool Succeed() {
  LastErrorCode = ErrOk;
  return true;
}

Sample* FindSample(uint32_t Handle) {
  auto it = Samples.find(Handle & ~ChannelTag);
  return it == Samples.end() ? nullptr : it->second.get();
}

Sample* FindChannel(uint32_t Handle) {
  if ((Handle & ChannelTag) == 0) return nullptr;
  Sample* s = FindSample(Handle);
  return s && s->ChannelMade ? s : nullptr;
}

// A sample handle stands for its channel, which the intro relies on for its engine loop.
Sample* FindChannelOrSample(uint32_t Handle) {
  if (Handle & ChannelTag) return FindChannel(Handle);
  return FindSample(Handle);
}

float Approach(float From, float To, float Step) {
  return From < To ? std::min(To, From + Step) : std::max(To, From - Step);
}

// Adds every audible module to Out, in blocks the voices render without allocating.
void MixMusic(float* Out, size_t Frames) {
  const float levelTarget = MusicVolume * (MusicDuckOn ? MusicDuckGain : 1.0f);
  const float levelStep = 1.0f / (0.05f * static_cast<float>(Rate));
  for (size_t done = 0; done < Frames;) {
    const size_t n = std::min(Frames - done, TMusicVoice::csBlockFrames);
    const float level = Approach(MusicLevel, levelTarget, levelStep * static_cast<float>(n));
    for (MusicSlot& slot : Music) {
      if (slot.Silent()) continue;
      slot.Fade = Approach(slot.Fade, slot.Target, slot.Step * static_cast<float>(n));
      // A raised-cosine fade: no corner where it starts or ends.
      const float shaped = 0.5f - 0.5f * std::cos(3.14159265f * slot.Fade);
      const float gain = MasterVolume * level * shaped;
      slot.Voice->Render(Out + 2 * done, n, slot.Gain, gain);
      slot.Gain = gain;
    }
    MusicLevel = level;
    done += n;
  }
}

void MixLocked(float* Out, size_t Frames) {
  std::fill(Out, Out + Frames * 2, 0.0f);
  if (!Initialized || Paused) return;
  MixMusic(Out, Frames);
  for (auto& [handle, owned] : Samples) {
    Sample& s = *owned;
    if (!s.Playing || s.FrameCount() == 0) continue;
    // Balance, not constant power: the centre plays both sides at full volume.
    const float left = MasterVolume * s.Volume * (s.Pan > 0.0f ? 1.0f - s.Pan : 1.0f);
    const float right = MasterVolume * s.Volume * (s.Pan < 0.0f ? 1.0f + s.Pan : 1.0f);
    const size_t step = static_cast<size_t>(s.Channels);
    for (size_t i = 0; i < Frames && s.Playing; ++i) {
      const int16_t* frame = &s.Frames[step * s.Position];
      Out[2 * i] += static_cast<float>(frame[0]) * (left / 32768.0f);
      Out[2 * i + 1] += static_cast<float>(frame[step - 1]) * (right / 32768.0f);
      if (++s.Position >= s.FrameCount()) {
        s.Position = 0;
        if (!s.Looped) s.Playing = false;
      }
    }
  }
  for (size_t i = 0; i < Frames * 2; ++i) Out[i] = std::clamp(Out[i], -1.0f, 1.0f);
}

void DeviceCallback(void*, Uint8* Stream, int Length) {
  std::lock_guard<std::mutex> guard(StateLock);
  MixLocked(reinterpret_cast<float*>(Stream), static_cast<size_t>(Length) / (2 * sizeof(float)));
}

// A WAV that our header check passes and SDL reads, converted to 16-bit mono or interleaved
// stereo at the mixing rate. A refused header is reported on stderr, naming the sound.
bool DecodeWav(const void* Buffer, size_t Length, int TargetRate, const std::string& Name,
               std::vector<int16_t>& Frames, int& Channels) {
  const uint8_t* bytes = static_cast<const uint8_t*>(Buffer);
  std::vector<uint8_t> wav;
  const std::string refused = CheckWav(bytes, Length, wav);
  if (!refused.empty()) {
    // Bytes that are no WAV file at all are the caller's to report, as they always were.
    if (IsWavFile(bytes, Length))
      std::fprintf(stderr, "%s: %s; the sound is not loaded\n", Name.empty() ? "a sound" : Name.c_str(),
                   refused.c_str());
    return false;
  }
  // An ADPCM file pads its last block; its "fact" chunk says where the sound really ends,
  // which a loop needs to run on seamlessly. SDL reads that chunk only when asked to; a count
  // of 0, which some writers leave there, is still ignored.
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw) return false;
  SDL_AudioSpec spec;
  Uint8* pcm = nullptr;
  Uint32 pcmLength = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcmLength)) return false;
  bool ok = false;
  Channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, static_cast<int>(spec.freq),
                                               AUDIO_S16SYS, static_cast<Uint8>(Channels), TargetRate);
  if (stream && SDL_AudioStreamPut(stream, pcm, static_cast<int>(pcmLength)) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    const int available = SDL_AudioStreamAvailable(stream);
    Frames.resize(static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, Frames.data(), available);
    if (got >= 0) {
      Frames.resize(static_cast<size_t>(got) / sizeof(int16_t));
      Frames.resize(Frames.size() / static_cast<size_t>(Channels) * static_cast<size_t>(Channels));
      Frames.shrink_to_fit();
      ok = !Frames.empty();
    }
  }
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(pcm);
  return ok;
}

// alsa-lib writes its own diagnostics to stderr, eight lines on a machine without a sound
// card, before SDL gives up; the game reports that failure itself, in two lines. SDL loads
// the same library, so the quiet handler set here holds for it; the library stays loaded.
// A browser has no ALSA.
#ifndef __EMSCRIPTEN__
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietenAlsa() {
#ifndef __EMSCRIPTEN__
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
#endif
}

bool OpenDevice(int Frequency) {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = Frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  Device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (Device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(Device, 0);
  return true;
}

}  // namespace

void UseNoDevice(bool NoDevice) {
  std::lock_guard<std::mutex> guard(StateLock);
  WithoutDevice = NoDevice;
}

bool Init(int Frequency) {
  {
    std::lock_guard<std::mutex> guard(StateLock);
    if (Initialized) return Fail(ErrAlreadyInitialized);
    if (Frequency <= 0) return Fail(ErrIllegalParameter);
    Rate = Frequency;
    Paused = false;
    if (WithoutDevice) {
      Initialized = true;
      return Succeed();
    }
  }
  // The callback takes the lock itself, so the device opens outside it.
  if (!OpenDevice(Frequency)) {
    std::lock_guard<std::mutex> guard(StateLock);
    return Fail(ErrNoDevice);
  }
  std::lock_guard<std::mutex> guard(StateLock);
  Initialized = true;
  return Succeed();
}

bool IsInitialized() {
  std::lock_guard<std::mutex> guard(StateLock);
  return Initialized;
}

void Free() {
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard<std::mutex> guard(StateLock);
    device = Device;
    Device = 0;
  }
  // Closing waits for a running callback, which needs the lock; so close outside it.
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard<std::mutex> guard(StateLock);
  Samples.clear();
  Music = {};
  Initialized = false;
  Paused = false;
  LastErrorCode = ErrOk;
}

int LastError() {
  std::lock_guard<std::mutex> guard(StateLock);
  return LastErrorCode;
}

uint32_t SampleLoad(const void* Buffer, size_t Length, bool Looped, const std::string& Name) {
  int rate;
  {
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Initialized) return NoHandle(ErrNotInitialized);
    if (!Buffer || Length == 0 || Length > static_cast<size_t>(INT32_MAX)) return NoHandle(ErrIllegalParameter);
    rate = Rate;
  }
  // Decoding can take a while; the mixer keeps running meanwhile.
  auto sample = std::make_unique<Sample>();
  const bool decoded = DecodeWav(Buffer, Length, rate, Name, sample->Frames, sample->Channels);
  std::lock_guard<std::mutex> guard(StateLock);
  if (!decoded) return NoHandle(ErrFileFormat);
  sample->Looped = Looped;
  const uint32_t handle = NextHandle;
  NextHandle = NextHandle + 1 >= ChannelTag ? 1 : NextHandle + 1;
  Samples[handle] = std::move(sample);
  Succeed();
  return handle;
}

uint32_t SampleGetChannel(uint32_t SampleHandle) {
  std::lock_guard<std::mutex> guard(StateLock);
  if (SampleHandle & ChannelTag) return NoHandle(ErrHandle);
  Sample* s = FindSample(SampleHandle);
  if (!s) return NoHandle(ErrHandle);
  s->ChannelMade = true;
  s->Playing = false;
  s->Position = 0;
  s->Volume = 1.0f;
  s->Pan = 0.0f;
  Succeed();
  return SampleHandle | ChannelTag;
}

bool SetPan(uint32_t Handle, float Pan) {
  std::lock_guard<std::mutex> guard(StateLock);
  Sample* s = FindChannelOrSample(Handle);
  if (!s) return Fail(ErrHandle);
  if (std::isnan(Pan)) return Fail(ErrIllegalParameter);
  s->Pan = std::clamp(Pan, -1.0f, 1.0f);
  return Succeed();
}

bool SetVolume(uint32_t Handle, float Volume) {
  std::lock_guard<std::mutex> guard(StateLock);
  Sample* s = FindChannelOrSample(Handle);
  if (!s) return Fail(ErrHandle);
  if (std::isnan(Volume)) return Fail(ErrIllegalParameter);
  s->Volume = std::clamp(Volume, 0.0f, 1.0f);
  return Succeed();
}

bool ChannelPlay(uint32_t Handle) {
  std::lock_guard<std::mutex> guard(StateLock);
  Sample* s = FindChannel(Handle);
  if (!s) return Fail(ErrHandle);
  if (!s->Playing) {
    s->Position = 0;
    s->Playing = true;
  }
  return Succeed();
}

bool ChannelIsPlaying(uint32_t Handle) {
  std::lock_guard<std::mutex> guard(StateLock);
  Sample* s = FindChannel(Handle);
  return s && s->Playing;
}

namespace {

// SDL pauses a device under the lock its callback runs in, and the callback waits for
// StateLock: so the device is paused or resumed only after StateLock is released.
void SetPaused(bool Value) {
  SDL_AudioDeviceID device;
  {
    std::lock_guard<std::mutex> guard(StateLock);
    Paused = Value;
    device = Device;
    Succeed();
  }
  if (device != 0) SDL_PauseAudioDevice(device, Value ? 1 : 0);
}

}  // namespace

void Pause() { SetPaused(true); }

void Start() { SetPaused(false); }

void SetMasterVolume(float Volume) {
  std::lock_guard<std::mutex> guard(StateLock);
  MasterVolume = std::isnan(Volume) ? 1.0f : std::clamp(Volume, 0.0f, 1.0f);
}

namespace {

// Starts fading every slot out over FadeSeconds; Incoming (when given) takes a free or
// silent slot, else the quietest one, and fades in. Returns the voice put out of its slot.
std::unique_ptr<TMusicVoice> ChangeMusicLocked(std::unique_ptr<TMusicVoice> Incoming, float FadeSeconds) {
  const float step = FadeSeconds > 0.0f ? 1.0f / (FadeSeconds * static_cast<float>(Rate)) : 1.0f;
  for (MusicSlot& slot : Music) {
    slot.Target = 0.0f;
    slot.Step = step;
  }
  if (!Incoming) return nullptr;
  MusicSlot* free = &Music[0];
  for (MusicSlot& slot : Music) {
    if (slot.Silent()) {
      free = &slot;
      break;
    }
    if (slot.Gain < free->Gain) free = &slot;
  }
  std::unique_ptr<TMusicVoice> out = std::move(free->Voice);
  *free = MusicSlot{std::move(Incoming), 0.0f, 1.0f, step, 0.0f};
  return out;
}

}  // namespace

std::string MusicPlay(const uint8_t* Bytes, size_t Size, float FadeSeconds) {
  int rate;
  {
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Initialized) return "the sound is not running";
    rate = Rate;
  }
  // Loading takes a while; the mixer keeps running meanwhile.
  auto voice = std::make_unique<TMusicVoice>();
  const std::string problem = voice->Load(Bytes, Size, rate);
  if (!problem.empty()) voice.reset();
  std::unique_ptr<TMusicVoice> old;
  {
    std::lock_guard<std::mutex> guard(StateLock);
    if (!Initialized) return "the sound is not running";
    old = ChangeMusicLocked(std::move(voice), FadeSeconds);
  }
  return problem;
}

void MusicStop(float FadeSeconds) {
  std::lock_guard<std::mutex> guard(StateLock);
  ChangeMusicLocked(nullptr, FadeSeconds);
}

namespace {

// With nothing playing there is nothing to glide: the next module starts at the level set.
void SettleMusicLevelLocked() {
  if (std::all_of(Music.begin(), Music.end(), [](const MusicSlot& S) { return S.Silent(); }))
    MusicLevel = MusicVolume * (MusicDuckOn ? MusicDuckGain : 1.0f);
}

}  // namespace

void SetMusicVolume(float Volume) {
  std::lock_guard<std::mutex> guard(StateLock);
  MusicVolume = std::isnan(Volume) ? 1.0f : std::clamp(Volume, 0.0f, 1.0f);
  SettleMusicLevelLocked();
}

void SetMusicDucked(bool Ducked) {
  std::lock_guard<std::mutex> guard(StateLock);
  MusicDuckOn = Ducked;
  SettleMusicLevelLocked();
}

bool MusicDucked() {
  std::lock_guard<std::mutex> guard(StateLock);
  return MusicDuckOn;
}

int MusicLoopCount() {
  std::lock_guard<std::mutex> guard(StateLock);
  for (const MusicSlot& slot : Music)
    if (slot.Voice && slot.Target > 0.0f) return slot.Voice->LoopCount();
  return -1;
}

void RenderMix(float* Out, size_t Frames) {
  std::lock_guard<std::mutex> guard(StateLock);
  MixLocked(Out, Frames);
}

}  // namespace platform::audio
