/*
 * Checks when a scene load takes effect, what it destroys and what outlives it. The fixture
 * registers Menu and Play, and tests switch between them either at once through the runtime's
 * LoadSceneNow or through SceneManager::LoadScene, which waits for the end of a frame. Ticker
 * supplies the evidence: its routine counts frames, its Update can ask for a load in mid-frame,
 * and its OnDestroy reports to the test. Refs taken before a load tell afterwards which objects
 * are gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Counts the frames its routine has seen and whether OnDestroy ran.
class Ticker : public Component {
public:
    int ticks = 0;
    // Points at a flag owned by the test, because the component itself can no longer be read once
    // it is destroyed. The flag must outlive the component.
    bool* destroyed = nullptr;
    std::string loadFromUpdate;

    void Start() override { StartCoroutine(Tick()); }
    void Update() override {
        if (!loadFromUpdate.empty()) {
            SceneManager::LoadScene(loadFromUpdate);
            // Cleared after asking, so one setting leads to one request and not to a new one in
            // each Update.
            loadFromUpdate.clear();
        }
    }
    void OnDestroy() override {
        if (destroyed != nullptr) *destroyed = true;
    }

private:
    Routine Tick() {
        // Has no end of its own: it stops when its component is destroyed, which the tests check
        // through runningCount.
        for (;;) {
            ++ticks;
            co_await WaitNextFrame{};
        }
    }
};

class SceneTest : public testing::HeadlessFixture {
protected:
    SceneTest() {
        // The builder captures the fixture, so it may run only while the fixture is alive.
        SceneManager::RegisterScene("Menu", 0, [this] {
            ++menuBuilds;
            GameObject::Create("MenuRoot")->AddComponent<Ticker>();
        });
        SceneManager::RegisterScene("Play", 1, [] { GameObject::Create("PlayRoot"); });
    }

    int menuBuilds = 0;
};

TEST_F(SceneTest, LoadAsksDuringAFrameAndHappensAtItsEnd) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);

    GameObject* menuRoot = GameObject::Find("MenuRoot");
    Ticker* ticker = menuRoot->GetComponent<Ticker>();
    bool destroyed = false;
    ticker->destroyed = &destroyed;
    RunFrames(2);
    ticker->loadFromUpdate = "Play";
    // The load leaves the raw ticker pointer dangling, so what is needed later is taken now: a Ref
    // that can be asked whether its target lives, and a copy of the count.
    Ref<Ticker> tickerRef = ticker->ref<Ticker>();
    const int ticksBefore = ticker->ticks;

    RunFrames(1);
    // Still there while the frame ran: its routine ticked once more, then the load took it away.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(tickerRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
    EXPECT_NE(GameObject::Find("PlayRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    // PlayRoot has no Ticker, so a routine still running here would be one left over from Menu.
    EXPECT_EQ(Runtime().routines().runningCount(), 0u);
    EXPECT_GT(ticksBefore, 0);
}

TEST_F(SceneTest, SurvivorsKeepTheirRoutinesWhileTheRestEndSilently) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    GameObject* keeper = GameObject::Create("Keeper");
    Ticker* kept = keeper->AddComponent<Ticker>();
    DontDestroyOnLoad(keeper);
    GameObject* child = GameObject::Create("KeeperChild");
    // Attached after its parent was marked as kept, yet it must survive too: children go with
    // their root.
    child->transform().SetParent(&keeper->transform());
    Ref<GameObject> menuRoot = GameObject::Find("MenuRoot")->ref();
    RunFrames(3);

    ScopedLogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_TRUE(SceneManager::IsLoadPending());
    EXPECT_TRUE(menuRoot) << "the load waits for the end of the frame";
    RunFrames(1);
    // Sampled after the load, so five more frames must add exactly five ticks. A routine that was
    // stopped or started twice would miss that number.
    const int ticksAtLoad = kept->ticks;
    RunFrames(5);

    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(kept->ticks, ticksAtLoad + 5);
    // Keeper's routine alone; the one on MenuRoot ended with its object.
    EXPECT_EQ(Runtime().routines().runningCount(), 1u);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), child);
    EXPECT_EQ(&keeper->scene(), &Runtime().persistentScene());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SceneTest, LoadingTheSameSceneAgainRebuildsIt) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Ref<GameObject> first = GameObject::Find("MenuRoot")->ref();
    SceneManager::LoadScene("Menu");
    RunFrames(1);
    // One build by LoadSceneNow and one by LoadScene: asking for the scene that is already active
    // is not skipped.
    EXPECT_EQ(menuBuilds, 2);
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    ScopedLogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(Runtime().LoadSceneNow("Nowhere"));
    EXPECT_FALSE(SceneManager::IsLoadPending());
    // One error for each refused call: an unknown name, an unknown index, and an unknown name
    // given to the immediate load.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(SceneManager::HasScene("Play"));
    EXPECT_EQ(SceneManager::SceneNameForIndex(1), "Play");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildChangesNothing) {
    ScopedLogCapture log;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    // Only a root can be kept, so this logs a message and the child is destroyed along with its
    // parent's scene.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains("not a root object"));
    Ref<GameObject> childRef = child->ref();
    Runtime().LoadSceneNow("Play");
    EXPECT_FALSE(childRef);
}

TEST_F(SceneTest, ObjectsMadeWhileBuildingBelongToTheNewScene) {
    Runtime().LoadSceneNow("Play");
    GameObject* root = GameObject::Find("PlayRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene().name(), "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
}

}  // namespace
}  // namespace engine
