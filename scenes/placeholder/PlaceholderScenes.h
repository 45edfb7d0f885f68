#pragma once

namespace scenes::placeholder {

// Registers "LevelChooser" (0), "PlayLevel" (1), "Certificate" (2), "WinScreen" (3) and "Test" (4). Each
// makes a root object named "<scene>Placeholder" and says in the log that it is a placeholder; the level
// chooser also shows the title look (camera, backdrop, logo and idling characters from Resources).
void RegisterPlaceholderScenes();

}  // namespace scenes::placeholder
