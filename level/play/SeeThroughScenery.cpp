/*
 * Fades trees and portals that stand in front of something worth seeing, and lists the cells that
 * solid ones hide. Both jobs compare in screen space: Pictures gives each tree and active portal a
 * box with a depth, Sights projects the points of the cells that matter, and Hides tests one
 * against the other. LateUpdate turns the outcome into each picture's alpha. HiddenCells reads
 * that same alpha to leave out what is already see-through, so its answer depends on how far the
 * fades have come.
 */
#include "level/play/SeeThroughScenery.h"

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "level/gen/LevelLoader.h"
#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"

namespace level {
namespace {

// The ground's top over a tile's centre, and the middle of what stands there.
constexpr float kGroundTop = 0.5f;
constexpr float kPortalMiddle = 0.8f;
// How far from a cell's centre its path's gate marks are looked at.
constexpr float kSideReach = 0.35f;
// Just under 1, so a picture whose alpha is a hair short of full still counts as hiding.
constexpr float kSolid = 0.99f;
// The crown is round and the trunk thin: only the middle of the picture's box hides anything.
constexpr float kCoverShrink = 0.8f;

// The object's own renderer wins over one on a child. The result can be null, which Pictures
// skips.
engine::SpriteRenderer* Picture(engine::GameObject& tree) {
    if (auto* own = tree.GetComponent<engine::SpriteRenderer>()) return own;
    return tree.GetComponentInChildren<engine::SpriteRenderer>();
}

}  // namespace

// A sprite 200 pixels wide at 100 pixels per unit and scale 1 is 2 units wide. With its pivot at
// 0.5 the left edge lies at -1 and the middle at 0, and shrinking leaves 0.8 to either side. The
// pivot is read as a fraction of the size, not as pixels.
std::optional<SeeThroughScenery::Box> SeeThroughScenery::ScreenBox(const engine::Camera& camera,
                                                                   const engine::SpriteRenderer& picture) {
    const engine::Sprite* sprite = picture.sprite.get();
    if (sprite == nullptr) return std::nullopt;
    const engine::Vector3 base = picture.transform().position();
    const engine::Vector3 scale = picture.transform().lossyScale();
    // The fallback keeps a sprite without a usable value from dividing by zero.
    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    const float w = sprite->rect.width / ppu * scale.x;
    const float h = sprite->rect.height / ppu * scale.y;
    // The picture faces the camera: its box spans the camera's right and up from its pivot.
    const engine::Quaternion facing = camera.transform().rotation();
    const engine::Vector3 right = facing * engine::Vector3::right;
    const engine::Vector3 up = facing * engine::Vector3::up;
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    const engine::Vector3 middle = base + right * (x0 + w * 0.5f) + up * (y0 + h * 0.5f);
    const engine::Vector3 half = right * (w * 0.5f * kCoverShrink) + up * (h * 0.5f * kCoverShrink);
    const engine::Vector3 a = camera.WorldToScreenPoint(middle - half);
    const engine::Vector3 b = camera.WorldToScreenPoint(middle + half);
    // The corners are sorted because a negative scale swaps them. Depth is taken at the pivot,
    // where the picture stands, not at its middle.
    return Box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y),
               camera.WorldToScreenPoint(base).z};
}

bool SeeThroughScenery::Box::Covers(const engine::Vector3& seen) const {
    // A point at exactly the picture's depth is not covered, while one on the edge of the box is.
    return seen.z > depth && seen.x >= left && seen.x <= right && seen.y >= bottom && seen.y <= top;
}

// A portal cell yields six points: one at the portal's middle, then the ground's centre and four
// sides. A painted or marked cell yields the five on the ground. A missing tile or a tree's tile
// yields none, even with anyCell.
std::vector<engine::Vector3> SeeThroughScenery::Points(int32_t x, int32_t y, bool anyCell) const {
    std::vector<engine::Vector3> points;
    MapTileMono* tile = gameManager ? gameManager->GetMapTile({x, y}) : nullptr;
    if (tile == nullptr || tile->GetTileObject() == TileObject::Tree) return points;
    const engine::Vector3 centre = tile->transform().position();
    const bool portal = tile->portalObject && tile->portalObject->activeSelf();
    const bool painted = tile->programmingMeshRenderer && tile->programmingMeshRenderer->enabled();
    // A marker whose material is fully transparent counts as absent.
    const bool marked = tile->objectRenderer && tile->objectRenderer->sharedMaterial() &&
                        tile->objectRenderer->sharedMaterial()->color().a > 0.0f;
    if (portal) points.push_back(centre + engine::Vector3{0.0f, kPortalMiddle, 0.0f});
    if (!portal && !painted && !marked && !anyCell) return points;
    // The centre, and where the path crosses into the four neighbours.
    const engine::Vector3 ground = centre + engine::Vector3{0.0f, kGroundTop, 0.0f};
    points.push_back(ground);
    for (const engine::Vector3 side :
         {engine::Vector3{kSideReach, 0.0f, 0.0f}, engine::Vector3{-kSideReach, 0.0f, 0.0f},
          engine::Vector3{0.0f, 0.0f, kSideReach}, engine::Vector3{0.0f, 0.0f, -kSideReach}})
        points.push_back(ground + side);
    return points;
}

// Trees carry no cell and portals carry theirs. Hides uses that to spare a portal's own cell, and
// LateUpdate uses it to choose the lower alpha. The renderer pointers are borrowed, so the list is
// built anew for each use and not stored.
std::vector<SeeThroughScenery::Scenery> SeeThroughScenery::Pictures(const engine::Camera& camera) const {
    std::vector<Scenery> pictures;
    const LevelLoader* loader = gameManager ? gameManager->levelLoader.get() : nullptr;
    if (loader == nullptr) return pictures;
    auto add = [&](engine::SpriteRenderer* picture, std::optional<std::array<int32_t, 2>> cell) {
        if (picture == nullptr) return;
        if (const std::optional<Box> box = ScreenBox(camera, *picture))
            pictures.push_back({picture, cell, *box});
    };
    for (const auto& tree : loader->scenery)
        if (tree) add(Picture(*tree), std::nullopt);
    // A portal stands tall on its cell too, in front of the path behind it.
    const TileTable& tiles = gameManager->mapTileObjects;
    for (int32_t x = 0; x < tiles.Width(); ++x)
        for (int32_t y = 0; y < tiles.Height(); ++y) {
            MapTileMono* tile = tiles.At(x, y);
            if (tile != nullptr && tile->portalObject && tile->portalObject->activeSelf())
                add(Picture(*tile->portalObject), std::array<int32_t, 2>{x, y});
        }
    return pictures;
}

// Callers must have checked gameManager. The points of one cell come out next to each other, which
// HiddenCells relies on.
std::vector<SeeThroughScenery::Sight> SeeThroughScenery::Sights(const engine::Camera& camera,
                                                                bool anyCell) const {
    std::vector<Sight> sights;
    const TileTable& tiles = gameManager->mapTileObjects;
    for (int32_t x = 0; x < tiles.Width(); ++x)
        for (int32_t y = 0; y < tiles.Height(); ++y)
            for (const engine::Vector3& point : Points(x, y, anyCell))
                sights.push_back({camera.WorldToScreenPoint(point), {x, y}});
    return sights;
}

// A tree's empty cell equals no sight's cell, so a tree can hide any cell; a portal on (2, 3) can
// hide any but (2, 3).
bool SeeThroughScenery::Hides(const Scenery& scenery, const Sight& sight) {
    // A portal does not hide its own cell.
    return scenery.cell != std::optional<std::array<int32_t, 2>>(sight.cell) &&
           scenery.box.Covers(sight.seen);
}

std::vector<std::array<int32_t, 2>> SeeThroughScenery::HiddenCells(bool anyCell) const {
    std::vector<std::array<int32_t, 2>> hidden;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || !gameManager) return hidden;
    std::vector<Scenery> pictures = Pictures(*camera);
    // What is seen through already hides nothing.
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [](const Scenery& scenery) { return scenery.picture->color.a < kSolid; }),
                   pictures.end());
    for (const Sight& sight : Sights(*camera, anyCell)) {
        // One hidden point is enough to list a cell. Looking at the last entry alone prevents
        // duplicates because a cell's points are consecutive.
        if (!hidden.empty() && hidden.back() == sight.cell) continue;
        if (std::any_of(pictures.begin(), pictures.end(),
                        [&](const Scenery& scenery) { return Hides(scenery, sight); }))
            hidden.push_back(sight.cell);
    }
    return hidden;
}

void SeeThroughScenery::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || !gameManager) return;
    // Every picture and every point is looked at once a frame; what hides what is then only comparisons.
    const std::vector<Scenery> pictures = Pictures(*camera);
    if (pictures.empty()) return;
    // Only cells that show something make scenery fade; cells that are merely paintable do not.
    const std::vector<Sight> sights = Sights(*camera, false);
    const float step = fadeTime > 0.0f ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
    for (const Scenery& scenery : pictures) {
        const bool hides = std::any_of(sights.begin(), sights.end(),
                                       [&](const Sight& sight) { return Hides(scenery, sight); });
        const float low = scenery.cell ? portalSeeThroughAlpha : seeThroughAlpha;
        const float target = hides ? low : 1.0f;
        float& alpha = scenery.picture->color.a;
        // The step is scaled by the distance between solid and low, so trees and portals both need
        // fadeTime for the full way. For a tree with low at 0.4, a frame of 0.02 seconds out of
        // 0.2 changes alpha by 0.1 * 0.6 = 0.06. The min and max stop it at the target.
        alpha = alpha < target ? std::min(target, alpha + step * (1.0f - low))
                               : std::max(target, alpha - step * (1.0f - low));
    }
}

}  // namespace level
