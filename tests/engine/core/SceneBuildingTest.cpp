/*
 * Exercises how objects, events and scenes behave while a scene is built, replaced or torn down.
 * Small probe components record what they see in Awake, OnEnable, Start or an event call, and the
 * tests compare those records in order. Much depends on when destruction takes effect:
 * DestroyImmediate acts at once, while Destroy is queued and needs a frame to finish. Scene loads
 * asked for through SceneManager also wait for a frame, unlike LoadSceneNow.
 */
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
    // Shared by all probes and kept between tests, so the fixture's constructor empties it.
    static std::vector<std::string> log;
    void Awake() override {
        // The place is read during Awake itself, so the line shows whether position and parent
        // were set before the component woke. Casting to int keeps decimals out of the text.
        const Vector3 at = transform().position();
        const Transform* parent = transform().parent();
        log.push_back("Awake " + gameObject().name + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)) + " under " +
                      (parent != nullptr ? parent->gameObject().name : std::string("(root)")));
    }
    void OnEnable() override { log.push_back("OnEnable " + gameObject().name); }
};
std::vector<std::string> PlaceProbe::log;

class SceneBuildingTest : public testing::HeadlessFixture {
protected:
    SceneBuildingTest() { PlaceProbe::log.clear(); }
};

class Owner : public Component {};

// In the second call the first listener destroys the second one's owner, and the second is then
// skipped within that same call. That leaves the first and the unowned listener, hence a count of
// 2. After the frame the first owner is gone as well, so the third call reaches just the unowned
// one.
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

// Writes down what it is told, into a log that outlives it.
class Listener : public Component {
public:
    // Set by the test after the component is added. Both methods write through it unchecked, so it
    // must be set before the event fires.
    std::vector<std::string>* log = nullptr;
    void Heard(int v) { log->push_back("heard " + std::to_string(v)); }
    void Pressed() { log->push_back("pressed"); }
};

TEST_F(SceneBuildingTest, ABoundMethodIsCalledOnlyWhileItsTargetLives) {
    Event<int> changed;
    std::vector<std::string> log;
    auto* target = Add<Listener>(GameObject::Create("Target"));
    target->log = &log;
    // A method may take the event's arguments or none.
    EXPECT_NE(Bind(changed, target, &Listener::Heard), 0u);
    EXPECT_NE(Bind(changed, target, &Listener::Pressed), 0u);
    // A null target binds nothing and gives 0, the id that stands for no listener.
    EXPECT_EQ(Bind(changed, static_cast<Listener*>(nullptr), &Listener::Pressed), 0u);

    changed.Invoke(4);
    DestroyImmediate(&target->gameObject());
    changed.Invoke(5);
    EXPECT_EQ(log, (std::vector<std::string>{"heard 4", "pressed"}));
    EXPECT_EQ(changed.listenerCount(), 0u);
}

// Kept across scene loads; a later copy destroys itself. Counts the scenes it has heard of.
class Jukebox : public Component {
public:
    std::vector<std::string> scenesHeard;
    bool wasSurvivor = false;
    void Awake() override {
        wasSurvivor = KeepSingleInstance(*this);
        // A copy that lost must not subscribe, as it is about to go.
        if (!wasSurvivor) return;
        // The component is passed as owner, so the subscription ends with it and the captured
        // pointer is not used after its death.
        SceneManager::sceneLoaded().AddListener(this, [this](Scene& s) { scenesHeard.push_back(s.name()); });
    }
};

TEST_F(SceneBuildingTest, OneSharedInstanceSurvivesAndLaterCopiesGo) {
    int awakeInBuilder = 0;
    SceneManager::RegisterScene("Menu", 0, [&] {
        Add<Jukebox>(CreateChild(nullptr, "MusicBox"));
        CreateChild(nullptr, "MenuRoot")->AddComponent<PlaceProbe>();
        // Read inside the builder: the Awake and OnEnable lines of MenuRoot make 2, so components
        // wake as they are added and not once the builder is done.
        awakeInBuilder = static_cast<int>(PlaceProbe::log.size());
    });
    SceneManager::RegisterScene("Play", 1, [] { CreateChild(nullptr, "PlayRoot"); });

    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Jukebox* first = SingleInstance<Jukebox>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->wasSurvivor);
    // Menu was registered with index 0, so -1 shows that the survivor has left the scene that
    // built it.
    EXPECT_EQ(first->gameObject().scene().buildIndex(), -1);
    EXPECT_EQ(awakeInBuilder, 2);

    SceneManager::LoadScene("Play");
    RunFrames(1);
    // Building Menu again makes a second MusicBox, whose Awake finds the first and gives way. An
    // extra frame is run before counting so that the copy is gone too.
    SceneManager::LoadScene("Menu");
    RunFrames(2);
    EXPECT_EQ(SingleInstance<Jukebox>(), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // MusicBox and MenuRoot
    // It started listening while its own scene was being built, so it heard that load too.
    EXPECT_EQ(first->scenesHeard, (std::vector<std::string>{"Menu", "Play", "Menu"}));

    Destroy(&first->gameObject());
    RunFrames(1);
    EXPECT_EQ(SingleInstance<Jukebox>(), nullptr);
    // With the old instance destroyed the place is free, and a new component can take it.
    auto* next = Add<Jukebox>(CreateChild(nullptr, "MusicBox"));
    EXPECT_EQ(SingleInstance<Jukebox>(), next);
}

// Lives with its scene; a copy made while it lives stays, unclaimed.
class Gate : public Component {
public:
    bool claimed = false;
    // True just for the component that finds the place free. Unlike the Jukebox, a Gate that comes
    // too late is not destroyed.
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

    // Replacing the scene removes both the holder and its copy, so the new Gate finds nothing in
    // its way.
    ASSERT_TRUE(Runtime().LoadSceneNow("Menu"));
    Gate* next = SingleInstance<Gate>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->claimed);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(next->gameObject().scene().name(), "Menu") << "not kept across loads";
    Destroy(&next->gameObject());
    EXPECT_EQ(SingleInstance<Gate>(), nullptr) << "gone as soon as it is queued to be destroyed";
}

// The listener looks at the component while the call is running. The frame may start it
// afterwards, so checking after RunFrames would not show the order.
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
// Holds a Ref and not a pointer, so it neither keeps the view alive nor is left dangling when the
// view is destroyed.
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
    // The holder owns the adapter and hands back a plain pointer, which stays usable as long as
    // the holder lives.
    ICounterpart* counterpart = holder.Make<ViewAdapter>(Ref<View>(view));
    counterpart->Change();
    EXPECT_EQ(view->changes, 1);
    DestroyImmediate(&view->gameObject());
    counterpart->Change();  // the view is gone: nothing happens, nothing dangles
    // Destroying the view does not remove the adapter from the holder, which is why the call above
    // still has an object to land on.
    EXPECT_EQ(holder.size(), 1u);
}

}  // namespace
}  // namespace engine
