/*
 * Plays levels in the real PlayLevel scene and checks what a player would meet: the timed opening,
 * hints and slides, play, step and stop, wins and their storage, dialogues, and scenery that hides
 * things. A test usually builds a small map, calls Start, lets about three seconds pass until the
 * HUD takes input, then presses buttons by name or runs a script. Results are read from the
 * scene's objects and from PlayerPrefs, where a win is the level's name plus "-Status" set to
 * "beaten". Loading a scene again calls for a fresh Manager lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/speech/SpeechService.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/MusicCoordinator.h"
#include "frame/pieces/WinPanel.h"
#include "level/gen/LevelLoader.h"
#include "level/play/GameManager.h"
#include "level/play/Hints.h"
#include "level/play/SeeThroughScenery.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/data/GlobalData.h"
#include "tests/engine/storage/FullDisk.h"
#include "tests/level/play/LevelFixtures.h"
#include "tests/scenes/playlevel/PlayLevelFixture.h"
#include "world/view/FakeConjourer.h"
#include "world/view/TheLost.h"
#include "world/view/Wumpet.h"

namespace scenes::playlevel::testing {
namespace {

using engine::PlayerPrefs;
using level::testing::MakeLevel;

// A soul beside a portal walks in on the first step.
std::shared_ptr<level::LevelData> OneStepWin(const std::string& name) {
    return MakeLevel(name, {"P L"});
}
// A Wumpet whose stored program leads its soul to the portal: won on the fifth step.
std::shared_ptr<level::LevelData> StoredWin(const std::string& name) {
    // Cells are {x, y}, with x counting rows up from the last string and y counting columns from
    // the right. The Wumpet starts at {0, 0} and meets the soul at {0, 1}; four steps west bring
    // it to {0, 4}, and the step north lands on the portal at {1, 4}.
    return MakeLevel(name, {"P . . . .", ". . . L W"}, {{0, 0, "W W W W N"}});
}
// A Wumpet walking west along an empty row, and a soul far from any light.
std::shared_ptr<level::LevelData> Walker(const std::string& name) {
    // The Wumpet starts at y 0 and gains one y with each step west, so its y tells how many steps
    // have run. The soul stands at {1, 5}, in the row above.
    return MakeLevel(name, {"L . . . . .", ". . . . . W"}, {{0, 0, "W W W W W"}});
}

// A dialogue level: two turns of two answers each.
std::shared_ptr<level::LevelData> Dialogue(const std::string& name) {
    auto level = MakeLevel(name, {". . ."});
    // This flag is what the scenery test at the end goes by to pass over levels of this kind.
    level->showAffirmationOnWin = true;
    level->firstMessage = "Hello!";
    level->secondMessage_1 = "Yay";
    // The reply depends on the first answer: Response2Button leads to this one, which the scripted
    // dialogue below waits for.
    level->secondMessage_2 = "Oh";
    level->firstButtonText = "Hi";
    level->secondButtonText = "Hey";
    level->thirdButtonText = "Bye";
    level->fourthButtonText = "See you";
    return level;
}

const std::string& HudState(PlayLevelFixture&) {
    return engine::GameObject::Find("HUD")->GetComponent<engine::Animator>()->currentStateName();
}

// The hint panel's open state has a name of its own, so asking it for "Show" would report it
// closed. A panel that is absent or inactive counts as not shown; one that is found must carry an
// Animator.
bool Shown(const std::string& panel) {
    engine::GameObject* object = engine::GameObject::Find(panel);
    return object != nullptr && object->GetComponent<engine::Animator>()->IsInState(
                                    panel == "HintPanel" ? "TutorialShow" : "Show");
}

class PlayLevelTest : public PlayLevelFixture {
protected:
    // Needs at least one Wumpet in the level, since front() on an empty list is undefined.
    int32_t WumpetY() { return Manager().wumpetController->Wumpets().front()->Y(); }
};

TEST_F(PlayLevelTest, StartShowsTheTitleThenTheWorldAndTheHudAfterThreeSeconds) {
    Start(Walker("Start Here"));
    level::GameManager& manager = Manager();
    auto* hud = engine::GameObject::Find("HUD")->GetComponent<engine::CanvasGroup>();
    EXPECT_FALSE(hud->interactable);
    // The level is the only name in the list Start fills, and still its number is 3. The tests of
    // the highest level count on the same number.
    EXPECT_EQ(manager.levelNameText->text, "Level 3: Start Here");
    EXPECT_EQ(level::GlobalData::currentLevelNumber, 3);
    EXPECT_EQ(manager.faderPanel->levelNumberText->text, "Level 3");
    EXPECT_EQ(manager.faderPanel->levelNameText->text, "Start Here");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), manager.timeScalePaused);
    EXPECT_NE(Object("LevelBase/Row 1/1,5"), nullptr);

    // The two waits close in on the three-second mark: nothing has been conjured at 2.9 s, and all
    // of it is there at 3.1 s.
    RunSeconds(2.9);
    EXPECT_FALSE(manager.SimulationReady());
    EXPECT_TRUE(manager.conjurer->wumpetList.empty());
    EXPECT_EQ(HudState(*this), "Hide");

    RunSeconds(0.2);
    ASSERT_TRUE(manager.SimulationReady());
    EXPECT_EQ(manager.conjurer->wumpetList.size(), 1u);
    EXPECT_EQ(HudState(*this), "Show");
    EXPECT_TRUE(hud->interactable);
    // The title card goes on blocking touches for a while after the HUD is up, so its release is
    // checked a second later.
    RunSeconds(1.0);
    EXPECT_FALSE(manager.faderPanel->BlocksTouches());
}

TEST_F(PlayLevelTest, SlidesComeAtFourAndAHalfSecondsInTheViewerForTheirCount) {
    struct Case {
        std::vector<level::SpritePath> panels;
        const char* viewer;
    };
    // One slide opens the first viewer, two the second, and four the third.
    const Case cases[] = {{{"HowTo/Path_1"}, "HowTo1"},
                          {{"HowTo/Path_1", "HowTo/Path_2"}, "HowTo2"},
                          {{"HowTo/Path_1", "HowTo/Path_2", "HowTo/Light_1", "HowTo/Light_2"}, "HowTo3"}};
    for (const Case& c : cases) {
        // The viewer's name makes each case a level of its own, so no case finds another's
        // registered map.
        auto level = Walker(std::string("Slides ") + c.viewer);
        level->howToPanels = c.panels;
        level->showHintAtStart = true;
        Start(level);
        EXPECT_FALSE(Shown("HintPanel")) << "the hint waits for the slides";
        // By 3.2 s a level without slides would show its HUD; here it has to stay hidden. The next
        // wait ends at 4.6 s, just past the moment the slides open.
        RunSeconds(3.2);
        EXPECT_EQ(HudState(*this), "Hide") << c.viewer;
        RunSeconds(1.4);
        // All four viewers are asked, so a second one opening beside the right one fails too.
        for (const char* viewer : {"HowTo1", "HowTo2", "HowTo3", "HowToSplit"})
            EXPECT_EQ(Shown(viewer), std::string(viewer) == c.viewer) << viewer;
    }
}

TEST_F(PlayLevelTest, TheLastNextReturnsToTheLevelWithTheHudAndTheHint) {
    auto level = Walker("Two Slides");
    level->howToPanels = {"HowTo/Path_1", "HowTo/Path_2"};
    level->showHintAtStart = true;
    level->tutorialString = "Draw a path.";
    Start(level);
    RunSeconds(4.7);
    auto* viewer = Object("HowTo2")->GetComponent<level::HowToPlayUI>();
    // Right after opening, the first slide may still be fading in, so either being enabled or
    // having begun its tween is accepted.
    EXPECT_TRUE(viewer->howToSlides[0]->enabled() || viewer->howToSlides[0]->tweenFactor() > 0.0f);
    ASSERT_TRUE(Press("HowToNextButton"));
    EXPECT_EQ(viewer->currentSlide, 1);
    EXPECT_TRUE(Shown("HowTo2"));
    EXPECT_EQ(HudState(*this), "Hide");
    // With two slides, the first press moved from slide 0 to slide 1, the last. This press
    // therefore closes the viewer, and no frame runs before the checks: HUD and hint have to
    // change within the press itself.
    ASSERT_TRUE(Press("HowToNextButton"));
    EXPECT_FALSE(Shown("HowTo2"));
    EXPECT_EQ(HudState(*this), "Show");
    EXPECT_TRUE(Shown("HintPanel"));
    EXPECT_EQ(Object("HintPanel")->GetComponent<level::TutorialPanel>()->uiText->text, "Draw a path.");
}

TEST_F(PlayLevelTest, TheSplitIntroductionIsShownWhenThereAreNoSlides) {
    auto level = Walker("Split Intro");
    level->showSplitPathIntroduction = true;
    Start(level);
    // The introduction keeps the slides' timing, so 4.6 s is just late enough.
    RunSeconds(4.6);
    EXPECT_TRUE(Shown("HowToSplit"));
    EXPECT_EQ(HudState(*this), "Hide");
}

TEST_F(PlayLevelTest, AHintAtStartOpensAtOnceAndALevelWithoutOneSaysSo) {
    auto level = Walker("Hinted");
    level->showHintAtStart = true;
    Start(level);
    // No time has passed but the one frame in Start, so the hint does not wait for the HUD.
    EXPECT_TRUE(Shown("HintPanel"));
    auto* panel = Object("HintPanel")->GetComponent<level::TutorialPanel>();
    // The level sets no tutorial text and no pictures, which gives the fallback sentence and
    // leaves both picture containers off.
    EXPECT_EQ(panel->uiText->text, "Sorry, no hints!");
    EXPECT_FALSE(panel->imageContainer1->activeSelf());
    EXPECT_FALSE(panel->imageContainer2->activeSelf());
    ASSERT_TRUE(Press("HintCloseButton"));
    EXPECT_FALSE(Shown("HintPanel"));
    // The hint button belongs to the HUD, which takes input only after three seconds; the close
    // button above worked before that.
    RunSeconds(3.2);
    ASSERT_TRUE(Press("HintButton"));
    EXPECT_TRUE(Shown("HintPanel"));
}

TEST_F(PlayLevelTest, PlayRunsTheProgramsAndStopPutsEverythingBack) {
    Start(Walker("Play Stop"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    ASSERT_TRUE(Press("PlayButton"));
    EXPECT_TRUE(manager.runProgram);
    // Object finds active objects only, so null here means that the Play button has given way to
    // Stop.
    EXPECT_FALSE(Object("LevelCanvas/HUD/PlayButton"));
    EXPECT_TRUE(Object("LevelCanvas/HUD/StopButton"));
    RunSeconds(1.5);
    EXPECT_GT(WumpetY(), 0);
    ASSERT_TRUE(Press("StopButton"));
    EXPECT_FALSE(manager.runProgram);
    EXPECT_EQ(WumpetY(), 0);
    EXPECT_TRUE(Object("LevelCanvas/HUD/PlayButton"));
    // A try is counted once Play has been followed by Stop; the fifth-stop test builds on this
    // count.
    EXPECT_EQ(manager.currentTries, 1);
    const auto before = Manager().wumpetController->Wumpets().front()->Y();
    ASSERT_TRUE(Press("StepButton"));
    // No frame runs between the press and this check, so the step is taken inside the press and
    // does not wait for the step timer.
    EXPECT_EQ(WumpetY(), before + 1) << "a single step also works while stopped";
}

TEST_F(PlayLevelTest, TheFifthStopShowsTheHintReminderAndStartsTheCountAgain) {
    Start(Walker("Tries"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    // Set here so that the test does not depend on the number stored in the scene.
    manager.numberOfTriesBeforeHint = 5;
    for (int stop = 1; stop <= 5; ++stop) {
        ASSERT_TRUE(Press("PlayButton"));
        RunFrames(2);
        ASSERT_TRUE(Press("StopButton"));
        RunFrames(2);
        // Stops one to four leave the reminder off. The fifth turns it on and, as checked after
        // the loop, puts the count back to 0.
        EXPECT_EQ(manager.hintReminderText->activeSelf(), stop == 5) << stop;
    }
    EXPECT_EQ(manager.currentTries, 0);
    ASSERT_TRUE(Press("HintButton"));
    EXPECT_FALSE(manager.hintReminderText->activeSelf());
    // Once the hint has been opened, more tries do not bring the reminder back.
    for (int stop = 1; stop <= 5; ++stop) {
        ASSERT_TRUE(Press("PlayButton"));
        RunFrames(2);
        ASSERT_TRUE(Press("StopButton"));
        RunFrames(2);
    }
    EXPECT_FALSE(manager.hintReminderText->activeSelf());
}

TEST_F(PlayLevelTest, AWinTakesTheHintReminderAway) {
    Start(StoredWin("Reminder Win"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    // Turned on by hand, which saves five stops; what matters is that the win turns it off.
    manager.hintReminderText->SetActive(true);
    ASSERT_TRUE(Press("PlayButton"));
    RunSeconds(5.0);
    // Asserted first, because a reminder still showing would prove nothing had the level not been
    // won yet.
    ASSERT_EQ(PlayerPrefs::GetString("Reminder Win-Status"), "beaten");
    EXPECT_FALSE(manager.hintReminderText->activeSelf());
}

TEST_F(PlayLevelTest, TheStepTimerRestartsFromZeroAndStepsAtMostOncePerFrame) {
    Start(Walker("Timer"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    manager.delayBetweenSteps = 0.5f;
    manager.timeScalePlaying = 1.0f;
    manager.programTimer = 0.0f;
    SetFrameStep(0.2);
    // These 0.6 s are longer than the 0.5 s delay. Had the timer run while stopped, the first step
    // would come too early.
    RunFrames(3);
    ASSERT_TRUE(Press("PlayButton"));
    std::vector<int32_t> ys;
    for (int frame = 1; frame <= 9; ++frame) {
        RunFrames(1);
        ys.push_back(WumpetY());
    }
    // At 0.2 s a frame the timer reads 0.2, 0.4, 0.6 and passes 0.5 on the third frame, then
    // starts from zero, so steps fall on frames 3, 6 and 9. Carrying the spare 0.1 s over would
    // bring the second step forward to frame 5.
    EXPECT_EQ(ys, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
}

// Stepping leaves editing as Play does: the control shows Stop, which puts the world back, and a win by
// steps counts at once.
TEST_F(PlayLevelTest, SteppingShowsStopAndAWinByStepsCountsAtOnce) {
    Start(Walker("Stepping"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    ASSERT_TRUE(Press("StepButton"));
    EXPECT_EQ(WumpetY(), 1);
    EXPECT_FALSE(Object("LevelCanvas/HUD/PlayButton"));
    ASSERT_TRUE(Object("LevelCanvas/HUD/StopButton"));
    ASSERT_TRUE(Press("StepButton"));
    EXPECT_EQ(WumpetY(), 2);
    // Stop after single steps puts the Wumpet back just as it does after Play, and the level can
    // then be played normally.
    ASSERT_TRUE(Press("StopButton"));
    EXPECT_EQ(WumpetY(), 0);
    EXPECT_FALSE(manager.runProgram);
    ASSERT_TRUE(Press("PlayButton"));
    EXPECT_TRUE(manager.runProgram);

    // This loads the scene again, so the manager reference from the first half must not be used
    // from here on.
    Start(OneStepWin("Single Step"));
    RunSeconds(3.2);
    ASSERT_TRUE(Press("StepButton"));
    EXPECT_EQ(PlayerPrefs::GetString("Single Step-Status"), "beaten");
    // Once won, a level offers neither control, unlike a stopped one, which offers Play, or a
    // stepped one, which offers Stop.
    EXPECT_FALSE(Object("LevelCanvas/HUD/PlayButton"));
    EXPECT_FALSE(Object("LevelCanvas/HUD/StopButton"));
}

// A soul lost, or a world come to rest with a soul still wandering, shows a soft puff where it happened,
// and the stop control invites another go; Stop takes the invitation away.
TEST_F(PlayLevelTest, ALostSoulOrAWorldAtRestInvitesARetry) {
    struct Case {
        const char* what;
        std::shared_ptr<level::LevelData> level;
        const char* clip;  // the soul's last sound
    };
    // In the first map the soul walks into the fire next to it. In the second the Wumpet uses up
    // its five steps without reaching the soul, so nothing is left to run.
    const Case cases[] = {{"soul into fire", MakeLevel("Into Fire", {"F L"}), "Audio/Sfx/Burn"},
                          {"nothing left to do", Walker("At Rest"), "Audio/Sfx/StillLost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.level);
        RunSeconds(3.2);
        level::GameManager& manager = Manager();
        EXPECT_FALSE(Object("LevelCanvas/HUD/StopButton/RetryInvite"));
        ASSERT_TRUE(Press("PlayButton"));
        bool puffed = false;
        for (int frame = 0; frame < 360; ++frame) {
            RunFrames(1);
            // The puff may come and go before the loop ends, so each frame is checked and one
            // sighting is remembered.
            puffed = puffed || engine::GameObject::Find("SoftPuff") != nullptr;
        }
        EXPECT_TRUE(Object("LevelCanvas/HUD/StopButton/RetryInvite"));
        EXPECT_TRUE(puffed);
        const auto& souls = manager.conjurer->theLostViews;
        ASSERT_EQ(souls.size(), 1u);
        const auto& lastSound = souls.front()->audio->lastPlayedClip();
        // A soul that has played nothing gives an empty name, so the case fails with a readable
        // message and no null is dereferenced.
        EXPECT_EQ(lastSound ? lastSound->name : "", c.clip);
        ASSERT_TRUE(Press("StopButton"));
        // Reads the invitation's own flag. A lookup by path would also give null if just the Stop
        // button above it were inactive, and would not show that the invitation was taken away.
        EXPECT_FALSE(manager.retryInvite->activeSelf());
    }
}

// A Wumpet leading its soul home sounds like leading: it lets go once, at the portal, not on every step.
TEST_F(PlayLevelTest, LeadingASoulHomeNeverPlaysTheLetGo) {
    Start(StoredWin("Lead Home"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    ASSERT_EQ(manager.conjurer->wumpetList.size(), 1u);
    const engine::AudioSource& voice = *manager.conjurer->wumpetList.front()->audioSource;
    ASSERT_TRUE(Press("PlayButton"));
    std::vector<std::string> heard;
    // Counting starts after the opening, so sounds made while the world appeared are left out.
    int plays = voice.playCount();
    // Ends at the win; the frame limit keeps a level that is not won from looping forever, and the
    // assertion after the loop then reports it.
    for (int frame = 0; frame < 600 && PlayerPrefs::GetString("Lead Home-Status").empty(); ++frame) {
        RunFrames(1);
        // A raised play count is what marks a new sound, as the same clip played twice keeps the
        // same name. Of several sounds in one frame only the last is recorded.
        if (voice.playCount() != plays && voice.lastPlayedClip())
            heard.push_back(voice.lastPlayedClip()->name);
        plays = voice.playCount();
    }
    ASSERT_EQ(PlayerPrefs::GetString("Lead Home-Status"), "beaten");
    // The Wumpet takes the soul on its first step and keeps it through the fifth, so one of each
    // is right; letting go on each step would give several.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Audio/Sfx/Possess"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Audio/Sfx/Unpossess"), 1);
}

TEST_F(PlayLevelTest, FastForwardDoublesTheRunAndTheMusicFollows) {
    Start(Walker("Fast"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    ASSERT_TRUE(Press("PlayButton"));
    // The time scale eases to its new value, so each change is given a second to arrive before it
    // is compared.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), manager.timeScalePlaying);
    EXPECT_GT(manager.timeScalePlaying, manager.timeScalePaused) << "Play is felt";
    ASSERT_TRUE(Press("SpeedButton"));
    EXPECT_EQ(manager.fastForwardIcon->sprite, manager.fastSpeedSprite);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f * manager.timeScalePlaying);
    menus::MusicCoordinator* music = menus::MusicCoordinator::Existing();
    ASSERT_TRUE(music != nullptr && music->source);
    // The pitch is worked out from the doubled scale, so the music speeds up with the run.
    EXPECT_NEAR(music->source->pitch, manager.MusicPitchFor(2.0f * manager.timeScalePlaying), 1e-4f);
    ASSERT_TRUE(Press("StopButton"));
    RunSeconds(1.0);
    // Stop brings back the paused scale, not twice that, though fast forward is still on: the next
    // press of the speed button switches it off and brings the normal icon back.
    EXPECT_NEAR(engine::Time::timeScale(), manager.timeScalePaused, 0.02f);
    ASSERT_TRUE(Press("SpeedButton"));
    EXPECT_EQ(manager.fastForwardIcon->sprite, manager.normalSpeedSprite);
}

// W wins a running level only for a developer.
TEST_F(PlayLevelTest, TheWinKeyAnswersOnlyWithDeveloperKeys) {
    for (const bool devKeys : {false, true}) {
        level::GlobalData::devKeys = devKeys;
        // Each round has its own level name, so the second cannot read a win stored by the first.
        const std::string name = devKeys ? "Dev Win" : "Child Win";
        Start(Walker(name));
        RunSeconds(3.2);
        ASSERT_TRUE(Press("PlayButton"));
        const auto result = engine::script::RunScript(Runtime(), "key W\nwait 0.2\n", "keys");
        ASSERT_TRUE(result.passed()) << result.message;
        EXPECT_EQ(PlayerPrefs::GetString(name + "-Status") == "beaten", devKeys);
    }
}

TEST_F(PlayLevelTest, TheTimeScaleEasesWithTheMusicPitchAndASecondEasingIsDropped) {
    Start(Walker("Easing"));
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    manager.timeScaleChangeDuration = 0.5f;
    // With this minimum the pitch is 0.5 plus half the time scale, so it should end near 0.5 + 0.2
    // * 0.5 = 0.6.
    manager.musicPitchMin = 0.5f;
    engine::Time::SetTimeScale(1.0f);
    manager.EaseTimeScale(0.2f);
    ASSERT_TRUE(manager.changingTimeScale);
    // Asked for while the first easing is still running, so it must have no effect: the scale may
    // only fall from 1.0 towards 0.2. Had it been taken up, the scale would climb and the check in
    // the loop would fail.
    manager.EaseTimeScale(3.0f);
    float last = 1.0f;
    // The frame limit ends the loop if the easing never finishes, and the check after it then
    // fails.
    for (int frame = 0; frame < 120 && manager.changingTimeScale; ++frame) {
        RunFrames(1);
        EXPECT_LE(engine::Time::timeScale(), last + 1e-6f);
        last = engine::Time::timeScale();
    }
    EXPECT_FALSE(manager.changingTimeScale);
    EXPECT_NEAR(engine::Time::timeScale(), 0.2f, 0.02f);
    menus::MusicCoordinator* music = menus::MusicCoordinator::Existing();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->source);
    EXPECT_NEAR(music->source->pitch, 0.5f + engine::Time::timeScale() * 0.5f, 1e-4f);
}

TEST_F(PlayLevelTest, AWinStoresTheStatusTheSkillsAndOnlyAHigherHighestLevel) {
    struct Case {
        int highestBefore;
        int highestAfter;
    };
    // The level won is number 3: a stored 1 is raised to 3, while a stored 5 stays, so replaying
    // an early level costs no progress.
    for (const Case c : {Case{1, 3}, Case{5, 5}}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("HighestLevel", c.highestBefore);
        // Skills add up over wins: logic goes from 2 to 3, algorithms from nothing to 1, and a
        // skill the level does not train stays at 0.
        PlayerPrefs::SetInt("skills_logic", 2);
        auto level = OneStepWin("Skills " + std::to_string(c.highestBefore));
        level->skill_logic = true;
        level->skill_algorithms = true;
        Start(level);
        RunSeconds(3.2);
        engine::ScopedLogCapture log;
        // Called directly, so the checks cover what a win does without first playing the level to
        // its end.
        Manager().WinLevel();
        EXPECT_TRUE(log.Contains("Won Level: " + level->mapName));
        EXPECT_EQ(PlayerPrefs::GetString(level->mapName + "-Status"), "beaten");
        EXPECT_EQ(PlayerPrefs::GetInt("skills_logic"), 3);
        // The stored key is singular although the level's field is skill_algorithms; renaming
        // either to match would lose stored progress or break this check.
        EXPECT_EQ(PlayerPrefs::GetInt("skills_algorithm"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("skills_problemSolving"), 0);
        EXPECT_EQ(Manager().skills_logic, 3);
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), c.highestAfter);
        EXPECT_EQ(HudState(*this), "Hide");
        // The waits end at 1.6 s and 1.9 s, on either side of the panel's delay; its buttons are
        // in use only once it has come.
        RunSeconds(1.6);
        EXPECT_TRUE(Manager().winPanel->usedButtons.empty()) << "the panel comes 1.75 s after the win";
        RunSeconds(0.3);
        EXPECT_EQ(Manager().winPanel->usedButtons.size(), 2u);
    }
}

// On a full disk a win is kept whole in memory, none of it half stored, and stored at the next chance.
TEST_F(PlayLevelTest, AWinOnAFullDiskIsKeptAndStoredWhenThereIsRoom) {
    engine::testing::FullDisk::Install();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("HighestLevel", 1);
    auto level = OneStepWin("Full Disk");
    level->skill_logic = true;
    Start(level);
    RunSeconds(3.2);
    // Closing first makes the read open the storage again, so it does not just repeat the value of
    // the open session.
    const auto storedStatus = [&] {
        PlayerPrefs::Close();
        return PlayerPrefs::GetString(level->mapName + "-Status");
    };
    {
        // The disk counts as full for as long as this object lives. The closing brace makes room
        // again, which the save further down needs.
        engine::testing::FullDisk full;
        engine::ScopedLogCapture log;
        Manager().WinLevel();
        EXPECT_TRUE(PlayerPrefs::UnsavedForFullDisk());
        // The status, the level number and the skill must all read as won although none could be
        // written, so the game goes on as if it were stored.
        EXPECT_EQ(PlayerPrefs::GetString(level->mapName + "-Status"), "beaten");
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 3);
        EXPECT_EQ(Manager().skills_logic, 1);
        // A bound on the errors, so that one win does not flood the log with failures.
        EXPECT_LE(log.Count(engine::LogLevel::Error), 4u);
    }
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString(level->mapName + "-Status"), "beaten") << "kept across a reopen";
    // Closing neither dropped the win nor stored it: it is still waiting, and SaveUnsaved is what
    // writes it.
    ASSERT_TRUE(PlayerPrefs::HasUnsaved());
    EXPECT_TRUE(PlayerPrefs::SaveUnsaved());
    EXPECT_EQ(storedStatus(), "beaten");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("skills_logic"), 1);
}

TEST_F(PlayLevelTest, ADialogueLevelIsBeatenAtOnceAndShowsItsDialogue) {
    Start(Dialogue("Scene 9 - Test Talk"));
    // Stored within the single frame that Start runs, with nothing pressed. The HUD is up by then
    // too, without the usual three seconds.
    EXPECT_EQ(PlayerPrefs::GetString("Scene 9 - Test Talk-Status"), "beaten");
    EXPECT_FALSE(Object("LevelCanvas/HUD/PlayButton"));
    EXPECT_FALSE(Object("LevelCanvas/HUD/StopButton"));
    EXPECT_EQ(HudState(*this), "Show");
    EXPECT_EQ(Manager().faderPanel->levelNumberText->text, "") << "no title card for a dialogue";
}

TEST_F(PlayLevelTest, AMissingLevelShowsItsCardAndTheBackButtonStillWorks) {
    // Set by hand, because Start would register the level and it would no longer be missing.
    level::GlobalData::mapSelectedInMenu = "No Such Level";
    engine::ScopedLogCapture log;
    Runtime().LoadSceneNow("PlayLevel");
    RunFrames(2);
    // Exactly one error, so the absent level is reported once and the parts that depend on it add
    // none of their own.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("No Such Level"));
    EXPECT_TRUE(Object("MissingLevelCard"));
    EXPECT_FALSE(Object("LevelCanvas/HUD/PlayButton"));
    RunSeconds(1.0);
    ASSERT_TRUE(Press("BackButton"));
    RunSeconds(1.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelChooser");
    EXPECT_TRUE(level::GlobalData::skipSplash);
}

TEST_F(PlayLevelTest, TilesTheGeneratorCannotPlaceAreLoggedAndLeftOut) {
    auto level = Walker("Odd Tiles");
    // These casts make values the generator has no tile or object for. Cell {0, 3} lies in the row
    // the Wumpet walks, so the run below starts towards the gap.
    level->map().At(0, 3)->tileType = static_cast<level::TileType>(42);
    level->map().At(1, 2)->tileObject = static_cast<level::TileObject>(77);
    level::testing::RegisterLevel(level);
    level::GlobalData::mapSelectedInMenu = level->mapName;
    Runtime().LoadSceneNow("PlayLevel");
    // Made between the load and the first frame, which is why Start is not used here: it would run
    // that frame itself. Real tiles are named by their cell, such as "3,3", and this name holds no
    // coordinates.
    engine::GameObject* stray = engine::GameObject::Create("not-a-cell");
    stray->tag = "Tile";
    engine::ScopedLogCapture log;
    RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("not-a-cell"));
    RunSeconds(3.2);
    ASSERT_TRUE(Manager().SimulationReady());
    // The level has to stay playable in spite of the odd tiles: start, stop and leave.
    ASSERT_TRUE(Press("PlayButton"));
    RunSeconds(1.0);
    ASSERT_TRUE(Press("StopButton"));
    ASSERT_TRUE(Press("BackButton"));
    RunSeconds(1.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelChooser");
}

TEST_F(PlayLevelTest, GridQuestionsFollowTheTilesFencesAndTrees) {
    auto level = MakeLevel("Grid", {". . . .", ". . . W", ". . . .", ". . T ."});
    // The first fence of a cell closes its side towards x + 1, the third its side towards y - 1.
    // So {0, 0} is shut off from {1, 0}, and {2, 2} from {2, 1}.
    level->map().At(0, 0)->fences = {true, false, false, false};
    level->map().At(2, 2)->fences = {false, false, true, false};
    Start(level);
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    struct Pass {
        int xs, ys, xe, ye;
        bool open;
    };
    // A move is open only between neighbouring cells on the board with no fence between them,
    // whichever of the two holds the fence. Standing still, {0, 0} to {3, 0} and cells off the
    // board are all closed. {1, 1} to {0, 1} is open although a tree stands on {0, 1}: trees are
    // not asked about here.
    const Pass moves[] = {{2, 3, 2, 3, false}, {0, 0, 1, 0, false}, {0, 0, 5, 0, false}, {0, 0, 3, 0, false},
                          {1, 0, 0, 0, false}, {1, 1, 0, 1, true},  {2, 1, 2, 2, false}, {2, 2, 2, 1, false},
                          {2, 3, 2, 2, true},  {2, 2, 2, 3, true},  {3, 2, 2, 2, true},  {-1, 0, 0, 0, false},
                          {0, 0, 0, 4, false}};
    for (const Pass& m : moves)
        EXPECT_EQ(manager.CanPassBetween(m.xs, m.ys, m.xe, m.ye), m.open)
            << m.xs << "," << m.ys << " -> " << m.xe << "," << m.ye;
    // This is the question that does see the tree. Off the board the answer is false, without an
    // error.
    EXPECT_FALSE(manager.CheckTilePassable(0, 1));
    EXPECT_TRUE(manager.CheckTilePassable(1, 1));
    EXPECT_FALSE(manager.CheckTilePassable(4, 0));
    EXPECT_FALSE(manager.CheckTilePassable(0, -1));
    // The W is in the second of four strings and the last column, which makes x 2 and y 0.
    EXPECT_NE(manager.GetWumpetOnTile({2, 0}), nullptr);
    EXPECT_EQ(manager.GetWumpetOnTile({2, 1}), nullptr);
    EXPECT_EQ(manager.GetMapTile({3, 3}), Object("LevelBase/Row 3/3,3")->GetComponent<level::MapTileMono>());
    EXPECT_EQ(manager.GetMapTile({4, 0}), nullptr);
    // The two overloads differ in height, 0.6 for separate numbers and 0.5 for an array, so
    // swapping one call for the other moves what is placed there.
    EXPECT_EQ(manager.GetAboveTilePositionFromCoord(2, 0), engine::Vector3(2.0f, 0.6f, 0.0f));
    EXPECT_EQ(manager.GetAboveTilePositionFromCoord(std::array<int32_t, 2>{2, 0}),
              engine::Vector3(2.0f, 0.5f, 0.0f));
}

TEST_F(PlayLevelTest, AScriptWinsALevelWhoseStoredProgramsWinIt) {
    Start(StoredWin("Scripted Win"));
    // The first wait passes the three seconds before the HUD takes input, the second leaves time
    // for the five steps, and the last outlasts the 1.75 s until the win panel brings the replay
    // button.
    const auto result = engine::script::RunScript(Runtime(),
                                                  "wait 3.6\n"
                                                  "press PlayButton\n"
                                                  "wait 4\n"
                                                  "expect-pref \"Scripted Win-Status\" beaten\n"
                                                  "wait 2\n"
                                                  "expect-active ReplayButton\n",
                                                  "win");
    EXPECT_TRUE(result.passed()) << result.message;
}

// An answer is heard on its first tap and chosen on its second. The voices open on a worker; until they
// are open one tap chooses, so the script waits for them (a machine without voices taps once).
TEST_F(PlayLevelTest, AScriptAnswersBothTurnsOfADialogue) {
    Start(Dialogue("Scene 8 - Scripted Talk"));
    // Waiting here settles how many taps an answer takes before the script is put together;
    // otherwise the voices could become ready halfway through it.
    const bool heardFirst =
        engine::speech::SpeechService::Shared().WaitStarted() == engine::speech::SpeechService::State::Ready;
    const std::string answer =
        heardFirst ? "press Response2Button\npress Response2Button\n" : "press Response2Button\n";
    // The same answer serves both turns: the first brings up the reply "Oh", the second ends the
    // talk and returns to the level chooser.
    const auto result = engine::script::RunScript(Runtime(),
                                                  "wait 2\n"
                                                  "expect-text Hello!\n" +
                                                      answer +
                                                      "wait 1.5\n"
                                                      "expect-text Oh\n" +
                                                      answer +
                                                      "wait 1.5\n"
                                                      "expect-scene LevelChooser\n",
                                                  "talk");
    EXPECT_TRUE(result.passed()) << result.message;
}

}  // namespace
}  // namespace scenes::playlevel::testing

namespace scenes::playlevel::testing {
namespace {

// Over whatever the levels folder holds, from the camera each level starts with: the portals and the cells
// a path or a drop marker may be drawn on that a tree or a portal stands in front of are found, and once
// they show something, what stands in front of them is seen through.
TEST_F(PlayLevelTest, NothingImportantStaysHiddenBehindScenery) {
    const auto levels = engine::Resources::LoadAll<level::LevelData>("MapFiles");
    // Without this an empty folder would pass through the loop with nothing checked.
    ASSERT_FALSE(levels.empty());
    std::map<std::string, std::vector<std::array<int32_t, 2>>> found;
    for (const auto& record : levels) {
        if (record->showAffirmationOnWin) continue;
        SCOPED_TRACE(record->mapName);
        level::GlobalData::mapSelectedInMenu = record->mapName;
        // These levels can already be loaded by name, so Start and its registering are not needed.
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(3.5);
        level::GameManager& manager = Manager();
        auto* sight = manager.GetComponent<level::SeeThroughScenery>();
        ASSERT_NE(sight, nullptr);
        // Everything solid, as the level would look without the fading.
        sight->SetEnabled(false);
        for (auto* picture :
             manager.levelLoader->levelBase->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
            picture->color.a = 1.0f;
        // Asked before anything is painted, so the result takes in cells that do not show anything
        // yet; it is kept by level name for the checks at the end.
        const auto hidden = sight->HiddenCells(true);
        found[record->mapName] = hidden;
        // Each of them painted as a path would be.
        for (const auto& [x, y] : hidden)
            manager.GetMapTile({x, y})->SetProgrammingOverlay(
                {},
                {engine::Color::white, engine::Color::white, engine::Color::white, engine::Color::white,
                 engine::Color::white},
                0.0f);
        sight->SetEnabled(true);
        // Gives the fading time to act on the painted cells; after that none of them may still
        // count as hidden.
        RunSeconds(0.5);
        EXPECT_TRUE(sight->HiddenCells(false).empty());
    }
    // The levels where children lost sight of things: a portal behind a tree on "Around the Trees", the
    // front row of trees on "Safe Steps", the split branch behind the portal on "Two Ways".
    auto has = [&](const std::string& level, std::array<int32_t, 2> cell) {
        // A name that was not loaded gives an empty list here, so a renamed or removed level fails
        // the expectations below and does not throw.
        const auto& cells = found[level];
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    EXPECT_TRUE(has("Around the Trees", {2, 3}));
    EXPECT_FALSE(found["Safe Steps"].empty());
    EXPECT_TRUE(has("Two Ways", {1, 3}));
}

}  // namespace
}  // namespace scenes::playlevel::testing
