/*
 * Checks the line between assets that renderers share and the copies they own. The shared getters
 * answer whatever sits in the slot, while material(), materials() and mesh() first replace a
 * shared object with a private copy and then keep answering that copy. The last tests cover
 * component lookup by base type and the layer table, which is static and therefore put back to its
 * defaults before and after use.
 */
#include "engine/render/Renderer.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using RendererTest = testing::HeadlessFixture;

TEST_F(RendererTest, TheOwnMaterialIsACopyMadeOnce) {
    auto shared = std::make_shared<Material>();
    shared->name = "Ground";
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* first = Add<MeshRenderer>(a);
    auto* second = Add<MeshRenderer>(b);
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first call copies the shared material, adds " (Instance)" to the name and puts the copy
    // in the slot, which is why sharedMaterial() answers it too from then on. The red reaches this
    // copy alone, so the second renderer's material stays white.
    auto own = first->material();
    own->SetColor(Color::red);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Ground (Instance)");
    EXPECT_EQ(first->material(), own);
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(second->sharedMaterial(), shared);

    // A material handed over with SetMaterial is used as it is.
    auto given = std::make_shared<Material>();
    second->SetMaterial(given);
    EXPECT_EQ(second->material(), given);
}

TEST_F(RendererTest, EverySlotGetsItsOwnCopy) {
    auto gate = std::make_shared<Material>();
    GameObject* tile = GameObject::Create("tile");
    auto* renderer = Add<MeshRenderer>(tile);
    // Four slots hold the same material, so one copy per distinct material would not do: the 270
    // of slot 1 would overwrite the 90 of slot 0. The null slot gets a material as well.
    renderer->SetSharedMaterials({gate, gate, gate, gate, nullptr});
    const auto& own = renderer->materials();
    ASSERT_EQ(own.size(), 5u);
    own[0]->SetFloat("_Rotation", 90.0f);
    own[1]->SetFloat("_Rotation", 270.0f);
    EXPECT_EQ(own[0]->GetFloat("_Rotation"), 90.0f);
    EXPECT_EQ(own[1]->GetFloat("_Rotation"), 270.0f);
    EXPECT_NE(own[4], nullptr);
    EXPECT_FALSE(gate->HasFloat("_Rotation"));
}

TEST_F(RendererTest, AMaterialIsMadeWhenThereIsNone) {
    GameObject* go = GameObject::Create("bare");
    auto* renderer = Add<MeshRenderer>(go);
    // Has to be read before material(), which fills the empty slot.
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
    EXPECT_NE(renderer->material(), nullptr);
    EXPECT_EQ(renderer->sharedMaterials().size(), 1u);
}

TEST_F(RendererTest, TheFiltersOwnMeshIsACopyOfASharedOne) {
    auto shared = std::make_shared<Mesh>();
    shared->SetVertices({Vector3::zero, Vector3::up, Vector3::right});
    GameObject* go = GameObject::Create("block");
    auto* filter = Add<MeshFilter>(go);
    filter->SetSharedMesh(shared);
    EXPECT_EQ(filter->sharedMesh(), shared);

    auto own = filter->mesh();
    own->SetVertices({Vector3::zero});
    EXPECT_EQ(shared->vertexCount(), 3);
    EXPECT_EQ(filter->mesh(), own);
}

TEST_F(RendererTest, ASpriteRendererIsARendererToo) {
    GameObject* go = GameObject::Create("overlay");
    auto* sprite = Add<SpriteRenderer>(go);
    sprite->sortingOrder = 3;
    EXPECT_EQ(go->GetComponent<Renderer>(), sprite);
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(RendererTest, LayersByNameAndForAWholeSubtree) {
    RenderLayers::ResetToDefaults();
    EXPECT_EQ(RenderLayers::NameToLayer("Default"), 0);
    EXPECT_EQ(RenderLayers::NameToLayer("GroundMesh"), -1);
    EXPECT_TRUE(RenderLayers::Define(9, "GroundMesh"));
    // Layer 32 would have no bit in a 32-bit mask, so it is refused, as is an empty name.
    EXPECT_FALSE(RenderLayers::Define(32, "Nowhere"));
    EXPECT_FALSE(RenderLayers::Define(3, ""));
    EXPECT_EQ(RenderLayers::NameToLayer("GroundMesh"), 9);
    EXPECT_EQ(RenderLayers::LayerToName(9), "GroundMesh");
    // Layer n is bit n: 9 gives 512 and UI, on 5, gives 32, together 544. The unknown name adds no
    // bit.
    EXPECT_EQ(RenderLayers::GetMask({"GroundMesh", "UI", "Unknown"}), (1u << 9) | (1u << 5));

    GameObject* root = GameObject::Create("soul");
    GameObject* child = GameObject::Create("quad");
    GameObject* grandchild = GameObject::Create("shadow");
    child->transform().SetParent(&root->transform());
    grandchild->transform().SetParent(&child->transform());
    SetLayerRecursively(*root, 9);
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(grandchild->layer, 9);
    RenderLayers::ResetToDefaults();
}

}  // namespace
}  // namespace engine
