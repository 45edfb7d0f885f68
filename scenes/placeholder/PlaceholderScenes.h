#pragma once

#include <string>

namespace scenes::placeholder {

// Registers a stand-in for a scene whose real builder does not exist yet: it makes a root object named
// "<scene>Placeholder" and says in the log that it is a placeholder.
void RegisterPlaceholderScene(const std::string& name, int buildIndex);

// Registers stand-ins for all five scenes: "LevelChooser" (0, which also shows the title look),
// "PlayLevel" (1), "Certificate" (2), "WinScreen" (3) and "Test" (4).
void RegisterPlaceholderScenes();

}  // namespace scenes::placeholder
