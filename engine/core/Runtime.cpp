#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kUpdate = 0;
constexpr int kLateUpdate = 1;
constexpr int kFixedUpdate = 2;
constexpr std::uint8_t kPhaseBitOf[3] = {detail::kPhaseUpdate, detail::kPhaseLateUpdate,
                                         detail::kPhaseFixedUpdate};
constexpr std::uint8_t kPerFramePhases =
    detail::kPhaseUpdate | detail::kPhaseLateUpdate | detail::kPhaseFixedUpdate;

// Resets a flag when the frame leaves by any path.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

struct CounterScope {
    int& counter;
    explicit CounterScope(int& c) : counter(c) { ++counter; }
    ~CounterScope() { --counter; }
};

void CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) out.emplace_back(object.GetComponentAt(i));
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectComponents(t.GetChild(i)->gameObject(), out);
}
}  // namespace

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(std::unique_ptr<FrameClock> clock)
    : clock_(std::move(clock)),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    WUMPETS_ASSERT(current_ == nullptr);
    WUMPETS_ASSERT(clock_ != nullptr);
    current_ = this;
    Time::state_ = {};
}

Runtime::~Runtime() {
    Clear();
    activeScene_.reset();
    persistentScene_.reset();
    Time::state_ = {};
    current_ = nullptr;
}

void Runtime::Clear() {
    WUMPETS_ASSERT(!inFrame_);
    routines_.StopAll();
    routines_.Collect();
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*persistentScene_);
    routines_.StopAll();
    routines_.Collect();
    destroyQueue_.clear();
    pendingStarts_.clear();
    loadPending_ = false;
    creationParents_.clear();
}

Runtime& Runtime::Current() {
    WUMPETS_ASSERT(current_ != nullptr);
    return *current_;
}

void Runtime::SetClock(std::unique_ptr<FrameClock> clock) {
    WUMPETS_ASSERT(clock != nullptr);
    clock_ = std::move(clock);
}

Runtime::HookId Runtime::AddFrameHook(FrameHook point, std::function<void()> hook) {
    const HookId id = nextHookId_++;
    hooks_.emplace(id, std::make_pair(point, std::move(hook)));
    return id;
}

void Runtime::RemoveFrameHook(HookId id) {
    hooks_.erase(id);
}

void Runtime::RunHooks(FrameHook point) {
    std::vector<HookId> ids;
    for (const auto& [id, hook] : hooks_) {
        if (hook.first == point) ids.push_back(id);
    }
    for (HookId id : ids) {
        auto it = hooks_.find(id);
        if (it != hooks_.end()) it->second.second();
    }
}

void Runtime::RunFrame() {
    WUMPETS_ASSERT(!inFrame_);
    FlagScope frame(inFrame_);

    Time::State& time = Time::state_;
    double real = clock_->NextFrameSeconds();
    if (!(real >= 0.0)) real = 0.0;
    ++time.frameCount;
    time.unscaledDeltaTime = real;
    time.unscaledTime += real;
    // The cap is on game time: a hitch at a high time scale must not run a burst of fixed steps.
    time.deltaTime = std::min(real * time.timeScale, time.maximumDeltaTime);
    time.time += time.deltaTime;

    RunHooks(FrameHook::ReadInput);
    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    CallPhase(kUpdate);
    routines_.RunPass(RoutinePass::AfterUpdate);
    CallPhase(kLateUpdate);
    RunHooks(FrameHook::Draw);
    routines_.RunPass(RoutinePass::EndOfFrame);
    FlushDestroyQueue();
    ApplyPendingLoad();
    routines_.Collect();
}

void RunFrame() {
    Runtime::Current().RunFrame();
}

void Runtime::RunFixedSteps() {
    Time::State& time = Time::state_;
    time.fixedAccumulator += time.deltaTime;
    // Never more steps than the longest frame step holds; time beyond that is dropped, so a slow frame
    // slows the game down instead of making the next frame slower still.
    const int maxSteps =
        std::max(1, static_cast<int>(std::ceil(time.maximumDeltaTime / time.fixedDeltaTime - 1e-9)));
    // A small tolerance keeps steps that are whole multiples of the frame step from slipping a frame.
    for (int step = 0; step < maxSteps && time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime; ++step) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        ++time.fixedStepCount;
        {
            FlagScope fixed(time.inFixedStep);
            CallPhase(kFixedUpdate);
            routines_.RunPass(RoutinePass::FixedStep);
        }
    }
    if (time.fixedAccumulator >= time.fixedDeltaTime)
        time.fixedAccumulator = std::fmod(time.fixedAccumulator, time.fixedDeltaTime);
}

void Runtime::CallPhase(int phase) {
    PhaseList& list = phases_[phase];
    {
        CounterScope walking(list.walking);
        // Components enabled during the walk are appended and wait for the next frame.
        const std::size_t count = list.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = list.items[i];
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

void Runtime::Compact(int phase) {
    PhaseList& list = phases_[phase];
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

void Runtime::AddToPhases(Component& component) {
    for (int phase = 0; phase < 3; ++phase) {
        if ((component.phases_ & kPhaseBitOf[phase]) == 0 || component.phaseIndex_[phase] >= 0) continue;
        PhaseList& list = phases_[phase];
        component.phaseIndex_[phase] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&component);
    }
}

void Runtime::RemoveFromPhases(Component& component) {
    for (int phase = 0; phase < 3; ++phase) {
        const std::int32_t index = component.phaseIndex_[phase];
        if (index < 0) continue;
        PhaseList& list = phases_[phase];
        list.items[static_cast<std::size_t>(index)] = nullptr;
        ++list.holes;
        component.phaseIndex_[phase] = -1;
    }
    // Many holes and nobody walking: tidy now rather than at the next walk.
    for (int phase = 0; phase < 3; ++phase) {
        if (phases_[phase].holes > 64 && phases_[phase].holes * 2 > phases_[phase].items.size())
            Compact(phase);
    }
}

std::size_t Runtime::updateCount() const {
    return phases_[kUpdate].items.size() - phases_[kUpdate].holes;
}
std::size_t Runtime::lateUpdateCount() const {
    return phases_[kLateUpdate].items.size() - phases_[kLateUpdate].holes;
}
std::size_t Runtime::fixedUpdateCount() const {
    return phases_[kFixedUpdate].items.size() - phases_[kFixedUpdate].holes;
}

void Runtime::RefreshComponent(Component& component) {
    const bool wanted = component.enabled_ && component.awoken_ && !component.destroyed_ &&
                        component.gameObject_->activeInHierarchy_;
    if (wanted == component.active_) return;
    if (wanted) {
        Activate(component);
    } else {
        Deactivate(component);
    }
}

void Runtime::Activate(Component& component) {
    component.active_ = true;
    if (component.started_) {
        AddToPhases(component);
    } else if ((component.phases_ & (kPerFramePhases | detail::kPhaseStart)) == 0) {
        // Nothing to start and nothing to call per frame: it never enters a list.
        component.started_ = true;
    } else if (!component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.emplace_back(&component);
    }
    component.OnEnable();
}

void Runtime::Deactivate(Component& component) {
    component.active_ = false;
    RemoveFromPhases(component);
    component.OnDisable();
}

void Runtime::RunPendingStarts() {
    // Start may add components whose Start then runs in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        const Ref<Component> entry = pendingStarts_[i];
        Component* component = entry.get();
        if (component == nullptr) continue;
        component->startQueued_ = false;
        // A component disabled before its Start is queued again when it is next enabled.
        if (!component->active_ || component->started_) continue;
        component->started_ = true;
        component->Start();
        if (entry && component->active_) AddToPhases(*component);
    }
    pendingStarts_.clear();
}

Runtime::WalkGuard::WalkGuard(Runtime& r, const GameObject* root) : runtime(r) {
    runtime.walkedRoots_.push_back(root);
}

Runtime::WalkGuard::~WalkGuard() {
    runtime.walkedRoots_.pop_back();
}

bool Runtime::InWalkedSubtree(const GameObject& object) const {
    for (const GameObject* root : walkedRoots_) {
        if (object.transform().IsChildOf(root->transform())) return true;
    }
    return false;
}

void Runtime::PropagateActive(GameObject& object, bool parentActive) {
    const bool now = parentActive && object.activeSelf_;
    if (now == object.activeInHierarchy_) return;
    WalkGuard guard(*this, &object);
    object.activeInHierarchy_ = now;
    if (!now) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            if (component.startedRoutines_) routines_.StopAllOf(&component);
        }
    }
    // Indices, not iterators: OnEnable may add components (which then awake on their own).
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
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

void Runtime::QueueDestroy(GameObject& object) {
    object.destroyQueued_ = true;
    destroyQueue_.push_back({Ref<GameObject>(&object), {}});
}

void Runtime::QueueDestroy(Component& component) {
    component.destroyQueued_ = true;
    destroyQueue_.push_back({{}, Ref<Component>(&component)});
}

void Runtime::FlushDestroyQueue() {
    // OnDestroy may destroy more; those go in the same flush.
    while (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const PendingDestroy& entry : batch) {
            if (GameObject* object = entry.object.get()) {
                DestroyObjectNow(*object);
            } else if (Component* component = entry.component.get()) {
                DestroyComponentNow(*component);
            }
        }
    }
}

namespace {
template <class Fn>
void ForSubtree(GameObject& object, Fn& fn) {
    fn(object);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) ForSubtree(t.GetChild(i)->gameObject(), fn);
}
}  // namespace

void Runtime::DestroyObjectNow(GameObject& object) {
    if (object.destroying_) return;
    {
        WalkGuard guard(*this, &object);
        auto mark = [this](GameObject& o) {
            o.destroying_ = true;
            for (auto& component : o.components_) {
                component->destroyed_ = true;
                if (component->startedRoutines_) routines_.StopAllOf(component.get());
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
                if (component.awoken_) component.OnDestroy();
            }
        };
        ForSubtree(object, destroy);
    }
    Transform* parent = object.transform().parent();
    std::vector<std::unique_ptr<GameObject>>& siblings =
        parent != nullptr ? parent->children_ : object.scene().roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const std::unique_ptr<GameObject>& p) { return p.get() == &object; });
    WUMPETS_ASSERT(it != siblings.end());
    std::unique_ptr<GameObject> holder = std::move(*it);
    siblings.erase(it);
    holder.reset();
}

void Runtime::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    GameObject& owner = *component.gameObject_;
    {
        WalkGuard guard(*this, &owner);
        component.destroyed_ = true;
        if (component.startedRoutines_) routines_.StopAllOf(&component);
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

void Runtime::DestroyAllIn(Scene& scene) {
    // Objects made by OnDestroy of the ones going are destroyed too; the bound stops a pathological loop.
    for (int round = 0; round < 16 && !scene.roots_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& root : scene.roots_) roots.emplace_back(root.get());
        for (const Ref<GameObject>& root : roots) {
            if (GameObject* object = root.get()) DestroyObjectNow(*object);
        }
    }
}

const Runtime::SceneEntry* Runtime::FindScene(std::string_view name) const {
    for (const SceneEntry& entry : scenes_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const Runtime::SceneEntry* Runtime::FindScene(int buildIndex) const {
    for (const SceneEntry& entry : scenes_) {
        if (entry.buildIndex == buildIndex) return &entry;
    }
    return nullptr;
}

void Runtime::ApplyPendingLoad() {
    if (!loadPending_) return;
    loadPending_ = false;
    const SceneEntry* entry = FindScene(pendingLoad_);
    if (entry == nullptr) return;
    const SceneEntry copy = *entry;
    UnloadActiveScene();
    BuildScene(copy);
}

void Runtime::UnloadActiveScene() {
    DestroyAllIn(*activeScene_);
    routines_.Collect();
}

void Runtime::BuildScene(const SceneEntry& entry) {
    activeScene_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    Log::Debug("SceneManager: loading '" + entry.name + "'");
    if (entry.build) entry.build();
    sceneLoaded_.Invoke(*activeScene_);
}

GameObject* Runtime::CreationParent() const {
    for (auto it = creationParents_.rbegin(); it != creationParents_.rend(); ++it) {
        if (GameObject* holder = it->get()) return holder;
    }
    return nullptr;
}

bool Runtime::LoadSceneNow(std::string_view name) {
    WUMPETS_ASSERT(!inFrame_);
    const SceneEntry* entry = FindScene(name);
    if (entry == nullptr) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    const SceneEntry copy = *entry;
    loadPending_ = false;
    UnloadActiveScene();
    BuildScene(copy);
    return true;
}

template <class Fn>
void Runtime::ForEachComponent(Fn&& fn) {
    std::vector<Ref<Component>> components;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) CollectComponents(*root, components);
    }
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        if (component != nullptr && component->awoken_ && !component->destroyed_) fn(*component);
    }
}

void Runtime::NotifyApplicationPause(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::NotifyApplicationFocus(bool focused) {
    ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::NotifyApplicationQuit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
