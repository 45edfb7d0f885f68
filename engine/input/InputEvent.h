#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

namespace engine {

// One thing the player did, as every backend reports it. Positions are screen pixels from the bottom-left
// corner (as Input answers them). The real backend translates its window events into these; scripts and
// tests push the same events, so they drive the game exactly like a player does.
struct InputEvent {
    enum class Type : std::uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        Text,
        // The window lost the keyboard and pointer: every touch is cancelled, every key and button released.
        FocusLost,
        // A game controller's button (pad events carry the backend's controller id).
        PadDown,
        PadUp,
        // A controller was plugged in (with its kind) or removed; removing one releases its buttons.
        PadAdded,
        PadRemoved,
    };

    Type type = Type::MouseMove;
    std::int64_t finger = 0;  // the backend's finger id (finger events)
    Vector2 position;         // finger and mouse events
    int button = 0;           // 0 left, 1 right, 2 middle
    Vector2 wheel;            // notches; y > 0 away from the player
    KeyCode key = KeyCode::None;
    bool repeat = false;   // a key held down that the system repeats
    std::string text;      // UTF-8 typed text
    std::int64_t pad = 0;  // the backend's controller id (pad events)
    PadButton padButton = PadButton::Count;
    PadKind padKind = PadKind::Unknown;

    static InputEvent Finger(Type type, std::int64_t finger, Vector2 position) {
        InputEvent event;
        event.type = type;
        event.finger = finger;
        event.position = position;
        return event;
    }
    static InputEvent Mouse(Type type, Vector2 position, int button = 0) {
        InputEvent event;
        event.type = type;
        event.position = position;
        event.button = button;
        return event;
    }
    static InputEvent Wheel(Vector2 notches) {
        InputEvent event;
        event.type = Type::MouseWheel;
        event.wheel = notches;
        return event;
    }
    static InputEvent Key(Type type, KeyCode key, bool repeat = false) {
        InputEvent event;
        event.type = type;
        event.key = key;
        event.repeat = repeat;
        return event;
    }
    static InputEvent Pad(Type type, PadButton button, std::int64_t pad = 0) {
        InputEvent event;
        event.type = type;
        event.padButton = button;
        event.pad = pad;
        return event;
    }
    static InputEvent PadDevice(Type type, std::int64_t pad, PadKind kind = PadKind::Unknown) {
        InputEvent event;
        event.type = type;
        event.pad = pad;
        event.padKind = kind;
        return event;
    }
    static InputEvent TextTyped(std::string utf8) {
        InputEvent event;
        event.type = Type::Text;
        event.text = std::move(utf8);
        return event;
    }
};

}  // namespace engine
