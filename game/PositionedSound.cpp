/*
 * Plays one sound panned by its level position, or nothing while Sound is null.
 */
#include "game/PositionedSound.h"

#include "engine/Sound.h"
#include "game/Level.h"

void PlayAtX(int32_t ASoundId, int32_t aX) {
  if (Sound == nullptr) return;
  Sound->Play(ASoundId, Level.GetPan(aX), 1.0f);
}
