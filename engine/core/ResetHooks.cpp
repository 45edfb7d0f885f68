#include "engine/core/ResetHooks.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Made on first use: hooks register from other files' static initializers, in no fixed order.
std::vector<ResetHook>& Hooks() {
    static std::vector<ResetHook> hooks;
    return hooks;
}
}  // namespace

bool AddResetHook(ResetHook reset) {
    std::vector<ResetHook>& hooks = Hooks();
    if (reset != nullptr && std::find(hooks.begin(), hooks.end(), reset) == hooks.end())
        hooks.push_back(reset);
    return true;
}

void RunResetHooks() {
    // Copied: a hook may make a file register late (its first use), which must not upset this walk.
    const std::vector<ResetHook> hooks = Hooks();
    for (ResetHook reset : hooks) reset();
}

}  // namespace engine
