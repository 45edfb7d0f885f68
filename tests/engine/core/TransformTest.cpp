/*
 * Checks how local and world values are derived along a chain of parents, and what changes when
 * that chain does. The fixture supplies two root objects, with the parent moved, turned and scaled
 * so that a skipped step in the conversion shows up as a wrong number. Tests attach the child as
 * they need it, then look at places, name paths, sibling order, active state and the replacement
 * of a Transform by a subclass.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Turning by quaternions leaves small rounding errors, so the components are compared with a
// tolerance instead of exactly.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public testing::HeadlessFixture {
protected:
    TransformTest()
        : parent(&GameObject::Create("Parent")->transform()),
          child(&GameObject::Create("Child")->transform()) {
        // With a quarter turn about y and a scale of 2, local z maps to world x and local x to
        // world -z, both doubled.
        parent->SetPosition({10, 0, 0});
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
    }
    Transform* parent;
    Transform* child;
};

TEST_F(TransformTest, WorldValuesComeFromTheParentChain) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    // Parent's forward is world right, and it doubles lengths.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), Vector3::right);
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});

    // The point lies 4 above the parent; divided by the parent's scale of 2 that is a local y of
    // 2.
    child->SetPosition({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
    child->SetRotation(Quaternion::identity);
    // Facing the world's way under a parent turned by 90 needs a local turn of -90, which is
    // reported as 270.
    ExpectNear(child->localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValuesAsAsked) {
    child->SetPosition({1, 2, 3});
    // Keeping world values means that the child's local scale makes up for the parent's 2, so its
    // world scale stays 1.
    child->SetParent(parent, true);
    ExpectNear(child->position(), {1, 2, 3});
    ExpectNear(child->lossyScale(), {1, 1, 1});
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_EQ(Runtime().activeScene().rootCount(), 1u);

    const Vector3 local = child->localPosition();
    // The local numbers now become world ones, so the object jumps: world (1, 2, 3) was local
    // (-1.5, 1, -4.5) under this parent.
    child->SetParent(nullptr, false);
    ExpectNear(child->position(), local);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(Runtime().activeScene().rootCount(), 2u);
}

TEST_F(TransformTest, AnObjectCannotGoUnderItsOwnDescendant) {
    ScopedLogCapture log;
    child->SetParent(parent);
    // Accepting this would close the parent chain into a loop, and a walk up to the root would not
    // end.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(log.Contains("its own descendant"));
}

TEST_F(TransformTest, FindWalksNamePathsAndSiblingOrderCanChange) {
    child->SetParent(parent);
    Transform* grandchild = &GameObject::Create("Leaf")->transform();
    grandchild->SetParent(child);
    Transform* second = &GameObject::Create("Second")->transform();
    second->SetParent(parent);

    EXPECT_EQ(parent->Find("Child/Leaf"), grandchild);
    // A name without a path matches direct children only; Leaf is one level further down.
    EXPECT_EQ(parent->Find("Leaf"), nullptr);
    EXPECT_EQ(parent->Find("Child/Nope"), nullptr);
    EXPECT_TRUE(grandchild->IsChildOf(*parent));
    EXPECT_FALSE(parent->IsChildOf(*child));
    EXPECT_EQ(&grandchild->root(), parent);

    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, InactiveParentMakesTheMovedChildInactive) {
    parent->gameObject().SetActive(false);
    child->SetParent(parent);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // The child's own active flag was not touched, so it becomes active again as soon as no
    // inactive parent stands above it.
    child->SetParent(nullptr);
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
}

class TaggedTransform : public Transform {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST_F(TransformTest, ATransformSubclassTakesThePlaceOfTheTransform) {
    child->SetParent(parent);
    child->SetLocalPosition({1, 0, 0});
    Ref<Transform> old = parent->ref<Transform>();
    // Fetched before the swap, because afterwards the fixture's parent pointer refers to a
    // transform that is gone.
    GameObject& owner = parent->gameObject();
    TaggedTransform* replaced = owner.AddComponent<TaggedTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(&owner.transform(), replaced);
    EXPECT_EQ(replaced->awakes, 1);
    EXPECT_EQ(child->parent(), replaced);
    // The new transform took over the place, turn and scale as well as the children: local x of 1
    // becomes 2 along world -z from (10, 0, 0).
    ExpectNear(child->position(), {10, 0, -2});

    GameObject* made = GameObject::CreateWith<TaggedTransform>("Made");
    EXPECT_NE(made->GetComponent<TaggedTransform>(), nullptr);
}

}  // namespace
}  // namespace engine
