/*
 * Drives an affirmation dialogue of two question-and-answer turns on simulated time and checks
 * what it shows and which button presses it accepts. SetUp builds the panel by hand and wires its
 * tweens, texts, blocker and two counting callbacks. Each test opens the dialogue through Begin,
 * lets a turn play out with the Finish helpers, then calls the button handlers directly. Those
 * helpers have to run before an answer is pressed, because presses during a turn are dropped. The
 * counters closed and opened tell how the dialogue ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/SceneBuilding.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Text.h"
#include "frame/pieces/AffirmationUI.h"

namespace menus {
namespace {

class AffirmationUITest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.01);
        engine::GameObject* root = engine::GameObject::Create("AffirmationUI");
        dialogue = Add<AffirmationUI>(root);
        engine::GameObject* visuals = engine::CreateChild(&root->transform(), "WholeShebang");
        // Starts hidden so that the first test can see the moment the dialogue switches it on.
        visuals->SetActive(false);
        dialogue->wholeShebang = visuals;
        auto child = [&](const char* name) { return engine::CreateChild(&root->transform(), name); };
        // Slides and pops are created disabled, so a tween that moves in a test was started by the
        // dialogue and not by the scene.
        auto slide = [&](const char* name) {
            auto* tween = Add<engine::PositionTween>(child(name));
            tween->to = {1.0f, 0.0f, 0.0f};
            tween->duration = 0.5f;
            tween->SetEnabled(false);
            return tween;
        };
        auto pop = [&](const char* name) {
            auto* tween = Add<engine::ScaleTween>(child(name));
            // Growth starts at x 0 and the end scale keeps its default, which Shown takes to be 1.
            tween->from = {0.0f, 0.0f, 1.0f};
            tween->duration = 0.2f;
            tween->SetEnabled(false);
            return tween;
        };
        dialogue->normalWumpetTween = slide("Normal");
        dialogue->happyWumpetTween = slide("Happy");
        dialogue->chickenboxTween = slide("Box");
        dialogue->normalWumpetTalkTween = pop("NormalBubble");
        dialogue->happyWumpetTalkTween = pop("HappyBubble");
        dialogue->button1Tween = pop("Response1Button");
        dialogue->button2Tween = pop("Response2Button");
        dialogue->normalWumpetText = Add<engine::Text>(child("NormalLine"));
        dialogue->happyWumpetText = Add<engine::Text>(child("HappyLine"));
        dialogue->button1Text = Add<engine::Text>(child("Caption1"));
        dialogue->button2Text = Add<engine::Text>(child("Caption2"));
        engine::GameObject* blocker = child("Blocker");
        dialogue->blockerImage = Add<engine::Image>(blocker);
        // Cleared here so that finding it set later proves that opening the box raised the
        // blocker.
        dialogue->blockerImage->raycastTarget = false;
        dialogue->blockerTween = Add<engine::AlphaTween>(blocker);
        dialogue->blockerTween->SetEnabled(false);
        dialogue->audio = Add<engine::AudioSource>(root);
        dialogue->afterAffirmation = [this] { ++closed; };
        dialogue->openLink = [this] { ++opened; };
        RunFrames(1);
    }

    void Begin(bool website, const std::string& second = "Yes!") {
        // Arguments two and three are the replies to the first turn's buttons; the last two
        // captions belong to the second turn.
        dialogue->ShowAffirmation("Do you like puzzles?", "Me too!", "Oh well.", "I do", "Not really",
                                  "Learn more", second, website);
    }
    // A turn is shown 0.5 s (first turn only), one or two slides of 0.5 s and 0.25 s after it starts.
    void FinishFirstTurn() { RunSeconds(1.3); }
    void FinishSecondTurn() { RunSeconds(1.3); }
    // Counts a pop as shown while it is still growing as well as once it has arrived, so callers
    // need not wait for the tween's last frame.
    bool Shown(const engine::Ref<engine::ScaleTween>& tween) const {
        return (tween->isForward() && tween->enabled()) || tween->value().x == 1.0f;
    }

    AffirmationUI* dialogue = nullptr;
    int closed = 0;
    int opened = 0;
};

TEST_F(AffirmationUITest, BothTurnsRunAndTheSecondAnswerMovesOn) {
    Begin(false);
    EXPECT_EQ(dialogue->normalWumpetText->text, "Do you like puzzles?");
    EXPECT_TRUE(dialogue->currentStep.empty());
    // Stops 0.05 s short of the opening wait, when the visuals must still be hidden.
    RunSeconds(0.45);
    EXPECT_FALSE(dialogue->wholeShebang->activeSelf());
    FinishFirstTurn();
    EXPECT_TRUE(dialogue->wholeShebang->activeSelf());
    EXPECT_EQ(dialogue->currentStep, "first");
    EXPECT_EQ(dialogue->button1Text->text, "I do");
    EXPECT_EQ(dialogue->button2Text->text, "Not really");
    EXPECT_TRUE(Shown(dialogue->button1Tween));
    EXPECT_TRUE(dialogue->buttonClickable);
    const float firstPitch = dialogue->audio->pitch;
    // The pitch is checked against a band of 5 percent around normal, not against one fixed value.
    EXPECT_GE(firstPitch, 0.95f);
    EXPECT_LE(firstPitch, 1.05f);

    dialogue->NormalButtonPress_Response2();
    EXPECT_EQ(dialogue->happyWumpetText->text, "Oh well.");
    EXPECT_EQ(dialogue->currentStep, "second");
    // Presses while the second turn is still being shown are ignored.
    dialogue->NormalButtonPress_Response1();
    dialogue->NormalButtonPress_Response2();
    RunSeconds(0.6);
    EXPECT_EQ(closed, 0);
    // The captions have already changed 0.6 s into the turn, well before its buttons accept a
    // press.
    EXPECT_EQ(dialogue->button1Text->text, "Learn more");
    FinishSecondTurn();
    EXPECT_TRUE(dialogue->buttonClickable);
    EXPECT_TRUE(Shown(dialogue->happyWumpetTalkTween));

    dialogue->NormalButtonPress_Response1();
    // The second press falls on a dialogue that is already closing. It must not run the callback
    // again, and the count is checked at once and after another 0.2 s.
    dialogue->NormalButtonPress_Response1();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialogue->happyWumpetTween->isForward());
    RunSeconds(0.2);
    EXPECT_EQ(closed, 1);
}

TEST_F(AffirmationUITest, TheFirstAnswerPicksTheHappyWumpetsReply) {
    Begin(false);
    FinishFirstTurn();
    dialogue->NormalButtonPress_Response1();
    EXPECT_EQ(dialogue->happyWumpetText->text, "Me too!");
}

TEST_F(AffirmationUITest, WithTheWebsiteTheThirdAnswerAsksBeforeLeavingTheGame) {
    Begin(true);
    FinishFirstTurn();
    dialogue->NormalButtonPress_Response1();
    FinishSecondTurn();
    dialogue->NormalButtonPress_Response1();
    // With the website flag set, this press opens the box over the dialogue where it would
    // otherwise have closed it.
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(dialogue->chickenboxTween->isForward());
    EXPECT_TRUE(dialogue->blockerImage->raycastTarget);
    EXPECT_FALSE(dialogue->buttonClickable);
    dialogue->NormalButtonPress_Response2();  // under the box: not accepted
    EXPECT_EQ(closed, 0);

    dialogue->LaunchWebsite();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialogue->buttonClickable);
    // Following the link leaves the dialogue open on the same turn, so one more answer is needed
    // to close it.
    EXPECT_EQ(dialogue->currentStep, "second");
    // The fourth answer always closes the dialogue.
    dialogue->NormalButtonPress_Response2();
    EXPECT_EQ(closed, 1);
}

TEST_F(AffirmationUITest, DismissingTheBoxAcceptsAnswersAgain) {
    Begin(true);
    FinishFirstTurn();
    dialogue->NormalButtonPress_Response1();
    FinishSecondTurn();
    dialogue->NormalButtonPress_Response1();
    // Leaves the box without following the link: answers count again while opened stays 0.
    dialogue->ResetButtonPressable();
    EXPECT_EQ(opened, 0);
    dialogue->NormalButtonPress_Response2();
    EXPECT_EQ(closed, 1);
}

TEST_F(AffirmationUITest, AButtonWithoutACaptionIsNeverShown) {
    Begin(false, "");
    FinishFirstTurn();
    dialogue->NormalButtonPress_Response1();
    FinishSecondTurn();
    EXPECT_TRUE(Shown(dialogue->button1Tween));
    // Button 2 had a caption in the first turn, so its pop must also have been taken back before
    // this check can hold.
    EXPECT_FALSE(Shown(dialogue->button2Tween));
}

}  // namespace
}  // namespace menus
