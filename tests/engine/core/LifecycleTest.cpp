/*
 * Drives a headless runtime frame by frame and checks which component callbacks run, in what
 * order, and what destruction, activation and lookup leave behind. Recorder components append
 * "label:phase" strings to one vector owned by the fixture, so calls from several objects
 * interleave in a single sequence. A test builds objects, steps frames, then takes the vector and
 * compares it whole, which makes an extra or missing call fail as surely as a misplaced one.
 * One-shot hooks let a test destroy, add or reparent objects from inside a running callback.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Events = std::vector<std::string>;

// Writes "label:Phase" for every lifecycle call; an optional hook runs inside a chosen phase.
class Recorder : public Component {
public:
    // Not owned. It must be set before the first callback, because Note dereferences it without a
    // check.
    Events* events = nullptr;
    std::string label;
    std::string hookPhase;
    std::function<void(Recorder&)> hook;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // The entry is written before the hook runs, so whatever the hook triggers is listed after the
    // phase that caused it.
    void Note(const char* phase) {
        events->push_back(label + ":" + phase);
        if (hook && hookPhase == phase) {
            // Moving the hook to a local and clearing the member makes it fire once, even if its
            // action leads back into the same phase. The explicit nullptr is needed because a
            // moved-from std::function has an unspecified state.
            auto once = std::move(hook);
            hook = nullptr;
            once(*this);
        }
    }
};

class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Quiet : public Component {};

// The override is private here but still virtual, so the runtime must detect and call it as it
// does a public one.
class PrivateUpdate : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

class LifecycleTest : public testing::HeadlessFixture {
protected:
    // The setup callback fills in the fields before Awake, which already records an event. It
    // captures by reference, so it relies on being run before AddComponent returns.
    Recorder* Add(GameObject* object, const std::string& label) {
        return object->AddComponent<Recorder>([&](Recorder& r) {
            r.events = &events;
            r.label = label;
        });
    }
    Events Take() {
        // A moved-from vector has unspecified contents, so clear() makes it certain that the next
        // Take returns only newer events.
        Events taken = std::move(events);
        events.clear();
        return taken;
    }

    Events events;
};

TEST_F(LifecycleTest, FirstFramesRunStartThenThePhasesInDesignOrder) {
    // 1/60 s frames, 0.02 s fixed steps: the first step falls in the second frame.
    GameObject* object = GameObject::Create("A");
    Add(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable"));

    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    // After two frames 0.0333 s have passed, which is beyond 0.02 but short of 0.04, hence exactly
    // one FixedUpdate.
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ScriptedInputIsReadFirstInEachFrame) {
    Add(GameObject::Create("A"), "a");
    Take();
    // The script writes into the same vector as the recorder, so its place relative to Start and
    // Update can be compared directly.
    Backend().SetInputScript(
        [this](std::int64_t frame) { events.push_back("input " + std::to_string(frame)); });
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("input 1", "a:Start", "a:Update", "a:LateUpdate", "input 2",
                                    "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, SettingsGivenAtAddAreInPlaceForAwake) {
    struct Reader : Component {
        int setting = 0;
        // A result of -1 would mean that Awake did not run, and 0 that it ran before the setup
        // callback.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = setting; }
    };
    Reader* reader = GameObject::Create("R")->AddComponent<Reader>([](Reader& r) { r.setting = 7; });
    EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* object = GameObject::Create("A");
    Recorder* a = Add(object, "a");
    RunFrames(1);
    Take();
    a->hookPhase = "Update";
    // Awake and OnEnable run inside AddComponent, so they land between a's Update and LateUpdate.
    // Start and the frame phases of b wait for the next frame.
    a->hook = [this](Recorder& self) { Add(&self.gameObject(), "b"); };

    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"));
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                    "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateEndsAtTheFlushAndRefsEmptyAfterIt) {
    SetFrameStep(0.005);  // no fixed step in the first two frames
    GameObject* object = GameObject::Create("A");
    Recorder* a = Add(object, "a");
    Recorder* b = Add(GameObject::Create("B"), "b");
    // The raw pointers must not be used once the flush has freed their objects. The refs are taken
    // beforehand because they can still be asked afterwards.
    Ref<GameObject> objectRef = object->ref();
    Ref<Recorder> aRef = a->ref<Recorder>();
    b->hookPhase = "Update";
    // By the time b runs this, a has had its Update, yet a still receives LateUpdate because
    // Destroy only queues the object.
    b->hook = [object](Recorder&) { Destroy(object); };
    Take();

    RunFrames(1);
    // The destroyed object finishes the frame it was destroyed in; OnDisable and OnDestroy come from the
    // flush.
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                    "b:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(GameObject::Find("A"), nullptr);

    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("b:Update", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingTwiceOrAComponentAndItsObjectIsHarmless) {
    GameObject* object = GameObject::Create("A");
    Recorder* a = Add(object, "a");
    Take();
    Destroy(a);
    Destroy(object);
    Destroy(object);
    // The cast gives the null a type, so the call selects the game object form of Destroy.
    Destroy(static_cast<GameObject*>(nullptr));
    RunFrames(1);
    // Four requests lead to one OnDisable and one OnDestroy. The component was queued before its
    // first frame and still gets Start.
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(Runtime().activeScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsSiblings) {
    GameObject* object = GameObject::Create("A");
    Recorder* a = Add(object, "a");
    Add(object, "b");
    RunFrames(1);
    Take();
    // Only this component is queued, so b sees no OnDisable and stays attached to the object.
    Destroy(a);
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
                                    "b:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
    ScopedLogCapture log;
    GameObject* object = GameObject::Create("A");
    // The request is refused with a log line, and the object must still be found after the frame's
    // flush has passed.
    Destroy(&object->transform());
    RunFrames(1);
    EXPECT_TRUE(log.Contains("cannot be destroyed on its own"));
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreInTheSameFlush) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    Recorder* a = Add(first, "a");
    Add(second, "b");
    a->hookPhase = "OnDestroy";
    // This runs while the flush is already at work. The newly queued object is handled in the same
    // flush, so b's teardown follows a's without another frame.
    a->hook = [second](Recorder&) { Destroy(second); };
    RunFrames(1);
    Take();
    Destroy(first);
    RunFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
                            "b:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"));
}

TEST_F(LifecycleTest, StartRunsOnceAcrossDisableAndEnable) {
    Recorder* a = Add(GameObject::Create("A"), "a");
    // Disabling takes effect at once, before any frame has run, so Start stays pending and no
    // phase is called.
    a->SetEnabled(false);
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));

    // The pending Start now runs, after OnEnable and before the first FixedUpdate.
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
    // Both callbacks fire although no frame lies between the two calls, and Start is not repeated
    // because it has already run.
    a->SetEnabled(false);
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("a:OnDisable", "a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    // The child is inactive through its parent when the component is added, so even Awake is held
    // back.
    Add(child, "c");
    RunFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent. Only the combined state, activeInHierarchy,
    // turns false.
    EXPECT_TRUE(child->activeSelf());

    // Awake and OnEnable run inside this call, with no frame needed.
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:Awake", "c:OnEnable"));
    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));
}

// OnDestroy is paired with Awake: a component that was destroyed before it ever became active gets
// neither.
TEST_F(LifecycleTest, NeverAwokenComponentsGetNoOnDestroy) {
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    Add(object, "a");
    Destroy(object);
    RunFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, OnlyComponentsOverridingAPhaseAreCalledInIt) {
    GameObject* object = GameObject::Create("A");
    for (int i = 0; i < 100; ++i) object->AddComponent<Quiet>();
    UpdateOnly* counter = object->AddComponent<UpdateOnly>();
    PrivateUpdate* hidden = object->AddComponent<PrivateUpdate>();
    RunFrames(3);
    // Of 102 added components only the two that override Update are registered for it, so the
    // hundred Quiet ones cost no call per frame.
    EXPECT_EQ(Runtime().updateCount(), 2u);
    EXPECT_EQ(Runtime().lateUpdateCount(), 0u);
    EXPECT_EQ(Runtime().fixedUpdateCount(), 0u);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(hidden->updates, 3);
}

TEST_F(LifecycleTest, NotificationsReachEveryAwokenComponent) {
    Recorder* a = Add(GameObject::Create("A"), "a");
    Add(GameObject::Create("B"), "b");
    // A disabled component still receives application notifications, since having been awoken is
    // what counts. No frame has run either, so Start is not required.
    a->SetEnabled(false);
    Take();
    Runtime().NotifyApplicationPause(true);
    Runtime().NotifyApplicationFocus(false);
    Runtime().NotifyApplicationQuit();
    EXPECT_THAT(Take(), ElementsAre("a:Pause", "b:Pause", "a:Blur", "b:Blur", "a:Quit", "b:Quit"));
}

TEST_F(LifecycleTest, FindsActiveObjectsByNamePathAndTag) {
    GameObject* board = GameObject::Create("Board");
    GameObject* tile = GameObject::Create("2,3");
    tile->tag = "Tile";
    tile->transform().SetParent(&board->transform());
    GameObject* hidden = GameObject::Create("Hidden");
    // It shares the tag with the tile, so the tag lookups below also show that inactive objects
    // are skipped.
    hidden->tag = "Tile";
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("2,3"), tile);
    EXPECT_EQ(GameObject::Find("Board/2,3"), tile);
    EXPECT_EQ(GameObject::Find("/Board/2,3"), tile);
    // A path reads from parent to child, so the reversed order matches nothing.
    EXPECT_EQ(GameObject::Find("2,3/Board"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Tile"), tile);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Tile"), ElementsAre(tile));
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
    // The search begins with the object itself, so it yields the board's own transform and not the
    // tile's.
    EXPECT_EQ(board->GetComponentInChildren<Transform>(), &board->transform());
}

TEST_F(LifecycleTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    UpdateOnly* below = child->AddComponent<UpdateOnly>();
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(true), below);
    // The upward search also begins at the component's own object, here the inactive child.
    EXPECT_EQ(below->GetComponentInParent<Transform>(), &child->transform());
}

// Turns a failed engine assert into a std::logic_error for the lifetime of the object, so that
// EXPECT_THROW can observe it. The previous handler is put back on destruction, also when a test
// leaves early.
class ThrowingAsserts {
public:
    ThrowingAsserts()
        : previous_(SetAssertHandler(
              [](const char* expression, const char*, int) { throw std::logic_error(expression); })) {}
    ~ThrowingAsserts() { SetAssertHandler(previous_); }

private:
    AssertHandler previous_;
};

TEST_F(LifecycleTest, ReparentingInsideATreeBeingWalkedTripsTheGuard) {
    ThrowingAsserts asserts;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    child->transform().SetParent(&parent->transform());
    Recorder* c = Add(child, "c");
    c->hookPhase = "OnDisable";
    // SetActive(false) is walking the parent's tree when this runs. Moving the child out would
    // alter the child list under that walk, so the assert fires.
    c->hook = [&](Recorder& self) { self.transform().SetParent(&elsewhere->transform()); };
    EXPECT_THROW(parent->SetActive(false), std::logic_error);

    // Outside a walk the same move is fine.
    child->transform().SetParent(&elsewhere->transform());
    EXPECT_EQ(child->transform().parent(), &elsewhere->transform());
}

TEST_F(LifecycleTest, SetActiveInsideAWalkIsConsistent) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    Recorder* p = Add(parent, "p");
    Add(child, "c");
    // Both components were awoken when added, so this leaves them disabled and the later
    // activation can only produce OnEnable.
    parent->SetActive(false);
    Take();
    p->hookPhase = "OnEnable";
    // The parent is enabled first and switches the child off before the walk gets to it, so c must
    // record nothing.
    p->hook = [child](Recorder&) { child->SetActive(false); };
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable"));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, RefsConvertAndCastByType) {
    GameObject* object = GameObject::Create("A");
    UpdateOnly* counter = object->AddComponent<UpdateOnly>();
    Ref<Component> general = counter->ref();
    EXPECT_EQ(RefCast<UpdateOnly>(general).get(), counter);
    // The cast checks the real type of the component and gives an empty ref on a mismatch.
    EXPECT_FALSE(RefCast<Quiet>(general));
    Ref<UpdateOnly> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    // Unlike Destroy, this takes effect without a frame, so the ref is empty on the next line.
    DestroyImmediate(counter);
    EXPECT_FALSE(general);
}

}  // namespace
}  // namespace engine
