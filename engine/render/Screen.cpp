/*
 * One shared state backs every getter and setter here, and a reset hook puts it back to its
 * defaults. A full-screen request goes to the handler when one is installed, otherwise straight to
 * the flag.
 */
#include "engine/render/Screen.h"

#include <utility>

#include "engine/core/ResetHooks.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr float kDefaultDpi = 96.0f;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    Rect safeArea;
    bool fullScreen = false;
    std::function<void(bool)> fullScreenHandler;
};

ScreenState& State() {
    // Built on first call, so code running during static initialization can already use it.
    static ScreenState state;
    return state;
}

[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&Screen::Reset);
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& state = State();
    // With no width or height stored, the answer follows the current size: after SetSize(800, 600)
    // it is 0, 0, 800, 600.
    if (state.safeArea.width <= 0.0f || state.safeArea.height <= 0.0f)
        return {0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)};
    return state.safeArea;
}

bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetFullScreen(bool value) {
    ScreenState& state = State();
    if (state.fullScreenHandler) {
        // The flag keeps its old value here until SetFullScreenState records the outcome.
        state.fullScreenHandler(value);
    } else {
        state.fullScreen = value;
    }
}

void Screen::SetSize(int pixelWidth, int pixelHeight) {
    State().width = pixelWidth < 1 ? 1 : pixelWidth;
    State().height = pixelHeight < 1 ? 1 : pixelHeight;
}

void Screen::SetDpi(float dotsPerInch) {
    // Zero, negative and NaN values fail this comparison and give 96.
    State().dpi = dotsPerInch > 0.0f ? dotsPerInch : kDefaultDpi;
}
void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
}
void Screen::SetFullScreenHandler(std::function<void(bool)> handler) {
    State().fullScreenHandler = std::move(handler);
}
void Screen::SetFullScreenState(bool value) {
    State().fullScreen = value;
}

void Screen::Reset() {
    // This drops the full-screen handler too, so it must be installed again afterwards.
    State() = ScreenState{};
}

}  // namespace engine
