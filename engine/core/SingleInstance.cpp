/*
 * Maps each component type to its current holder in one table, which both claiming and keeping
 * write and the lookup reads. A holder whose object is gone or queued for destruction counts as
 * none, so a replacement can take its place within the same frame.
 */
#include "engine/core/SingleInstance.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/ResetHooks.h"

namespace engine::detail {

namespace {
// Refs read empty once their target is gone; each runtime also starts with none.
std::map<std::type_index, Ref<Component>>& Survivors() {
    static std::map<std::type_index, Ref<Component>> survivors;
    return survivors;
}

void ForgetSurvivors() {
    Survivors().clear();
}
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&ForgetSurvivors);
}  // namespace

Component* SingleInstanceOf(std::type_index type) {
    auto found = Survivors().find(type);
    if (found == Survivors().end()) return nullptr;
    Component* survivor = found->second.get();
    if (survivor == nullptr || survivor->gameObject().IsDestroyQueued()) return nullptr;
    return survivor;
}

bool ClaimSingleInstance(std::type_index type, Component& self) {
    Component* holder = SingleInstanceOf(type);
    // A repeated claim by the current holder succeeds.
    if (holder != nullptr && holder != &self) return false;
    Survivors()[type] = Ref<Component>(&self);
    return true;
}

bool KeepSingleInstance(std::type_index type, Component& self) {
    // Works on the root, so a copy sitting on a child object takes its whole tree with it.
    GameObject& root = self.transform().root().gameObject();
    Component* survivor = SingleInstanceOf(type);
    if (survivor != nullptr && survivor != &self) {
        Destroy(&root);
        return false;
    }
    Survivors()[type] = Ref<Component>(&self);
    DontDestroyOnLoad(&root);
    return true;
}

}  // namespace engine::detail
