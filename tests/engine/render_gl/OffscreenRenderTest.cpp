// The real backend end to end: a tiny scene drawn by SDL + OpenGL (the offscreen video driver needs no
// display), read back and checked at the pixels that matter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/os/PngEncoder.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameParts.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/Shaders.h"
#include "tests/common/OffscreenBackend.h"
#include "tests/engine/render_gl/BlockMesh.h"

// Under the leak checker: the GL driver keeps a few allocations for the life of the process. They are named
// by the driver's libraries only while those stay loaded, so the suite keeps SDL's GL library loaded (SDL
// would unload it with the last window) and skips leaks that come from the driver.
extern "C" const char* __lsan_default_suppressions() {
    // Adjacent literals join into one string, so the newline that ends the first piece is what
    // keeps the libgallium and swrast_dri patterns apart.
    return "leak:libGL.so\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libglapi\nleak:libgallium\n"
           "leak:swrast_dri\nleak:libLLVM\n";
}

namespace {

using namespace engine;

// The size asked of the backend, and the size a captured frame must have.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Seen by the second camera alone; the main camera's mask leaves it out.
constexpr int kGroundLayer = 8;
// In neither camera's mask, so nothing on it is drawn, yet a raycast given this layer can still
// hit it.
constexpr int kHiddenLayer = 9;

// Fills w * h pixels of four bytes each, in r, g, b, a order. Alpha is opaque unless given; the
// sorting test passes 128 for a half transparent picture.
std::shared_ptr<Texture2D> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                 std::uint8_t a = 255) {
    auto texture = std::make_shared<Texture2D>(w, h, "solid");
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    texture->SetPixels32(std::move(pixels));
    return texture;
}

// A path piece as the art draws it: filled on the picture's left half (pointing west), clear elsewhere.
std::shared_ptr<Texture2D> WestHalf() {
    auto texture = std::make_shared<Texture2D>(16, 16, "west-half");
    // The right half has alpha 0, so an overlay using this picture must let the ground under it
    // show through.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, x < 8 ? Color(1, 0, 0, 1) : Color(0, 0, 0, 0));
    return texture;
}

// Places one block centred on the position, with its own mesh. The top face lies half a unit above
// the centre, which is why the tests sample a block placed at y = 0 at y = 0.5.
GameObject* Block(const std::string& name, Vector3 position, std::shared_ptr<Material> material,
                  int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

// Builds a new material on each call, so setting a property on one block's material leaves the
// others alone. A null texture is allowed: the ground layer block passes one and must come out in
// its plain colour.
std::shared_ptr<Material> MaterialOf(std::string_view shader, std::shared_ptr<Texture2D> texture,
                                     Color color = Color::white) {
    auto material = std::make_shared<Material>(std::string(shader));
    material->SetMainTexture(std::move(texture));
    material->SetColor(color);
    return material;
}

// Runs once before the tests and has no TearDown, so the video subsystem and the GL library it
// loads stay up while single tests open and close their windows.
class KeepGlLibraryLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before the video subsystem starts, since SDL picks its driver then.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
// The pointer exists only so that its initialiser registers the environment before the tests run.
// GoogleTest takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] const auto* const kKeepGlLibraryLoaded =
    ::testing::AddGlobalTestEnvironment(new KeepGlLibraryLoaded);

// Plain ints rather than bytes, so a failure message prints numbers and not characters.
struct Rgb {
    int r, g, b;
};

// Opens a fresh runtime and offscreen backend for each test. A test builds a scene, calls Capture
// to fill frame_, then looks up pixels by world position with At, which goes through main_. A test
// that doesn't call BuildScene has to set main_ itself before using At.
class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override { Open(false); }
    // Also called a second time by the OpenGL ES test, which must first release the old backend
    // and runtime. backend_ may still be null afterwards.
    void Open(bool esOnly) {
        runtime_ = std::make_unique<Runtime>();
        SdlGlOptions options{kWidth, kHeight, "Wumpets", false, false, 0.0};
        options.esOnly = esOnly;
        testtools::OpenOffscreenBackend(*runtime_, options, backend_);
        if (!backend_) return;
    }
    void TearDown() override {
        // The backend was opened on *runtime_, so it goes first; the other order would take the
        // runtime away while the backend still exists.
        backend_.reset();
        runtime_.reset();
    }

    // Lays the blocks out on a grid seen from above, spaced so that each can be sampled on its
    // own. On screen +x is up and -z is right.
    void BuildScene() {
        RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Quaternion::LookRotation(Vector3::down, Vector3::right));
        Light* light = sun->AddComponent<Light>();
        light->color = Color::white;
        // Together with the ambient 0.2 this makes exactly 1.0 on a face lit head on, so the top
        // of the lit block must show its texture's colour unchanged.
        light->intensity = 0.8f;

        // Straight down on the grid, north (+x) at the top of the screen.
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform().SetPositionAndRotation({0, 8, 0},
                                                Quaternion::LookRotation(Vector3::down, Vector3::right));
        main_ = eye->AddComponent<Camera>();
        main_->backgroundColor = Color::FromBytes(20, 40, 90);
        // Everything except the ground and hidden layers.
        main_->cullingMask = ~((1u << kGroundLayer) | (1u << kHiddenLayer));

        GameObject* groundEye = GameObject::Create("Ground Camera");
        // The same position and rotation as the main camera, so that At, which projects through
        // main_, also finds what this camera draws.
        groundEye->transform().SetPositionAndRotation(eye->transform().position(),
                                                      eye->transform().rotation());
        Camera* ground = groundEye->AddComponent<Camera>();
        // The higher depth puts this camera after the main one, and clearing only depth keeps the
        // picture already drawn. A colour clear here would wipe out the main camera's blocks.
        ground->depth = 1;
        ground->clearFlags = Camera::ClearFlags::Depth;
        ground->cullingMask = 1u << kGroundLayer;

        Block("Lit", {0, 0, 0}, MaterialOf(render::kShaderLit, Solid(4, 4, 230, 140, 50)));
        Block("Path ground", {0, 0, 1.5f}, MaterialOf(render::kShaderUnlit, Solid(2, 2, 128, 128, 128)));
        // Shares its place with the grey block above, so their faces coincide: the overlay has to
        // win where it is filled and leave the grey 128 where it is clear.
        GameObject* path = Block("Path", {0, 0, 1.5f}, MaterialOf(render::kShaderPathOverlay, WestHalf()));
        path->GetComponent<MeshRenderer>()->sharedMaterial()->SetFloat(render::kRotationProperty, 90.0f);
        Block("On ground layer", {-2.0f, 0, 0}, MaterialOf(render::kShaderUnlit, nullptr, Color(1, 1, 0, 1)),
              kGroundLayer);
        // The click test finds this block by its name, so renaming it breaks that test as well.
        Block("On no camera", {2.0f, 0, 0}, MaterialOf(render::kShaderUnlit, nullptr, Color::white),
              kHiddenLayer);
        // The texture has a size but is never given pixels; the scene test expects magenta in its
        // place.
        Block("Missing picture", {2.0f, 0, -1.5f},
              MaterialOf(render::kShaderUnlit, std::make_shared<Texture2D>(4, 4, "gone")));

        GameObject* sprite = GameObject::Create("Sprite");
        sprite->transform().SetPosition({0, 1.0f, -1.8f});
        auto* spriteRenderer = sprite->AddComponent<SpriteRenderer>();
        spriteRenderer->sprite = Sprite::FromTexture(Solid(50, 50, 40, 90, 240));
        // A sprite stands upright in the xy plane, edge on to a camera looking straight down, so
        // it has to be turned towards the camera to be seen.
        sprite->AddComponent<Billboard>();
    }

    void Capture() {
        // Each pass overwrites frame_, so the tests see the fourth frame. A failed ASSERT inside
        // the lambda leaves only the lambda, and the remaining frames still run.
        for (int i = 0; i < 4; ++i) backend_->RunFrame([&] { ASSERT_TRUE(backend_->CaptureFrame(frame_)); });
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Saved under the test's name, so a failing picture can be looked at.
        os::WritePng(::testing::TempDir() + "render_gl_" + name + ".png", frame_);
    }

    // Reads the last captured frame at the pixel where a world point lands. The point must be in
    // view, as the index is not range checked. Rows are used without a flip, so row 0 is the
    // bottom of the screen, as in screen points: pixel (160, 120) starts at byte (120 * 320 + 160)
    // * 4 = 154240.
    Rgb At(Vector3 world) const {
        const Vector3 s = main_->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        const std::uint8_t* p = &frame_.pixels[static_cast<std::size_t>((y * frame_.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    // Declared before backend_, so that it is also destroyed after it.
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SdlGlBackend> backend_;
    // Not owned: it points into the current runtime's scene and is dead once that runtime is
    // reset.
    Camera* main_ = nullptr;
    os::PixelImage frame_;
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 14) {
    // Each channel is compared on its own. With the default tolerance, 244 passes against 230 and
    // 245 does not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

TEST_F(OffscreenRenderTest, DrawsTheSceneThroughBothCameras) {
    BuildScene();
    Capture();
    // Checked before sampling, because At computes its offsets from the frame's size.
    ASSERT_EQ(frame_.width, kWidth);
    ASSERT_EQ(frame_.height, kHeight);

    // Lit from straight above: ambient 0.2 plus the light's 0.8 gives the picture's own colour.
    EXPECT_TRUE(Near(At({0, 0.5f, 0}), {230, 140, 50}));
    // Turned by 90 degrees the west-pointing piece points north: red on the north half, ground on the south.
    EXPECT_TRUE(Near(At({0.3f, 0.5f, 1.5f}), {255, 0, 0}));
    EXPECT_TRUE(Near(At({-0.3f, 0.5f, 1.5f}), {128, 128, 128}));
    EXPECT_TRUE(Near(At({0, 1.0f, -1.8f}), {40, 90, 240}));
    // The ground camera adds its one layer; a layer no camera draws shows the background.
    EXPECT_TRUE(Near(At({-2.0f, 0.5f, 0}), {255, 255, 0}));
    EXPECT_TRUE(Near(At({2.0f, 0.5f, 0}), {20, 40, 90}));
    EXPECT_TRUE(Near(At({2.0f, 0.5f, -1.5f}), {255, 0, 255}));
}

TEST_F(OffscreenRenderTest, TheSameShadersRunOnOpenGlEs) {
    // SetUp has already opened a backend without esOnly, so it is closed, in the same order as
    // TearDown, before the ES one opens.
    backend_.reset();
    runtime_.reset();
    Open(true);
    if (backend_ == nullptr) return;
    ASSERT_TRUE(backend_->gles());
    BuildScene();
    Capture();
    // One sample for each shader the blocks use: lit, path overlay, then unlit without a texture.
    EXPECT_TRUE(Near(At({0, 0.5f, 0}), {230, 140, 50}));
    EXPECT_TRUE(Near(At({0.3f, 0.5f, 1.5f}), {255, 0, 0}));
    EXPECT_TRUE(Near(At({-2.0f, 0.5f, 0}), {255, 255, 0}));
}

TEST_F(OffscreenRenderTest, SortsBlendedSpritesBySortingOrderThenDistance) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->transform().SetPositionAndRotation({0, 0, -5}, Quaternion::identity);
    // No BuildScene here, so main_ is set by hand for At.
    main_ = eye->AddComponent<Camera>();
    const auto sprite = [](Vector3 position, std::shared_ptr<Texture2D> texture, int order) {
        GameObject* object = GameObject::Create("Sprite");
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite::FromTexture(std::move(texture));
        renderer->sortingOrder = order;
    };
    // The nearer green sprite has the lower order, so the farther red one is drawn over it (half
    // transparent).
    sprite({0, 0, 0}, Solid(100, 100, 0, 255, 0), 0);
    sprite({0, 0, 2}, Solid(100, 100, 255, 0, 0, 128), 1);
    // Same order: the nearer one wins, whichever was made first.
    sprite({2, 0, 0}, Solid(100, 100, 0, 0, 255), 0);
    sprite({2, 0, 2}, Solid(100, 100, 255, 255, 255), 0);
    Capture();
    // Red with alpha 128 / 255, about 0.5, over opaque green gives 128 red and 127 green. Drawn
    // the other way round, the opaque green would hide the red and leave (0, 255, 0).
    EXPECT_TRUE(Near(At({0, 0, 0}), {128, 127, 0}, 20));
    EXPECT_TRUE(Near(At({2, 0, 0}), {0, 0, 255}));
}

TEST_F(OffscreenRenderTest, LightFromAboveBrightensTopsOverSides) {
    RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.3f, 1.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(70, 20, 0));
    sun->AddComponent<Light>();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->transform().SetPosition({-4, 4, 1});
    eye->transform().LookAt({0, 0, 0});
    main_ = eye->AddComponent<Camera>();
    main_->fieldOfView = 50;
    const auto white = MaterialOf(render::kShaderLit, Solid(8, 8, 255, 255, 255));
    // Heights step with x + z, so the block at x = -1, z = 0 sits at y = -0.15. Its top is then at
    // 0.35 and its west face at x = -1.5, which are the two points sampled below.
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) Block("Block", {x * 1.0f, (x + z) * 0.15f, z * 1.0f}, white);
    Capture();
    const Rgb top = At({-1, 0.35f, 0});
    const Rgb side = At({-1.5f, -0.1f, 0});
    EXPECT_GT(top.r, side.r + 40);
    // Ambient light alone gives 0.3 * 255, about 76, on a white face, so 70 leaves a little room
    // below it.
    EXPECT_GE(side.r, 70) << "ambient keeps the unlit side visible";
}

// What a game component does with a touch: a ray from the main camera through it, against the tiles' layer.
class TouchProbe : public Component {
public:
    std::string hitName;
    // A starting value no test expects, so a probe that never saw a touch cannot pass for one that
    // did.
    TouchPhase phase = TouchPhase::Canceled;
    int touches = 0;
    void Update() override {
        touches = Input::touchCount();
        // Leaves phase and hitName as they were, so after a release they still hold the last
        // touch's values; only touches drops to 0.
        if (touches != 1) return;
        phase = Input::GetTouch(0).phase;
        RaycastHit hit;
        // Camera::main() depends on the MainCamera tag, which BuildScene sets.
        const Ray ray = Camera::main()->ScreenPointToRay(Input::GetTouch(0).position);
        // The mask limits the ray to the hidden layer, so the drawn blocks cannot be hit.
        if (Physics::Raycast(ray, hit, 1000.0f, 1u << kHiddenLayer))
            hitName = hit.collider->gameObject().name;
    }
};

TEST_F(OffscreenRenderTest, AClickPushedAsAWindowEventHitsTheBlockUnderIt) {
    BuildScene();
    GameObject* hidden = GameObject::Find("On no camera");
    ASSERT_NE(hidden, nullptr);
    // Picking goes by collider and layer mask, not by what is drawn, so a block on no camera still
    // serves as a target.
    hidden->AddComponent<MeshCollider>();
    auto* probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
    backend_->RunFrame();

    const Vector3 target = main_->WorldToScreenPoint({2.0f, 0.5f, 0});
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = static_cast<int>(target.x);
    // Window events count y from the top while screen points count it from the bottom: a point at
    // y = 200 in the 240 high window is clicked at 40.
    click.button.y = kHeight - static_cast<int>(target.y);
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    backend_->RunFrame();
    EXPECT_EQ(probe->touches, 1);
    EXPECT_EQ(probe->phase, TouchPhase::Began);
    EXPECT_EQ(probe->hitName, "On no camera");

    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    backend_->RunFrame();
    // The probe updates phase only while there is one touch, so this also shows that the touch
    // still counts in the frame of its release and is gone a frame later.
    EXPECT_EQ(probe->phase, TouchPhase::Ended);
    backend_->RunFrame();
    EXPECT_EQ(probe->touches, 0);
}

TEST_F(OffscreenRenderTest, F11AndAltEnterToggleFullScreen) {
    // Sends one key press through SDL's queue and runs the frame that reads it. The steps below
    // build on each other, as each starts from the mode the last one left.
    const auto press = [&](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        backend_->RunFrame();
    };
    press(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(backend_->fullScreen());
    EXPECT_TRUE(Screen::fullScreen());
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(backend_->fullScreen());
    press(SDLK_RETURN, KMOD_NONE);
    EXPECT_FALSE(backend_->fullScreen()) << "Enter alone is just a key";
    // Checked without running a frame in between, so the change must take effect within the call.
    Screen::SetFullScreen(true);
    EXPECT_TRUE(backend_->fullScreen()) << "the game can ask too";
}

TEST_F(OffscreenRenderTest, TheWindowHostCarriesEveryServiceTheGameNeeds) {
    EXPECT_STREQ(backend_->name(), "sdl_gl");
    // Compares order as well as content, so adding, dropping or reordering a service fails here.
    EXPECT_EQ(backend_->serviceNames(),
              (std::vector<std::string_view>{"http", "canvas", "audio", "pictures"}));
}

TEST_F(OffscreenRenderTest, ScreenFollowsTheDrawableAndCountsDraws) {
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    BuildScene();
    Capture();
    // The last of those frames looked like the one before and drew nothing again: count one drawn whole.
    render::FrameParts::ForgetTarget();
    // Draws outside RunFrame, so the counts below belong to this one draw: the main camera and the
    // ground camera make two.
    ASSERT_TRUE(backend_->CaptureFrame(frame_));
    EXPECT_GT(backend_->renderer().stats().drawCalls, 0);
    EXPECT_EQ(backend_->renderer().stats().cameras, 2);
    EXPECT_NE(backend_->rendererDescription().find("OpenGL"), std::string::npos);
}

// Writes down every pause and resume it is told of.
class PauseLog : public Component {
public:
    std::string heard;
    // The trailing space keeps the words apart, so the whole history can be compared as one
    // string.
    void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
};

// SDL sends the same RESTORED event after maximising and after minimising, so the backend has to
// remember which came before. The first pair must leave no trace, and the repeated MINIMIZED must
// give a single pause.
TEST_F(OffscreenRenderTest, OnlyARestoreAfterMinimisingResumes) {
    auto* log = GameObject::Create("Log")->AddComponent<PauseLog>();
    const auto send = [&](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // Addresses the event to the backend's own window, as a real one would be.
        e.window.windowID = SDL_GetWindowID(backend_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        backend_->RunFrame();
    };
    send(SDL_WINDOWEVENT_MAXIMIZED);
    send(SDL_WINDOWEVENT_RESTORED);  // un-maximised: nothing was paused
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(log->heard, "pause resume ");
}

}  // namespace
