#pragma once
// The renderer's globals: OGL and Camera.
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/Sprites.h"
