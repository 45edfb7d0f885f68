#pragma once

// The picture loader needs no GL and lives with the resources now.
#include "engine/resources/TextureLoader.h"
