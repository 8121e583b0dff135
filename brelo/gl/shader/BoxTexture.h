#pragma once

// The record moved down to the GL core, whose scopes read it; code that still names this
// place keeps building.
#include "brelo/gl/BoxTexture.h"
