#pragma once

namespace scenes::placeholder {

// Registers "LevelChooser" (0), "PlayLevel" (1), "Certificate" (2), "WinScreen" (3) and "Test" (4). Each
// makes one empty root object and says in the log that it is a placeholder.
void RegisterPlaceholderScenes();

}  // namespace scenes::placeholder
