/*
 * Exercises the hierarchy, placement and color helpers on real game objects in a headless engine.
 * Objects are built, parented through MakeChildOf, and then read back through their transforms, so
 * local and world values are checked against each other. The color test needs no engine objects
 * and therefore uses a plain TEST without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/core/ColorExtensions.h"
#include "support/core/TransformExtensions.h"
#include "support/core/VectorExtensions.h"

namespace support {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class TransformExtensionsTest : public engine::testing::HeadlessFixture {};

TEST_F(TransformExtensionsTest, GetChildFindsTheFirstDirectChildByExactName) {
    GameObject* root = GameObject::Create("Root");
    GameObject* first = GameObject::Create("Twin");
    GameObject* second = GameObject::Create("Twin");
    GameObject* other = GameObject::Create("Other");
    GameObject* grandchild = GameObject::Create("Deep");
    // The four calls mix game objects and transforms as arguments, so each overload is used while
    // the tree is built.
    MakeChildOf(*first, *root);
    MakeChildOf(second->transform(), *root);
    MakeChildOf(*other, root->transform());
    MakeChildOf(*grandchild, *other);

    EXPECT_EQ(GetChild(*root, "Twin"), &first->transform());
    EXPECT_EQ(GetChildObject(root->transform(), "Twin"), first);
    EXPECT_EQ(GetChild(*root, "Deep"), nullptr);
    // The name is compared whole, so a slash is not treated as a path to a grandchild.
    EXPECT_EQ(GetChild(*root, "Other/Deep"), nullptr);
    EXPECT_EQ(GetChild(*root, "twin"), nullptr);
    // Children come back in the order they were attached, and the grandchild is left out.
    EXPECT_EQ(GetChildObjects(*root), (std::vector<GameObject*>{first, second, other}));
    EXPECT_EQ(GetChildren(*other), std::vector<engine::Transform*>{&grandchild->transform()});
}

TEST_F(TransformExtensionsTest, MakeChildOfSetsParentThenLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* kept = GameObject::Create("Kept");
    kept->transform().SetPosition({1, 2, 3});
    // Without local values the world position survives the new parent: (1, 2, 3) stays, which
    // makes the local position (-9, 2, 3).
    MakeChildOf(*kept, *parent);
    EXPECT_EQ(kept->transform().parent(), &parent->transform());
    EXPECT_EQ(kept->transform().position(), Vector3(1, 2, 3));

    GameObject* placed = GameObject::Create("Placed");
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // With local values the child is placed relative to its parent, so (0, 1, 0) under a parent at
    // (10, 0, 0) ends at (10, 1, 0) in the world.
    MakeChildOf(*placed, *parent, Vector3(0, 1, 0), turn);
    EXPECT_EQ(placed->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(placed->transform().localRotation(), turn);
    EXPECT_EQ(placed->transform().position(), Vector3(10, 1, 0));
}

TEST_F(TransformExtensionsTest, CopyTakesTheOtherPlacementAndKeepsItsOwnParent) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({0, 0, 7});
    b->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* source = GameObject::Create("Source");
    MakeChildOf(*source, *b, Vector3(1, 0, 0), Quaternion::Euler(0, 0, 30));
    source->transform().SetLocalScale({2, 2, 2});
    GameObject* target = GameObject::Create("Target");
    MakeChildOf(*target, *a);

    // The two parents differ, so copying local values would give the wrong place. The source's
    // local (1, 0, 0), turned with its parent at (0, 0, 7), lies at (0, 0, 6) in the world; under
    // its own parent at (5, 0, 0) the target needs local (-5, 0, 6).
    Copy(target->transform(), source->transform());

    EXPECT_EQ(target->transform().parent(), &a->transform());
    EXPECT_EQ(target->transform().position(), source->transform().position());
    EXPECT_EQ(target->transform().rotation(), source->transform().rotation());
    EXPECT_EQ(target->transform().lossyScale(), Vector3(2, 2, 2));
}

TEST_F(TransformExtensionsTest, AdjustRelativeMovesAlongTheTransformsAxes) {
    GameObject* turned = GameObject::Create("Turned");
    turned->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward becomes +x
    // Two units along the turned forward axis become two units of world x, so (1, 1, 1) moves to
    // (3, 1, 1).
    EXPECT_EQ(AdjustZRelative(Vector3(1, 1, 1), 2.0f, turned->transform()), Vector3(3, 1, 1));
    EXPECT_EQ(AdjustRelative(Vector3(0, 0, 0), Vector3(0, 0, -1), turned->transform()), Vector3(-1, 0, 0));
}

TEST(ColorExtensionsTest, ChannelHelpers) {
    engine::Color c(0.5f, 0.4f, 0.2f, 0.8f);
    // MultRGB leaves alpha at 0.8, while MultRGBA scales it as well.
    EXPECT_EQ(MultRGB(c, 2.0f), engine::Color(1.0f, 0.8f, 0.4f, 0.8f));
    EXPECT_EQ(MultRGBA(c, 0.5f), engine::Color(0.25f, 0.2f, 0.1f, 0.4f));
    EXPECT_EQ(WithA(c, 0.0f), engine::Color(0.5f, 0.4f, 0.2f, 0.0f));
    EXPECT_EQ(c.a, 0.8f);
    // Unlike the helpers above, which return a new color, SetG changes its argument.
    SetG(c, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
}

}  // namespace
}  // namespace support
