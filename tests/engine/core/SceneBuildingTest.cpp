#include "engine/core/SceneBuilding.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/RefHolder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"

namespace engine {
namespace {

// Writes down what it saw when it woke and was enabled.
class PlaceProbe : public Component {
public:
    static std::vector<std::string> log;
    void Awake() override {
        const Vector3 at = transform().position();
        const Transform* parent = transform().parent();
        log.push_back("Awake " + gameObject().name + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)) + " under " +
                      (parent != nullptr ? parent->gameObject().name : std::string("(root)")));
    }
    void OnEnable() override { log.push_back("OnEnable " + gameObject().name); }
};
std::vector<std::string> PlaceProbe::log;

// A template: a root at (1, 0) with a probed child at local (0, 2).
GameObject* MakeTree() {
    GameObject* root = GameObject::Create("Tree");
    root->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    root->AddComponent<PlaceProbe>();
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform().SetParent(&root->transform(), false);
    leaf->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    leaf->AddComponent<PlaceProbe>();
    return root;
}

class SceneBuildingTest : public testing::HeadlessFixture {
protected:
    SceneBuildingTest() { PlaceProbe::log.clear(); }
};

TEST_F(SceneBuildingTest, ASpawnedTemplateWakesAtItsFinalPlace) {
    GameObject* board = CreateChild(nullptr, "Board", {10.0f, 20.0f, 0.0f});
    GameObject* tree = Spawn(MakeTree, {.parent = &board->transform(), .localPosition = {3.0f, 4.0f, 0.0f}});

    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform().parent(), &board->transform());
    EXPECT_EQ(PlaceProbe::log, (std::vector<std::string>{"Awake Tree at 13,24 under Board", "OnEnable Tree",
                                                         "Awake Leaf at 13,26 under Tree", "OnEnable Leaf"}));
    // Nothing of the staging is left behind.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1u);
}

TEST_F(SceneBuildingTest, AnInactiveInstanceSleepsUntilActivated) {
    InactiveInstance tree(MakeTree);
    GameObject* made = tree.object();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(PlaceProbe::log.empty());
    EXPECT_FALSE(made->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Tree"), nullptr);

    tree.Place({.localPosition = {5.0f, 6.0f, 0.0f}, .localScale = Vector3{2.0f, 2.0f, 2.0f}});
    GameObject* active = tree.Activate();
    EXPECT_EQ(active, GameObject::Find("Tree"));
    EXPECT_EQ(active->transform().parent(), nullptr);
    EXPECT_EQ(active->transform().localScale().x, 2.0f);
    ASSERT_FALSE(PlaceProbe::log.empty());
    EXPECT_EQ(PlaceProbe::log.front(), "Awake Tree at 5,6 under (root)");
    EXPECT_EQ(tree.Activate(), active);
}

TEST_F(SceneBuildingTest, WithoutAPlaceTheMakersOwnPositionStays) {
    { InactiveInstance tree(MakeTree); }
    ASSERT_NE(GameObject::Find("Tree"), nullptr);
    EXPECT_EQ(PlaceProbe::log.front(), "Awake Tree at 1,0 under (root)");
}

TEST_F(SceneBuildingTest, AnInstanceMadeInsideAnotherStaysAsleepWithIt) {
    const auto forest = [] {
        GameObject* root = GameObject::Create("Forest");
        Spawn(MakeTree, {.parent = &root->transform(), .localPosition = {2.0f, 0.0f, 0.0f}});
        // A second root the maker leaves loose: it stays asleep too and becomes a root at Activate.
        Spawn(MakeTree);
        return root;
    };
    InactiveInstance outer(forest);
    EXPECT_TRUE(PlaceProbe::log.empty());
    outer.Place({.localPosition = {100.0f, 0.0f, 0.0f}});
    outer.Activate();
    EXPECT_EQ(PlaceProbe::log.front(), "Awake Tree at 102,0 under Forest");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2u);
}

TEST_F(SceneBuildingTest, AMakerThatMakesNothingGivesNull) {
    EXPECT_EQ(Spawn([]() -> GameObject* { return nullptr; }), nullptr);
    EXPECT_EQ(Spawn({}), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
}

class Owner : public Component {};

TEST_F(SceneBuildingTest, AListenerIsDroppedOnceItsOwnerIsGone) {
    Event<int> changed;
    std::vector<std::string> heard;
    auto* first = Add<Owner>(GameObject::Create("First"));
    auto* second = Add<Owner>(GameObject::Create("Second"));
    // The first listener destroys the second one's owner in the middle of a call.
    changed.AddListener(first, [&](int v) {
        heard.push_back("first " + std::to_string(v));
        if (v == 2) DestroyImmediate(&second->gameObject());
    });
    changed.AddListener(second, [&](int v) { heard.push_back("second " + std::to_string(v)); });
    changed.AddListener([&](int v) { heard.push_back("unowned " + std::to_string(v)); });

    changed.Invoke(1);
    Destroy(first);  // queued: still called until the end of the frame
    changed.Invoke(2);
    EXPECT_EQ(changed.listenerCount(), 2u);
    RunFrames(1);
    changed.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "unowned 1", "first 2", "unowned 2",
                                               "unowned 3"}));
    EXPECT_EQ(changed.listenerCount(), 1u);

    // An owner that is already gone adds nothing.
    EXPECT_EQ(changed.AddListener(Ref<Object>(), [&](int) { heard.push_back("never"); }), 0u);
}

// Kept across scene loads; a later copy destroys itself. Counts the scenes it has heard of.
class Jukebox : public Component {
public:
    std::vector<std::string> scenesHeard;
    bool wasSurvivor = false;
    void Awake() override {
        wasSurvivor = KeepSingleInstance(*this);
        if (!wasSurvivor) return;
        SceneManager::sceneLoaded().AddListener(this, [this](Scene& s) { scenesHeard.push_back(s.name()); });
    }
};

TEST_F(SceneBuildingTest, OneSharedInstanceSurvivesAndLaterCopiesGo) {
    int awakeInBuilder = 0;
    SceneManager::RegisterScene("Menu", 0, [&] {
        Add<Jukebox>(CreateChild(nullptr, "MusicBox"));
        CreateChild(nullptr, "MenuRoot")->AddComponent<PlaceProbe>();
        awakeInBuilder = static_cast<int>(PlaceProbe::log.size());
    });
    SceneManager::RegisterScene("Play", 1, [] { CreateChild(nullptr, "PlayRoot"); });

    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Jukebox* first = SingleInstance<Jukebox>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->wasSurvivor);
    EXPECT_EQ(first->gameObject().scene().buildIndex(), -1);
    EXPECT_EQ(awakeInBuilder, 2);

    SceneManager::LoadScene("Play");
    RunFrames(1);
    SceneManager::LoadScene("Menu");
    RunFrames(2);
    EXPECT_EQ(SingleInstance<Jukebox>(), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // MusicBox and MenuRoot
    // It started listening while its own scene was being built, so it heard that load too.
    EXPECT_EQ(first->scenesHeard, (std::vector<std::string>{"Menu", "Play", "Menu"}));

    Destroy(&first->gameObject());
    RunFrames(1);
    EXPECT_EQ(SingleInstance<Jukebox>(), nullptr);
    auto* next = Add<Jukebox>(CreateChild(nullptr, "MusicBox"));
    EXPECT_EQ(SingleInstance<Jukebox>(), next);
}

// Lives with its scene; a copy made while it lives stays, unclaimed.
class Gate : public Component {
public:
    bool claimed = false;
    void Awake() override { claimed = ClaimSingleInstance(*this); }
};

TEST_F(SceneBuildingTest, AClaimedInstanceGoesWithItsSceneAndTheNextSceneClaimsAfresh) {
    SceneManager::RegisterScene("Menu", 0, [] { Add<Gate>(CreateChild(nullptr, "Gate")); });
    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Gate* first = SingleInstance<Gate>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->claimed);
    const Gate* copy = Add<Gate>(CreateChild(nullptr, "Copy"));
    EXPECT_FALSE(copy->claimed);
    RunFrames(1);
    EXPECT_EQ(SingleInstance<Gate>(), first);
    EXPECT_NE(GameObject::Find("Copy"), nullptr) << "a copy is left alone";

    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Gate* next = SingleInstance<Gate>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->claimed);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(next->gameObject().scene().name(), "Menu") << "not kept across loads";
    Destroy(&next->gameObject());
    EXPECT_EQ(SingleInstance<Gate>(), nullptr) << "gone as soon as it is queued to be destroyed";
}

TEST_F(SceneBuildingTest, TheSceneLoadedCallComesAfterAwakeAndBeforeStart) {
    class Starter : public Component {
    public:
        bool started = false;
        void Start() override { started = true; }
    };
    std::vector<std::string> seen;
    SceneManager::RegisterScene("Menu", 0, [] { Add<Starter>(CreateChild(nullptr, "Root")); });
    SceneManager::sceneLoaded().AddListener([&](Scene& scene) {
        const GameObject* root = scene.GetRootGameObjects().at(0);
        seen.push_back(scene.name() + (root->GetComponent<Starter>()->started ? " started" : " not started"));
    });
    SceneManager::LoadScene("Menu");
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu not started"}));
}

// The world-side shape of a counterpart adapter: a plain interface forwarding through a Ref.
class ICounterpart {
public:
    virtual ~ICounterpart() = default;
    virtual void Change() = 0;
};
class View : public Component {
public:
    int changes = 0;
};
class ViewAdapter final : public ICounterpart {
public:
    explicit ViewAdapter(Ref<View> view) : view_(view) {}
    void Change() override {
        IfAlive(view_, [](View& v) { ++v.changes; });
    }

private:
    Ref<View> view_;
};

TEST_F(SceneBuildingTest, AnAdapterOutlivesItsViewSafely) {
    RefHolder holder;
    auto* view = Add<View>(GameObject::Create("Rock"));
    ICounterpart* counterpart = holder.Make<ViewAdapter>(Ref<View>(view));
    counterpart->Change();
    EXPECT_EQ(view->changes, 1);
    DestroyImmediate(&view->gameObject());
    counterpart->Change();  // the view is gone: nothing happens, nothing dangles
    EXPECT_EQ(holder.size(), 1u);
}

}  // namespace
}  // namespace engine
