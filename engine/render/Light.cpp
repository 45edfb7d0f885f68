/*
 * Lights enter a shared list when enabled and leave it when disabled or destroyed, so main()
 * answers the one enabled longest ago without owning it.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/ResetHooks.h"

namespace engine {

namespace {
constexpr Color kStartAmbientLight{0.42f, 0.42f, 0.46f, 1.0f};

void ForgetLighting() {
    RenderSettings::ambientLight = kStartAmbientLight;
}
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&ForgetLighting);
}  // namespace

Color RenderSettings::ambientLight = kStartAmbientLight;

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
void Forget(Light* light) {
    auto& lights = Lights();
    lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}
}  // namespace

void Light::OnEnable() {
    // Removing first keeps one entry per light; with A, B listed, enabling A again gives B, A.
    Forget(this);
    Lights().push_back(this);
}
void Light::OnDisable() {
    Forget(this);
}
Light::~Light() {
    Forget(this);
}

Light* Light::main() {
    return Lights().empty() ? nullptr : Lights().front();
}

}  // namespace engine
