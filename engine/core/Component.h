#pragma once

// Component with its GameObject and Transform: the templates of each need the others complete.
#include "engine/core/ComponentClass.h"
#include "engine/core/GameObject.h"
