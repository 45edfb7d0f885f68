/*
 * Turns SDL's game-controller events into the engine's pad events on the input queue. Each SDL
 * event enters through one dispatcher, which opens or closes a controller, passes a button on, or
 * reduces a left-stick axis to a held D-pad direction. The map of open controllers ties these
 * together: stick motion is used only for an id that was opened and not yet closed, and the entry
 * remembers which directions the stick holds so that each press gets its release.
 */
#include "engine/backend/sdl_gl/SdlPads.h"

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::sdl_gl {

namespace {
// The stick counts as a D-pad direction past this deflection and lets go below the lower one, so a
// resting stick near the threshold does not chatter.
constexpr int kStickOn = 16000;
constexpr int kStickOff = 10000;
// Stick presses are kept apart from the D-pad's own, so letting go of one leaves the other held.
constexpr std::int64_t kStickOffset = std::int64_t{1} << 32;

// Buttons without an engine counterpart give an empty result, and the dispatcher then queues
// nothing for them.
std::optional<PadButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

PadKind KindOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE:
            return PadKind::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return PadKind::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
            return PadKind::Nintendo;
        default:
            return PadKind::Unknown;
    }
}

// Owns the controller subsystem's start and every controller handle in the map, and releases both
// when destroyed.
class PadReader final : public SdlEventReader {
public:
    PadReader() {
        // SDL counts subsystem starts, so a successful one here is matched by exactly one quit in
        // the destructor. A failure is only logged; events are then ignored and the map stays
        // empty.
        started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!started_) Log::Warning(std::string("Input: no game controllers: ") + SDL_GetError());
    }
    ~PadReader() override {
        // Handles must be closed while the subsystem is still running, so this comes before the
        // quit.
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void OnSdlEvent(const SDL_Event& event) override {
        if (!started_) return;
        using T = InputEvent::Type;
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device SDL puts a device index in `which`; in the removal, button
                // and axis events it is the instance id.
                Open(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Close(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = ButtonOf(event.cbutton.button))
                    Input::QueueEvent(
                        InputEvent::Pad(event.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp,
                                        *button, event.cbutton.which));
                break;
            case SDL_CONTROLLERAXISMOTION:
                Stick(event.caxis.which, event.caxis.axis, event.caxis.value);
                break;
            default:
                break;
        }
    }

private:
    // State of one open controller; the two axes are tracked apart, so a diagonal holds two
    // directions at once.
    struct Pad {
        SDL_GameController* controller = nullptr;
        // The D-pad direction each stick axis holds down now.
        std::optional<PadButton> horizontal;
        std::optional<PadButton> vertical;
    };

    void Open(int deviceIndex) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
            return;
        }
        // Device indices shift as controllers come and go, while the instance id stays the same
        // for as long as the controller is connected, so it is the key.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id) != 0) {
            // SDL counts opens of the same controller, so this gives back only the extra one and
            // the handle in the map stays valid.
            SDL_GameControllerClose(controller);
            return;
        }
        pads_[id].controller = controller;
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("Input: game controller connected: ") + (name != nullptr ? name : "unnamed"));
        Input::QueueEvent(InputEvent::PadDevice(InputEvent::Type::PadAdded, id, KindOf(controller)));
    }

    void Close(SDL_JoystickID id) {
        auto found = pads_.find(id);
        if (found == pads_.end()) return;
        SDL_GameControllerClose(found->second.controller);
        pads_.erase(found);
        Log::Info("Input: game controller removed");
        // Stick presses were queued under a second id, so the removal is announced for both: id 3
        // and 3 + 2^32.
        Input::QueueEvent(InputEvent::PadDevice(InputEvent::Type::PadRemoved, id));
        Input::QueueEvent(InputEvent::PadDevice(InputEvent::Type::PadRemoved, id + kStickOffset));
    }

    // Changes a direction only when the axis crosses a threshold. After 17000 holds right, 12000
    // keeps it, 9000 releases it, and a jump to -20000 releases right and then presses left.
    void Stick(SDL_JoystickID id, Uint8 axis, Sint16 value) {
        auto found = pads_.find(id);
        if (found == pads_.end()) return;
        std::optional<PadButton>* held = nullptr;
        PadButton negative = PadButton::DpadLeft;
        PadButton positive = PadButton::DpadRight;
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
            held = &found->second.horizontal;
        } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // SDL's y grows downward.
            held = &found->second.vertical;
            negative = PadButton::DpadUp;
            positive = PadButton::DpadDown;
        } else {
            // The right stick and the triggers are axes too, and are dropped here.
            return;
        }
        // Starting from the held direction makes values between the two thresholds leave it as it
        // is.
        std::optional<PadButton> wanted = *held;
        if (value >= kStickOn) wanted = positive;
        if (value <= -kStickOn) wanted = negative;
        if (value > -kStickOff && value < kStickOff) wanted.reset();
        // Axis events arrive for every small movement; without this each would queue another
        // release and press.
        if (wanted == *held) return;
        using T = InputEvent::Type;
        if (*held) Input::QueueEvent(InputEvent::Pad(T::PadUp, **held, id + kStickOffset));
        if (wanted) Input::QueueEvent(InputEvent::Pad(T::PadDown, *wanted, id + kStickOffset));
        *held = wanted;
    }

    bool started_ = false;
    // Keyed by instance id; an entry lasts from a successful open until the removal event.
    std::map<SDL_JoystickID, Pad> pads_;
};
}  // namespace

std::unique_ptr<SdlEventReader> MakePadReader() {
    return std::make_unique<PadReader>();
}

}  // namespace engine::sdl_gl
