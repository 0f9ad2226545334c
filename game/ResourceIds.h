#pragma once
// Looking up sprites and table sounds by name, for records that resolve their names once when
// they are made. Without an atlas or a sound table the lookup fails like an unknown name: -1.
#include <cstdint>
#include <string>

int32_t SpriteIdByName(const std::string& AName);
int32_t SoundIdByName(const std::string& AName);
