/*
 * Keeps one handler and one active flag for the whole program and tells the handler when text
 * input starts or stops.
 */
#include "engine/ui/TextInput.h"

#include <utility>

namespace engine {

namespace {

struct State {
    TextInput::Handler handler;
    bool active = false;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void TextInput::Start(const Rect& area) {
    // A repeated Start reaches the handler again with its new area, while a repeated Stop is
    // ignored.
    Get().active = true;
    if (Get().handler) Get().handler(true, area);
}

void TextInput::Stop() {
    if (!Get().active) return;
    Get().active = false;
    if (Get().handler) Get().handler(false, Rect());
}

bool TextInput::active() {
    return Get().active;
}

TextInput::Handler TextInput::SetHandler(Handler handler) {
    return std::exchange(Get().handler, std::move(handler));
}

}  // namespace engine
