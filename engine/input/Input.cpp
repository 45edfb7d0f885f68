/*
 * Queues input events and turns them, once per frame, into the state that the Input queries read.
 * Process clears the last frame's presses and releases, applies the queued events in order, holds
 * back a release that came in the frame of its press, and builds the frame's touches. Mouse
 * buttons and the wheel also produce touches, so touch code works with a mouse. The queries go
 * through Fresh, which calls Update: the first call in a frame does the work and later ones see
 * the same result. A hook on the runtime calls Update too, so frames without a query are still
 * processed.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kMouseButtons = 3;
// Each of the two pan touches lies this far from the pointer, so they are 100 apart.
constexpr float kPanHalfSpread = 50.0f;
constexpr float kPinchBaseSpread = 200.0f;

enum class Source : std::uint8_t { Finger, Mouse, Pan };

// A touch followed over several frames. `finger` is the id from the event (or 0 and 1 for the left
// and right pan touch), while touch.fingerId is the small number shown to the game. `frameStart`
// is where the touch was when the frame began, or where it was pressed, and gives the frame's
// movement.
struct TrackedTouch {
    Touch touch;
    Source source = Source::Finger;
    std::int64_t finger = 0;
    Vector2 frameStart;
    bool beganThisFrame = false;
};

// What a press or release belongs to, so a release queued in the frame of its press waits a frame.
struct Entity {
    int kind = 0;  // 1 finger, 2 mouse button, 3 key, 4 pad button
    std::int64_t id = 0;
    // Compares the kind first, so finger 1 and key 1 remain different entries in a set.
    bool operator<(const Entity& other) const {
        return kind != other.kind ? kind < other.kind : id < other.id;
    }
};

// The held sets last across frames until a release, while the down and up sets, scroll and text
// describe a single frame and are cleared by StartFrame. Events wait in `queue` between frames.
struct InputState {
    std::vector<InputEvent> queue;
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> frameTouches;
    std::set<int> keysHeld, keysDown, keysUp;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse;
    Vector2 scroll;
    std::string text;
    // Held pad buttons as (controller, button); the merged sets answer for any controller.
    std::set<std::pair<std::int64_t, int>> padPressed;
    std::set<int> padHeld, padDown, padUp;
    std::map<std::int64_t, PadKind> pads;
    PadKind lastPadKind = PadKind::Unknown;
    bool lastPressWasPad = false;
    // Starts below any real frame number, so that frame 0 is processed too.
    std::int64_t processedFrame = -1;
    float wheelPinchPixels = 60.0f;
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsLive(const TrackedTouch& t) {
    return t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
}

// With ids 0 and 2 in use this gives 1. Touches that ended this frame are still tracked and keep
// their id, so a new touch cannot share it within the frame.
int LowestFreeFingerId(const InputState& state) {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(state.tracked.begin(), state.tracked.end(),
                                      [&](const TrackedTouch& t) { return t.touch.fingerId == id; });
        if (!used) return id;
    }
}

bool AnyLive(const InputState& state, Source source) {
    return std::any_of(state.tracked.begin(), state.tracked.end(),
                       [&](const TrackedTouch& t) { return t.source == source && IsLive(t); });
}

// Skips ended touches, so a finger that lifts and lands again in one frame gets a new touch. The
// pointer is valid until `tracked` next grows or shrinks.
TrackedTouch* FindFinger(InputState& state, std::int64_t finger) {
    for (TrackedTouch& t : state.tracked) {
        if (t.source == Source::Finger && t.finger == finger && IsLive(t)) return &t;
    }
    return nullptr;
}

// Movement is measured from the press position, so moves later in the same frame still show in the
// delta.
void Begin(InputState& state, Source source, std::int64_t finger, Vector2 position) {
    TrackedTouch t;
    t.source = source;
    t.finger = finger;
    t.touch.fingerId = LowestFreeFingerId(state);
    t.touch.position = position;
    t.touch.phase = TouchPhase::Began;
    t.frameStart = position;
    t.beganThisFrame = true;
    state.tracked.push_back(t);
}

void MoveTo(TrackedTouch& t, Vector2 position) {
    t.touch.position = position;
    // A touch that began this frame stays Began even when it moves; otherwise the game would miss
    // its start.
    if (t.touch.phase == TouchPhase::Stationary) t.touch.phase = TouchPhase::Moved;
}

void EndAll(InputState& state, Source source, TouchPhase phase) {
    for (TrackedTouch& t : state.tracked) {
        if (t.source == source && IsLive(t)) t.touch.phase = phase;
    }
}

// A release in the frame its press arrived: true when the touch or button began this frame.
bool EndsTooSoon(InputState& state, const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::FingerUp:
        case T::FingerCancel: {
            const TrackedTouch* t = FindFinger(state, e.finger);
            return t != nullptr && t->beganThisFrame;
        }
        case T::MouseUp:
            return e.button >= 0 && e.button < kMouseButtons &&
                   state.mouseDown[static_cast<std::size_t>(e.button)];
        case T::KeyUp:
            return state.keysDown.count(static_cast<int>(e.key)) != 0;
        case T::PadUp:
            // padDown is merged over all controllers, so padPressed is asked as well: a release
            // waits if its own controller has the button down.
            return state.padDown.count(static_cast<int>(e.padButton)) != 0 &&
                   state.padPressed.count({e.pad, static_cast<int>(e.padButton)}) != 0;
        default:
            return false;
    }
}

bool EntityOf(const InputEvent& e, Entity& entity) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
        case T::FingerCancel:
            entity = {1, e.finger};
            return true;
        case T::MouseDown:
        case T::MouseUp:
            entity = {2, e.button};
            return true;
        case T::KeyDown:
        case T::KeyUp:
            entity = {3, static_cast<int>(e.key)};
            return true;
        case T::PadDown:
        case T::PadUp:
            // Packs controller and button into one number: controller 2, button 5 gives 133. Pairs
            // stay distinct as long as button values are below 64.
            entity = {4, e.pad * 64 + static_cast<int>(e.padButton)};
            return true;
        // Moves of the mouse, the wheel, text, focus and controllers coming or going belong to no
        // press and are not held back.
        default:
            return false;
    }
}

void ApplyMouseDown(InputState& state, const InputEvent& e) {
    if (e.button < 0 || e.button >= kMouseButtons) return;
    const auto b = static_cast<std::size_t>(e.button);
    state.mouse = e.position;
    // A second press without a release updates the pointer but gives no new down flag or touch.
    if (state.mouseHeld[b]) return;
    state.mouseHeld[b] = true;
    state.mouseDown[b] = true;
    const bool fingers = AnyLive(state, Source::Finger);
    // Button 0 acts as one finger, button 1 as two fingers side by side, and button 2 makes no
    // touch. Real fingers take precedence, and a mouse touch and a pan do not run together.
    if (e.button == 0 && !fingers && !AnyLive(state, Source::Pan)) {
        Begin(state, Source::Mouse, 0, e.position);
    } else if (e.button == 1 && !fingers && !AnyLive(state, Source::Mouse)) {
        // A press at x = 300 puts the touches at 250 and 350. The ids 0 and 1 tell ApplyMouseMove
        // which side each one keeps.
        Begin(state, Source::Pan, 0, e.position - Vector2(kPanHalfSpread, 0.0f));
        Begin(state, Source::Pan, 1, e.position + Vector2(kPanHalfSpread, 0.0f));
    }
}

void ApplyMouseUp(InputState& state, const InputEvent& e) {
    if (e.button < 0 || e.button >= kMouseButtons) return;
    const auto b = static_cast<std::size_t>(e.button);
    state.mouse = e.position;
    // Also reached after a focus loss, which has already released the button; a late release then
    // sets no second up flag.
    if (!state.mouseHeld[b]) return;
    state.mouseHeld[b] = false;
    state.mouseUp[b] = true;
    if (e.button == 0) {
        for (TrackedTouch& t : state.tracked) {
            // Moves the touch before ending it, so its last delta includes the way to the release
            // point.
            if (t.source == Source::Mouse && IsLive(t)) MoveTo(t, e.position);
        }
        EndAll(state, Source::Mouse, TouchPhase::Ended);
    } else if (e.button == 1) {
        EndAll(state, Source::Pan, TouchPhase::Ended);
    }
}

void ApplyMouseMove(InputState& state, Vector2 position) {
    state.mouse = position;
    for (TrackedTouch& t : state.tracked) {
        if (!IsLive(t)) continue;
        if (t.source == Source::Mouse) MoveTo(t, position);
        if (t.source == Source::Pan) {
            // Both touches shift by the same amount, so their distance stays 100 and the gesture
            // reads as a pan without any pinch.
            const float side = t.finger == 0 ? -kPanHalfSpread : kPanHalfSpread;
            MoveTo(t, position + Vector2(side, 0.0f));
        }
    }
}

// Lets go of everything held, as releases may not arrive while the window has no focus. Keys and
// buttons are reported as released this frame; touches end as Canceled, which lets the game tell
// them from a finished tap.
void ApplyFocusLost(InputState& state) {
    for (TrackedTouch& t : state.tracked) {
        if (IsLive(t)) t.touch.phase = TouchPhase::Canceled;
    }
    for (int key : state.keysHeld) state.keysUp.insert(key);
    state.keysHeld.clear();
    for (int button : state.padHeld) state.padUp.insert(button);
    state.padHeld.clear();
    state.padPressed.clear();
    for (std::size_t b = 0; b < kMouseButtons; ++b) {
        if (state.mouseHeld[b]) state.mouseUp[b] = true;
        state.mouseHeld[b] = false;
    }
}

// The merged held set follows the per-controller one: a button is held while any controller holds it.
void RefreshPadButton(InputState& state, int button) {
    // Call this after padPressed has changed. If two controllers hold a button and one lets go,
    // the button stays held and no release is reported; that comes when the second lets go.
    bool held = false;
    for (const auto& [pad, pressed] : state.padPressed) held = held || pressed == button;
    const bool was = state.padHeld.count(button) != 0;
    if (held && !was) {
        state.padHeld.insert(button);
        state.padDown.insert(button);
    } else if (!held && was) {
        state.padHeld.erase(button);
        state.padUp.insert(button);
    }
}

void ApplyPad(InputState& state, const InputEvent& e) {
    using T = InputEvent::Type;
    const int button = static_cast<int>(e.padButton);
    switch (e.type) {
        case T::PadDown:
            // Count and anything above it is not a real button, so it neither enters the sets nor
            // changes which device was pressed last.
            if (e.padButton >= PadButton::Count) return;
            state.padPressed.insert({e.pad, button});
            state.lastPressWasPad = true;
            // A press from a controller that was not announced leaves the last known kind in
            // place.
            if (auto known = state.pads.find(e.pad); known != state.pads.end())
                state.lastPadKind = known->second;
            RefreshPadButton(state, button);
            break;
        case T::PadUp:
            if (e.padButton >= PadButton::Count) return;
            state.padPressed.erase({e.pad, button});
            RefreshPadButton(state, button);
            break;
        case T::PadAdded:
            state.pads[e.pad] = e.padKind;
            state.lastPadKind = e.padKind;
            break;
        case T::PadRemoved: {
            state.pads.erase(e.pad);
            // Collected first, because erasing from padPressed inside the loop over it would
            // invalidate the iterator. Each button then goes through RefreshPadButton and is
            // reported as released unless another controller holds it.
            std::vector<int> released;
            for (const auto& [pad, pressed] : state.padPressed)
                if (pad == e.pad) released.push_back(pressed);
            for (int pressed : released) {
                state.padPressed.erase({e.pad, pressed});
                RefreshPadButton(state, pressed);
            }
            if (state.pads.empty()) state.lastPressWasPad = false;
            break;
        }
        default:
            break;
    }
}

// Applies one event to the state. The vertical wheel turn is also summed in `wheelY`, from which
// Process builds the pinch after the last event.
void Apply(InputState& state, const InputEvent& e, float& wheelY) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::FingerDown:
            // A press for a finger that is already down counts as a move, so one finger has at
            // most one live touch.
            if (TrackedTouch* t = FindFinger(state, e.finger)) {
                MoveTo(*t, e.position);
                break;
            }
            // A real finger takes over from the mouse's stand-in touches.
            EndAll(state, Source::Mouse, TouchPhase::Canceled);
            EndAll(state, Source::Pan, TouchPhase::Canceled);
            Begin(state, Source::Finger, e.finger, e.position);
            break;
        case T::FingerMove:
            if (TrackedTouch* t = FindFinger(state, e.finger)) MoveTo(*t, e.position);
            break;
        case T::FingerUp:
        case T::FingerCancel:
            if (TrackedTouch* t = FindFinger(state, e.finger)) {
                // Sets the position directly, since the phase is replaced on the next line; the
                // delta is worked out later from the position alone.
                t->touch.position = e.position;
                t->touch.phase = e.type == T::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case T::MouseMove:
            ApplyMouseMove(state, e.position);
            break;
        case T::MouseDown:
            ApplyMouseDown(state, e);
            break;
        case T::MouseUp:
            ApplyMouseUp(state, e);
            break;
        case T::MouseWheel:
            state.scroll += e.wheel;
            wheelY += e.wheel.y;
            break;
        case T::KeyDown:
            // Key repeat sends further presses while the key is held; insert then reports nothing
            // new, so GetKeyDown stays true for one frame only.
            if (state.keysHeld.insert(static_cast<int>(e.key)).second)
                state.keysDown.insert(static_cast<int>(e.key));
            state.lastPressWasPad = false;
            break;
        case T::KeyUp:
            // A release of a key that is not held, as after a focus loss, is ignored.
            if (state.keysHeld.erase(static_cast<int>(e.key)) != 0)
                state.keysUp.insert(static_cast<int>(e.key));
            break;
        case T::Text:
            state.text += e.text;
            break;
        case T::FocusLost:
            ApplyFocusLost(state);
            break;
        case T::PadDown:
        case T::PadUp:
        case T::PadAdded:
        case T::PadRemoved:
            ApplyPad(state, e);
            break;
    }
}

// Drops touches that ended in the last frame; they had to stay until now so the game could see
// their final phase. The others become Stationary until an event moves them. This has to run
// before events are applied, or it would wipe their results.
void StartFrame(InputState& state) {
    state.tracked.erase(std::remove_if(state.tracked.begin(), state.tracked.end(),
                                       [](const TrackedTouch& t) { return !IsLive(t); }),
                        state.tracked.end());
    for (TrackedTouch& t : state.tracked) {
        t.frameStart = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vector2::zero;
        t.beganThisFrame = false;
    }
    state.keysDown.clear();
    state.keysUp.clear();
    state.padDown.clear();
    state.padUp.clear();
    state.mouseDown.fill(false);
    state.mouseUp.fill(false);
    state.scroll = Vector2::zero;
    state.text.clear();
}

// The wheel as a pinch of two touches about the pointer, present only in the frame of the turn.
void AddWheelPinch(InputState& state, float wheelY, float dt) {
    // One notch up at 60 pixels gives a spread of 260 and a delta of 30 on each side, so the
    // touches went from 200 apart to 260. One notch down also ends at 260, but comes from 320.
    // Using the absolute value keeps the spread at 200 or more, so the touches cannot cross.
    const float change = wheelY * state.wheelPinchPixels;
    const float spread = kPinchBaseSpread + std::fabs(change);
    const Vector2 side(spread * 0.5f, 0.0f);
    const Vector2 delta(change * 0.5f, 0.0f);
    Touch left;
    // Ids 0 and 1 are free, as Process calls this when no touch is tracked. The pair is added to
    // frameTouches alone, so it has no Began or Ended phase.
    left.fingerId = 0;
    left.position = state.mouse - side;
    left.deltaPosition = -delta;
    left.deltaTime = dt;
    left.phase = TouchPhase::Moved;
    Touch right = left;
    right.fingerId = 1;
    right.position = state.mouse + side;
    right.deltaPosition = delta;
    state.frameTouches.push_back(left);
    state.frameTouches.push_back(right);
}

// Builds one frame. A key pressed and released between two frames shows as down in this frame and
// as up in the next, so a short tap is not lost.
void Process(InputState& state) {
    StartFrame(state);
    std::vector<InputEvent> events = std::move(state.queue);
    state.queue.clear();
    std::vector<InputEvent> later;
    std::set<Entity> deferred;
    float wheelY = 0.0f;
    for (InputEvent& e : events) {
        Entity entity;
        const bool owned = EntityOf(e, entity);
        // Once one event of a finger, button or key waits, its later ones wait too, which keeps
        // their order. For down, up, down in one frame, the first down is applied and the other
        // two events go to the next frame.
        if (owned && (deferred.count(entity) != 0 || EndsTooSoon(state, e))) {
            deferred.insert(entity);
            later.push_back(std::move(e));
            continue;
        }
        Apply(state, e, wheelY);
    }
    // The queue is empty here, so the waiting events stand ahead of those that arrive for the next
    // frame.
    state.queue = std::move(later);

    const float dt = Time::unscaledDeltaTime();
    state.frameTouches.clear();
    for (TrackedTouch& t : state.tracked) {
        // Covers the whole frame, however many moves came in: from 10 over 14 to 20 gives 10.
        t.touch.deltaPosition = t.touch.position - t.frameStart;
        t.touch.deltaTime = dt;
        state.frameTouches.push_back(t.touch);
    }
    // A touch that ended this frame still counts as tracked and suppresses the pinch.
    if (wheelY != 0.0f && state.tracked.empty()) AddWheelPinch(state, wheelY, dt);
    // The first tracked finger also sets the mouse position, so code that reads the mouse follows
    // it. The position stays there after the finger lifts.
    for (const TrackedTouch& t : state.tracked) {
        if (t.source == Source::Finger) {
            state.mouse = t.touch.position;
            break;
        }
    }
}

// The runtime whose read-input point builds the state, so it is built every frame on any backend, looked
// at or not (two unobserved frames must not merge into one).
struct Pump {
    Runtime* runtime = nullptr;
};

Pump& ThePump() {
    static Pump pump;
    return pump;
}

void EnsurePump() {
    Runtime* runtime = Runtime::TryCurrent();
    Pump& pump = ThePump();
    // Hooks each runtime once. Without a runtime there is nothing to hook, and the state is built
    // when a query asks for it.
    if (runtime == nullptr || pump.runtime == runtime) return;
    pump.runtime = runtime;
    runtime->AddFrameHook(FrameHook::ReadInput, [] { Input::Update(); });
}

InputState& Fresh() {
    Input::Update();
    return State();
}

// Answers false for a button number outside 0 to 2 instead of reading past the array.
bool MouseFlag(const std::array<bool, kMouseButtons>& flags, int button) {
    return button >= 0 && button < kMouseButtons && flags[static_cast<std::size_t>(button)];
}
}  // namespace

void Input::Update() {
    InputState& state = State();
    const std::int64_t frame = Time::frameCount();
    EnsurePump();
    // Makes further calls in a frame do nothing, so the down and up flags hold for all readers in
    // it.
    if (state.processedFrame == frame) return;
    if (frame < state.processedFrame) {
        // A new runtime started counting again: nothing held from the old one carries over.
        std::vector<InputEvent> queued = std::move(state.queue);
        // Reset also empties the queue, so the waiting events are moved aside before it and put
        // back after it.
        Input::Reset();
        state.queue = std::move(queued);
        ThePump().runtime = nullptr;
        EnsurePump();
    }
    state.processedFrame = frame;
    Process(state);
}

void Input::QueueEvent(InputEvent event) {
    // A frame count below the processed one means a new runtime, which may have the same address
    // as the old one. Clearing the pointer makes EnsurePump hook it all the same.
    if (State().processedFrame > Time::frameCount()) ThePump().runtime = nullptr;
    EnsurePump();
    State().queue.push_back(std::move(event));
}

void Input::Reset() {
    // The pinch size is a setting and not input, so it outlives a reset.
    const float pinch = State().wheelPinchPixels;
    State() = InputState{};
    State().wheelPinchPixels = pinch;
    // Hooked again on next use; a second hook in the same runtime does nothing, as Update runs once a frame.
    ThePump().runtime = nullptr;
}

void Input::SetWheelPinchPixels(float pixels) {
    State().wheelPinchPixels = pixels;
}

namespace {
// A new runtime also starts with the default pinch.
void Forget() {
    Input::Reset();
    State().wheelPinchPixels = InputState{}.wheelPinchPixels;
}
// Initialising this constant registers the hook before any runtime starts; its value is not read.
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&Forget);
}  // namespace

int Input::touchCount() {
    return static_cast<int>(Fresh().frameTouches.size());
}

Touch Input::GetTouch(int index) {
    const InputState& state = Fresh();
    // The index holds for the current frame alone: the list is rebuilt each frame, so compare with
    // touchCount in the same frame.
    WUMPETS_ASSERT(index >= 0 && index < static_cast<int>(state.frameTouches.size()));
    return state.frameTouches[static_cast<std::size_t>(index)];
}

// The reference stays, but its contents are replaced when the next frame is processed; copy them
// to keep them.
const std::vector<Touch>& Input::touches() {
    return Fresh().frameTouches;
}

Vector3 Input::mousePosition() {
    return Vector3(Fresh().mouse);
}
bool Input::GetMouseButton(int button) {
    return MouseFlag(Fresh().mouseHeld, button);
}
bool Input::GetMouseButtonDown(int button) {
    return MouseFlag(Fresh().mouseDown, button);
}
bool Input::GetMouseButtonUp(int button) {
    return MouseFlag(Fresh().mouseUp, button);
}
Vector2 Input::mouseScrollDelta() {
    return Fresh().scroll;
}

bool Input::GetKey(KeyCode key) {
    return Fresh().keysHeld.count(static_cast<int>(key)) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return Fresh().keysDown.count(static_cast<int>(key)) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return Fresh().keysUp.count(static_cast<int>(key)) != 0;
}
// Counts keys and mouse buttons; pad buttons are not included, and neither are they in anyKeyDown.
bool Input::anyKey() {
    const InputState& state = Fresh();
    return !state.keysHeld.empty() || state.mouseHeld[0] || state.mouseHeld[1] || state.mouseHeld[2];
}
bool Input::anyKeyDown() {
    const InputState& state = Fresh();
    return !state.keysDown.empty() || state.mouseDown[0] || state.mouseDown[1] || state.mouseDown[2];
}
const std::string& Input::inputString() {
    return Fresh().text;
}

bool Input::GetPadButton(PadButton button) {
    return Fresh().padHeld.count(static_cast<int>(button)) != 0;
}
bool Input::GetPadButtonDown(PadButton button) {
    return Fresh().padDown.count(static_cast<int>(button)) != 0;
}
bool Input::GetPadButtonUp(PadButton button) {
    return Fresh().padUp.count(static_cast<int>(button)) != 0;
}
int Input::padCount() {
    return static_cast<int>(Fresh().pads.size());
}
// Keeps its value after the controller is removed, so check padCount to learn whether one is
// connected.
PadKind Input::padKind() {
    return Fresh().lastPadKind;
}
// Turned on by a pad press and off by a key press or when the last controller goes; mouse and
// touch leave it as it is.
bool Input::lastPressWasPad() {
    return Fresh().lastPressWasPad;
}

}  // namespace engine
