#pragma once
// The engine services and their globals.
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Storage.h"
#include "engine/Stream.h"
#include "engine/Text.h"
#include "engine/Values.h"
#include "engine/Vars.h"
