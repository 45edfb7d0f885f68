/*
 * Checks how scene objects become draw commands, without a GL context: still blocks merge into
 * batches, moving ones are drawn alone, and blended surfaces are sorted to the end. The fixture
 * sets up a camera and four textures, and BuildLevel adds stacked blocks. Each call to Frame
 * collects the scene once and asks for the camera's commands. The collector lives as long as the
 * test and counts still frames between calls, so the number of Frame calls before a check is part
 * of what is tested.
 */
#include "engine/render/gl/SceneCollector.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/Shaders.h"
#include "tests/engine/render_gl/BlockMesh.h"

namespace {

using namespace engine;
using render::DrawCommand;
using render::SceneCollector;

constexpr int kGroundLayer = 9;

class SceneCollectorTest : public engine::testing::HeadlessFixture {
protected:
    // The camera hangs over the middle of a 16 x 16 level, whose tiles run from 0 to 15, and looks
    // straight down. The distances in the sorting test are measured from its height of 12.
    SceneCollectorTest() {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform().SetPositionAndRotation({8, 12, 8},
                                                Quaternion::LookRotation(Vector3::down, Vector3::right));
        camera_ = eye->AddComponent<Camera>();
        for (int t = 0; t < 4; ++t) {
            auto texture = std::make_shared<Texture2D>(2, 2, "ground" + std::to_string(t));
            std::vector<std::uint8_t> opaque;
            for (int i = 0; i < 4; ++i) opaque.insert(opaque.end(), {200, 150, 100, 255});
            texture->SetPixels32(std::move(opaque));
            textures_.push_back(texture);
        }
    }

    // The level shape that matters for the draw count: per tile a ground block (one of four pictures, its own
    // material copy as tiles get), a programming block and a highlight block stacked on it.
    void BuildLevel(int size) {
        auto shared = std::make_shared<Material>(std::string(render::kShaderLit));
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                GameObject* tile = GameObject::Create(std::to_string(x) + "," + std::to_string(y));
                tile->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(y)});
                for (int level = 0; level < 3; ++level) {
                    GameObject* block = GameObject::Create("block");
                    // Level 0 goes on the ground layer and levels 1 and 2 on layer 0, so a level
                    // spans two layers and one picture can give two batches.
                    block->layer = level == 0 ? kGroundLayer : 0;
                    block->transform().SetParent(&tile->transform(), false);
                    block->transform().SetLocalPosition({0, static_cast<float>(level), 0});
                    block->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
                    auto* renderer = block->AddComponent<MeshRenderer>();
                    renderer->SetSharedMaterial(shared);
                    // The picture is set through material(), which gives this renderer its own
                    // copy. Set on the shared material, the last tile's picture would replace the
                    // others.
                    renderer->material()->SetMainTexture(
                        textures_[static_cast<std::size_t>((x * 7 + y) % 4)]);
                }
            }
        }
    }

    // One call stands for one frame, so a block left alone grows one frame stiller with each.
    std::vector<DrawCommand> Frame() {
        collector_.Collect();
        return collector_.CommandsFor(*camera_);
    }

    Camera* camera_ = nullptr;
    std::vector<std::shared_ptr<Texture2D>> textures_;
    SceneCollector collector_;
};

TEST_F(SceneCollectorTest, ALevelOfStackedBlocksBatchesIntoAFewDraws) {
    BuildLevel(16);
    EXPECT_EQ(Frame().size(), 16u * 16u * 3u) << "nothing is batched before it has stayed still";
    // The frame above was the first sighting. These still frames end with the batches being built,
    // so the one after them can show zero rebuilds.
    for (int i = 0; i < SceneCollector::kFramesBeforeBatching; ++i) Frame();
    const std::vector<DrawCommand> settled = Frame();
    // One batch per (layer, picture): 2 layers x 4 pictures.
    EXPECT_EQ(settled.size(), 8u);
    EXPECT_LT(settled.size(), 100u);
    EXPECT_EQ(collector_.stats().batchRebuilds, 0) << "a still level reuses its batches";
    std::size_t vertices = 0;
    for (const DrawCommand& c : settled) {
        ASSERT_TRUE(c.geometry);
        vertices += c.geometry->vertices.size();
    }
    // 768 blocks of 24 vertices, four for each of six faces, make 18432. The sum proves that
    // batching neither lost nor repeated a block.
    EXPECT_EQ(vertices, 16u * 16u * 3u * 24u);
}

TEST_F(SceneCollectorTest, AMovingBlockIsDrawnAloneUntilItSettles) {
    BuildLevel(4);
    for (int i = 0; i <= SceneCollector::kFramesBeforeBatching; ++i) Frame();
    GameObject* tile = GameObject::Find("2,3");
    ASSERT_NE(tile, nullptr);
    // The first child is the level 0 block, on the ground layer.
    Transform* block = tile->transform().GetChild(0);

    block->SetLocalPosition({0, -0.25f, 0});
    std::vector<DrawCommand> moved = Frame();
    // With 16 tiles and four pictures, each ground batch holds four blocks. The one that loses a
    // block still has three, so all eight batches remain and the loose block makes nine.
    EXPECT_EQ(moved.size(), 9u) << "eight batches plus the block on its own";
    EXPECT_EQ(collector_.stats().batchRebuilds, 1) << "only the batch it left";
    // A command for a single object carries its mesh, while a batch carries merged geometry; that
    // tells the two apart.
    const auto alone =
        std::count_if(moved.begin(), moved.end(), [](const DrawCommand& c) { return c.mesh != nullptr; });
    EXPECT_EQ(alone, 1);

    for (int i = 0; i < SceneCollector::kFramesBeforeBatching; ++i) Frame();
    EXPECT_EQ(Frame().size(), 8u);
}

TEST_F(SceneCollectorTest, CullingMaskLeavesOutOtherLayers) {
    BuildLevel(4);
    // One ground block on each of 16 tiles is left, which later settles into one batch per
    // picture, or four.
    camera_->cullingMask = 1u << kGroundLayer;
    EXPECT_EQ(Frame().size(), 16u);
    for (int i = 0; i < SceneCollector::kFramesBeforeBatching; ++i) Frame();
    EXPECT_EQ(Frame().size(), 4u);
    camera_->cullingMask = 0;
    // The batches still exist by now, so an empty mask has to be applied to them as well as to
    // single blocks.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SceneCollectorTest, BlendedSurfacesComeLastBackToFrontBySortingOrder) {
    // A single tile adds three opaque blocks, which have to come before everything blended.
    BuildLevel(1);
    const auto sprite = [](const char* name, float height, int order, Color color) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({8, height, 8});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite::FromTexture(std::make_shared<Texture2D>(10, 10));
        renderer->sortingOrder = order;
        renderer->color = color;
    };
    // Seen from height 12, "low" is 11 away and "high" 7, so "low" is drawn first. "on top" is 12
    // away, yet its order of 3 puts it last.
    sprite("low", 1, 0, Color::red);
    sprite("high", 5, 0, Color::green);
    sprite("on top", 0, 3, Color::blue);
    sprite("invisible", 2, 0, Color::clear);
    GameObject* ghost = GameObject::Create("ghost");
    ghost->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
    ghost->AddComponent<MeshRenderer>()->material()->SetColor(Color(1, 1, 1, 0.5f));
    GameObject* cleared = GameObject::Create("cleared highlight");
    cleared->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
    cleared->AddComponent<MeshRenderer>()->material()->SetColor(Color::clear);

    const std::vector<DrawCommand> commands = Frame();
    // Three opaque blocks plus the ghost and three sprites. The sprite and the block with alpha 0
    // get no command at all.
    ASSERT_EQ(commands.size(), 3u + 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(commands[i].surface.blend);
    // Among order 0: the translucent block (farthest, at the ground), then the low sprite, then the high one.
    EXPECT_TRUE(commands[3].mesh != nullptr);
    // The sprites' tints identify them: red is "low", green is "high" and blue is "on top".
    EXPECT_EQ(commands[4].geometry->vertices[0].color[0], 1.0f);
    EXPECT_EQ(commands[5].geometry->vertices[0].color[1], 1.0f);
    EXPECT_EQ(commands[6].geometry->vertices[0].color[2], 1.0f);
    for (std::size_t i = 3; i < commands.size(); ++i) EXPECT_TRUE(commands[i].surface.blend);
}

TEST_F(SceneCollectorTest, ShaderNamesPickTheirShaders) {
    using render::ShaderKind;
    EXPECT_EQ(render::ShaderKindFor("Standard"), ShaderKind::Lit);
    EXPECT_EQ(render::ShaderKindFor("Legacy Shaders/Diffuse"), ShaderKind::Lit);
    EXPECT_EQ(render::ShaderKindFor("Unlit/Texture"), ShaderKind::Unlit);
    EXPECT_EQ(render::ShaderKindFor("Unlit/Transparent"), ShaderKind::Unlit);
    EXPECT_EQ(render::ShaderKindFor("Wumpets/PathOverlay"), ShaderKind::PathOverlay);
    EXPECT_EQ(render::ShaderKindFor("Sprites/Default"), ShaderKind::Sprite);
    // Blending is asked separately from the kind: "Unlit/Transparent" shares its kind with
    // "Unlit/Texture".
    EXPECT_TRUE(render::ShaderBlends("Unlit/Transparent"));
    EXPECT_TRUE(render::ShaderBlends("Wumpets/PathOverlay"));
    EXPECT_FALSE(render::ShaderBlends("Standard"));
}

}  // namespace
