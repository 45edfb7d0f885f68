#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace level {

class GameManager;

// Keeps what a child must see in sight: a tree or a portal standing between the camera and a portal, a
// painted path cell or a drop marker turns see-through while it does, and solid again once nothing is
// behind it.
class SeeThroughScenery : public engine::Component {
public:
    // Settings.
    engine::Ref<GameManager> gameManager;
    // The trees' opacity while something important is behind them.
    float seeThroughAlpha = 0.4f;
    // A portal is something to see as well: it keeps more of itself.
    float portalSeeThroughAlpha = 0.65f;
    // Seconds of real time a tree takes to fade either way.
    float fadeTime = 0.2f;

    void LateUpdate() override;

    // The cells whose portal, painted path or marker a solid tree or portal hides from the main camera;
    // with `anyCell`, also every cell a path could be painted on. (x, y) pairs.
    std::vector<std::array<int32_t, 2>> HiddenCells(bool anyCell) const;

private:
    // Where a picture hides things on the screen, in pixels, and how far from the camera it stands.
    struct Box {
        float left, right, bottom, top, depth;
        // Whether a screen point (z its distance from the camera) lies inside and behind the picture.
        bool Covers(const engine::Vector3& seen) const;
    };
    // A tall picture on the grid: a tree, or a portal with its own cell.
    struct Scenery {
        engine::SpriteRenderer* picture;
        std::optional<std::array<int32_t, 2>> cell;
        Box box;
    };
    // A point that must stay in sight, as the camera sees it, and its cell.
    struct Sight {
        engine::Vector3 seen;
        std::array<int32_t, 2> cell;
    };

    static std::optional<Box> ScreenBox(const engine::Camera& camera, const engine::SpriteRenderer& picture);
    // The points of a cell that must stay in sight; none when it shows nothing important (unless
    // `anyCell` and it can carry a path).
    std::vector<engine::Vector3> Points(int32_t x, int32_t y, bool anyCell) const;
    std::vector<Scenery> Pictures(const engine::Camera& camera) const;
    std::vector<Sight> Sights(const engine::Camera& camera, bool anyCell) const;
    static bool Hides(const Scenery& scenery, const Sight& sight);
};

}  // namespace level
