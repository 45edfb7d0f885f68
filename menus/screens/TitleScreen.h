#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace menus {

// The menu scene's two faces: the title (logo, Wumpets, play button) and the level grid. The play
// button (or Return or Space on the title) shows the grid; the back button (or Escape) the title.
class TitleScreen : public engine::Component {
public:
    // Shown only on the title.
    std::vector<engine::Ref<engine::GameObject>> titleObjects;
    // Shown only with the grid.
    std::vector<engine::Ref<engine::GameObject>> gridObjects;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> backButton;

    void Awake() override;
    void Update() override;

    void ShowLevelGrid();
    void ShowTitle();
    bool showingGrid() const { return showingGrid_; }

private:
    void Show(bool grid);
    bool showingGrid_ = false;
};

}  // namespace menus
