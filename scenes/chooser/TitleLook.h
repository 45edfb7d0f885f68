#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace scenes::chooser {

// The game's title look, made of root objects: a camera, the meadow backdrop filling the view, the logo
// and a few Wumpets with a lost soul idling on the grass.
struct TitleLook {
    engine::GameObject* camera = nullptr;
    engine::GameObject* backdrop = nullptr;
    // What belongs to the title alone (the logo and the characters).
    std::vector<engine::GameObject*> titleOnly;
};

TitleLook BuildTitleLook();

// Only the camera and a backdrop picture ("Backgrounds/..." or any sprite path) covering the view; the
// look's camera and backdrop fields are set.
TitleLook BuildBackdrop(const char* picture);

}  // namespace scenes::chooser
