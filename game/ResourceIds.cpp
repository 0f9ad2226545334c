/*
 * Passes each name to the atlas or sound table, testing the pointer first.
 */
#include "game/ResourceIds.h"

#include "engine/Sound.h"
#include "render/OGL.h"

int32_t SpriteIdByName(const std::string& AName) { return OGL ? OGL->Sprites().GetIdByName(AName) : -1; }

int32_t SoundIdByName(const std::string& AName) { return Sound ? Sound->GetIdByName(AName) : -1; }
