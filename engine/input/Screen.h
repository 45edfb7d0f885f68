#pragma once

// Kept so older includes still build; include "engine/render/Screen.h".
#include "engine/render/Screen.h"
