#pragma once

namespace scenes::winscreen {

// Registers the end scene "WinScreen" (build index 3).
void RegisterWinScreenScene();

}  // namespace scenes::winscreen
