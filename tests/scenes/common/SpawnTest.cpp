/*
 * Checks that an object built from a registered template already stands at its final place when
 * its components wake. Rock records its position in Awake, and the tests compare that record with
 * the placement asked for, or expect null and a log entry for an unregistered path.
 */
#include "scenes/common/Spawn.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace scenes {
namespace {

// Remembers where it stood when it woke.
class Rock : public engine::Component {
public:
    engine::Vector3 wokeAt;
    void Awake() override { wokeAt = transform().position(); }
};

class SpawnTest : public engine::testing::HeadlessFixture {
protected:
    SpawnTest() {
        engine::Resources::RegisterTemplate("Things/Rock", [] {
            engine::GameObject* rock = engine::GameObject::Create("Rock");
            rock->AddComponent<Rock>();
            return rock;
        });
    }
};

TEST_F(SpawnTest, ATemplateByPathWakesWhereItIsPlaced) {
    engine::GameObject* board = engine::CreateChild(nullptr, "Board", {10, 0, 0});
    engine::GameObject* rock =
        SpawnTemplate("Things/Rock", {.parent = &board->transform(), .localPosition = {1, 2, 3}});
    ASSERT_NE(rock, nullptr);
    // The parent's offset must be applied before Awake: 10 + 1 gives x = 11. Placing the rock
    // after waking would leave another position in wokeAt.
    EXPECT_EQ(rock->GetComponent<Rock>()->wokeAt, engine::Vector3(11, 2, 3));

    engine::InactiveInstance second = MakeInactive("Things/Rock");
    engine::GameObject* held = second.object();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->activeInHierarchy());
    // Place comes before Activate, because activation is what wakes the rock.
    second.Place({.localPosition = {0, 5, 0}});
    second.Activate();
    EXPECT_EQ(held->GetComponent<Rock>()->wokeAt, engine::Vector3(0, 5, 0));
}

TEST_F(SpawnTest, AnUnknownPathGivesNullAndSaysWhy) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(SpawnTemplate("Things/Tree"), nullptr);
    EXPECT_EQ(MakeInactive("Things/Tree").object(), nullptr);
    EXPECT_TRUE(log.Contains("Things/Tree"));
    // A failed spawn must leave no half-built object in the scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0u);
}

}  // namespace
}  // namespace scenes
