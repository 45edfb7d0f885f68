/*
 * Checks the panel shown after a level is won: a sign that appears after a delay, the buttons for
 * the skills the level used, and the button to the next level. SetUp builds the panel with an
 * animator whose states are plain callbacks, so the moment the sign appears can be recorded. Tests
 * call Show with one flag per skill and then follow usedButtons, the tweens and the layout as time
 * runs on. The name of the next map is shared global state that Show reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/WinPanel.h"
#include "puzzle/data/GlobalData.h"

namespace menus {
namespace {

class WinPanelTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.01);
        engine::GameObject* object = engine::ui::RootElement("WinPanel", engine::ui::Fill());
        background = Add<engine::Image>(object);
        background->raycastTarget = false;
        // Neither the sound source nor the background image is handed to the panel; both sit on
        // its own object.
        fanfare = Add<engine::AudioSource>(object);
        fanfare->clip = engine::AudioClip::Create("Fanfare", 2.0f);
        auto* animator = Add<engine::Animator>(object);
        animator->AddCallbackState("Hidden", [](engine::Animator&) {});
        animator->AddCallbackState("Show", [this](engine::Animator&) { signShownAt = Now(); });
        engine::GameObject* grid = engine::ui::Element(object->transform(), "Grid");
        engine::GameObject* next = engine::ui::Element(object->transform(), "NextButton");
        panel = Add<WinPanel>(object);
        panel->animator = animator;
        panel->woodShowDelay = 0.25f;
        panel->nextButton = Add<engine::Button>(next);
        panel->buttonGrid = Add<engine::GridLayoutGroup>(grid);
        // Points at the panel's five button fields in the same order as the names below, so the
        // loop can fill them by index.
        engine::Ref<engine::GameObject>* slots[] = {&panel->problemSolvingButton, &panel->attentionButton,
                                                    &panel->logicButton, &panel->algorithmButton,
                                                    &panel->solutionButton};
        const char* names[] = {"Problem", "Attention", "Logic", "Algorithms", "Solution"};
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* skill = engine::ui::Element(object->transform(), names[i]);
            auto* pop = Add<engine::ScaleTween>(skill);
            pop->from = {0.0f, 0.0f, 1.0f};
            pop->to = {1.0f, 1.0f, 1.0f};
            pop->duration = 0.1f;
            pop->SetEnabled(false);
            // Skills start hidden, so an active one was switched on by the panel.
            skill->SetActive(false);
            *slots[i] = skill;
        }
        RunFrames(1);
        // Set before each test because the value is global and another test changes it.
        level::GlobalData::nextMap = "L02_AroundTheTrees";
    }

    // Real time since start, which the timing test sets just before Show.
    double Now() const { return engine::Time::unscaledTimeAsDouble() - start; }
    std::vector<std::string> Used() const {
        std::vector<std::string> names;
        for (const auto& button : panel->usedButtons) names.push_back(button->name);
        return names;
    }

    WinPanel* panel = nullptr;
    engine::Image* background = nullptr;
    engine::AudioSource* fanfare = nullptr;
    double start = 0.0;
    // Negative as long as the sign has not been shown.
    double signShownAt = -1.0;
};

struct SkillCase {
    bool problem, attention, logic, algor, solution;
    std::vector<std::string> used;
};

TEST_F(WinPanelTest, ShowsTheSkillButtonsOfTheLevelInTheirFixedOrder) {
    for (const SkillCase& c :
         {SkillCase{
              true, true, true, true, true, {"Problem", "Attention", "Logic", "Algorithms", "Solution"}},
          SkillCase{false, true, false, false, true, {"Attention", "Solution"}},
          SkillCase{false, false, false, false, false, {}}}) {
        // Show is called again on the same panel, so the list has to be rebuilt each time;
        // appending would leave seven names after the second case.
        panel->Show(c.problem, c.attention, c.logic, c.algor, c.solution);
        EXPECT_EQ(Used(), c.used);
    }
}

TEST_F(WinPanelTest, TheSignComesAfterItsDelayAndTheButtonsPopInOneAfterAnother) {
    start = engine::Time::unscaledTimeAsDouble();
    panel->Show(true, false, true, false, false);
    EXPECT_TRUE(background->raycastTarget);
    RunSeconds(0.2);
    EXPECT_LT(signShownAt, 0.0);
    RunSeconds(0.1);
    EXPECT_NEAR(signShownAt, 0.25, 0.03);

    // The first button 0.1 s after the routine starts at 1.25 s, the second 0.3 s after the first.
    auto popped = [&](const engine::Ref<engine::GameObject>& button) {
        return button->activeSelf() && button->GetComponent<engine::ScaleTween>()->value().x > 0.0f;
    };
    // The first button is due at 1.25 + 0.1 = 1.35 s and the second at 1.65 s, so 1.6 s lies
    // between them.
    RunSeconds(1.3);  // 1.6 s
    EXPECT_TRUE(popped(panel->problemSolvingButton));
    EXPECT_EQ(panel->problemSolvingButton->transform().parent(), &panel->buttonGrid->transform());
    EXPECT_FALSE(popped(panel->logicButton));
    RunSeconds(0.3);  // 1.9 s
    EXPECT_TRUE(popped(panel->logicButton));
    // The skipped attention skill takes no place in the grid, which makes logic the second child.
    EXPECT_EQ(panel->logicButton->transform().GetSiblingIndex(), 1);
    EXPECT_FALSE(panel->attentionButton->activeSelf());
}

struct RowCase {
    bool problem, attention, logic, algor, solution;
    // The skills that stand outside the grid, centred in its last row, and that row.
    std::vector<std::string> centred;
    // Counted from 0 at the top.
    int row;
};

TEST_F(WinPanelTest, AnUnfilledLastRowOfSkillsStandsCentredBelowTheFullOnes) {
    engine::GridLayoutGroup& grid = *panel->buttonGrid;
    engine::RectTransform& area = engine::ui::RectOf(grid.gameObject());
    // Holds two columns, 2 * 440 + 24 = 904 wide, and three rows, 3 * 96 + 2 * 12 = 312 high.
    area.SetSizeDelta({920, 320});
    area.SetAnchoredPosition({30, -160});
    grid.cellSize = {440, 96};
    grid.spacing = {24, 12};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    // Three and five skills leave one over, in row 1 and row 2. Two fill their row, and a single
    // skill has no full row above it and stays in the grid.
    for (const RowCase& c : {RowCase{true, false, true, false, true, {"Solution"}, 1},
                             RowCase{true, true, true, true, true, {"Solution"}, 2},
                             RowCase{true, false, false, true, false, {}, 0},
                             RowCase{false, false, true, false, false, {}, 0}}) {
        panel->Show(c.problem, c.attention, c.logic, c.algor, c.solution);
        // With five skills the last button starts at 1.35 + 4 * 0.3 = 2.55 s and needs 0.1 s to
        // grow, so the layout is final by now.
        RunSeconds(3.0);
        for (const auto& button : panel->usedButtons) {
            SCOPED_TRACE(button->name);
            const bool centred =
                std::find(c.centred.begin(), c.centred.end(), button->name) != c.centred.end();
            if (!centred) {
                EXPECT_EQ(button->transform().parent(), &grid.transform());
                continue;
            }
            ASSERT_NE(button->transform().parent(), &grid.transform());
            engine::RectTransform& place = engine::ui::RectOf(*button);
            // The grid's top is at -160 + 160 = 0; each row is 96 high with 12 between.
            EXPECT_NEAR(place.anchoredPosition().x, 30.0f, 0.01f);
            // The centre of row 0 is half a cell down, at -48, and each further row adds 96 + 12 =
            // 108: row 1 is at -156 and row 2 at -264.
            EXPECT_NEAR(place.anchoredPosition().y, -48.0f - 108.0f * static_cast<float>(c.row), 0.01f);
            EXPECT_NEAR(place.sizeDelta().x, 440.0f, 0.01f);
        }
        // Hides the buttons again so that the next case starts as SetUp left them.
        for (const auto& button : panel->usedButtons) button->SetActive(false);
    }
}

TEST_F(WinPanelTest, TheNextButtonWorksOnlyWhenThereIsANextLevel) {
    panel->Show(false, false, false, false, false);
    // No frame has run since Show, so the button's state is decided inside that call.
    EXPECT_TRUE(panel->nextButton->interactable());
    level::GlobalData::nextMap = "None";
    panel->Show(false, false, false, false, false);
    EXPECT_FALSE(panel->nextButton->interactable());
    level::GlobalData::nextMap = "none";  // only the exact text means there is none
    panel->Show(false, false, false, false, false);
    EXPECT_TRUE(panel->nextButton->interactable());
}

TEST_F(WinPanelTest, TheFanfarePlaysOnce) {
    // Called directly, without Show, so the count covers this one call.
    panel->PlayFanfare();
    EXPECT_EQ(fanfare->playCount(), 1);
    EXPECT_EQ(fanfare->lastPlayedClip()->name, "Fanfare");
}

}  // namespace
}  // namespace menus
