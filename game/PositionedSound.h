#pragma once
// Plays a table sound on its own channel at full volume, panned by where its source stands
// in the level.
#include <cstdint>

void PlayAtX(int32_t ASoundId, int32_t aX);
