#pragma once

namespace engine {

// What the game asks of the application as a whole.
class Application {
public:
    // Asks the main loop to end after the current frame; components then get OnApplicationQuit.
    static void Quit();
    static bool isQuitRequested();
};

}  // namespace engine
