#pragma once

#include <memory>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "tests/puzzle/sim/SimFixture.h"

namespace level::testing {

// A named level drawn as a text map (see level::ReadTextMap: "W" a Wumpet on dirt, "~R" water filled by a
// rock, "P" a portal).
std::shared_ptr<LevelData> MakeLevel(const std::string& name, const std::vector<std::string>& rows,
                                     const std::vector<simfixture::Program>& programs = {});

// Registers the level under "MapFiles/<mapName>".
void RegisterLevel(const std::shared_ptr<LevelData>& level);
// One plain texture in each ground texture set.
void RegisterGroundTextures();

}  // namespace level::testing
