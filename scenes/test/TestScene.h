#pragma once

namespace scenes::test {

// Registers "Test" (build index 4): a small board of lit blocks, path marks, sprites and one of each UI
// control, for checking the renderer and the UI toolkit by eye.
void RegisterTestScene();

}  // namespace scenes::test
