#pragma once

// Kept so older includes still build; include "engine/render/Light.h".
#include "engine/render/Light.h"
