// What the real backend shows and when: a still screen is not drawn again, input and movement show frames
// at once, idle loops at their lower rate; and asset pictures decoded later (on first use or in the
// background) draw the same as ever, letting their memory copy go unless they are readable.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/backend/sdl_gl/WindowDamage.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/os/PngEncoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/DeferredTexture.h"
#include "engine/ui/PositionTween.h"
#include "tests/common/OffscreenBackend.h"

// Under the address sanitizer: its leak check at exit walks every thread's dynamic TLS, and the software GL
// driver's threads leave entries it cannot read (the check itself crashes, depending on which libraries are
// loaded). Not reading them loses nothing the check is for.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgb {
    int r, g, b;
};

// A picture file of one colour; `cut` bytes dropped from its end make its body damaged past the header.
fs::path WritePicture(const std::string& name, Rgb colour, std::size_t cut = 0) {
    const fs::path dir = fs::temp_directory_path() / ("wumpets-present-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    os::PixelImage image;
    image.width = 8;
    image.height = 8;
    for (int i = 0; i < 64; ++i)
        image.pixels.insert(image.pixels.end(),
                            {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                             static_cast<std::uint8_t>(colour.b), 255});
    std::vector<std::uint8_t> bytes = os::EncodePng(image);
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    const fs::path file = dir / (name + ".png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

class FramePresentTest : public ::testing::Test {
protected:
    void Open(double idleRate = 20.0) {
        runtime_ = std::make_unique<Runtime>();
        SdlGlOptions options{kWidth, kHeight, "Wumpets", false, false, 60.0};
        options.idleLoopFramesPerSecond = idleRate;
        testtools::OpenOffscreenBackend(*runtime_, options, backend_);
        if (!backend_) return;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform().SetPosition({0, 0, -10});
        Camera* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::black;
    }
    void TearDown() override {
        backend_.reset();
        runtime_.reset();
        render::BackgroundDecoding::Stop();
    }

    // A sprite of the picture filling the middle of the view.
    GameObject* Show(std::shared_ptr<Texture2D> texture) {
        GameObject* object = GameObject::Create("Shown");
        object->AddComponent<SpriteRenderer>()->sprite =
            Sprite::Create(std::move(texture), Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f), 8.0f);
        return object;
    }

    // The middle pixel of the frame as the next frame draws it.
    Rgb Middle() {
        os::PixelImage frame;
        backend_->RunFrame([&] { ASSERT_TRUE(backend_->CaptureFrame(frame)); });
        const std::size_t at = (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
        if (frame.pixels.size() < at + 3) return {-1, -1, -1};
        return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2]};
    }

    // Frames shown while `frames` frames run.
    std::int64_t Shown(int frames) {
        const std::int64_t before = backend_->presentedFrames();
        for (int i = 0; i < frames; ++i) backend_->RunFrame();
        return backend_->presentedFrames() - before;
    }

    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SdlGlBackend> backend_;
};

void ExpectColour(Rgb got, Rgb want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

TEST_F(FramePresentTest, AStillScreenShowsNoFrameForASecondAndOneAtTheNextTap) {
    Open();
    if (!backend_) return;
    auto texture = std::make_shared<Texture2D>(8, 8, "still");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, Color(0.0f, 1.0f, 0.0f, 1.0f));
    Show(texture);
    backend_->Run(5);
    const std::int64_t settled = backend_->presentedFrames();
    ASSERT_GE(settled, 1);
    // A second of frames at the backend's own pace: the game runs them all, the screen keeps its picture.
    const double before = Time::unscaledTimeAsDouble();
    backend_->Run(60);
    EXPECT_EQ(backend_->presentedFrames(), settled);
    EXPECT_GE(Time::unscaledTimeAsDouble() - before, 0.9) << "the frames still run on the real clock";

    SDL_Event tap{};
    tap.type = SDL_MOUSEBUTTONDOWN;
    tap.button.button = SDL_BUTTON_LEFT;
    tap.button.state = SDL_PRESSED;
    tap.button.x = kWidth / 2;
    tap.button.y = kHeight / 2;
    ASSERT_EQ(SDL_PushEvent(&tap), 1);
    EXPECT_TRUE(backend_->RunFrame()) << "the frame that reads the tap is shown";

    // A frame read while the screen is still is drawn for the reader, exactly as shown.
    ExpectColour(Middle(), {0, 255, 0}, "still frame read back");
}

TEST_F(FramePresentTest, MovementShowsEveryFrameAndABreathingLoopOnlyAtTheIdleRate) {
    // An idle rate so low that a loop shows at most one new frame in this test.
    Open(0.1);
    if (!backend_) return;
    GameObject* shown = Show(std::make_shared<Texture2D>(8, 8, "white"));
    backend_->Run(3);

    // Moved by plain code, nothing explaining it: every frame is shown.
    int moved = 0;
    const std::int64_t before = backend_->presentedFrames();
    for (int i = 0; i < 10; ++i) {
        shown->transform().SetPosition({0.01f * static_cast<float>(++moved), 0, 0});
        backend_->RunFrame();
    }
    EXPECT_EQ(backend_->presentedFrames() - before, 10);

    struct Case {
        const char* what;
        TweenStyle style;
        bool everyFrame;
    };
    for (const Case& c : {Case{"a one-shot tween", TweenStyle::Once, true},
                          Case{"a ping-pong loop", TweenStyle::PingPong, false}}) {
        auto* tween = shown->AddComponent<PositionTween>([&](PositionTween& t) {
            t.from = {0, 0, 0};
            t.to = {0.5f, 0, 0};
            t.duration = 100.0f;
            t.style = c.style;
        });
        backend_->RunFrame();
        const std::int64_t count = Shown(10);
        if (c.everyFrame)
            EXPECT_EQ(count, 10) << c.what;
        else
            EXPECT_LE(count, 1) << c.what;
        Destroy(tween);
        backend_->Run(2);
    }
}

TEST_F(FramePresentTest, DeferredPicturesDrawAsDecodedAndOnlyReadableOnesKeepTheirPixels) {
    Open();
    if (!backend_) return;
    struct Case {
        const char* what;
        bool background;
        bool readable;
        // Loaded to wait for its first draw, then asked for ahead.
        bool askedAhead;
    };
    int n = 0;
    for (const Case& c : {Case{"decoded on first use", false, false, false},
                          Case{"decoded in the background", true, false, false},
                          Case{"asked for ahead", true, false, true}, Case{"readable", false, true, false}}) {
        if (c.background) render::BackgroundDecoding::Start();
        const Rgb colour{200, 40 + 50 * n++, 10};
        auto texture =
            render::LoadTextureDeferred(WritePicture(c.what, colour).string(), c.what, !c.askedAhead);
        EXPECT_EQ(texture->width(), 8) << c.what;
        texture->readable = c.readable;
        if (c.askedAhead) texture->DecodeAhead();
        if (c.background) {
            std::vector<std::shared_ptr<Texture2D>> finished;
            for (int wait = 0; wait < 500 && finished.empty(); ++wait) {
                finished = render::BackgroundDecoding::TakeFinished();
                if (finished.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_EQ(finished.size(), 1u) << c.what;
            EXPECT_EQ(finished[0], texture);
        }
        GameObject* shown = Show(texture);
        ExpectColour(Middle(), colour, c.what);
        EXPECT_EQ(texture->pixelsInMemory(), c.readable) << c.what;
        const Color pixel = texture->GetPixel(3, 3);
        EXPECT_NEAR(pixel.r * 255.0f, static_cast<float>(colour.r), 1.0f)
            << c.what << ": read after the upload";
        EXPECT_NEAR(pixel.g * 255.0f, static_cast<float>(colour.g), 1.0f) << c.what;
        Destroy(shown);
        render::BackgroundDecoding::Stop();
    }
}

TEST_F(FramePresentTest, APictureLeftToItsFirstDrawIsNotDecodedAheadAndReadsItsFileThen) {
    Open();
    if (!backend_) return;
    render::BackgroundDecoding::Start();
    const fs::path lazyFile = WritePicture("lazy", {20, 200, 30});
    auto lazy = render::LoadTextureDeferred(lazyFile.string(), "lazy", false);
    auto ahead = render::LoadTextureDeferred(WritePicture("ahead", {20, 30, 200}).string(), "ahead", false);
    ahead->DecodeAhead();
    ahead->DecodeAhead();
    // The background takes pictures in order: once the later one is done, the first was passed over.
    std::vector<std::shared_ptr<Texture2D>> finished;
    for (int wait = 0; wait < 500 && finished.empty(); ++wait) {
        for (auto& texture : render::BackgroundDecoding::TakeFinished()) finished.push_back(texture);
        if (finished.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(finished.size(), 1u) << "asked for twice, decoded once";
    EXPECT_EQ(finished[0], ahead);
    EXPECT_FALSE(lazy->pixelsInMemory());

    // Its file is read at the first draw: what is there then is what shows.
    WritePicture("lazy", {230, 220, 20});
    Show(lazy);
    ExpectColour(Middle(), {230, 220, 20}, "read when first drawn");
    render::BackgroundDecoding::Stop();

    ScopedLogCapture log;
    const fs::path goneFile = WritePicture("gone", {20, 200, 30});
    auto gone = render::LoadTextureDeferred(goneFile.string(), "gone", false);
    fs::remove(goneFile);
    Show(gone);
    ExpectColour(Middle(), {255, 0, 255}, "gone before its first draw");
    EXPECT_TRUE(log.Contains("gone"));
}

TEST_F(FramePresentTest, APictureDamagedPastItsHeaderShowsMagenta) {
    Open();
    if (!backend_) return;
    ScopedLogCapture log;
    auto texture = render::LoadTextureDeferred(WritePicture("damaged", {0, 0, 255}, 20).string(), "damaged");
    EXPECT_EQ(texture->width(), 8) << "the header is whole";
    Show(texture);
    ExpectColour(Middle(), {255, 0, 255}, "damaged");
    EXPECT_TRUE(log.Contains("damaged")) << "said once, by name";
}

// The window's own picture, read through the driver (the offscreen window keeps it after a present).
bool ReadWindow(os::PixelImage& image) {
    using GetIntegerv = void (*)(unsigned, int*);
    using BindFramebuffer = void (*)(unsigned, unsigned);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    const auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    const auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    const auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    if (getIntegerv == nullptr || bind == nullptr || read == nullptr) return false;
    constexpr unsigned kReadFramebuffer = 0x8CA8, kReadFramebufferBinding = 0x8CAA, kRgba = 0x1908,
                       kUnsignedByte = 0x1401;
    int target = 0;
    getIntegerv(kReadFramebufferBinding, &target);
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
    bind(kReadFramebuffer, 0);
    read(0, 0, kWidth, kHeight, kRgba, kUnsignedByte, image.pixels.data());
    bind(kReadFramebuffer, static_cast<unsigned>(target));
    return true;
}

// Presenting copies to the window only what changed in our own picture: whatever moved, the window then
// shows exactly that picture.
TEST_F(FramePresentTest, TheWindowShowsTheWholePictureThoughOnlyWhatChangedIsCopied) {
    Open();
    if (!backend_) return;
    GameObject* left = Show(std::make_shared<Texture2D>(8, 8, "white"));
    GameObject* right = Show(std::make_shared<Texture2D>(8, 8, "white"));
    left->transform().SetLocalScale(Vector3(0.3f, 0.3f, 1.0f));
    right->transform().SetLocalScale(Vector3(0.3f, 0.3f, 1.0f));
    backend_->Run(3);
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"one moved",
         [&] {
             left->transform().SetPosition({-0.8f, 0.2f, 0});
         }},
        {"the other moved",
         [&] {
             right->transform().SetPosition({0.9f, -0.5f, 0});
         }},
        {"both moved",
         [&] {
             left->transform().SetPosition({-0.2f, -0.6f, 0});
             right->transform().SetPosition({0.4f, 0.6f, 0});
         }},
        {"one went", [&] { right->SetActive(false); }},
    };
    for (const auto& step : steps) {
        step.change();
        ASSERT_TRUE(backend_->RunFrame()) << step.what;
        os::PixelImage shown, drawn;
        ASSERT_TRUE(ReadWindow(shown));
        ASSERT_TRUE(backend_->CaptureFrame(drawn));
        EXPECT_EQ(testtools::DifferingPixels(shown, drawn), 0) << step.what;
    }
}

TEST(WindowDamage, ABackBufferIsBroughtUpToDateWithWhatChangedSinceItWasShown) {
    const render::Damage a{false, 10, 10, 20, 20}, b{false, 50, 0, 10, 10}, c{false, 0, 40, 5, 5};
    sdl_gl::WindowDamage damage;
    EXPECT_TRUE(damage.Present(a, 1).whole == false) << "one frame old: what this frame drew";
    EXPECT_EQ(damage.Present(b, 1), b);
    EXPECT_EQ(damage.Present(c, 2), (render::Damage{false, 0, 0, 60, 45})) << "two old: this and the last";
    EXPECT_EQ(damage.Present(render::kNoDamage, 1), render::kNoDamage) << "nothing drawn, nothing copied";
    EXPECT_TRUE(damage.Present(a, 0).whole) << "an age nobody knows";
    EXPECT_TRUE(damage.Present(a, 9).whole) << "older than what is kept";
    damage.Reset();
    EXPECT_TRUE(damage.Present(a, 2).whole) << "the frame before a reset is not known";
    EXPECT_EQ(damage.Present(b, 2), (render::Damage{false, 10, 0, 50, 30}));
}

}  // namespace
