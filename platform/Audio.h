#pragma once
// The game's audio layer: in-memory WAV samples, one channel per sample, mixed by us into
// one SDL audio device at 44100 Hz stereo. Handles are non-zero; 0 means none.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

inline constexpr int MixRate = 44100;

// Error codes answered by LastError (0 after every call that succeeded).
enum ErrorCode : int {
  ErrOk = 0,
  ErrMemory = 1,
  ErrHandle = 5,
  ErrNotInitialized = 8,
  ErrAlreadyInitialized = 14,
  ErrIllegalParameter = 20,
  ErrNoDevice = 23,
  ErrFileFormat = 41,
};

// Without a device the layer still mixes, but only into RenderMix: for the headless runner
// and the tests, which pull the mix themselves. Takes effect at the next Init.
void UseNoDevice(bool NoDevice);

// Opens the default output device at Frequency Hz (stereo). False when no device opens.
bool Init(int Frequency);
bool IsInitialized();
// Stops all output and frees every sample; Init may be called again.
void Free();
int LastError();

// Decodes a whole WAV file (PCM, float, A-law, mu-law or ADPCM, 1 to 8 channels, 1,000 to
// 384,000 Hz, at most ten minutes) into a sample; the buffer can be freed right after. 0 on
// failure; a refused header gives one line on stderr naming the sound (Name).
uint32_t SampleLoad(const void* Buffer, size_t Length, bool Looped, const std::string& Name = std::string());
// The sample's only channel, rewound to the beginning with volume 1 and pan 0; a playing
// channel is taken over (it stops until played again). 0 on failure.
uint32_t SampleGetChannel(uint32_t Sample);

// Pan -1 (left) .. 1 (right) and volume 0 .. 1 (values beyond are clamped) on a channel, or
// on the channel of a sample handle.
bool SetPan(uint32_t Handle, float Pan);
bool SetVolume(uint32_t Handle, float Volume);
// Starts a stopped or finished channel from the beginning; a playing one goes on unchanged.
bool ChannelPlay(uint32_t Handle);
bool ChannelIsPlaying(uint32_t Handle);

// Pause silences all output until Start.
void Pause();
void Start();

// Scales the whole output, 0 (silent) .. 1 (every channel as loud as its own volume says).
void SetMasterVolume(float Volume);

// Music: tracker modules (see MusicVoice.h) as one more stereo voice, mixed after the
// effects and scaled by the master volume like them. A new module fades in over
// FadeSeconds while the one playing fades out; each loops for ever. Empty on success,
// otherwise why the module was refused (the music then fades out as MusicStop does).
std::string MusicPlay(const uint8_t* Bytes, size_t Size, float FadeSeconds);
void MusicStop(float FadeSeconds);
// The music's own volume, 0 .. 1 under the master volume; ducked, it plays about 10 dB
// softer. Both glide over a few milliseconds instead of jumping.
void SetMusicVolume(float Volume);
void SetMusicDucked(bool Ducked);
bool MusicDucked();
// How many times the module fading in or playing has come back to its loop point; -1
// when no module plays.
int MusicLoopCount();

// Mixes the next Frames frames of stereo output (interleaved left, right, each -1 .. 1) into
// Out, advancing every playing channel. The device's callback calls this too, so only a
// layer without a device should be pulled by a caller.
void RenderMix(float* Out, size_t Frames);

}  // namespace platform::audio
