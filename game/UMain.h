#pragma once
// The gameplay globals.
#include "game/Decors.h"
#include "game/Enemies.h"
#include "game/Game.h"
#include "game/HitBox.h"
#include "game/Hud.h"
#include "game/Intro.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Shots.h"
#include "game/TimeTrial.h"
