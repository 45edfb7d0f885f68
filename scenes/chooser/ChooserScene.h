#pragma once

namespace scenes::chooser {

// Registers the menu scene "LevelChooser" (build index 0): the title screen, then the level grid.
void RegisterChooserScene();

}  // namespace scenes::chooser
