#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "menus/screens/LevelList.h"

namespace engine {
class Button;
}

namespace menus {

class FaderPanel;

// The menu scene's controller: numbers the levels, works out which are playable from the stored
// statuses, binds one button per level and starts the chosen one.
class LevelChooserController : public engine::Component {
public:
    static constexpr const char* kStatusSuffix = "-Status";
    static constexpr const char* kAvailable = "available";
    static constexpr const char* kBeaten = "beaten";
    static constexpr const char* kHighestLevel = "HighestLevel";
    // The certificate is offered once the highest puzzle level won is above this.
    static constexpr int kCertificateAfter = 14;

    engine::Ref<FaderPanel> fader;
    // Every level, in play order (setting).
    std::vector<LevelFile> levelFiles;
    // One button per entry of levelFiles, same order (setting); extra buttons stay untouched.
    std::vector<engine::Ref<engine::Button>> levelButtons;
    // Run-time: mapName -> status.
    std::map<std::string, std::string> levelStatus;
    std::string selectedMapFilename;
    std::vector<std::string> levelsToBugOn;
    std::string levelSelectedToSeeBugger;
    engine::Ref<engine::Button> certificateButton;
    engine::Ref<engine::Button> playButton;

    void Start() override;
    // The Shift shortcuts: C forgets every stored setting, U unlocks every level, T opens the Test scene.
    void Update() override;
    void OnApplicationQuit() override;

    void SelectMap(const std::string& filename);
    void UpdateLevelStatus();
    void LaunchCertificateScene();
    void GoToEndScene();
    void LoadTestMap();
    void ReturnFromBugger();
    void UnlockAll();

    // The status the buttons show for the level at index ("" when locked or out of range).
    std::string StatusAt(std::size_t index) const;

private:
    void NumberLevels();
    void ComputeStatuses();
    void RefreshButtons();
    void RefreshCertificateButton();
    engine::Routine ChangePitchOver(float from, float to);
};

}  // namespace menus
