/*
 * Steps an animator through headless frames of a fixed length and checks which state it is in, how
 * far along it is and what it shows. The first tests use a controller holding only names, lengths
 * and loop flags; the later ones add states that put sprites or textures on a renderer, or call a
 * function on entry. The default state is entered in the first frame run, so most tests run one
 * frame before asking for another state.
 */
#include "engine/anim/Animator.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class AnimatorTest : public testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // An eighth of a second is exact in binary, so sums of frames carry no rounding error.
        SetFrameStep(0.125f);
        body = std::make_shared<AnimatorController>();
        // The first state added is the default. Idle loops over one second; the other two play
        // once and stop at their end.
        body->AddState({"Idle", 1.0f, true, 1.0f});
        body->AddState({"PickupRock", 0.5f, false, 1.0f});
        body->AddState({"WumpetDead", 2.0f, false, 1.0f});
        animator = Add<Animator>(GameObject::Create("Wumpet"));
        animator->controller = body;
    }

    std::shared_ptr<AnimatorController> body;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesWithGameTime) {
    EXPECT_EQ(animator->currentStateName(), "");
    Time::SetTimeScale(2.0f);
    // Two frames of 0.125 s at double speed make 0.5 s, half of Idle's one second.
    RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The first frame enters the state and advances it too.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // The scale is set through a static call and not on the animator, so it is put back for
    // whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, PlaySwitchesAndRestartsAndAOneShotStateHoldsItsEnd) {
    RunFrames(1);
    EXPECT_TRUE(animator->Play("PickupRock"));
    EXPECT_TRUE(animator->IsInState("PickupRock"));
    // 0.25 s of a 0.5 s state is half a pass. The ten frames after that run well beyond the end,
    // where the time must stay at 1 and not wrap.
    RunFrames(2);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);

    // Playing the current state again starts it over at once, before any frame runs. The count is
    // 2 because entering Idle by default is not counted.
    EXPECT_TRUE(animator->Play("PickupRock"));
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    EXPECT_EQ(animator->playCount(), 2);
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndIgnored) {
    // The capture has to be in place before Play, which reports the unknown name through the log.
    ScopedLogCapture log;
    RunFrames(1);
    EXPECT_FALSE(animator->Play("Dance"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->playCount(), 0);
    EXPECT_TRUE(log.Contains("Dance"));
}

TEST_F(AnimatorTest, CrossFadeBlendsOutThePreviousState) {
    RunFrames(1);
    EXPECT_TRUE(animator->CrossFade("WumpetDead", 0.25f));
    // The new state is current as soon as the fade starts; the old one stays available as the
    // previous state until the blend ends.
    EXPECT_EQ(animator->currentStateName(), "WumpetDead");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->previousStateName(), "Idle");
    RunFrames(4);  // 0.5 s of a 2 s state: the quarter-pass blend is over
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->previousStateName(), "");
}

TEST_F(AnimatorTest, WithoutStatesAnyNameIsTaken) {
    // This animator has no controller and no states of its own, so there is no list to check the
    // name against.
    Animator* bare = Add<Animator>(GameObject::Create("LoginButton"));
    EXPECT_TRUE(bare->Play("LoginButtonAppear"));
    EXPECT_EQ(bare->currentStateName(), "LoginButtonAppear");
}

// Each frame gets a sprite of its own, so comparing pointers tells exactly which frame is shown.
std::vector<std::shared_ptr<Sprite>> Frames(int count) {
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int i = 0; i < count; ++i) {
        auto texture = std::make_shared<Texture2D>(4, 4, "frame" + std::to_string(i));
        frames.push_back(Sprite::FromTexture(texture));
    }
    return frames;
}

// At 1/8 s a frame and 4 frames per second, a frame lasts two frames of the game.
TEST_F(AnimatorTest, AFrameStateShowsItsFramesOnTheSpriteRenderer) {
    const auto walk = Frames(3);
    const auto wave = Frames(2);
    GameObject* wumpet = GameObject::Create("Wumpet");
    GameObject* figure = GameObject::Create("Body");
    // The renderer sits on a child, not beside the animator, which has to find it there.
    figure->transform().SetParent(&wumpet->transform());
    auto* shown = Add<SpriteRenderer>(figure);
    auto* frames = Add<Animator>(wumpet);
    frames->AddFrameState("Walk", walk, 4.0f, true);
    frames->AddFrameState("Wave", wave, 4.0f, false);

    // After n game frames the state has run n / 8 s, so the index is n / 2 rounded down, modulo 3:
    // the sixth game frame gives 3, which wraps to 0.
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        RunFrames(1);
        seen.push_back(frames->frameIndex());
        EXPECT_EQ(shown->sprite, walk.at(static_cast<std::size_t>(frames->frameIndex())));
    }
    // Entered on Start and advanced in the same frame; the third frame loops back to the first.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 0, 0}));

    EXPECT_TRUE(frames->Play("Wave"));
    EXPECT_EQ(shown->sprite, wave[0]);  // at once, not at the next Update
    // Ten frames are 1.25 s, while the two frames of Wave last only 0.5 s.
    RunFrames(10);
    EXPECT_EQ(shown->sprite, wave[1]);  // a one-shot state holds its last frame
}

TEST_F(AnimatorTest, AStatePlayedBeforeTheRendererExistsShowsOnceItDoes) {
    const auto idle = Frames(2);
    // The Wumpet view plays its first state from Awake, before the template adds the body's renderer.
    class PlaysOnAwake : public Component {
    public:
        std::vector<std::shared_ptr<Sprite>> frames;
        void Awake() override {
            auto* animator = GetComponent<Animator>();
            animator->AddFrameState("Idle", frames, 4.0f);
            animator->Play("Idle");
        }
    };
    GameObject* wumpet = GameObject::Create("Wumpet");
    // The animator must be added first, because Awake below looks it up and uses it straight away.
    Add<Animator>(wumpet);
    // The function passed here fills in the sprites before Awake runs, so the state is not
    // registered with an empty list.
    wumpet->AddComponent<PlaysOnAwake>([&](PlaysOnAwake& p) { p.frames = idle; });
    auto* shown = Add<SpriteRenderer>(wumpet);
    // Adding the renderer does not set its sprite by itself; the next frame does, and 0.125 s at 4
    // frames per second is still the first picture.
    EXPECT_EQ(shown->sprite, nullptr);
    RunFrames(1);
    EXPECT_EQ(shown->sprite, idle[0]);
}

TEST_F(AnimatorTest, TextureFramesGoToTheMeshRenderersMainTexture) {
    std::vector<std::shared_ptr<Texture2D>> glow{std::make_shared<Texture2D>(2, 2, "a"),
                                                 std::make_shared<Texture2D>(2, 2, "b")};
    GameObject* tile = GameObject::Create("Tile");
    auto* mesh = Add<MeshRenderer>(tile);
    auto* frames = Add<Animator>(tile);
    frames->AddFrameState("Glow", glow, 8.0f);
    RunFrames(1);
    // At 8 frames per second one game frame lasts exactly one picture, so the second texture is
    // already up.
    EXPECT_EQ(mesh->material()->mainTexture(), glow[1]);
}

TEST_F(AnimatorTest, ACallbackStateIsToldEachTimeItIsEntered) {
    std::vector<std::string> entered;
    Animator* button = Add<Animator>(GameObject::Create("LoginButton"));
    button->AddCallbackState("Hidden",
                             [&](Animator& a) { entered.push_back("Hidden " + a.gameObject().name); });
    // A callback may move on to another state; the state it left shows nothing more.
    button->AddCallbackState("Appear", [&](Animator& a) {
        entered.push_back("Appear");
        // This Play runs inside the outer one, so Shown is entered and recorded before
        // Play("Appear") returns.
        a.Play("Shown");
    });
    button->AddCallbackState("Shown", [&](Animator&) { entered.push_back("Shown"); });
    // This frame enters Hidden, the first state added, and its callback runs for that default
    // entry too.
    RunFrames(1);
    button->Play("Appear");
    // A cross-fade calls the entry callback at once, just as Play does, so no further frame is
    // needed before the check.
    button->CrossFade("Hidden", 0.2f);
    EXPECT_EQ(entered,
              (std::vector<std::string>{"Hidden LoginButton", "Appear", "Shown", "Hidden LoginButton"}));
    EXPECT_EQ(button->currentStateName(), "Hidden");
}

}  // namespace
}  // namespace engine
