/*
 * Drives the engine one frame at a time and carries out the life cycle of scenes, objects and
 * components. RunFrame advances the clock, then runs queued Starts, fixed steps, Update, routines,
 * LateUpdate, drawing, the destroy flush and a requested scene load, in that order. A component's
 * state is held in flags, and RefreshComponent compares them with its active state to decide when
 * it joins or leaves the per-phase lists. Callbacks may create, disable or destroy things while a
 * list is being walked, so walks go by index, keep Refs or leave null holes rather than trust
 * iterators. Destruction asked for in a frame is queued, and memory goes only after the callbacks
 * have run.
 */
#include "engine/core/Runtime.h"

#include "engine/core/RuntimeImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/FrameActivity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace engine {

namespace {
// These three values index RuntimeImpl::phases, a component's phaseIndex_ and kPhaseBitOf alike,
// so the order must match in each.
constexpr int kUpdate = 0;
constexpr int kLateUpdate = 1;
constexpr int kFixedUpdate = 2;
constexpr std::uint8_t kPhaseBitOf[3] = {detail::kPhaseUpdate, detail::kPhaseLateUpdate,
                                         detail::kPhaseFixedUpdate};
constexpr std::uint8_t kPerFramePhases =
    detail::kPhaseUpdate | detail::kPhaseLateUpdate | detail::kPhaseFixedUpdate;

// Resets a flag when the frame leaves by any path.
struct FlagScope {
    // Leaving sets false rather than the earlier value, so two scopes on the same flag must not
    // nest.
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

// Unlike FlagScope this nests: Compact holds off until the count is back to zero.
struct CounterScope {
    int& counter;
    explicit CounterScope(int& c) : counter(c) { ++counter; }
    ~CounterScope() { --counter; }
};

// Everything kept outside the runtime goes back to its start values.
void ForgetProcessState() {
    FrameActivity::Clear();
    RunResetHooks();
    // Last: the hooks may free the objects (cached assets) that still hold slots.
    detail::ForgetFreeObjectSlots();
}

// Parents come before their children. Refs are collected because the caller then runs callbacks
// that may destroy components later in the list.
void CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) out.emplace_back(object.GetComponentAt(i));
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectComponents(t.GetChild(i)->gameObject(), out);
}
}  // namespace

Runtime* Runtime::current_ = nullptr;

// current_ is set last, so reset hooks run here before there is a current runtime and must not ask
// for one.
Runtime::Runtime(std::unique_ptr<FrameClock> clock)
    : impl_(std::make_unique<detail::RuntimeImpl>(std::move(clock))) {
    WUMPETS_ASSERT(current_ == nullptr);
    Time::state_ = {};
    ForgetProcessState();
    current_ = this;
}

// current_ stays set until the end because OnDestroy callbacks run by Clear may still need
// Runtime::Current(). When the reset hooks run, both scenes are already gone, so a hook must not
// use them.
Runtime::~Runtime() {
    impl_->Clear();
    impl_->activeScene.reset();
    impl_->persistentScene.reset();
    Time::state_ = {};
    ForgetProcessState();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    WUMPETS_ASSERT(current_ != nullptr);
    return *current_;
}

void Runtime::RunFrame() {
    impl_->RunFrame();
}
bool Runtime::inFrame() const {
    return impl_->inFrame;
}
FrameClock& Runtime::clock() {
    return *impl_->clock;
}
// The clock is read once, at the start of a frame, so a change made during a frame counts from the
// next one.
void Runtime::SetClock(std::unique_ptr<FrameClock> clock) {
    WUMPETS_ASSERT(clock != nullptr);
    impl_->clock = std::move(clock);
}
Runtime::HookId Runtime::AddFrameHook(FrameHook point, std::function<void()> hook) {
    const HookId id = impl_->nextHookId++;
    impl_->hooks.emplace(id, std::make_pair(point, std::move(hook)));
    return id;
}
void Runtime::RemoveFrameHook(HookId id) {
    impl_->hooks.erase(id);
}
// Only raises a flag; a frame in progress still runs to its end.
void Runtime::RequestQuit() {
    impl_->quitRequested = true;
}
bool Runtime::quitRequested() const {
    return impl_->quitRequested;
}
Scene& Runtime::activeScene() {
    return *impl_->activeScene;
}
Scene& Runtime::persistentScene() {
    return *impl_->persistentScene;
}
RoutineScheduler& Runtime::routines() {
    return impl_->routines;
}
void Runtime::Clear() {
    impl_->Clear();
}
bool Runtime::LoadSceneNow(std::string_view name) {
    return impl_->LoadSceneNow(name);
}
std::size_t Runtime::pendingDestroyCount() const {
    return impl_->destroyQueue.size();
}
Event<Scene&>& Runtime::sceneLoaded() {
    return impl_->sceneLoaded;
}

namespace detail {

RuntimeImpl::RuntimeImpl(std::unique_ptr<FrameClock> frameClock)
    : clock(std::move(frameClock)),
      activeScene(std::make_unique<Scene>("Untitled", -1)),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    WUMPETS_ASSERT(clock != nullptr);
}

// Empties both scenes but keeps the registered scenes, the frame hooks and the clock. Routines are
// stopped before the objects go, and once more afterwards because an OnDestroy may have started
// new ones. The queues are cleared last, since destruction can add to them too.
void RuntimeImpl::Clear() {
    WUMPETS_ASSERT(!inFrame);
    routines.StopAll();
    routines.Collect();
    DestroyAllIn(*activeScene);
    DestroyAllIn(*persistentScene);
    routines.StopAll();
    routines.Collect();
    destroyQueue.clear();
    pendingStarts.clear();
    loadPending = false;
}

// Takes the ids first and looks each one up again before calling it, because a hook may add or
// remove others. One removed by an earlier hook is skipped; one added during the walk waits for
// the next call.
void RuntimeImpl::RunHooks(FrameHook point) {
    std::vector<Runtime::HookId> ids;
    for (const auto& [id, hook] : hooks) {
        if (hook.first == point) ids.push_back(id);
    }
    for (Runtime::HookId id : ids) {
        auto it = hooks.find(id);
        if (it != hooks.end()) it->second.second();
    }
}

void RuntimeImpl::RunFrame() {
    WUMPETS_ASSERT(!inFrame);
    FlagScope frame(inFrame);

    Time::State& time = Time::state_;
    double real = clock->NextFrameSeconds();
    // Written as a negated test so that a NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(real >= 0.0)) real = 0.0;
    ++time.frameCount;
    // Real time is not capped. At time scale 1 with a cap of 0.1, a hitch of 0.5 seconds adds 0.5
    // to unscaledTime but only 0.1 to time.
    time.unscaledDeltaTime = real;
    time.unscaledTime += real;
    // The cap is on game time: a hitch at a high time scale must not run a burst of fixed steps.
    time.deltaTime = std::min(real * time.timeScale, time.maximumDeltaTime);
    time.time += time.deltaTime;

    RunHooks(FrameHook::ReadInput);
    // Runs before the fixed steps so that a new component gets Start before its first FixedUpdate.
    // The second call below does the same for components that appeared during the fixed steps,
    // ahead of Update.
    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    CallPhase(kUpdate);
    routines.RunPass(RoutinePass::AfterUpdate);
    CallPhase(kLateUpdate);
    RunHooks(FrameHook::Draw);
    routines.RunPass(RoutinePass::EndOfFrame);
    // Comes after Draw and the end-of-frame routines, so an object destroyed during the frame can
    // still be used until here.
    FlushDestroyQueue();
    ApplyPendingLoad();
    // Last, so that frames of routines stopped by the flush or by the scene load are freed in this
    // frame as well.
    routines.Collect();
}

void RuntimeImpl::RunFixedSteps() {
    Time::State& time = Time::state_;
    // Time left over from earlier frames is carried here. With a step of 0.02, a frame of 0.05
    // runs two steps and keeps 0.01; another 0.05 makes 0.06 and runs three.
    time.fixedAccumulator += time.deltaTime;
    // Never more steps than the longest frame step holds; time beyond that is dropped, so a slow frame
    // slows the game down instead of making the next frame slower still.
    const int maxSteps =
        std::max(1, static_cast<int>(std::ceil(time.maximumDeltaTime / time.fixedDeltaTime - 1e-9)));
    // A small tolerance keeps steps that are whole multiples of the frame step from slipping a frame.
    for (int step = 0; step < maxSteps && time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime; ++step) {
        // Because of the tolerance in the loop test this may leave a tiny negative remainder,
        // which the next frame's time makes up.
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        ++time.fixedStepCount;
        {
            // The flag covers both the FixedUpdate calls and the routines resumed by this step.
            FlagScope fixed(time.inFixedStep);
            CallPhase(kFixedUpdate);
            routines.RunPass(RoutinePass::FixedStep);
        }
    }
    // Reached when the step limit ends the loop with at least one whole step left. Whole steps are
    // dropped and the fraction is kept: 0.07 left at a step of 0.02 becomes 0.01.
    if (time.fixedAccumulator >= time.fixedDeltaTime)
        time.fixedAccumulator = std::fmod(time.fixedAccumulator, time.fixedDeltaTime);
}

void RuntimeImpl::CallPhase(int phase) {
    PhaseList& list = phases[phase];
    {
        // While this count is above zero, Compact does nothing, so the indices used by the loop
        // keep their meaning. The inner block ends the count before the Compact call below.
        CounterScope walking(list.walking);
        // Components enabled during the walk are appended and wait for the next frame.
        const std::size_t count = list.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = list.items[i];
            // A null is the hole RemoveFromPhases leaves for a component that was disabled or
            // destroyed, perhaps earlier in this same walk.
            if (component == nullptr) continue;
            switch (phase) {
                case kUpdate:
                    component->Update();
                    break;
                case kLateUpdate:
                    component->LateUpdate();
                    break;
                default:
                    component->FixedUpdate();
                    break;
            }
        }
    }
    if (list.holes > 0) Compact(phase);
}

// Closes the holes in place and keeps the call order. Each survivor's stored index must move with
// it: in [A, null, B], B goes from index 2 to 1. Writing during the loop works because the write
// position never passes the read position.
void RuntimeImpl::Compact(int phase) {
    PhaseList& list = phases[phase];
    if (list.walking > 0) return;
    std::size_t out = 0;
    for (Component* component : list.items) {
        if (component == nullptr) continue;
        component->phaseIndex_[phase] = static_cast<std::int32_t>(out);
        list.items[out++] = component;
    }
    list.items.resize(out);
    list.holes = 0;
}

void RuntimeImpl::AddToPhases(Component& component) {
    for (int phase = 0; phase < 3; ++phase) {
        // An index of 0 or more means the component is already in that list; adding it twice would
        // call it twice per frame.
        if ((component.phases_ & kPhaseBitOf[phase]) == 0 || component.phaseIndex_[phase] >= 0) continue;
        PhaseList& list = phases[phase];
        component.phaseIndex_[phase] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&component);
    }
}

// The stored index finds the entry without a search. The entry is set to null instead of erased,
// since erasing would shift the components after it under a running walk.
void RuntimeImpl::RemoveFromPhases(Component& component) {
    for (int phase = 0; phase < 3; ++phase) {
        const std::int32_t index = component.phaseIndex_[phase];
        if (index < 0) continue;
        PhaseList& list = phases[phase];
        list.items[static_cast<std::size_t>(index)] = nullptr;
        ++list.holes;
        component.phaseIndex_[phase] = -1;
    }
    // Many holes and nobody walking: tidy now rather than at the next walk.
    for (int phase = 0; phase < 3; ++phase) {
        // For example, 65 holes among 129 entries are compacted, while 65 among 130 are left for
        // the next walk.
        if (phases[phase].holes > 64 && phases[phase].holes * 2 > phases[phase].items.size()) Compact(phase);
    }
}

// The one place that decides whether a component should be active. It does nothing when the state
// already matches, so callers change a flag first and then call it, as often as they like.
void RuntimeImpl::RefreshComponent(Component& component) {
    const bool wanted = component.enabled_ && component.awoken_ && !component.destroyed_ &&
                        component.gameObject_->activeInHierarchy_;
    if (wanted == component.active_) return;
    if (wanted) {
        Activate(component);
    } else {
        Deactivate(component);
    }
}

// A component that has not started yet waits in pendingStarts and joins the phase lists only after
// Start, so no Update comes before it. OnEnable runs right away, ahead of Start.
void RuntimeImpl::Activate(Component& component) {
    component.active_ = true;
    if (component.started_) {
        AddToPhases(component);
    } else if ((component.phases_ & (kPerFramePhases | detail::kPhaseStart)) == 0) {
        // Nothing to start and nothing to call per frame: it never enters a list.
        component.started_ = true;
    } else if (!component.startQueued_) {
        // Prevents a second queue entry when the component is disabled and enabled again before
        // its Start.
        component.startQueued_ = true;
        pendingStarts.emplace_back(&component);
    }
    component.OnEnable();
}

// The flag and the lists are updated before OnDisable, so a RefreshComponent made from inside that
// callback compares against the new state.
void RuntimeImpl::Deactivate(Component& component) {
    component.active_ = false;
    RemoveFromPhases(component);
    component.OnDisable();
}

void RuntimeImpl::RunPendingStarts() {
    // Start may add components whose Start then runs in this same pass.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        // A copy, because Start may queue more components and so reallocate pendingStarts. As a
        // Ref it also shows afterwards whether the component destroyed itself.
        const Ref<Component> entry = pendingStarts[i];
        Component* component = entry.get();
        if (component == nullptr) continue;
        component->startQueued_ = false;
        // A component disabled before its Start is queued again when it is next enabled.
        if (!component->active_ || component->started_) continue;
        // Set before the call, so a component that disables and enables itself inside Start goes
        // straight to the phase lists and is not queued for a second Start.
        component->started_ = true;
        component->Start();
        if (entry && component->active_) AddToPhases(*component);
    }
    pendingStarts.clear();
}

// Marks a subtree whose callbacks are running. DestroyImmediately asserts against objects in it,
// because freeing them would pull them from under the loop further up the stack. Guards are
// scoped, so the last root pushed is the one popped.
RuntimeImpl::WalkGuard::WalkGuard(RuntimeImpl& r, const GameObject* root) : runtime(r) {
    runtime.walkedRoots.push_back(root);
}

RuntimeImpl::WalkGuard::~WalkGuard() {
    runtime.walkedRoots.pop_back();
}

bool RuntimeImpl::InWalkedSubtree(const GameObject& object) const {
    for (const GameObject* root : walkedRoots) {
        if (object.transform().IsChildOf(root->transform())) return true;
    }
    return false;
}

// An object is active when its own flag and its parent's state are both true. If the result is
// unchanged, the walk stops here, since nothing changes for the children either: switching off a
// child of an inactive parent runs no callbacks.
void RuntimeImpl::PropagateActive(GameObject& object, bool parentActive) {
    const bool now = parentActive && object.activeSelf_;
    if (now == object.activeInHierarchy_) return;
    WalkGuard guard(*this, &object);
    object.activeInHierarchy_ = now;
    if (!now) {
        // Routines stop when their object goes inactive, and before the OnDisable calls. Disabling
        // just the component goes through Deactivate, which leaves its routines running.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            if (component.startedRoutines_) routines.StopAllOf(&component);
        }
    }
    // Indices, not iterators: OnEnable may add components (which then awake on their own).
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // Awake runs once, the first time the object is active, and OnEnable follows for the same
        // component before the next one is visited. A component added by a callback has awoken in
        // Attach, so the loop passes over it without effect.
        if (now && !component.awoken_ && !object.destroying_) {
            component.awoken_ = true;
            component.Awake();
        }
        RefreshComponent(component);
    }
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.children_.size(); ++i) {
        // A callback above may have changed this child's own state already; it then returns at once.
        PropagateActive(*t.children_[i], object.activeInHierarchy_);
    }
}

// The flag makes later RequestDestroy calls for the same object do nothing. Each queue entry fills
// one of its two Refs and leaves the other empty.
void RuntimeImpl::QueueDestroy(GameObject& object) {
    object.destroyQueued_ = true;
    destroyQueue.push_back({Ref<GameObject>(&object), {}});
}

void RuntimeImpl::QueueDestroy(Component& component) {
    component.destroyQueued_ = true;
    destroyQueue.push_back({{}, Ref<Component>(&component)});
}

void RuntimeImpl::FlushDestroyQueue() {
    // OnDestroy may destroy more; those go in the same flush.
    while (!destroyQueue.empty()) {
        // The batch is moved out because callbacks may push to destroyQueue while it is being
        // walked; the outer loop then picks those up.
        std::vector<PendingDestroy> batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (const PendingDestroy& entry : batch) {
            // Both Refs read as null when the target went with something earlier in the batch,
            // such as its parent, and the entry is then skipped.
            if (GameObject* object = entry.object.get()) {
                DestroyObjectNow(*object);
            } else if (Component* component = entry.component.get()) {
                DestroyComponentNow(*component);
            }
        }
    }
}

namespace {
// Visits a parent before its children and reads the child count anew at each step, since fn may
// run callbacks that change it.
template <class Fn>
void ForSubtree(GameObject& object, Fn& fn) {
    fn(object);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) ForSubtree(t.GetChild(i)->gameObject(), fn);
}
}  // namespace

// Works in three passes over the subtree: mark, disable, then OnDestroy. The OnDisable calls for
// the whole subtree thus come before the first OnDestroy, and a component can still reach its
// siblings and children in both. Marking first also makes a repeated destroy of these objects a
// no-op and keeps Attach from waking components added to them.
void RuntimeImpl::DestroyObjectNow(GameObject& object) {
    if (object.destroying_) return;
    {
        WalkGuard guard(*this, &object);
        auto mark = [this](GameObject& o) {
            o.destroying_ = true;
            for (auto& component : o.components_) {
                component->destroyed_ = true;
                if (component->startedRoutines_) routines.StopAllOf(component.get());
            }
        };
        ForSubtree(object, mark);
        auto disable = [this](GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) RefreshComponent(*o.components_[i]);
        };
        ForSubtree(object, disable);
        auto destroy = [](GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& component = *o.components_[i];
                // A component on an object that was never active had no Awake, so it gets no
                // OnDestroy.
                if (component.awoken_) component.OnDestroy();
            }
        };
        ForSubtree(object, destroy);
    }
    // The owner list is looked up only after the callbacks, which may have changed it.
    Transform* parent = object.transform().parent();
    std::vector<std::unique_ptr<GameObject>>& siblings =
        parent != nullptr ? parent->children_ : object.scene().roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const std::unique_ptr<GameObject>& p) { return p.get() == &object; });
    WUMPETS_ASSERT(it != siblings.end());
    // Ownership is taken out and the empty slot erased first, so the destructors run when the list
    // is already consistent. Freeing the object also frees its subtree, which its Transform owns.
    std::unique_ptr<GameObject> holder = std::move(*it);
    siblings.erase(it);
    holder.reset();
}

void RuntimeImpl::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    GameObject& owner = *component.gameObject_;
    {
        WalkGuard guard(*this, &owner);
        // Must come before RefreshComponent, which sees the flag and then deactivates the
        // component, running OnDisable ahead of OnDestroy.
        component.destroyed_ = true;
        if (component.startedRoutines_) routines.StopAllOf(&component);
        RefreshComponent(component);
        if (component.awoken_) component.OnDestroy();
    }
    auto it =
        std::find_if(owner.components_.begin(), owner.components_.end(),
                     [&component](const std::unique_ptr<Component>& p) { return p.get() == &component; });
    WUMPETS_ASSERT(it != owner.components_.end());
    std::unique_ptr<Component> holder = std::move(*it);
    owner.components_.erase(it);
    holder.reset();
}

void RuntimeImpl::DestroyAllIn(Scene& scene) {
    // Objects made by OnDestroy of the ones going are destroyed too; the bound stops a pathological loop.
    for (int round = 0; round < 16 && !scene.roots_.empty(); ++round) {
        // Refs, because destroying one root may take others with it; those then read as null.
        std::vector<Ref<GameObject>> roots;
        for (const auto& root : scene.roots_) roots.emplace_back(root.get());
        for (const Ref<GameObject>& root : roots) {
            if (GameObject* object = root.get()) DestroyObjectNow(*object);
        }
    }
}

const RuntimeImpl::SceneEntry* RuntimeImpl::FindScene(std::string_view name) const {
    for (const SceneEntry& entry : scenes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const RuntimeImpl::SceneEntry* RuntimeImpl::FindScene(int buildIndex) const {
    for (const SceneEntry& entry : scenes) {
        if (entry.buildIndex == buildIndex) return &entry;
    }
    return nullptr;
}

void RuntimeImpl::ApplyPendingLoad() {
    if (!loadPending) return;
    // Cleared before the load, so a request made by an OnDestroy or by the scene builder is kept
    // for the end of the next frame. A name that is not registered ends the request and leaves the
    // current scene in place.
    loadPending = false;
    const SceneEntry* entry = FindScene(pendingLoad);
    if (entry == nullptr) return;
    // FindScene points into the scenes vector. Callbacks run while unloading or building may
    // register scenes and move its entries, so the load works on a copy.
    const SceneEntry copy = *entry;
    UnloadActiveScene();
    BuildScene(copy);
}

// Objects in the persistent scene are left alone, which is how they survive a load.
void RuntimeImpl::UnloadActiveScene() {
    DestroyAllIn(*activeScene);
    routines.Collect();
}

// The new scene becomes active before the builder runs, so CreateObject places objects in it. When
// sceneLoaded fires, active objects have had Awake and OnEnable; queued Starts wait for the next
// RunPendingStarts.
void RuntimeImpl::BuildScene(const SceneEntry& entry) {
    activeScene = std::make_unique<Scene>(entry.name, entry.buildIndex);
    Log::Debug("SceneManager: loading '" + entry.name + "'");
    if (entry.build) entry.build();
    sceneLoaded.Invoke(*activeScene);
}

bool RuntimeImpl::LoadSceneNow(std::string_view name) {
    WUMPETS_ASSERT(!inFrame);
    const SceneEntry* entry = FindScene(name);
    if (entry == nullptr) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    const SceneEntry copy = *entry;
    // An immediate load overrides a request still waiting. Clearing it before the unload keeps a
    // request that is made during the load itself.
    loadPending = false;
    UnloadActiveScene();
    BuildScene(copy);
    return true;
}

// Gathers the components of both scenes first, so fn may create or destroy objects freely; new
// components are not called. Disabled components are called too, provided they have awoken.
template <class Fn>
void RuntimeImpl::ForEachComponent(Fn&& fn) {
    std::vector<Ref<Component>> components;
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) CollectComponents(*root, components);
    }
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        if (component != nullptr && component->awoken_ && !component->destroyed_) fn(*component);
    }
}

// The active scene owns the new root; the caller gets a plain pointer. The object is linked to the
// scene before PropagateActive, so callbacks run from there find it in place.
GameObject* RuntimeImpl::CreateObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->scene_ = activeScene.get();
    activeScene->roots_.push_back(std::move(object));
    PropagateActive(*raw, true);
    return raw;
}

// The Transform must be the first component, because ReplaceTransform overwrites slot 0. Awake is
// not called here but by the PropagateActive that first activates the object.
void RuntimeImpl::AdoptFirstTransform(GameObject& object, std::unique_ptr<Transform> transform) {
    transform->gameObject_ = &object;
    transform->name = object.name;
    object.transform_ = transform.get();
    object.components_.push_back(std::move(transform));
}

void RuntimeImpl::Attach(GameObject& object, std::unique_ptr<Component> component, std::uint8_t phaseMask) {
    Component* raw = component.get();
    raw->gameObject_ = &object;
    raw->phases_ = phaseMask;
    raw->name = object.name;
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy_ && !object.destroying_) {
        // Awake may destroy its own component, so raw is used again only if the Ref still
        // resolves.
        Ref<Component> alive(raw);
        raw->awoken_ = true;
        raw->Awake();
        if (alive) RefreshComponent(*raw);
    }
}

void RuntimeImpl::ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement,
                                   std::uint8_t phaseMask) {
    Transform* old = object.transform_;
    // The phase lists hold plain pointers, so the old Transform must leave them before it is freed
    // below. It gets no OnDisable or OnDestroy.
    if (old->active_) RemoveFromPhases(*old);
    replacement->phases_ = phaseMask;
    replacement->gameObject_ = &object;
    replacement->name = object.name;
    replacement->parent_ = old->parent_;
    replacement->children_ = std::move(old->children_);
    replacement->localPosition_ = old->localPosition_;
    replacement->localRotation_ = old->localRotation_;
    replacement->localScale_ = old->localScale_;
    // The children still point at the old Transform as their parent and would dangle once it is
    // freed.
    for (auto& child : replacement->children_) child->transform_->parent_ = replacement.get();
    Transform* raw = replacement.get();
    // Frees the old Transform, so nothing may read it from here on; its state was moved over
    // above.
    object.components_[0] = std::move(replacement);
    object.transform_ = raw;
    if (object.activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        RefreshComponent(*raw);
    }
}

// Only ownership moves to the persistent scene: no callbacks run and the object's address stays
// the same. A root already there is left as it is.
void RuntimeImpl::KeepAcrossLoads(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad: '" + object.name + "' is not a root object; nothing changed");
        return;
    }
    Scene& from = object.scene();
    if (&from == persistentScene.get()) return;
    for (auto it = from.roots_.begin(); it != from.roots_.end(); ++it) {
        if (it->get() != &object) continue;
        std::unique_ptr<GameObject> holder = std::move(*it);
        from.roots_.erase(it);
        persistentScene->roots_.push_back(std::move(holder));
        object.scene_ = persistentScene.get();
        return;
    }
}

void RuntimeImpl::RequestDestroy(GameObject* object) {
    if (object == nullptr || object->destroyQueued_ || object->destroying_) return;
    QueueDestroy(*object);
}

void RuntimeImpl::RequestDestroy(Component* component) {
    if (component == nullptr || component->destroyQueued_ || component->destroyed_) return;
    // The Transform owns the child objects, so freeing it alone would take the whole subtree below
    // with it.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("Destroy: the Transform of '" + component->name +
                   "' cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    QueueDestroy(*component);
}

// The object and its subtree are freed before this returns, so the caller's plain pointers to them
// are dead afterwards.
void RuntimeImpl::DestroyImmediately(GameObject* object) {
    if (object == nullptr || object->destroying_) return;
    WUMPETS_ASSERT(!InWalkedSubtree(*object));
    DestroyObjectNow(*object);
    routines.Collect();
}

void RuntimeImpl::DestroyImmediately(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("DestroyImmediate: the Transform of '" + component->name +
                   "' cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    WUMPETS_ASSERT(!InWalkedSubtree(component->gameObject()));
    DestroyComponentNow(*component);
    routines.Collect();
}

void RuntimeImpl::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    // Name and index must each be unique, so one registration can replace two: with ("A", 0) and
    // ("B", 1) present, adding ("B", 0) removes both.
    const auto clash = [&](const SceneEntry& e) { return e.name == name || e.buildIndex == buildIndex; };
    if (std::any_of(scenes.begin(), scenes.end(), clash)) {
        Log::Warning("SceneManager: scene '" + name + "' (index " + std::to_string(buildIndex) +
                     ") replaces an earlier registration");
        std::erase_if(scenes, clash);
    }
    scenes.push_back({std::move(name), buildIndex, std::move(build)});
}

// A later request in the same frame replaces an earlier one. The name is looked up only when the
// load is applied, so the scene may be registered after the request.
bool RuntimeImpl::RequestLoad(std::string_view name) {
    pendingLoad = std::string(name);
    loadPending = true;
    return true;
}

}  // namespace detail

// Holes are subtracted, so the count is right even during a walk. Components still waiting for
// Start are not in the list and do not count.
std::size_t Runtime::updateCount() const {
    const auto& list = impl_->phases[kUpdate];
    return list.items.size() - list.holes;
}
std::size_t Runtime::lateUpdateCount() const {
    const auto& list = impl_->phases[kLateUpdate];
    return list.items.size() - list.holes;
}
std::size_t Runtime::fixedUpdateCount() const {
    const auto& list = impl_->phases[kFixedUpdate];
    return list.items.size() - list.holes;
}

void Runtime::NotifyApplicationPause(bool paused) {
    impl_->ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::NotifyApplicationFocus(bool focused) {
    impl_->ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// Only tells the components; it does not set quitRequested.
void Runtime::NotifyApplicationQuit() {
    impl_->ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

void RunFrame() {
    Runtime::Current().RunFrame();
}

}  // namespace engine
