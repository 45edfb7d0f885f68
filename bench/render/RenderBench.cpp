// The renderer and ray casts on a level-sized scene: 16 x 16 tiles of three stacked blocks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/os/ProcessMemory.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/render/gl/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/gl/CanvasRenderer.h"
#include "tests/engine/render_gl/BlockMesh.h"

namespace {

using namespace engine;

// Times collecting draw commands, casting rays and drawing frames over one tiled scene, and a cold
// start. Each benchmark makes its Runtime first, then the window backend if it draws, and then
// calls BuildLevel, which gets no runtime passed in and hands nothing back. Rounds run before a
// timed loop keep first-time work out of the figures, while the cold start puts all of that work
// inside its loop.
constexpr int kLevelSize = 16;

// Makes 16 x 16 tiles of three blocks, so 768 renderers and colliders, plus the camera that
// Camera::main() has to find.
void BuildLevel() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPositionAndRotation({4, 10, 8}, Quaternion::Euler(60, -90, 0));
    eye->AddComponent<Camera>();
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int t = 0; t < 4; ++t) {
        auto texture = std::make_shared<Texture2D>(64, 64, "ground");
        std::vector<std::uint8_t> pixels;
        // Four bytes a pixel, 16384 per texture. The first byte is 60 * t, so 0, 60, 120 and 180,
        // which still fits in eight bits.
        for (int i = 0; i < 64 * 64; ++i)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(60 * t), 160, 80, 255});
        texture->SetPixels32(std::move(pixels));
        textures.push_back(texture);
    }
    auto shared = std::make_shared<Material>(std::string(render::kShaderLit));
    for (int x = 0; x < kLevelSize; ++x) {
        for (int y = 0; y < kLevelSize; ++y) {
            GameObject* tile = GameObject::Create(std::to_string(x) + "," + std::to_string(y));
            // The loop's y becomes the world's z; the level lies flat at height 0.
            tile->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(y)});
            for (int level = 0; level < 3; ++level) {
                GameObject* block = GameObject::Create("block");
                // Only the top block of a tile is on layer 9, the one layer BM_RaycastOntoLevel
                // asks for: 256 blocks of the 768.
                block->layer = level == 0 ? 9 : 0;
                block->transform().SetParent(&tile->transform(), false);
                // Heights are 0, -0.02 and -0.04, so level 0 stays uppermost.
                block->transform().SetLocalPosition({0, -0.02f * static_cast<float>(level), 0});
                block->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
                auto* renderer = block->AddComponent<MeshRenderer>();
                renderer->SetSharedMaterial(shared);
                // Textures run in diagonal bands: tile 3,2 takes number 1 and its neighbour 4,2
                // takes number 2. The three blocks of a tile share one.
                renderer->material()->SetMainTexture(textures[static_cast<std::size_t>((x + y) % 4)]);
                block->AddComponent<MeshCollider>()->convex = true;
            }
        }
    }
}

// The real backend at 1280 x 720 (the offscreen driver unless a display is set); none, with the
// benchmark skipped, without an OpenGL context.
std::unique_ptr<SdlGlBackend> OpenBackend(Runtime& runtime, benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the backend is constructed, since SDL picks its driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto backend =
        std::make_unique<SdlGlBackend>(runtime, SdlGlOptions{1280, 720, "Wumpets", false, false, 0.0});
    if (backend->ok()) return backend;
    // SkipWithError does not leave the benchmark function, so callers must test for null and
    // return themselves.
    state.SkipWithError(("no OpenGL context: " + backend->error()).c_str());
    return nullptr;
}

// Measures the processor's side alone: no window or GL context is made here.
void BM_CollectSettledLevel(benchmark::State& state) {
    Runtime runtime;
    BuildLevel();
    render::SceneCollector collector;
    std::size_t draws = 0;
    // Untimed rounds, so that the loop sees a scene already collected before.
    for (int i = 0; i < 4; ++i) collector.Collect();
    for (auto _ : state) {
        collector.Collect();
        draws = collector.CommandsFor(*Camera::main()).size();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_CollectSettledLevel)->Unit(benchmark::kMillisecond);

void BM_RaycastOntoLevel(benchmark::State& state) {
    Runtime runtime;
    BuildLevel();
    int hits = 0;
    float x = 0.0f;
    for (auto _ : state) {
        RaycastHit hit;
        // Moves the ray each time: 0.37, 0.74 and so on up to 15.17, the first value past 15,
        // after which it starts again at 0.
        x = x > 15.0f ? 0.0f : x + 0.37f;
        // Starts 100 up with a reach of 1000, far more than the drop to the blocks. The mask 1u <<
        // 9 matches the layer given to the top blocks.
        hits += Physics::Raycast(Ray({x, 100, 7.3f}, Vector3::down), hit, 1000, 1u << 9) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastOntoLevel)->Unit(benchmark::kMicrosecond);

// Frame time on the real backend at 1280 x 720 (the offscreen driver unless a display is set).
void BM_RenderLevelFrame(benchmark::State& state) {
    Runtime runtime;
    // Declared after the runtime, so it is destroyed first, while the runtime it was given still
    // exists.
    const std::unique_ptr<SdlGlBackend> window = OpenBackend(runtime, state);
    if (!window) return;
    SdlGlBackend& backend = *window;
    BuildLevel();
    for (int i = 0; i < 4; ++i) backend.RunFrame();
    std::int64_t frames = 0;
    for (auto _ : state) {
        backend.RunFrame();
        ++frames;
    }
    // Read after the loop, so this is the count the renderer holds after the last frame, not a sum
    // over the 300.
    state.counters["draws"] = backend.renderer().stats().drawCalls;
    state.counters["frames"] = static_cast<double>(frames);
    // Resident memory belongs to the whole process, so benchmarks run earlier in it can raise the
    // figure.
    state.counters["rss_MiB"] = engine::os::ResidentMiB();
    state.SetLabel(backend.rendererDescription());
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// A frame in which only a full-screen, see-through overlay changed (a grain turning to its next picture)
// over the level and a small canvas button: what lies under the overlay is kept, not drawn again.
void BM_OverlayChangingOverLevel(benchmark::State& state) {
    Runtime runtime;
    const std::unique_ptr<SdlGlBackend> window = OpenBackend(runtime, state);
    if (!window) return;
    SdlGlBackend& backend = *window;
    {
        // The inner block ends the hook's life before the window's, which was opened outside it.
        ui::gl::CanvasDrawHook canvasHook(runtime);
        BuildLevel();
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        // Anchors and pivot are all at 0,0, so a position is the offset between the zero corners
        // of object and canvas. The button covers 1100 to 1240 across and 40 to 180 up.
        const auto add = [&](const char* name, Vector2 at, Vector2 size, Color colour) {
            GameObject* object = GameObject::CreateWith<RectTransform>(name);
            object->transform().SetParent(&root->transform(), false);
            auto& rect = static_cast<RectTransform&>(object->transform());
            rect.SetAnchors(Vector2(0, 0), Vector2(0, 0));
            rect.SetPivot(Vector2(0, 0));
            rect.SetSizeDelta(size);
            rect.SetAnchoredPosition(at);
            auto* image = object->AddComponent<Image>();
            image->color = colour;
            return image;
        };
        Image* grain = add("Grain", {0, 0}, {1280, 720}, Color(1, 1, 1, 0.12f));
        add("Button", {1100, 40}, {140, 140}, Color(0.9f, 0.2f, 0.2f, 1));
        // Long enough for the overlay to count as one that keeps changing.
        int frame = 0;
        // The counter lives outside the loop because the timed loop goes on counting from 90.
        for (; frame < 90; ++frame) {
            grain->color.a = frame % 2 == 0 ? 0.12f : 0.1f;
            backend.RunFrame();
        }
        for (auto _ : state) {
            grain->color.a = ++frame % 2 == 0 ? 0.12f : 0.1f;
            backend.RunFrame();
        }
        state.counters["draws"] = backend.renderer().stats().drawCalls;
        state.SetLabel(backend.rendererDescription());
        // Cleared inside the block, while the canvas hook and the window are both still there.
        runtime.Clear();
    }
}
BENCHMARK(BM_OverlayChangingOverLevel)->Unit(benchmark::kMillisecond)->Iterations(300);

// From nothing to the first frame drawn: window, context, shaders, the level, its first upload.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    // Runtime and backend are locals of the loop body, so taking them down at the end of each
    // round is timed as well.
    for (auto _ : state) {
        Runtime runtime;
        const std::unique_ptr<SdlGlBackend> backend = OpenBackend(runtime, state);
        if (!backend) return;
        BuildLevel();
        backend->RunFrame();
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
