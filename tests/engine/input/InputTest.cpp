/*
 * Drives the input state with made-up events, one frame at a time, and checks what game code would
 * read in that frame. Events are queued first, RunFrames takes them in, and only then are touches,
 * mouse, keys, pads and navigation actions read. State carries over from frame to frame within a
 * test, so the rows of the frame tables depend on the rows before them and cannot be reordered
 * freely.
 */
#include "engine/input/Input.h"
#include "engine/input/Nav.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"

namespace {

using namespace engine;
using T = InputEvent::Type;

// Gives the tests a running headless engine and short ways to build events. The coordinates go
// straight into the event.
class InputTest : public engine::testing::HeadlessFixture {
protected:
    // Queues the events, runs one frame and reads the state the frame saw.
    void Frame(std::vector<InputEvent> events = {}) {
        // The list is taken by value, so its events can be moved out while the caller's table
        // stays intact.
        for (InputEvent& e : events) Input::QueueEvent(std::move(e));
        RunFrames(1);
    }
    static InputEvent Finger(T type, std::int64_t id, float x, float y) {
        return InputEvent::Finger(type, id, {x, y});
    }
    static InputEvent Mouse(T type, float x, float y, int button = 0) {
        return InputEvent::Mouse(type, {x, y}, button);
    }
    static InputEvent Key(T type, KeyCode key, bool repeat = false) {
        return InputEvent::Key(type, key, repeat);
    }
};

// One frame's events and the touch state expected after them. When count is 0 the last three
// fields are only fillers and are not compared.
struct TouchFrame {
    std::vector<InputEvent> events;
    int count;
    TouchPhase phase;  // of touch 0, when there is one
    Vector2 position;
    Vector2 delta;
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesWithPerFrameMovement) {
    // Movement is summed over the frame: the two moves in the second row end at (130, 180), which
    // is (30, -20) from (100, 200). A lifted finger is still listed for one frame as Ended, with
    // its last movement. A tap inside one frame is spread over two, so that a reader polling once
    // a frame misses neither phase.
    const std::vector<TouchFrame> frames = {
        {{Finger(T::FingerDown, 77, 100, 200)}, 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {{Finger(T::FingerMove, 77, 110, 190), Finger(T::FingerMove, 77, 130, 180)},
         1,
         TouchPhase::Moved,
         {130, 180},
         {30, -20}},
        {{}, 1, TouchPhase::Stationary, {130, 180}, {0, 0}},
        {{Finger(T::FingerUp, 77, 135, 180)}, 1, TouchPhase::Ended, {135, 180}, {5, 0}},
        {{}, 0, TouchPhase::Ended, {}, {}},
        // A tap within one frame still shows Began, then Ended.
        {{Finger(T::FingerDown, 5, 10, 10), Finger(T::FingerUp, 5, 10, 10)},
         1,
         TouchPhase::Began,
         {10, 10},
         {0, 0}},
        {{}, 1, TouchPhase::Ended, {10, 10}, {0, 0}},
        {{}, 0, TouchPhase::Ended, {}, {}},
        {{Finger(T::FingerDown, 6, 50, 50)}, 1, TouchPhase::Began, {50, 50}, {0, 0}},
        {{Finger(T::FingerCancel, 6, 50, 50)}, 1, TouchPhase::Canceled, {50, 50}, {0, 0}},
    };
    int index = 0;
    for (const TouchFrame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        Frame(f.events);
        ASSERT_EQ(Input::touchCount(), f.count);
        if (f.count == 0) continue;
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.phase, f.phase);
        EXPECT_TRUE(touch.position == f.position);
        EXPECT_TRUE(touch.deltaPosition == f.delta);
        // The id is a small number handed out by Input, not the 77, 5 or 6 the events carry.
        EXPECT_EQ(touch.fingerId, 0);
    }
}

TEST_F(InputTest, FingersGetTheLowestFreeIdsAndThePointerFollowsTheFirst) {
    Frame({Finger(T::FingerDown, 900, 10, 10), Finger(T::FingerDown, 901, 20, 20)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The pointer takes the position of finger 900, the first one down.
    EXPECT_TRUE(Vector2(Input::mousePosition()) == Vector2(10, 10));
    // The lifted finger still counts as a touch in this frame; its id is free for the next one.
    Frame({Finger(T::FingerUp, 900, 10, 10)});
    Frame({Finger(T::FingerDown, 902, 30, 30)});
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed by age, not by id: finger 901 moves up to index 0 but keeps id 1, while
    // the new finger 902 comes second with id 0. Code that follows a finger has to compare
    // fingerId, not the index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id is taken again";
}

TEST_F(InputTest, TheLeftButtonIsOneTouchWhileNoFingerIsDown) {
    Frame({Mouse(T::MouseDown, 40, 60)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame({Mouse(T::MouseMove, 45, 70)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(5, 10));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A finger takes over: the mouse's touch is cancelled.
    Frame({Finger(T::FingerDown, 1, 300, 300)});
    // The cancelled mouse touch stays listed for this one frame beside the new finger, hence two
    // touches.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame({Mouse(T::MouseUp, 45, 70)});
    // The button's own state is still reported although its touch was cancelled earlier.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // While a finger is down the mouse makes no touch.
    Frame({Mouse(T::MouseDown, 45, 70)});
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, TheWheelIsAPinchAboutThePointer) {
    Frame({Mouse(T::MouseMove, 500, 400)});
    // Distance between the two touches in the previous frame minus the distance now, so a negative
    // result means they moved apart. The old positions come from position minus deltaPosition. It
    // needs two touches to be present.
    const auto pinch = [] {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        return ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude() -
               (a.position - b.position).magnitude();
    };
    Frame({InputEvent::Wheel({0, 1})});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(pinch(), -60.0f, 1e-3f) << "wheel up spreads the fingers: zoom in";
    // The pointer is the midpoint of the pair, so a zoom stays centred on it.
    EXPECT_TRUE((Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f == Vector2(500, 400));
    EXPECT_TRUE(Input::mouseScrollDelta() == Vector2(0, 1));
    // The made-up touches last one frame and are gone in the next, with no Ended phase in between.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Wheel steps within a frame add up: -1 and -2 make -3, and at 60 units a step the touches
    // close in by 180.
    Frame({InputEvent::Wheel({0, -1}), InputEvent::Wheel({0, -2})});
    EXPECT_NEAR(pinch(), 180.0f, 1e-3f);
}

TEST_F(InputTest, ARightButtonDragIsATwoFingerPan) {
    Frame({Mouse(T::MouseDown, 200, 200, 1)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A move event carries button 0 by default; the pan goes on because the right button is still
    // held. Both touches move by the same (0, 100), so their distance does not change and no zoom
    // is mixed in.
    Frame({Mouse(T::MouseMove, 200, 300)});
    ASSERT_EQ(Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Moved);
        EXPECT_TRUE(Input::GetTouch(i).deltaPosition == Vector2(0, 100));
    }
    Frame({Mouse(T::MouseUp, 200, 300, 1)});
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAreDownHeldAndUp) {
    struct KeyFrame {
        std::vector<InputEvent> events;
        bool down, held, up;
    };
    // A repeat keeps the key held without a second "down". A press and release in one frame are
    // spread over two, as a tap is. The last row sends a default-made event, which must change
    // nothing, and leaves W held for the focus check below.
    const std::vector<KeyFrame> frames = {
        {{Key(T::KeyDown, KeyCode::W)}, true, true, false},
        {{Key(T::KeyDown, KeyCode::W, true)}, false, true, false},
        {{}, false, true, false},
        {{Key(T::KeyUp, KeyCode::W)}, false, false, true},
        {{}, false, false, false},
        // A press and release in one frame: down for a frame, up the next.
        {{Key(T::KeyDown, KeyCode::W), Key(T::KeyUp, KeyCode::W)}, true, true, false},
        {{}, false, false, true},
        {{Key(T::KeyDown, KeyCode::W)}, true, true, false},
        {{InputEvent{}}, false, true, false},
    };
    int index = 0;
    for (const KeyFrame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        Frame(f.events);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::W), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), f.up);
        EXPECT_FALSE(Input::GetKey(KeyCode::S));
    }
    // No KeyUp is ever sent here, so the release must come from the loss of focus.
    InputEvent lost;
    lost.type = T::FocusLost;
    Frame({lost});
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W)) << "losing focus releases what was held";
}

// Two controllers press the same button: it is held while either holds it; pulling one out releases
// only its own presses.
TEST_F(InputTest, PadButtonsAreHeldWhileAnyControllerHoldsThem) {
    // The last argument says which controller the event comes from; presses are counted per
    // controller.
    const auto pad = [](T type, PadButton button, std::int64_t id) {
        return InputEvent::Pad(type, button, id);
    };
    Frame({InputEvent::PadDevice(T::PadAdded, 1, PadKind::PlayStation),
           InputEvent::PadDevice(T::PadAdded, 2, PadKind::Xbox)});
    EXPECT_EQ(Input::padCount(), 2);
    // Nothing has been pressed yet, so the kind is that of the controller added last.
    EXPECT_EQ(Input::padKind(), PadKind::Xbox);
    struct PadFrame {
        std::vector<InputEvent> events;
        bool down, held, up;
    };
    // A second controller pressing A gives no new "down", and the first one letting go gives no
    // "up", since controller 2 still holds it. The "up" comes only when controller 2, the last
    // holder, is unplugged.
    const std::vector<PadFrame> frames = {
        {{pad(T::PadDown, PadButton::A, 1)}, true, true, false},
        {{pad(T::PadDown, PadButton::A, 2)}, false, true, false},
        {{pad(T::PadUp, PadButton::A, 1)}, false, true, false},
        {{InputEvent::PadDevice(T::PadRemoved, 2)}, false, false, true},
        {{}, false, false, false},
        // A press and release in one frame last a frame each, as keys do.
        {{pad(T::PadDown, PadButton::A, 1), pad(T::PadUp, PadButton::A, 1)}, true, true, false},
        {{}, false, false, true},
    };
    int index = 0;
    for (const PadFrame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        Frame(f.events);
        EXPECT_EQ(Input::GetPadButtonDown(PadButton::A), f.down);
        EXPECT_EQ(Input::GetPadButton(PadButton::A), f.held);
        EXPECT_EQ(Input::GetPadButtonUp(PadButton::A), f.up);
        EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    }
    EXPECT_EQ(Input::padCount(), 1);
    Frame({pad(T::PadDown, PadButton::Start, 1)});
    EXPECT_TRUE(Input::lastPressWasPad());
    EXPECT_EQ(Input::padKind(), PadKind::PlayStation) << "the kind of the controller pressed last";
    Frame({Key(T::KeyDown, KeyCode::Return)});
    EXPECT_FALSE(Input::lastPressWasPad());
    // Start has been held since its press two frames earlier, so there is a button for the focus
    // loss to release.
    InputEvent lost;
    lost.type = T::FocusLost;
    Frame({lost});
    EXPECT_FALSE(Input::GetPadButton(PadButton::Start)) << "losing focus releases the buttons too";
}

// Keys and buttons meaning the same thing, and a press used up by its first reader.
TEST_F(InputTest, NavActionsReadKeysAndButtonsAndAreConsumedOnce) {
    struct Case {
        std::vector<InputEvent> events;
        NavAction action;
        bool down;
    };
    const InputEvent shift = Key(T::KeyDown, KeyCode::LeftShift);
    // Shift changes what Tab means: with it Tab is Previous and no longer Next. Space is Press but
    // not Choose, so the two actions are not interchangeable even though Return, below, stands for
    // both.
    const std::vector<Case> cases = {
        {{Key(T::KeyDown, KeyCode::Tab)}, NavAction::Next, true},
        {{Key(T::KeyDown, KeyCode::Tab)}, NavAction::Previous, false},
        {{shift, Key(T::KeyDown, KeyCode::Tab)}, NavAction::Previous, true},
        {{shift, Key(T::KeyDown, KeyCode::Tab)}, NavAction::Next, false},
        {{InputEvent::Pad(T::PadDown, PadButton::LeftShoulder)}, NavAction::Previous, true},
        {{Key(T::KeyDown, KeyCode::Space)}, NavAction::Press, true},
        {{Key(T::KeyDown, KeyCode::Space)}, NavAction::Choose, false},
        {{InputEvent::Pad(T::PadDown, PadButton::A)}, NavAction::Choose, true},
        {{InputEvent::Pad(T::PadDown, PadButton::B)}, NavAction::Cancel, true},
        {{Key(T::KeyDown, KeyCode::Backspace)}, NavAction::Undo, true},
        {{InputEvent::Pad(T::PadDown, PadButton::Start)}, NavAction::Run, true},
        {{InputEvent::Pad(T::PadDown, PadButton::DpadLeft)}, NavAction::Left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // The cases never release their keys. Without the reset, Tab would still be held when the
        // next case presses it, and a held Shift would leak into later cases.
        Input::Reset();
        Frame(c.events);
        EXPECT_EQ(Nav::Down(c.action), c.down);
    }
    Input::Reset();
    Frame({Key(T::KeyDown, KeyCode::Return)});
    ASSERT_TRUE(Nav::Down(NavAction::Press));
    // Consuming one action uses up the press behind it, so Choose, which reads the same Return
    // key, is spent too. Held is not affected, since the key is still physically down.
    Nav::Consume(NavAction::Press);
    EXPECT_FALSE(Nav::Down(NavAction::Press));
    EXPECT_FALSE(Nav::Down(NavAction::Choose)) << "one press of Return does one thing";
    EXPECT_TRUE(Nav::Held(NavAction::Choose));
    // The key has to come up first; only then can a KeyDown count as a new press.
    Frame({Key(T::KeyUp, KeyCode::Return)});
    Frame({Key(T::KeyDown, KeyCode::Return)});
    EXPECT_TRUE(Nav::Down(NavAction::Choose)) << "the next press is fresh";
}

TEST(PadButtonTest, SdlNamesRoundTrip) {
    // Count is left out of the round trip because it is the answer for a name that is not known.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto button = static_cast<PadButton>(i);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button) << PadButtonName(button);
    }
    EXPECT_EQ(PadButtonName(PadButton::DpadUp), "dpup");
    EXPECT_EQ(PadButtonName(PadButton::LeftShoulder), "leftshoulder");
    // Names are matched by exact case, and "guide" is a button SDL knows but PadButton does not
    // offer.
    EXPECT_EQ(PadButtonFromName("A"), PadButton::Count);
    EXPECT_EQ(PadButtonFromName("guide"), PadButton::Count);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    // Texts typed within a frame are joined in the order they were queued.
    Frame({InputEvent::TextTyped("ñ"), InputEvent::TextTyped("é")});
    EXPECT_EQ(Input::inputString(), "ñé");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, EventsQueuedByAScriptArriveLikeRealOnes) {
    // The script is given the frame number and queues its event from inside the run, not before it
    // as Frame() does.
    Backend().SetInputScript([](std::int64_t frame) {
        if (frame == 2) Input::QueueEvent(InputEvent::Finger(T::FingerDown, 1, {5, 5}));
    });
    int beganSeen = 0;
    // Three frames reach number 2 whether counting starts at 0 or 1. Began must show in exactly
    // one of them, although the finger stays down.
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        if (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began) ++beganSeen;
    }
    EXPECT_EQ(beganSeen, 1);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Letters match in either case, a digit is accepted bare or as "Alpha1", and an unknown or
    // empty name gives None.
    const std::vector<Case> cases = {{"W", KeyCode::W},
                                     {"w", KeyCode::W},
                                     {"1", KeyCode::Alpha1},
                                     {"Alpha1", KeyCode::Alpha1},
                                     {"F11", KeyCode::F11},
                                     {"space", KeyCode::Space},
                                     {"Return", KeyCode::Return},
                                     {"UpArrow", KeyCode::UpArrow},
                                     {"Keypad4", KeyCode::Keypad4},
                                     {"F13", KeyCode::None},
                                     {"", KeyCode::None},
                                     {"Banana", KeyCode::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.key);
        // The round trip starts from the key, not from the name given, because several names can
        // lead to one key: "w" need not come back as "w".
        if (c.key != KeyCode::None) {
            EXPECT_EQ(KeyCodeFromName(KeyCodeName(c.key)), c.key);
        }
    }
}

}  // namespace
