#include "engine/core/ResetHooks.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace engine {
namespace {

int g_resets = 0;
void CountReset() {
    ++g_resets;
}

std::unique_ptr<Runtime> NewRuntime() {
    return std::make_unique<Runtime>(std::make_unique<FixedStepClock>());
}

TEST(ResetHooksTest, EveryRuntimeRunsEachHookOnceWhenItStartsAndOnceWhenItEnds) {
    AddResetHook(&CountReset);
    AddResetHook(&CountReset);  // a second registration changes nothing
    g_resets = 0;
    auto runtime = NewRuntime();
    EXPECT_EQ(g_resets, 1);
    runtime->RunFrame();
    EXPECT_EQ(g_resets, 1) << "a frame resets nothing";
    runtime.reset();
    EXPECT_EQ(g_resets, 2);
}

class Keeper : public Component {
public:
    void Awake() override { KeepSingleInstance(*this); }
};

// What one runtime leaves outside itself is gone when the next one starts.
TEST(ResetHooksTest, ANewRuntimeFindsNoInputScreenLightAssetsOrSharedObjectsOfTheLastOne) {
    Ref<GameObject> oldObject;
    const Color startAmbient = RenderSettings::ambientLight;
    {
        auto runtime = NewRuntime();
        Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::Space));
        runtime->RunFrame();
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
        Screen::SetSize(300, 200);
        RenderSettings::ambientLight = Color::black;
        Resources::Register("Texts/Left", std::make_shared<TextAsset>("Left", "behind"));
        GameObject* shared = GameObject::Create("Shared");
        shared->AddComponent<Keeper>();
        oldObject = shared->ref();
        ASSERT_NE(SingleInstance<Keeper>(), nullptr);
        // Left pressed and registered while the runtime ends.
    }
    auto runtime = NewRuntime();
    runtime->RunFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(RenderSettings::ambientLight, startAmbient);
    EXPECT_FALSE(Resources::Exists<TextAsset>("Texts/Left"));
    EXPECT_EQ(SingleInstance<Keeper>(), nullptr);
    // The slot table starts afresh, yet a handle kept from before never reaches a new object in its slot.
    for (int i = 0; i < 64; ++i) GameObject::Create("New " + std::to_string(i));
    EXPECT_EQ(oldObject.get(), nullptr);
}

}  // namespace
}  // namespace engine
