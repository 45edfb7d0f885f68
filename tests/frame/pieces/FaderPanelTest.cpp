/*
 * Checks a full-screen black panel that fades in and out, blocks touches while it matters and can
 * show a level title card first. Make builds the panel with or without the card's number, line and
 * name, and the tests then read the image's alpha, the state of the tweens and BlocksTouches at
 * chosen moments. Time advances in steps of 0.01 s, so the checks sit a few hundredths of a second
 * away from each expected change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneBuilding.h"
#include "engine/core/Time.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/pieces/FaderPanel.h"

namespace menus {
namespace {

class FaderPanelTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.01);
    }

    // Disabled at creation, so a fade runs after the panel starts it and not from the first frame.
    engine::AlphaTween* AddFade(engine::GameObject& object) {
        auto* fade = Add<engine::AlphaTween>(&object);
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.3f;
        fade->SetEnabled(false);
        return fade;
    }

    // The panel's own fade is put on the object before FaderPanel and is not handed over, unlike
    // the three fades of the title card. Without a card the text and tween fields keep their
    // defaults, which the panel has to cope with.
    FaderPanel* Make(bool titleCard) {
        engine::GameObject* object = engine::GameObject::Create("FaderPanel");
        auto* image = Add<engine::RawImage>(object);
        AddFade(*object);
        fader = Add<FaderPanel>(object);
        fader->faderImage = image;
        if (titleCard) {
            auto text = [&](const char* name) {
                return Add<engine::Text>(engine::CreateChild(&object->transform(), name));
            };
            fader->levelNumberText = text("LevelNumber");
            fader->levelNameText = text("LevelName");
            auto* line = engine::CreateChild(&object->transform(), "LevelLine");
            Add<engine::RawImage>(line);
            fader->levelNumberTween = AddFade(fader->levelNumberText->gameObject());
            fader->levelNameTween = AddFade(fader->levelNameText->gameObject());
            fader->levelLineTween = AddFade(*line);
        }
        return fader;
    }

    // Alpha of the black image: 1 hides the level completely, 0 leaves it clear.
    float Black() const { return fader->faderImage->color.a; }
    static bool Showing(const engine::Ref<engine::AlphaTween>& tween) {
        return tween->enabled() && tween->isForward();
    }

    FaderPanel* fader = nullptr;
};

// The title card runs on real time, so it plays while the level's time scale is still 0.
TEST_F(FaderPanelTest, TheTitleCardShowsItsPartsInTurnAndFadesInAfterThreeSeconds) {
    Make(true);
    engine::Time::SetTimeScale(0.0f);
    fader->SetToBlack();
    fader->FadeInLevelStuff(0.7f, "Level 4", "Around the Trees");
    EXPECT_EQ(fader->levelNumberText->text, "Level 4");
    EXPECT_EQ(fader->levelNameText->text, "Around the Trees");

    // One sample of the timeline: seconds since the card was started, and which parts have begun
    // to appear by then.
    struct Check {
        double at;
        bool number, line, name;
    };
    double now = 0.0;
    // The samples come in pairs 0.05 s either side of 0.3, 0.8 and 1.3 s, the moments when number,
    // line and name start. The last one, at 3.05 s, shows that the card is still complete and the
    // screen still black.
    for (const Check& c :
         {Check{0.25, false, false, false}, Check{0.35, true, false, false}, Check{0.75, true, false, false},
          Check{0.85, true, true, false}, Check{1.25, true, true, false}, Check{1.35, true, true, true},
          Check{3.05, true, true, true}}) {
        // Sample times are absolute while RunSeconds takes a span, so going from 0.25 to 0.35 runs
        // 0.1 s.
        RunSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(fader->levelNumberTween->value() > 0.0f, c.number) << "at " << c.at;
        EXPECT_EQ(fader->levelLineTween->value() > 0.0f, c.line) << "at " << c.at;
        EXPECT_EQ(fader->levelNameTween->value() > 0.0f, c.name) << "at " << c.at;
        EXPECT_FLOAT_EQ(Black(), 1.0f) << "at " << c.at;
        EXPECT_TRUE(fader->BlocksTouches()) << "at " << c.at;
    }
    RunSeconds(0.15);  // 3.2 s: the card is going and the level fades in
    EXPECT_FALSE(fader->levelNameTween->isForward());
    EXPECT_LT(Black(), 1.0f);
    EXPECT_TRUE(fader->BlocksTouches());
    RunSeconds(0.2);  // 3.4 s: 0.2 s after the fade began, and a frame
    EXPECT_FALSE(fader->BlocksTouches());
    // Reaches 4.1 s; a fade of 0.7 s that began by 3.2 s is over by 3.9 s.
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(Black(), 0.0f);
    // The time scale is shared by the whole process and would stay at 0 for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(FaderPanelTest, FadeInLetsTouchesThroughLongBeforeItEnds) {
    Make(false);
    fader->SetToBlack();
    fader->FadeIn(1.0f);
    EXPECT_TRUE(fader->BlocksTouches());
    RunSeconds(0.15);
    EXPECT_FALSE(fader->BlocksTouches());
    // Touches already pass while the screen is still more than half black.
    EXPECT_GT(Black(), 0.5f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Black(), 0.0f);
}

TEST_F(FaderPanelTest, FadeToBlackBlocksFromTheFirstFrameAndAlwaysStartsClear) {
    Make(true);
    // Switched off beforehand, so that the blocking seen next must come from FadeToBlack itself.
    fader->faderImage->raycastTarget = false;
    fader->FadeToBlack(0.5f);
    EXPECT_TRUE(fader->BlocksTouches());
    EXPECT_FLOAT_EQ(Black(), 0.0f);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Black(), 1.0f);
    EXPECT_TRUE(fader->BlocksTouches());
    // The panel does have a title card here, and a plain fade to black must leave it alone.
    EXPECT_FALSE(Showing(fader->levelNumberTween));
}

TEST_F(FaderPanelTest, AFaderWithoutTitleCardFadesTheSameWay) {
    Make(false);
    fader->SetToBlack();
    // The two texts have nowhere to go, yet the black is held for about three seconds just as with
    // a card.
    fader->FadeInLevelStuff(0.5f, "Level 1", "First Steps");
    RunSeconds(3.2);
    EXPECT_LT(Black(), 1.0f);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Black(), 0.0f);
    EXPECT_FALSE(fader->BlocksTouches());
}

}  // namespace
}  // namespace menus
