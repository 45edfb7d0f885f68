#include "scenes/registry/SceneRegistry.h"

#include "scenes/chooser/ChooserScene.h"
#include "scenes/placeholder/PlaceholderScenes.h"

namespace scenes {

void RegisterAll() {
    chooser::RegisterChooserScene();
    placeholder::RegisterPlaceholderScene("PlayLevel", 1);
    placeholder::RegisterPlaceholderScene("Certificate", 2);
    placeholder::RegisterPlaceholderScene("WinScreen", 3);
    placeholder::RegisterPlaceholderScene("Test", 4);
}

}  // namespace scenes
