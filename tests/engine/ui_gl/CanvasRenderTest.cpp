// The canvas drawn by OpenGL over the window backend's world pass, on the offscreen video driver (no display
// needed), read back and checked at the pixels that matter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/os/PngEncoder.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameParts.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/gl/CanvasRenderer.h"
#include "engine/ui/gl/FontCache.h"
#include "tests/common/OffscreenBackend.h"

// Under the leak checker: the GL driver keeps a few allocations for the life of the process. Full stacks
// reach into the driver's libraries, which are skipped; anything of ours is still reported.
extern "C" const char* __asan_default_options() {
    // Walking stacks by frame pointers can stop inside libraries built without them. The leak's
    // stack would then lack the library names that the suppressions below match on.
    return "fast_unwind_on_malloc=0";
}
// The sanitizer runtime finds both functions by their exact names, so they need C linkage and must
// stay outside the unnamed namespace.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGL.so\nleak:libGLX\nleak:libEGL\nleak:libglapi\nleak:libgallium\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libdrm\nleak:libSDL2\nleak:libfreetype\nleak:libfontconfig\n";
}

namespace {

using namespace engine;

// Positions and pixel boxes in the tests are worked out for this size. A smaller window would put
// some of them outside the frame.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

// Keeps SDL's video (and with it the GL driver) loaded until the process ends, so the leak checker can name
// the driver's own allocations. Under the address checker the rasterizer without a code generator is used:
// full stacks taken while the other one registers its generated code deadlock in the unwinder.
class KeepVideoLoaded : public ::testing::Environment {
public:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The last argument 0 leaves a value already in the environment alone, so another driver
        // can be chosen from the shell. The same holds for the video driver below.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
        // Must come before the video subsystem starts, since SDL chooses its driver at that
        // moment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        // Held once more than any window holds it, so closing a window does not unload the driver.
        SDL_GL_LoadLibrary(nullptr);
    }
};
// Registered during static initialisation, so it is in place before any test runs. GoogleTest
// takes ownership of the object; the pointer is kept only to give the call somewhere to stand.
const auto* const kKeepVideoLoaded = ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);

// A fresh runtime, window, camera and canvas for each test. Tests add graphics with Add, draw with
// Frame and read single pixels with At, all three counting pixels from the bottom left corner of
// the screen.
class CanvasRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = std::make_unique<Runtime>();
        SdlGlOptions options{kWidth, kHeight, "Wumpets", false, false, 0.0};
        testtools::OpenOffscreenBackend(*runtime_, options, backend_);
        // Without a backend the scene is not built and canvas_ stays null.
        if (!backend_) return;
        GameObject* eye = GameObject::Create("Main Camera");
        // This colour is what the pixel checks expect wherever no graphic covers the world. It is
        // dark enough in every channel not to count as bright.
        eye->AddComponent<Camera>()->backgroundColor = Color::FromBytes(20, 40, 90);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas_ = root->AddComponent<Canvas>();
    }
    // GoogleTest calls this even when SetUp stopped early, so the runtime may be missing. The
    // scene goes first, while the backend it was drawn with still exists, and the runtime goes
    // last because the backend was opened on it.
    void TearDown() override {
        if (runtime_) runtime_->Clear();
        backend_.reset();
        runtime_.reset();
    }

    // A child of `parent` (the canvas when null) with its bottom-left corner at (x, y) in screen pixels.
    template <class TGraphic>
    TGraphic* Add(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        object->transform().SetParent(parent ? &parent->transform() : &canvas_->transform(), false);
        auto& rect = static_cast<RectTransform&>(object->transform());
        // Anchors and pivot all at the bottom left make the anchored position the plain distance
        // between the parent's corner and the child's.
        rect.SetAnchors(Vector2(0, 0), Vector2(0, 0));
        rect.SetPivot(Vector2(0, 0));
        rect.SetSizeDelta(Vector2(w, h));
        // The caller gives screen pixels, but the rectangle wants an offset from its parent. A
        // child asked for at (20, 0) under a parent at (20, 20) gets (0, -20).
        const Vector2 origin = parent ? ScreenOrigin(*parent) : Vector2(0, 0);
        rect.SetAnchoredPosition(Vector2(x, y) - origin);
        return object->AddComponent<TGraphic>();
    }
    // The anchored position equals the screen position only for an object placed by Add directly
    // on the canvas. A parent nested deeper would give its offset from its own parent, so Add
    // supports one level of nesting.
    static Vector2 ScreenOrigin(GameObject& object) {
        auto& rect = static_cast<RectTransform&>(object.transform());
        return Vector2(rect.anchoredPosition());
    }

    // White text at size 40, from the left of a 280 x 80 box at x, y.
    Text* AddLabel(const char* name, float x, float y, const char* text) {
        auto* label = Add<Text>(name, x, y, 280, 80);
        label->text = text;
        label->fontSize = 40;
        label->color = Color::white;
        label->alignment = TextAnchor::MiddleLeft;
        return label;
    }

    // Runs one whole frame and reads the picture from inside the frame's callback. A failed
    // capture is recorded as a failure without stopping the test.
    os::PixelImage Frame() {
        os::PixelImage frame;
        backend_->RunFrame([&] { EXPECT_TRUE(backend_->CaptureFrame(frame)); });
        return frame;
    }
    static Rgb At(const os::PixelImage& f, int x, int y) {
        // Four bytes to a pixel, rows one after another: at a width of 320, pixel (5, 5) starts at
        // byte (5 * 320 + 5) * 4 = 6420. The fourth byte is left out of the result. There is no
        // range check, so x and y must lie within the frame.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)) *
            4;
        return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]};
    }
    // The tolerance is per channel and leaves room for rounding in blending and colour conversion.
    static void ExpectNear(const Rgb& got, const Rgb& want, const char* what, int tolerance = 6) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }
    // Pixels in the box brighter than the background in every channel.
    static int BrightPixels(const os::PixelImage& f, int x0, int y0, int x1, int y1) {
        // The box is half open: x1 and y1 are not counted, so a graphic's position plus its size
        // can be passed as they are.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(f, x, y);
                // All three channels must pass, which leaves out coloured text, the clear colour
                // and the fainter edge pixels of glyphs. The counts are therefore lower bounds on
                // the text drawn.
                if (p.r > 180 && p.g > 180 && p.b > 180) ++count;
            }
        return count;
    }
    // The picture is for looking at by eye. No check depends on whether the file could be written.
    void Save(const os::PixelImage& frame, const std::string& name) {
        const std::string path = ::testing::TempDir() + name;
        os::WritePng(path, frame);
        std::cout << "frame written to " << path << "\n";
    }

    // Members are destroyed in reverse order, so the backend goes before the runtime here too. The
    // canvas belongs to the scene and is not owned.
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SdlGlBackend> backend_;
    Canvas* canvas_ = nullptr;
};

std::shared_ptr<Texture2D> TwoColours() {
    // Left half green, right half yellow, top row first.
    auto texture = std::make_shared<Texture2D>(4, 2, "two");
    // The colour depends on x alone, so the two rows are alike and a picture drawn upside down
    // would not be noticed.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, x < 2 ? Color(0, 1, 0, 1) : Color(1, 1, 0, 1));
    // Without smoothing, the 4 x 2 pixels stretched over 80 x 40 keep a hard edge in the middle,
    // and samples on either side are pure colours.
    texture->filterMode = FilterMode::Point;
    return texture;
}

TEST_F(CanvasRenderTest, ImagesDrawOverTheWorldInOrder) {
    // Red covers x 20 to 100 and y 20 to 80, blue x 60 to 140 and y 40 to 100. The sample at (90,
    // 70) lies in both and so tells which was drawn last.
    Add<Image>("red", 20, 20, 80, 60)->color = Color(1, 0, 0, 1);
    Add<Image>("blue on red", 60, 40, 80, 60)->color = Color(0, 0, 1, 1);
    auto* sprite = Add<Image>("sprite", 160, 20, 80, 40);
    sprite->sprite = Sprite::FromTexture(TwoColours());
    auto* ring = Add<Image>("radial", 250, 20, 60, 60);
    ring->color = Color(1, 1, 1, 1);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    // The box runs from 250 to 310, so its centre is at x = 280. Half a turn clockwise from the
    // top fills the right side, sampled at 295, and leaves 265 empty.
    ring->fillAmount = 0.5f;
    auto* faded = Add<Image>("faded", 20, 150, 40, 40);
    faded->color = Color(1, 1, 1, 1);
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* raw = Add<RawImage>("raw", 100, 150, 40, 40);
    raw->texture = TwoColours();
    // The right half of the texture, which is all yellow. Were the rectangle ignored, the left
    // part of the image would be green.
    raw->uvRect = Rect(0.5f, 0.0f, 0.5f, 1.0f);

    const os::PixelImage frame = Frame();
    // Stops here if the capture gave another size, since the samples below index by the frame's
    // width.
    ASSERT_EQ(frame.width, kWidth);
    Save(frame, "canvas-images.png");
    ExpectNear(At(frame, 5, 5), {20, 40, 90}, "the world's clear colour where no UI is");
    ExpectNear(At(frame, 30, 30), {255, 0, 0}, "red image");
    ExpectNear(At(frame, 90, 70), {0, 0, 255}, "the later image on top");
    ExpectNear(At(frame, 170, 30), {0, 255, 0}, "sprite, left half");
    ExpectNear(At(frame, 230, 50), {255, 255, 0}, "sprite, right half");
    ExpectNear(At(frame, 295, 50), {255, 255, 255},
               "radial fill from the top, clockwise: right half filled...");
    ExpectNear(At(frame, 265, 50), {20, 40, 90}, "...left half empty");
    // White at alpha 0.5 is averaged with the clear colour, giving (137, 147, 172).
    ExpectNear(At(frame, 40, 170), {(255 + 20) / 2, (255 + 40) / 2, (255 + 90) / 2}, "group alpha blends", 4);
    ExpectNear(At(frame, 120, 170), {255, 255, 0}, "raw image shows its uv rect");
}

// A picture wholly off the screen is not sent to the GPU until it comes into view, and then shows as ever.
TEST_F(CanvasRenderTest, APictureOffTheScreenIsSentToTheGpuWhenItComesIntoView) {
    struct Place {
        const char* what;
        float x, y;
    };
    // All three lie fully outside the 320 x 240 screen: one starts at x = 330, one at y = 245, and
    // the last is 80 wide from -90 and so ends at -10.
    for (const Place place :
         {Place{"right of the screen", kWidth + 10.0f, 20.0f},
          Place{"above the screen", 20.0f, kHeight + 5.0f}, Place{"left of it", -90.0f, 20.0f}}) {
        std::shared_ptr<Texture2D> texture = TwoColours();
        // The name is how the picture is found again in the list of held ones, so it differs from
        // place to place.
        texture->name = place.what;
        auto* waiting = Add<Image>(place.what, place.x, place.y, 80, 40);
        waiting->sprite = Sprite::FromTexture(texture);
        // A frame must be drawn with the picture out of view, otherwise its absence from the GPU
        // would prove nothing.
        Frame();
        const auto held = [&] {
            for (const render::HeldPicture& picture : render::GlTextureCache::Held())
                if (picture.name == place.what) return true;
            return false;
        };
        EXPECT_FALSE(held()) << place.what;
        // Now it covers x 20 to 100 with its middle at 60, so x = 30 is green and x = 90 yellow.
        static_cast<RectTransform&>(waiting->gameObject().transform()).SetAnchoredPosition({20.0f, 20.0f});
        const os::PixelImage frame = Frame();
        EXPECT_TRUE(held()) << place.what;
        ExpectNear(At(frame, 30, 30), {0, 255, 0}, place.what);
        ExpectNear(At(frame, 90, 30), {255, 255, 0}, place.what);
        // Removed so that the next place's picture, which moves to the same spot, is the only one
        // there.
        Destroy(&waiting->gameObject());
    }
}

// Pictures an earlier scene drew and the next one still refers to but has not drawn lose their GPU copies
// once asked; they decode again from their source when next drawn. Pictures that cannot decode again stay.
TEST_F(CanvasRenderTest, APictureNotDrawnSinceAMarkIsLetGoAndDecodesAgainWhenShown) {
    // Counts how often the pixels are asked for, which shows whether a picture was really decoded
    // again or had been kept all along.
    struct Counted : PixelSource {
        int decodes = 0;
        // Always the 4 x 2 picture of TwoColours.
        std::vector<std::uint8_t> Decode(int, int) override {
            ++decodes;
            return TwoColours()->pixels();
        }
    };
    // No pixel is set on the texture itself; they can come only from the source. This is what
    // separates these pictures from the one made in code.
    const auto fromFile = [](const char* name, const std::shared_ptr<Counted>& source) {
        auto texture = std::make_shared<Texture2D>(4, 2, name);
        texture->filterMode = FilterMode::Point;
        texture->readable = false;
        texture->SetPixelSource(source);
        return texture;
    };
    auto shownSource = std::make_shared<Counted>();
    auto hiddenSource = std::make_shared<Counted>();
    auto* shown = Add<Image>("shown", 20, 20, 80, 40);
    shown->sprite = Sprite::FromTexture(fromFile("shown", shownSource));
    auto* hidden = Add<Image>("hidden", 120, 20, 80, 40);
    hidden->sprite = Sprite::FromTexture(fromFile("hidden", hiddenSource));
    auto* made = Add<Image>("made", 220, 20, 80, 40);
    std::shared_ptr<Texture2D> madeInCode = TwoColours();
    madeInCode->name = "made";
    made->sprite = Sprite::FromTexture(madeInCode);
    // This first frame puts all three on the GPU and costs each source one decode.
    Frame();
    const auto held = [](const char* name) {
        for (const render::HeldPicture& picture : render::GlTextureCache::Held())
            if (picture.name == name) return true;
        return false;
    };
    ASSERT_TRUE(held("shown") && held("hidden") && held("made"));

    // Taken between two frames, so that only what the next frame draws counts as used since the
    // mark.
    const std::uint64_t mark = render::GlTextureCache::UseMark();
    // Both objects stay in the scene and keep their sprites. They are merely not drawn, as with
    // pictures a later scene refers to but has not shown yet.
    hidden->gameObject().SetActive(false);
    made->gameObject().SetActive(false);
    Frame();
    // One of three: "shown" was drawn after the mark, and "made" has no source to restore it from.
    EXPECT_EQ(render::GlTextureCache::LetGoUnusedSince(mark), 1u);
    EXPECT_TRUE(held("shown"));
    EXPECT_FALSE(held("hidden"));
    EXPECT_TRUE(held("made")) << "a picture made in code has nothing to decode again from";

    hidden->gameObject().SetActive(true);
    const os::PixelImage frame = Frame();
    EXPECT_TRUE(held("hidden"));
    // Once for the first frame and once after being let go. The picture that stayed in use is
    // still at one.
    EXPECT_EQ(hiddenSource->decodes, 2);
    EXPECT_EQ(shownSource->decodes, 1);
    ExpectNear(At(frame, 130, 30), {0, 255, 0}, "the picture let go shows again, left half");
    ExpectNear(At(frame, 190, 30), {255, 255, 0}, "right half");
}

// The window's picture is kept between frames and drawn again only where what is drawn changed: each such
// frame must equal the same frame drawn whole, whatever moved, swapped, faded, came or went.
TEST_F(CanvasRenderTest, AFrameDrawnAgainOnlyWhereItChangedEqualsItDrawnWhole) {
    // The camera made in SetUp is the only one, so it is the front of the list.
    Camera* eye = Camera::allCameras().front();
    eye->transform().SetPosition({0, 0, -10});
    eye->orthographic = true;
    eye->orthographicSize = 2.0f;
    auto white = std::make_shared<Texture2D>(8, 8, "white");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) white->SetPixel(x, y, Color::white);
    const auto sprite = [&](const char* name, Vector3 at, Color colour, int order) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(at);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite::Create(white, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f), 8.0f);
        renderer->color = colour;
        renderer->sortingOrder = order;
        return renderer;
    };
    // The two sprites overlap, before the first move and after it, and are translucent. Swapping
    // their order therefore changes the blended colour and not just the bookkeeping.
    SpriteRenderer* red = sprite("red", {-0.5f, 0, 0}, Color(1, 0, 0, 0.6f), 0);
    SpriteRenderer* green = sprite("green", {0, 0.3f, 0}, Color(0, 1, 0, 0.6f), 1);
    // The panel and the badge share the corner from (120, 80) to (140, 100), so a change to either
    // means drawing the other again there too.
    auto* panel = Add<Image>("panel", 40, 40, 100, 60);
    panel->color = Color(1, 1, 1, 0.5f);
    auto* badge = Add<Image>("badge", 120, 80, 50, 50);
    badge->color = Color(0, 0, 1, 1);
    // Added last, so it lies over the panel and the badge. It starts fully transparent and covers
    // every pixel, so any change to it touches the whole screen.
    auto* veil = Add<Image>("veil", 0, 0, kWidth, kHeight);
    veil->color = Color(0, 0, 0, 0);
    // Gives the first step a picture to keep. Without it, the step that changes nothing would have
    // nothing to reuse.
    Frame();

    // The steps run in order and each starts from the state the last one left: the badge must go
    // before it can come back, and the cap must exist before the veil changes under it. The
    // functions hold references to the locals above.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"a sprite moved",
         [&] {
             red->transform().SetPosition({-0.2f, -0.4f, 0});
         }},
        {"two sprites swapped", [&] { red->sortingOrder = 2; }},
        {"an image changed colour", [&] { badge->color = Color(1, 1, 0, 1); }},
        {"an image moved over another",
         [&] { static_cast<RectTransform&>(panel->transform()).SetAnchoredPosition(Vector2(100, 70)); }},
        {"an image went", [&] { badge->gameObject().SetActive(false); }},
        {"it came back", [&] { badge->gameObject().SetActive(true); }},
        {"a full-screen veil faded in a little", [&] { veil->color = Color(0, 0, 0, 0.25f); }},
        // What lies under a full-screen veil is kept apart while the veil changes on its own.
        {"the veil kept changing, as a grain does",
         [&] {
             // Many frames in a row in which only the veil differs, so that keeping what lies
             // under it has time to begin. The last pass is odd and leaves alpha at 0.28, so the
             // next step's 0.32 is again a change.
             for (int frame = 0; frame < 70; ++frame) {
                 veil->color = Color(0, 0, 0, frame % 2 == 0 ? 0.3f : 0.28f);
                 Frame();
             }
         }},
        {"the veil darkened", [&] { veil->color = Color(0, 0, 0, 0.32f); }},
        {"a sprite moved under the veil",
         [&] {
             red->transform().SetPosition({0.4f, 0.2f, 0});
         }},
        {"the veil changed as an image under it moved",
         [&] {
             // Two changes in one frame: a copy of what lies under the veil would be out of date,
             // although the veil changed as well.
             veil->color = Color(0.2f, 0, 0, 0.3f);
             static_cast<RectTransform&>(panel->transform()).SetAnchoredPosition(Vector2(30, 20));
         }},
        {"an image came over the veil",
         [&] { Add<Image>("cap", 200, 150, 60, 40)->color = Color(0, 1, 1, 1); }},
        {"the veil changed under it", [&] { veil->color = Color(0, 0, 0.2f, 0.35f); }},
        {"and out again", [&] { veil->color = Color(0, 0, 0, 0); }},
        {"a sprite went", [&] { green->gameObject().SetActive(false); }},
    };
    for (const auto& step : steps) {
        step.change();
        // The first picture may be built from the kept one. Forgetting the target before the
        // second capture makes that one be drawn whole; without this, both could come from the
        // same kept picture and agree even when it was wrong. Nothing in the scene changes between
        // the two.
        const os::PixelImage kept = Frame();
        render::FrameParts::ForgetTarget();
        os::PixelImage whole;
        ASSERT_TRUE(backend_->CaptureFrame(whole));
        // A step of rounding is allowed: a rasterizer may round a veil blended over the kept copy one step
        // apart from one blended over the scene as drawn.
        EXPECT_EQ(testtools::DifferingPixels(kept, whole, 1), 0) << step.what;
    }
}

TEST_F(CanvasRenderTest, TextDrawsInItsRectangleWithItsColours) {
    AddLabel("label", 20, 120, "Hi <color=#FF0000>Wumpet</color>");
    // The mask covers x 20 to 120 and y 20 to 60, while the text inside has a box from (20, 0) to
    // (320, 80). The row of wide letters would run far past the mask if it were not clipped. The
    // mask's own image is black, so it adds no bright pixels.
    auto* clipped = Add<Image>("mask", 20, 20, 100, 40);
    clipped->color = Color(0, 0, 0, 1);
    clipped->gameObject().AddComponent<RectMask2D>();
    auto* inside = Add<Text>("masked text", 20, 0, 300, 80, &clipped->gameObject());
    inside->text = "WWWWWWWWWWWW";
    inside->fontSize = 40;
    inside->color = Color::white;

    const os::PixelImage frame = Frame();
    Save(frame, "canvas-text.png");
    EXPECT_GT(BrightPixels(frame, 20, 120, 80, 200), 80) << "the white 'Hi'";
    // The tagged word is counted from x = 80 on, to the right of the white letters. It needs its
    // own test because BrightPixels passes over red.
    int red = 0;
    for (int y = 120; y < 200; ++y)
        for (int x = 80; x < 300; ++x) {
            const Rgb p = At(frame, x, y);
            if (p.r > 180 && p.g < 80 && p.b < 80) ++red;
        }
    EXPECT_GT(red, 150) << "the tagged word in red";
    EXPECT_EQ(BrightPixels(frame, 0, 205, kWidth, kHeight), 0) << "nothing above the label's rectangle";
    EXPECT_GT(BrightPixels(frame, 20, 20, 120, 60), 20) << "masked text inside its mask";
    // Starts one pixel beyond the mask's right edge and takes in the full height of the text's
    // box.
    EXPECT_EQ(BrightPixels(frame, 121, 0, kWidth, 80), 0) << "and none outside it";
}

TEST_F(CanvasRenderTest, GlyphsFirstNeededInALaterFrameShowBesideTheEarlierOnes) {
    AddLabel("first", 20, 120, "Hi");
    // Drawn before the second label exists, so the page of glyphs has already been used when new
    // ones are needed.
    Frame();
    // No letter is shared with the first label, so every glyph here must be added. The first label
    // is checked again in the same frame, as adding to the page must not damage what it held.
    AddLabel("later", 20, 20, "WQZ");
    const os::PixelImage frame = Frame();
    EXPECT_GT(BrightPixels(frame, 20, 120, 80, 200), 80) << "the glyphs put in the page first";
    EXPECT_GT(BrightPixels(frame, 20, 20, 140, 100), 150) << "the glyphs added to it later";
}

TEST_F(CanvasRenderTest, TheFieldBeingEditedShowsItsCaret) {
    auto* background = Add<Image>("field", 20, 20, 200, 50);
    background->color = Color(0, 0, 0, 1);
    auto* label = Add<Text>("label", 30, 20, 180, 50, &background->gameObject());
    label->color = Color::white;
    label->fontSize = 30;
    label->alignment = TextAnchor::MiddleLeft;
    // The blink rate of 0 keeps the single captured frame from depending on the moment it is
    // taken. Green appears nowhere else: the field is black and the text white.
    auto* field = background->gameObject().AddComponent<InputField>([&](InputField& f) {
        f.textComponent = Ref<Text>(label);
        f.caretBlinkRate = 0.0f;
        f.caretColor = Color(0, 1, 0, 1);
    });
    // The text is set first, then the field is made active, and then the caret goes to the end, so
    // it stands after "ab".
    field->SetTextWithoutNotify("ab");
    field->ActivateInputField();
    field->MoveEnd(false);
    const os::PixelImage frame = Frame();
    Save(frame, "canvas-field.png");
    int green = 0;
    for (int y = 20; y < 70; ++y)
        for (int x = 30; x < 220; ++x) {
            const Rgb p = At(frame, x, y);
            // White text is high in green too, so red and blue must also be low for a pixel to
            // count as caret.
            if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
        }
    EXPECT_GT(green, 15) << "a caret after the text";
}

// One font file serves every size: sizes asked for in turn measure and render as each would alone.
TEST(FontCache, SizesAskedInTurnMeasureAndRenderAsEachAlone) {
    ui::gl::FontCache mixed;
    if (mixed.facePath().empty()) GTEST_SKIP() << "no font on this machine";
    struct Ask {
        char32_t codePoint;
        int size;
        FontStyle style;
    };
    // The sizes jump up and down and come back to 20 and 48, so a size left set from an earlier
    // request would give wrong figures. No combination of letter, size and style occurs twice,
    // which makes each glyph new to the shared cache.
    const Ask asks[] = {{U'W', 20, FontStyle::Normal}, {U'W', 48, FontStyle::Normal},
                        {U'g', 20, FontStyle::Bold},   {U'g', 31, FontStyle::Bold},
                        {U'A', 48, FontStyle::Normal}, {U'A', 20, FontStyle::Normal}};
    for (const Ask& ask : asks) {
        const std::string what = "size " + std::to_string(ask.size);
        // A new cache for every request has seen no other size and serves as the reference.
        ui::gl::FontCache alone;
        EXPECT_EQ(mixed.LineHeight(ask.size), alone.LineHeight(ask.size)) << what;
        EXPECT_EQ(mixed.Ascent(ask.size), alone.Ascent(ask.size)) << what;
        EXPECT_EQ(mixed.Advance(ask.codePoint, ask.size, ask.style),
                  alone.Advance(ask.codePoint, ask.size, ask.style))
            << what;
        const ui::gl::GlyphSlot got = mixed.Glyph(ask.codePoint, ask.size, ask.style);
        const ui::gl::GlyphSlot want = alone.Glyph(ask.codePoint, ask.size, ask.style);
        // A page of -1 means there is no glyph, and the page is used as an argument below.
        ASSERT_GE(got.page, 0) << what;
        EXPECT_EQ(got.width, want.width) << what;
        EXPECT_EQ(got.height, want.height) << what;
        // Taking the pending glyphs also clears them, so the shared cache has exactly one waiting
        // each time round.
        const std::vector<ui::gl::PendingGlyph> gotPixels = mixed.TakePending(got.page);
        const std::vector<ui::gl::PendingGlyph> wantPixels = alone.TakePending(want.page);
        ASSERT_EQ(gotPixels.size(), 1u) << what << ": each new glyph is handed over once";
        ASSERT_EQ(wantPixels.size(), 1u) << what;
        // The place is compared with the cache's own slot, not with the other cache: the shared
        // page fills up, so the same glyph may sit elsewhere in it.
        EXPECT_EQ(gotPixels[0].x, got.x) << what;
        EXPECT_EQ(gotPixels[0].y, got.y) << what;
        EXPECT_TRUE(gotPixels[0].pixels == wantPixels[0].pixels) << what;
        EXPECT_TRUE(mixed.TakePending(got.page).empty()) << what;
    }
}

TEST(FontCache, FallsBackToAnotherFaceAndSaysSoOnce) {
    // Must exist before the first cache, as the line counts below cover everything logged in this
    // test.
    ScopedLogCapture log;
    ui::gl::FontCache andika;
    if (andika.facePath().empty()) GTEST_SKIP() << "no font on this machine";
    EXPECT_FALSE(andika.usingFallback()) << andika.facePath();
    EXPECT_NE(andika.facePath().find("Andika"), std::string::npos);
    EXPECT_GT(andika.Advance(U'W', 20, FontStyle::Normal), 5.0f);
    EXPECT_GT(andika.Advance(U'é', 20, FontStyle::Normal), 0.0f);
    EXPECT_EQ(log.Lines().size(), 0u);

    // The first path does not exist and the second is the face found above. Using anything but the
    // first entry counts as a fallback, even when the face itself is the usual one.
    ui::gl::FontCache fallback({"/nonexistent/Andika-Regular.ttf", andika.facePath()});
    EXPECT_TRUE(fallback.usingFallback());
    EXPECT_GT(fallback.Glyph(U'A', 24, FontStyle::Bold).width, 0);
    // Still one line after a glyph has been asked for, so the message is not repeated with use.
    EXPECT_EQ(log.Lines().size(), 1u);

    ui::gl::FontCache none({"/nonexistent/font.ttf"});
    // With no face at all, requests still answer: a width of 0 and a page of -1, which callers
    // must check for.
    EXPECT_EQ(none.Advance(U'A', 20, FontStyle::Normal), 0.0f);
    EXPECT_EQ(none.Glyph(U'A', 20, FontStyle::Normal).page, -1);
    // One line from the fallback and one from the cache without a font, although that one was
    // asked twice.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
