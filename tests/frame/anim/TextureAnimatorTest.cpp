/*
 * Plays texture and sprite frames through TextureAnimator in a headless engine with a fixed step,
 * and checks which frame shows and when. MakeAnimator sets up an object with a renderer and an
 * animator; Watch then runs game time and lists the changes it sees by texture name. At 20 frames
 * a second a frame lasts 0.05 seconds, so waits such as 0.075 or 0.125 end mid-frame, clear of the
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "frame/anim/TextureAnimator.h"

namespace world {
namespace {

using Textures = std::vector<std::shared_ptr<engine::Texture2D>>;

// Ten steps make one animation frame at 20 frames a second.
constexpr double kStep = 1.0 / 200.0;

Textures MakeFrames(const std::string& prefix, int count) {
    Textures frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(std::make_shared<engine::Texture2D>(1, 1, prefix + std::to_string(i)));
    return frames;
}

// A frame change seen after some frame: which frame, and the game time it was first seen.
struct Shown {
    std::string frame;
    double time;
};

class TextureAnimatorTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(kStep);
    }

    // Points object and renderer at the newest object, so after a second call ShownFrame and Watch
    // follow that one.
    TextureAnimator* MakeAnimator(const Textures& frames, float fps = 20.0f) {
        object = engine::GameObject::Create("Soul");
        renderer = object->AddComponent<engine::MeshRenderer>();
        return object->AddComponent<TextureAnimator>([&](TextureAnimator& a) {
            a.fps = fps;
            a.textureFrames = frames;
        });
    }

    // An empty string means no material or no texture; it cannot equal a name from MakeFrames,
    // which ends in a digit.
    std::string ShownFrame() const {
        auto texture = renderer->sharedMaterial() ? renderer->sharedMaterial()->mainTexture() : nullptr;
        return texture ? texture->name : "";
    }

    // Runs for the given game seconds and lists each change of the frame shown.
    std::vector<Shown> Watch(double seconds) {
        std::vector<Shown> changes;
        // Changes are found by comparing names after each engine frame, so neighbouring frames
        // need different names, and a change is noticed at the end of a step.
        std::string last = ShownFrame();
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            RunFrames(1);
            // The renderer can be destroyed while watching, as when killOnEnd takes the parent
            // away; the Ref then turns false and must not be read.
            if (!renderer) break;
            const std::string now = ShownFrame();
            if (now != last) changes.push_back({now, engine::Time::timeAsDouble()});
            last = now;
        }
        return changes;
    }

    static std::vector<std::string> Names(const std::vector<Shown>& changes) {
        std::vector<std::string> names;
        for (const auto& c : changes) names.push_back(c.frame);
        return names;
    }

    engine::GameObject* object = nullptr;
    engine::Ref<engine::MeshRenderer> renderer;
};

// At time scale 2 a step is 0.01 game seconds, yet frames still last 0.05: 0.42 seconds hold eight
// changes, the last at 0.40. The tolerance is two such steps.
TEST_F(TextureAnimatorTest, LoopsFramesAtItsRateInGameTime) {
    engine::Time::SetTimeScale(2.0f);
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    animator->Play(false);
    EXPECT_EQ(ShownFrame(), "f0");
    const auto changes = Watch(0.42);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"f1", "f2", "f3", "f0", "f1", "f2", "f3", "f0"}));
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].time - changes[i - 1].time, 0.05, 2 * 2 * kStep) << i;
    }
}

TEST_F(TextureAnimatorTest, StopOnEndHoldsTheLastFrameAndKeepsPlaying) {
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    animator->Play(true);
    // A second is long enough for twenty frames, so looping would show. Holding the last frame
    // leaves isPlaying set.
    EXPECT_EQ(Names(Watch(1.0)), (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_TRUE(animator->isPlaying);
    EXPECT_EQ(animator->pos(), 3);
}

TEST_F(TextureAnimatorTest, ReverseShowsTextureFramesFromTheEnd) {
    auto* animator = MakeAnimator(MakeFrames("f", 3));
    animator->reverse = true;
    animator->Play(true);
    EXPECT_EQ(ShownFrame(), "f2");
    EXPECT_EQ(Names(Watch(0.5)), (std::vector<std::string>{"f1", "f0"}));
}

TEST_F(TextureAnimatorTest, StopKeepsTheFrameShown) {
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    animator->Play(false);
    Watch(0.075);
    animator->Stop();
    EXPECT_FALSE(animator->isPlaying);
    EXPECT_EQ(ShownFrame(), "f1");
    EXPECT_TRUE(Watch(0.5).empty());
}

TEST_F(TextureAnimatorTest, PlayWhilePlayingRestartsFromTheFirstFrame) {
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    animator->Play(false);
    Watch(0.125);
    EXPECT_EQ(ShownFrame(), "f2");
    animator->Play(false);
    EXPECT_EQ(ShownFrame(), "f0");
    EXPECT_EQ(animator->pos(), 0);
    // There is room for one change here. Timing left over from the first Play would add another
    // after 0.025 seconds and bring up f2 as well.
    const auto changes = Watch(0.06);
    ASSERT_EQ(Names(changes), std::vector<std::string>{"f1"});
}

TEST_F(TextureAnimatorTest, SettingTheSameFramesDoesNotRestart) {
    const Textures frames = MakeFrames("f", 4);
    auto* animator = MakeAnimator(frames);
    animator->Play(false);
    Watch(0.125);
    // A new vector holding the same textures: sameness is judged by the contents, and f3 still
    // comes 0.025 seconds later as it would have.
    animator->SetTextureFrames(Textures(frames), true);
    EXPECT_EQ(animator->pos(), 2);
    EXPECT_EQ(Names(Watch(0.05)), std::vector<std::string>{"f3"});
}

TEST_F(TextureAnimatorTest, NewFramesStartAtTheirFirstOnTheNextPass) {
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    animator->Play(false);
    Watch(0.125);  // f2 shown since 0.1
    // f2 runs until 0.15 and now is 0.125, so 0.025 seconds are left. The new list waits for that
    // and then begins at g0 instead of going on at position 3.
    const double passEnds = engine::Time::timeAsDouble() + 0.025;
    animator->SetTextureFrames(MakeFrames("g", 4), false);
    EXPECT_EQ(ShownFrame(), "f2");
    const auto changes = Watch(0.14);
    ASSERT_EQ(Names(changes), (std::vector<std::string>{"g0", "g1", "g2"}));
    EXPECT_NEAR(changes[0].time, passEnds, 2 * kStep);
}

TEST_F(TextureAnimatorTest, RandomizedFramesLastOneOfThreeDurations) {
    // A fixed seed makes the draws repeatable, so the test can demand that all three durations
    // turn up.
    engine::Random::InitState(11);
    auto* animator = MakeAnimator(MakeFrames("f", 2), 12.0f);
    animator->randomize = true;
    animator->Play(false);
    const auto changes = Watch(4.0);
    ASSERT_GT(changes.size(), 30u);
    std::set<int> seen;
    for (size_t i = 1; i < changes.size(); ++i) {
        const double lasted = changes[i].time - changes[i - 1].time;
        int matched = 0;
        for (int rate : {11, 12, 13}) {
            // Changes are noticed at step ends, so a measured duration can be off by up to one
            // step; the extra 1% absorbs rounding.
            if (std::fabs(lasted - 1.0 / rate) <= 1.01 * kStep) matched = rate;
        }
        EXPECT_NE(matched, 0) << "a frame lasted " << lasted;
        seen.insert(matched);
    }
    EXPECT_EQ(seen, (std::set<int>{11, 12, 13}));
}

TEST_F(TextureAnimatorTest, KillOnEndDestroysTheParentAfterTheLastFrame) {
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    auto* animator = MakeAnimator(MakeFrames("f", 4));
    object->transform().SetParent(&effect->transform());
    engine::Ref<engine::GameObject> parent = effect->ref();
    engine::Ref<TextureAnimator> self = animator;
    animator->killOnEnd = true;
    animator->Play(false);
    // The fourth frame runs from 0.15 to 0.20: at 0.19 the parent is still alive, and at 0.21 it
    // is gone and the animator with it.
    Watch(0.19);
    EXPECT_TRUE(parent);
    EXPECT_EQ(ShownFrame(), "f3");
    Watch(0.02);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(self);
}

TEST_F(TextureAnimatorTest, KillOnEndWithoutAParentLogsAndHoldsTheLastFrame) {
    engine::ScopedLogCapture log;
    auto* animator = MakeAnimator(MakeFrames("f", 2));
    engine::Ref<engine::GameObject> self = object->ref();
    animator->killOnEnd = true;
    animator->Play(false);
    // Both frames are over after 0.1 seconds; the remaining time shows that the error is logged
    // once, not again on later engine frames.
    Watch(0.5);
    EXPECT_TRUE(self);
    EXPECT_EQ(ShownFrame(), "f1");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(TextureAnimatorTest, SpriteFramesGoToSpriteRendererAndImage) {
    engine::GameObject* go = engine::GameObject::Create("Sprites");
    engine::Ref<engine::SpriteRenderer> spriteRenderer = go->AddComponent<engine::SpriteRenderer>();
    engine::Ref<engine::Image> image = go->AddComponent<engine::Image>();
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const auto& texture : MakeFrames("s", 3)) sprites.push_back(engine::Sprite::FromTexture(texture));
    engine::Ref<TextureAnimator> animator = go->AddComponent<TextureAnimator>([&](TextureAnimator& a) {
        a.fps = 20.0f;
        a.spriteFrames = sprites;
    });
    animator->Play(false);
    // Play shows the first frame at once, before an engine frame has run.
    EXPECT_EQ(spriteRenderer->sprite, sprites[0]);
    RunSeconds(0.06);
    EXPECT_EQ(spriteRenderer->sprite, sprites[1]);
    EXPECT_EQ(image->sprite, sprites[1]);
}

TEST_F(TextureAnimatorTest, PlayingFromTheSettingsStartsByItselfWithItsOwnStopOnEnd) {
    const Textures frames = MakeFrames("f", 3);
    object = engine::GameObject::Create("Effect");
    // The animator comes before the renderer it drives.
    auto* animator = object->AddComponent<TextureAnimator>([&](TextureAnimator& a) {
        // Play is not called in this test: isPlaying starts the animator on the next engine frame,
        // by which time the renderer added below exists too. Ending on f2 shows that it stops
        // instead of looping.
        a.isPlaying = true;
        a.useThisStopOnEnd = true;
        a.fps = 20.0f;
        a.textureFrames = frames;
    });
    renderer = object->AddComponent<engine::MeshRenderer>();
    RunFrames(1);
    EXPECT_EQ(ShownFrame(), "f0");
    EXPECT_EQ(Names(Watch(0.5)), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_TRUE(animator->stopOnEnd);

    // Playing set later by a user starts it from the next frame.
    auto* later = MakeAnimator(frames);
    later->useThisStopOnEnd = true;
    later->isPlaying = true;
    RunFrames(1);
    EXPECT_EQ(ShownFrame(), "f0");
    EXPECT_EQ(Names(Watch(0.5)), (std::vector<std::string>{"f1", "f2"}));
}

}  // namespace
}  // namespace world
