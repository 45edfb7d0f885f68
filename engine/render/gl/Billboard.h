#pragma once

// Kept so older includes still build; include "engine/render/Billboard.h".
#include "engine/render/Billboard.h"
