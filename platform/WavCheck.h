#pragma once
// Our own reading of a WAV file's RIFF header, done before SDL sees any of it: SDL trusts
// the sizes and rates a header claims, which a damaged or hostile file can set to anything.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

// What a sound effect may sensibly be; anything else is refused.
inline constexpr uint32_t csWavMinRate = 1000;
inline constexpr uint32_t csWavMaxRate = 384000;
inline constexpr uint16_t csWavMaxChannels = 8;
// Decoded at the mixing rate, a sample takes 8 bytes a frame: ten minutes of it is already
// 200 MB, and no sound of the game is a tenth of that long.
inline constexpr uint32_t csWavMaxSeconds = 600;

// True when Data begins as a WAV file does: "RIFF", a size, "WAVE".
bool IsWavFile(const uint8_t* Data, size_t Size);

// Checks the header of the WAV file in Data and answers an empty string and, in Clean, the
// same sound as a file whose every size is true: the "RIFF" header, the format chunk (and a
// "fact" chunk if there was one), and a data chunk that holds only whole blocks of the bytes
// actually present (a data chunk that claims more than the file holds is cut to what is
// there). Otherwise answers why the sound is refused.
std::string CheckWav(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Clean);

}  // namespace platform::audio
