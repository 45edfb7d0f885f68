/*
 * Looks up a registered template's factory and hands it to the engine's one-step or two-step
 * spawning.
 */
#include "scenes/common/Spawn.h"

#include <functional>
#include <memory>

#include "engine/resources/Resources.h"

namespace scenes {

namespace {
std::function<engine::GameObject*()> FactoryAt(std::string_view path) {
    const std::shared_ptr<engine::ObjectTemplate> found = engine::Resources::LoadTemplate(path);
    // An unknown path becomes an empty function, which both callers pass on for the engine to
    // handle.
    if (!found) return {};
    return found->factory;
}
}  // namespace

engine::GameObject* SpawnTemplate(std::string_view path, const engine::Placement& placement) {
    return engine::Spawn(FactoryAt(path), placement);
}

engine::InactiveInstance MakeInactive(std::string_view path) {
    return engine::InactiveInstance(FactoryAt(path));
}

}  // namespace scenes
