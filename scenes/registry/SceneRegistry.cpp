#include "scenes/registry/SceneRegistry.h"

#include "scenes/placeholder/PlaceholderScenes.h"

namespace scenes {

void RegisterAll() {
    placeholder::RegisterPlaceholderScenes();
}

}  // namespace scenes
