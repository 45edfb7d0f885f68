#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light shining along its object's forward axis. The renderer uses the first enabled one;
// without any, a soft light from above and in front keeps lit scenes readable.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    // The first enabled light on an active object, or nullptr.
    static Light* main();
};

// Scene-wide lighting, back to its start values whenever a runtime starts or ends.
struct RenderSettings {
    static Color ambientLight;
};

}  // namespace engine
