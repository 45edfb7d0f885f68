/*
 * Builds a scene for trying out the engine by hand: a small board of lit blocks with path overlays
 * and two billboard sprites, and above it a canvas with a button, toggle, text field, filling ring
 * and label. Registration hands the scene manager a build function, which makes the board first
 * and the interface second. From then on a component on the canvas drives it, turning the ring
 * every frame and rewriting the label on each tap. Escape and the back button both leave through
 * the same function, which loads the level chooser.
 */
#include "scenes/test/TestScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilding.h"
#include "frame/anim/TextureAnimator.h"
#include "frame/pieces/SceneNames.h"

namespace scenes::test {

namespace {
using engine::Vector2;
using engine::Vector3;
using namespace engine::ui;

// Tiles are centred on whole numbers from 0 to 5, so the board reaches from -0.5 to 5.5 on both
// axes.
constexpr int kSide = 6;
// Height of a flat top. Raised corners, path overlays and the two figures are all placed relative
// to it.
constexpr float kBlockHeight = 0.5f;

// Spins the ring's fill and counts the button's taps on the label.
void BackToMenu();

// Lives on the canvas and reaches the ring and label through references it checks on every use, so
// it keeps working if either of them is gone.
class TestStrip : public engine::Component {
public:
    engine::Ref<engine::Image> ring;
    engine::Ref<engine::Text> label;
    int taps = 0;

    // The count goes up even without a label to show it. One tap reads "Tapped 1 time", two read
    // "Tapped 2 times".
    void Tapped() {
        ++taps;
        if (engine::Text* shown = label.get())
            shown->text = "Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times");
    }
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackToMenu();
        if (engine::Image* fill = ring.get()) {
            // Uses unscaled time, so the ring keeps turning when the game's time scale is zero.
            // Half the ring per second makes a full round in two seconds.
            fill->fillAmount += engine::Time::unscaledDeltaTime() * 0.5f;
            // Takes off one round instead of resetting to zero, which keeps the overshoot: 1.01
            // goes on from 0.01 and the motion stays even.
            if (fill->fillAmount > 1.0f) fill->fillAmount -= 1.0f;
        }
    }
};

void BackToMenu() {
    // Escape and the back button can both ask, and either can ask again before the change happens;
    // while a load is pending further requests are dropped.
    if (!engine::SceneManager::IsLoadPending())
        engine::SceneManager::LoadScene(scene_names::kLevelChooser.buildIndex);
}

// A block one tile wide whose top corners stand at their own heights (north-east, north-west, south-west,
// south-east: x+ z-, x+ z+, x- z+, x- z-), so a top can be flat, raised or sloped. Every face has its own
// vertices, so it lights flat.
std::shared_ptr<engine::Mesh> BlockMesh(const std::array<float, 4>& top) {
    const Vector3 t[4] = {
        {0.5f, top[0], -0.5f}, {0.5f, top[1], 0.5f}, {-0.5f, top[2], 0.5f}, {-0.5f, top[3], -0.5f}};
    // Same corner order as the tops, so b[i] is the foot straight below t[i].
    const Vector3 b[4] = {{0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}};
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Takes four corners in order around the face and adds them as new vertices, split into two
    // triangles along the diagonal from the first to the third. The starting index must be read
    // before the vertices go in: for the second face it is 4, giving 4, 6, 5 and 4, 7, 6.
    const auto quad = [&](Vector3 a, Vector3 c, Vector3 d, Vector3 e) {
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, c, d, e});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    };
    // Starting at x- z- makes the picture's u run along x and its v along z, the same layout
    // TopQuad uses.
    quad(t[3], t[0], t[1], t[2]);
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        quad(b[next], b[side], t[side], t[next]);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    // Normals and bounds are worked out from the data set above, so these two calls come last.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A single face one tile wide at the given height, for laying a picture on a block. Its normals
// are fixed straight up instead of being computed, so it suits flat tops and not sloped ones.
std::shared_ptr<engine::Mesh> TopQuad(float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(
        {{-0.5f, height, -0.5f}, {0.5f, height, -0.5f}, {0.5f, height, 0.5f}, {-0.5f, height, 0.5f}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->SetNormals({Vector3::up, Vector3::up, Vector3::up, Vector3::up});
    mesh->RecalculateBounds();
    return mesh;
}

// The position is the tile's centre at floor level. The meshes used here carry their height in
// their own vertices, so y is 0 for blocks and overlays alike.
engine::GameObject* MeshObject(const std::string& name, Vector3 position, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetLocalPosition(position);
    object->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

void BuildBoard() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // Stands outside the corner at x- z- and looks along the board's diagonal. Tilted 42 degrees
    // down from 4.8 above the flat tops, the middle of the view meets them about 5.3 away, near x
    // = z = 2.3, close to the board's centre.
    cameraObject->transform().SetLocalPosition({-1.5f, 5.3f, -1.5f});
    cameraObject->transform().SetLocalRotation(engine::Quaternion::Euler(42.0f, 45.0f, 0.0f));
    cameraObject->AddComponent<engine::Camera>([](engine::Camera& camera) {
        camera.fieldOfView = 50.0f;
        camera.backgroundColor = {0.55f, 0.84f, 1.0f, 1.0f};
    });
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetLocalRotation(engine::Quaternion::Euler(55.0f, -30.0f, 0.0f));
    sun->AddComponent<engine::Light>();

    const auto textures = engine::Resources::LoadAll<engine::Texture2D>("GroundTextures/BasicGround");
    std::vector<std::shared_ptr<engine::Material>> grounds;
    for (const auto& texture : textures) {
        auto material = std::make_shared<engine::Material>("Standard");
        material->SetMainTexture(texture);
        grounds.push_back(material);
    }
    // The tiles below pick a material by remainder, so the list may not be empty: without textures
    // one plain material stands for all of them and the division by zero is avoided.
    if (grounds.empty()) grounds.push_back(std::make_shared<engine::Material>("Standard"));

    const float h = kBlockHeight;
    for (int x = 0; x < kSide; ++x) {
        for (int z = 0; z < kSide; ++z) {
            // Flat unless one of the three cases below replaces it. The corners follow BlockMesh's
            // order, so raising the first two lifts the x+ edge and raising the middle two lifts
            // the z+ edge.
            std::array<float, 4> top = {h, h, h, h};
            if (x == 4 && z == 1) top = {h + 0.4f, h + 0.4f, h + 0.4f, h + 0.4f};  // raised
            if (x == 1 && z == 4) top = {h + 0.5f, h + 0.5f, h, h};                // sloped toward the south
            if (x == 5 && z == 5) top = {h, h + 0.5f, h + 0.5f, h};                // sloped toward the east
            // Counts tiles row by row to spread the textures: with four of them, tile 2,3 is
            // number 2 x 6 + 3 = 15 and gets material 3.
            MeshObject(std::to_string(x) + "," + std::to_string(z),
                       {static_cast<float>(x), 0.0f, static_cast<float>(z)}, BlockMesh(top),
                       grounds[static_cast<std::size_t>(x * kSide + z) % grounds.size()]);
        }
    }

    // A path across four flat tops, one in each rotation.
    const auto piece = engine::Resources::Load<engine::Texture2D>("Path/CenterStraight");
    const auto bend = engine::Resources::Load<engine::Texture2D>("Path/CenterCurved");
    // These tiles must stay clear of the raised and sloped ones at 4,1, 1,4 and 5,5, because the
    // overlay is flat and lies at the plain block height.
    const struct {
        int x, z;
        float rotation;
        bool curved;
    } marks[] = {{1, 1, 0.0f, false}, {2, 1, 90.0f, true}, {2, 2, 180.0f, false}, {3, 2, 270.0f, true}};
    for (const auto& mark : marks) {
        // Each mark needs a material of its own, since the rotation is stored in the material; a
        // shared one would turn all four marks to the last angle.
        auto material = std::make_shared<engine::Material>("Wumpets/PathOverlay");
        material->SetMainTexture(mark.curved ? bend : piece);
        material->SetFloat("_Rotation", mark.rotation);
        MeshObject("Path " + std::to_string(static_cast<int>(mark.rotation)),
                   {static_cast<float>(mark.x), 0.0f, static_cast<float>(mark.z)}, TopQuad(h), material);
    }

    // A Wumpet that always faces the camera, and a lost soul that plays its walk.
    engine::GameObject* wumpet = engine::GameObject::Create("FacingWumpet");
    wumpet->transform().SetLocalPosition({3.0f, h, 4.0f});
    wumpet->transform().SetLocalScale({0.45f, 0.45f, 0.45f});
    wumpet->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Resources::Load<engine::Sprite>("Wumpets/Happy/Idle/00");
    wumpet->AddComponent<engine::Billboard>();
    engine::GameObject* soul = engine::GameObject::Create("WalkingSoul");
    // Stands on the raised block at 4,1, hence the extra 0.4: the top there is at 0.9. Change it
    // together with that block's corners.
    soul->transform().SetLocalPosition({4.0f, h + 0.4f, 1.0f});
    soul->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
    // Gives the soul a picture of its own from the start; the animator below then runs through the
    // whole folder.
    soul->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Resources::Load<engine::Sprite>("Lost/Lost_Walk_Front/00");
    soul->AddComponent<engine::Billboard>();
    soul->AddComponent<world::TextureAnimator>([](world::TextureAnimator& animator) {
        animator.spriteFrames = engine::Resources::LoadAll<engine::Sprite>("Lost/Lost_Walk_Front");
        animator.fps = 10.0f;
        animator.isPlaying = true;
    });
}

void BuildStrip() {
    engine::GameObject* canvas = MakeCanvas("Canvas", 0);
    // Anchored to both ends of the bottom edge, so it is as wide as the screen and 190 units high,
    // which leaves 25 units above and below the 140-unit controls.
    engine::Image* strip = Picture(canvas->transform(), "Strip", "Textures/White",
                                   {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 190.0f}});
    strip->preserveAspect = false;
    strip->color = {1.0f, 0.97f, 0.9f, 0.92f};
    // The controls are placed by their middles from the strip's centre. The button begins at -600
    // - 70 = -670 and the label ends at 480 + 190 = 670, so moving either one outward widens the
    // span given below.
    engine::Transform& row = strip->transform();
    // The controls span 1340 of the 1440 canvas units a 4:3 screen is wide.

    engine::Button* button =
        MakeButton(row, "TestButton", "UI/Hud/Play", At({0.5f, 0.5f}, {-600, 0}, {140, 140}));
    engine::Image* box =
        Picture(row, "TestToggle", "UI/Likes/Fire_Off", At({0.5f, 0.5f}, {-430, 0}, {140, 140}), true);
    // Fills the box exactly, so the "on" picture covers the "off" one when the toggle shows it.
    engine::Image* check = Picture(box->transform(), "On", "UI/Likes/Fire_On", Fill());
    box->gameObject().AddComponent<engine::Toggle>(
        [&](engine::Toggle& toggle) { toggle.graphic = check->ref<engine::Graphic>(); });
    engine::Image* field =
        Picture(row, "TestInput", "UI/Certificate/NameField", At({0.5f, 0.5f}, {-110, 0}, {440, 110}), true);
    field->preserveAspect = false;
    engine::Text* typed =
        Label(field->transform(), "Text", "", Fill(28.0f), 44, engine::TextAnchor::MiddleLeft);
    // Has the same inset, size and alignment as the typed text, so the hint sits exactly where the
    // typing will appear.
    engine::Text* hint = Label(field->transform(), "Placeholder", "Type here", Fill(28.0f), 44,
                               engine::TextAnchor::MiddleLeft);
    hint->color = {kInk.r, kInk.g, kInk.b, 0.45f};
    field->gameObject().AddComponent<engine::InputField>([&](engine::InputField& input) {
        input.textComponent = typed->ref<engine::Text>();
        input.placeholder = hint->ref<engine::Graphic>();
    });
    engine::Image* ring = Picture(row, "TestRing", "UI/HoldRing", At({0.5f, 0.5f}, {200, 0}, {140, 140}));
    // The fill amount that TestStrip changes has an effect only on an image of the filled type.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
    // TestStrip carries on from this value, so the first round is complete after 0.7 / 0.5 = 1.4
    // seconds.
    ring->fillAmount = 0.3f;
    engine::Text* label = Label(row, "TestLabel", "Tap the green button",
                                At({0.5f, 0.5f}, {480, 0}, {380, 110}), 44, engine::TextAnchor::MiddleCenter);
    // The text grows with the tap count, so it may shrink from 44 down to 26 to stay inside its
    // 380 x 110 box.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 26;
    label->resizeTextMaxSize = 44;

    // Added after the ring and label exist, because it takes references to them, and before the
    // button is bound, because the binding needs the component.
    auto* behaviour = canvas->AddComponent<TestStrip>([&](TestStrip& s) {
        s.ring = ring->ref<engine::Image>();
        s.label = label->ref<engine::Text>();
    });
    // Hangs from the canvas and not from the strip, at the top left corner: with its middle 90
    // units in and half its size 70, it keeps 20 units from both edges.
    engine::Button* back = MakeButton(canvas->transform(), "BackButton", "UI/Hud/Back",
                                      At({0.0f, 1.0f}, {90.0f, -90.0f}, {140.0f, 140.0f}));
    back->onClick.AddListener(back, BackToMenu);
    engine::Bind(button->onClick, behaviour, &TestStrip::Tapped);
}

// Neither half uses an object of the other, so one can be changed or left out without touching the
// other.
void BuildTest() {
    BuildBoard();
    BuildStrip();
}
}  // namespace

// Builds nothing itself; the board and the interface are made when the scene manager calls
// BuildTest.
void RegisterTestScene() {
    engine::SceneManager::RegisterScene(std::string(scene_names::kTest.name), scene_names::kTest.buildIndex,
                                        BuildTest);
}

}  // namespace scenes::test
