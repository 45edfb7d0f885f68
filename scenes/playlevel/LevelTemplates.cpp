/*
 * Builds the game objects a level is laid out from: tiles with the looks they can take on, a
 * reduced tile for tests, and trees. MakeTile begins with the ground block, adds the touch and
 * marking parts for play only, then adds scenery variants switched off and stores each in a
 * MapTileMono field, so showing one later means activating an object instead of creating it.
 * RegisterLevelTemplates ties the builders to their resource paths and has to run before anything
 * loads a template by those paths.
 */
#include "scenes/playlevel/LevelTemplates.h"

#include <memory>
#include <string>

#include "engine/core/SceneBuilding.h"
#include "engine/render/Billboard.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "frame/anim/TextureAnimator.h"
#include "level/effects/SceneEffects.h"
#include "level/tiles/MapTileMono.h"
#include "level/tiles/SpriteScaler.h"
#include "level/tiles/VertHandler.h"
#include "scenes/playlevel/PlayLevelParts.h"

namespace scenes::playlevel {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The layer numbers are written down twice, here and in MapTileMono; the build stops if one side
// is changed alone.
static_assert(kGroundLayer == level::MapTileMono::kGroundLayer);
static_assert(kTileTouchLayer == level::MapTileMono::kTouchLayer);

// Heights are in tile units from the tile's origin. Water fills the basin from 0.16 to 0.36, a
// depth of 0.2, and lies 0.14 below the 0.5 at which fire, portal and shrubs stand.
constexpr float kWaterLevel = 0.36f;
constexpr float kBasinFloor = 0.16f;
// Degrees an upright tile marker leans back; the level camera looks down at about 56.
constexpr float kMarkerLean = 40.0f;

// Each call makes a new material, so recolouring one object's material leaves the others alone. A
// null texture leaves the main texture unset.
std::shared_ptr<engine::Material> MakeMaterial(const char* shader, const char* texture,
                                               Color color = Color::white) {
    auto material = std::make_shared<engine::Material>(shader);
    if (texture != nullptr) material->SetMainTexture(engine::Resources::Load<engine::Texture2D>(texture));
    material->SetColor(color);
    return material;
}

// A flat picture: centred on `center`, spanning `right` and `up`, its texture running along them.
std::shared_ptr<engine::Mesh> QuadMesh(Vector3 center, Vector3 right, Vector3 up) {
    auto mesh = std::make_shared<engine::Mesh>();
    const Vector3 r = right * 0.5f;
    const Vector3 u = up * 0.5f;
    // Corners run bottom left, bottom right, top right, top left, in step with the UVs. The
    // triangles are wound so that the cross product of their edges points along up × right: for
    // the water quad, (1,0,0) × (0,0,-1) = (0,1,0), straight up. Swapping the two vectors in a
    // call turns the quad over.
    mesh->SetVertices({center - r - u, center + r - u, center + r + u, center - r + u});
    mesh->SetUVs({Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, Vector2{1.0f, 1.0f}, Vector2{0.0f, 1.0f}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

engine::MeshRenderer* AddMesh(GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    return renderer;
}

// An upright picture standing on its pivot, turned to face the camera; a frame set loops.
GameObject* AddProp(Transform& parent, const char* name, const std::string& picture, bool frames,
                    Vector3 localPosition, float scale, bool active) {
    GameObject* prop = engine::CreateChild(&parent, name, localPosition);
    prop->transform().SetLocalScale({scale, scale, scale});
    auto* shown = prop->AddComponent<engine::SpriteRenderer>();
    prop->AddComponent<engine::Billboard>();
    if (frames) {
        auto sprites = engine::Resources::LoadAll<engine::Sprite>(picture);
        // The first frame must be read before the next statement moves the vector into the
        // animator. An empty set leaves the sprite unset.
        if (!sprites.empty()) shown->sprite = sprites.front();
        prop->AddComponent<world::TextureAnimator>([&](world::TextureAnimator& animator) {
            animator.spriteFrames = std::move(sprites);
            animator.fps = 10.0f;
            animator.randomize = true;
            animator.isPlaying = true;
        });
    } else {
        shown->sprite = engine::Resources::Load<engine::Sprite>(picture);
    }
    prop->SetActive(active);
    return prop;
}

GameObject* AddBlock(Transform& parent, const char* name, int layer,
                     std::vector<std::shared_ptr<engine::Material>> materials) {
    GameObject* block = engine::CreateChild(&parent, name);
    block->layer = layer;
    block->AddComponent<engine::MeshFilter>();
    block->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
    block->AddComponent<level::VertHandler>();
    return block;
}

// Water lying in the basin of a water tile; its picture flows along +x of the quad, which the tile turns
// toward the side the water runs to.
GameObject* AddWater(Transform& parent, const char* name, const char* picture) {
    GameObject* water = engine::CreateChild(&parent, name);
    water->layer = kGroundLayer;
    // With right at -z and up at +x, the picture's u coordinate runs from z = 0.5 to z = -0.5, so
    // unturned water scrolls along the line between the west and east edges.
    AddMesh(*water, QuadMesh({0.0f, kWaterLevel, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}),
            MakeMaterial("Unlit/Texture", picture));
    water->AddComponent<level::UVScroll>([](level::UVScroll& scroll) {
        scroll.scrollSpeed = 0.25f;
        scroll.horizontal = true;
    });
    water->SetActive(false);
    return water;
}

// A sheet of falling water over one map edge, from the water's surface down the block's side.
GameObject* AddWaterfall(Transform& parent, const char* name, Vector3 edge, Vector3 along) {
    GameObject* fall = engine::CreateChild(&parent, name);
    fall->layer = kGroundLayer;
    // The sheet is centred at (0.36 - 0.9) / 2 = -0.27 and is 0.36 + 0.9 = 1.26 high. Since `edge`
    // is a unit vector, 0.502 puts it 0.002 outside the tile's side at 0.5, which keeps the two
    // surfaces from flickering through each other.
    const float top = kWaterLevel;
    const float bottom = -0.9f;
    AddMesh(*fall,
            QuadMesh(edge * 0.502f + Vector3{0.0f, (top + bottom) * 0.5f, 0.0f}, along,
                     {0.0f, top - bottom, 0.0f}),
            MakeMaterial("Unlit/Texture", "Tiles/Waterfall"));
    fall->AddComponent<level::UVScroll>([](level::UVScroll& scroll) {
        scroll.scrollSpeed = 0.8f;
        scroll.vertical = true;
    });
    // Drawn with the ground, so a block in front hides the foam of a fall on the far side.
    AddProp(fall->transform(), "Foam", "Tiles/WaterfallFoam", true, edge * 0.6f + Vector3{0.0f, bottom, 0.0f},
            0.3f, true)
        ->layer = kGroundLayer;
    fall->SetActive(false);
    return fall;
}

// A portal's pink glow on its ground, under the portal's picture, wide enough to show around a Wumpet or a
// soul standing on it. A child of the portal, so it shows exactly when the portal does.
void AddPortalGlow(GameObject& portal, float portalScale) {
    // Lengths are divided by the portal's scale because the parent multiplies them again. At 0.4
    // the glow is 0.92 / 0.4 = 2.3 units locally, which comes out as 0.92 of a tile, and the lift
    // of 0.02 is written as 0.05.
    GameObject* glow = engine::CreateChild(&portal.transform(), "Glow", {0.0f, 0.02f / portalScale, 0.0f});
    const float size = 0.92f / portalScale;
    engine::MeshRenderer* renderer =
        AddMesh(*glow, QuadMesh({}, {0.0f, 0.0f, -size}, {size, 0.0f, 0.0f}),
                MakeMaterial("Unlit/Transparent", "Tiles/PortalGlow", Color(1.0f, 0.55f, 0.9f, 0.8f)));
    // Under the path painted on the same ground.
    renderer->sortingOrder = -1;
}

// With `forTests` true, the programming block, highlight, marker and overlay are not built and
// their MapTileMono fields keep their defaults, so code that runs on test tiles must not count on
// them.
GameObject* MakeTile(bool forTests) {
    GameObject* root = GameObject::Create("Tile");
    Transform& t = root->transform();
    auto* tile = root->AddComponent<level::MapTileMono>();

    GameObject* ground = AddBlock(t, "GroundCube", kGroundLayer, {MakeMaterial("Standard", nullptr)});
    tile->groundCube = ground;
    tile->groundMeshRenderer = ground->GetComponent<engine::MeshRenderer>();

    if (!forTests) {
        std::vector<std::shared_ptr<engine::Material>> gates;
        // Five separate materials, not one shared five times, so each slot can get its own picture
        // or colour.
        for (int i = 0; i < 5; ++i)
            gates.push_back(MakeMaterial("Wumpets/PathOverlay", nullptr, Color::clear));
        GameObject* programming = AddBlock(t, "ProgrammingCube", kTileTouchLayer, std::move(gates));
        tile->programmingCube = programming;
        tile->programmingMeshRenderer = programming->GetComponent<engine::MeshRenderer>();

        GameObject* highlight =
            AddBlock(t, "HighlightCube", kTileTouchLayer,
                     {MakeMaterial("Unlit/Transparent", "Tiles/Highlight", Color::clear)});
        tile->tileHighlightCube = highlight;
        tile->tileHighlightRenderer = highlight->GetComponent<engine::MeshRenderer>();
        tile->tileHighlightTween = highlight->AddComponent<engine::AlphaTween>([](engine::AlphaTween& pulse) {
            pulse.from = 0.85f;
            pulse.to = 0.35f;
            pulse.duration = 0.6f;
            pulse.style = engine::TweenStyle::PingPong;
        });
        tile->tileHighlightTween->SetEnabled(false);

        GameObject* marker = engine::CreateChild(&t, "ObjectMarker");
        // Leaning back toward the camera's tilt, the signpost faces the child instead of showing squashed.
        marker->transform().SetLocalEulerAngles({0.0f, 0.0f, -kMarkerLean});
        tile->objectRenderer = AddMesh(*marker, QuadMesh({}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}),
                                       MakeMaterial("Unlit/Transparent", nullptr, Color::clear));
        tile->objectRenderer->sortingOrder = 5;
        marker->AddComponent<level::SpriteScaler>(
            [](level::SpriteScaler& scaler) { scaler.targetScale = 300.0f; });

        GameObject* overlay = engine::CreateChild(&t, "Overlay");
        overlay->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        tile->overlayRenderer = overlay->AddComponent<engine::SpriteRenderer>();
    }

    tile->waterCube = AddWater(t, "Water", "Tiles/Water");
    tile->waterRockCube = AddWater(t, "WaterRock", "Tiles/WaterRock");
    tile->fireObject = AddProp(t, "Fire", "Tiles/Fire", true, {0.0f, 0.5f, 0.0f}, 0.34f, false);
    tile->fireOutObject = AddProp(t, "FireOut", "Tiles/FireOut", true, {0.0f, 0.5f, 0.0f}, 0.34f, false);
    tile->portalObject = AddProp(t, "Portal", "Tiles/Portal", true, {0.0f, 0.5f, 0.0f}, 0.4f, false);
    // The 0.4 repeats the scale given to AddProp above; the two have to change together or the
    // glow no longer fits its tile.
    AddPortalGlow(*tile->portalObject, 0.4f);
    tile->shrubObject = AddProp(t, "Shrub", "Tiles/Shrub", false, {0.0f, 0.5f, 0.0f}, 0.36f, false);
    tile->shrubBurntObject =
        AddProp(t, "ShrubBurnt", "Tiles/ShrubBurnt", false, {0.0f, 0.5f, 0.0f}, 0.36f, false);

    // North is +x, south -x, east -z and west +z, and the fences below follow the same mapping.
    // The second vector runs along the edge and gives the sheet its width of one unit.
    tile->waterfall_North = AddWaterfall(t, "Waterfall_North", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    tile->waterfall_South = AddWaterfall(t, "Waterfall_South", {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    tile->waterfall_East = AddWaterfall(t, "Waterfall_East", {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
    tile->waterfall_West = AddWaterfall(t, "Waterfall_West", {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});

    struct Side {
        const char* name;
        const char* picture;
        Vector3 place;
    };
    // Row order decides the index in `fenceObjects`: 0 north, 1 south, 2 east, 3 west. At 0.46 a
    // fence stands 0.04 inside its tile's edge.
    const Side sides[4] = {{"Fence_North", "Tiles/Fence/North", {0.46f, 0.0f, 0.0f}},
                           {"Fence_South", "Tiles/Fence/South", {-0.46f, 0.0f, 0.0f}},
                           {"Fence_East", "Tiles/Fence/East", {0.0f, 0.0f, -0.46f}},
                           {"Fence_West", "Tiles/Fence/West", {0.0f, 0.0f, 0.46f}}};
    for (std::size_t i = 0; i < 4; ++i)
        tile->fenceObjects[i] =
            AddProp(t, sides[i].name, sides[i].picture, false, sides[i].place, 0.36f, false);
    return root;
}

GameObject* MakeTree() {
    GameObject* root = GameObject::Create("Tree");
    // Unlike a tile's props, the crown is active from the start and sits at the root's origin, so
    // the root itself has to be placed at the height where the tree should stand.
    AddProp(root->transform(), "Crown", "Tiles/Tree", false, {}, 0.42f, true);
    return root;
}
}  // namespace

const std::vector<Vector3>& WaterBlockVerts() {
    // Worked out once, on the first call, then returned by reference each time. `shape` is a
    // separate copy, so the basic block is not altered. Vertices above y = 0 drop to 0.16; those
    // at or below 0 stay, and x and z never change, so the block keeps its base and outline.
    static const std::vector<Vector3> verts = [] {
        std::vector<Vector3> shape = level::VertHandler::BasicVerts();
        for (Vector3& v : shape) {
            if (v.y > 0.0f) v.y = kBasinFloor;
        }
        return shape;
    }();
    return verts;
}

void RegisterLevelTemplates() {
    engine::Resources::RegisterTemplate(kTileTemplate, [] { return MakeTile(false); });
    engine::Resources::RegisterTemplate(kTestTileTemplate, [] { return MakeTile(true); });
    engine::Resources::RegisterTemplate(kTreeTemplate, [] { return MakeTree(); });
}

}  // namespace scenes::playlevel
