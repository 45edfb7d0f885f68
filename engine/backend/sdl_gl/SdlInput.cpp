/*
 * Turns SDL events into the engine's own input events, one at a time and with no state kept
 * between calls. TranslateSdlEvent picks the kind of event, sends positions through one of two
 * converters and keys through TranslateSdlKey, and fills the caller's out. Both converters end in
 * drawable pixels counted from the bottom left, so finger and mouse positions can be compared
 * directly. When the result is false, out is left as it was.
 */
#include "engine/backend/sdl_gl/SdlInput.h"

namespace engine::sdl_gl {

namespace {
// Mouse positions come in window points, which on a high-density display can cover several pixels,
// so each axis is scaled before y is flipped. With an 800x600 window and a 1600x1200 drawable,
// (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 FromWindow(const WindowMetrics& m, float x, float y) {
    // A window size of zero or less is divided as 1, so the scale stays finite.
    const float sx =
        static_cast<float>(m.drawableWidth) / static_cast<float>(m.windowWidth > 0 ? m.windowWidth : 1);
    const float sy =
        static_cast<float>(m.drawableHeight) / static_cast<float>(m.windowHeight > 0 ? m.windowHeight : 1);
    return {x * sx, static_cast<float>(m.drawableHeight) - y * sy};
}

Vector2 FromNormalized(const WindowMetrics& m, float x, float y) {
    return {x * static_cast<float>(m.drawableWidth), (1.0f - y) * static_cast<float>(m.drawableHeight)};
}

// SDL numbers the middle button before the right one, while the order here is left, right, middle,
// so a plain subtraction would swap them. Other buttons give -1, which the caller drops.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

KeyCode TranslateSdlKey(SDL_Keycode key) {
    // Ranges are mapped by offset, so SDLK_c lands two past KeyCode::A. This holds only while the
    // KeyCode members run in the same unbroken order as SDL's.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it falls outside this range and has its own case
    // below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

bool TranslateSdlEvent(const SDL_Event& event, const WindowMetrics& metrics, InputEvent& out) {
    using T = InputEvent::Type;
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const T type = event.type == SDL_FINGERDOWN ? T::FingerDown
                           : event.type == SDL_FINGERUP ? T::FingerUp
                                                        : T::FingerMove;
            out = InputEvent::Finger(type, static_cast<std::int64_t>(event.tfinger.fingerId),
                                     FromNormalized(metrics, event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = InputEvent::Mouse(T::MouseMove, FromWindow(metrics, static_cast<float>(event.motion.x),
                                                             static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = ButtonIndex(event.button.button);
            if (button < 0) return false;
            out = InputEvent::Mouse(
                event.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                FromWindow(metrics, static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                button);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With flipped (natural) scrolling SDL reports the opposite signs; negating both axes
            // undoes that, so a preciseY of 1.0 arrives as -1.0.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out = InputEvent::Wheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = TranslateSdlKey(event.key.keysym.sym);
            // Keys without an engine code are dropped, but characters they type can still arrive
            // through SDL_TEXTINPUT.
            if (key == KeyCode::None) return false;
            out = InputEvent::Key(event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, key,
                                  event.key.repeat != 0);
            return true;
        }
        case SDL_TEXTINPUT:
            out = InputEvent::TextTyped(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Starts from a fresh event so that nothing from an earlier use of out is carried
                // along.
                out = InputEvent{};
                out.type = T::FocusLost;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine::sdl_gl
