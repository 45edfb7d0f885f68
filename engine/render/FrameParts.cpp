#include "engine/render/FrameParts.h"

#include <utility>
#include <vector>

namespace engine::render {

namespace {
constexpr std::uint64_t kStart = 0x84222325cbf29ce4ull;

std::uint64_t Combine(std::uint64_t sum, std::uint64_t part) {
    return (sum ^ part) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
}

struct State {
    bool collecting = false;
    bool drawn = false;
    PartLook look = {kStart, kStart};
    std::vector<std::function<void()>> parts;
};

State& Parts() {
    static State state;
    return state;
}
}  // namespace

void FrameParts::SetCollecting(bool on) {
    Parts().collecting = on;
    if (!on) Clear();
}

bool FrameParts::collecting() {
    return Parts().collecting;
}

void FrameParts::Add(PartLook partLook, std::function<void()> draw) {
    State& state = Parts();
    state.look.look = Combine(state.look.look, partLook.look);
    state.look.motion = Combine(state.look.motion, partLook.motion);
    state.parts.push_back(std::move(draw));
    state.drawn = false;
}

PartLook FrameParts::look() {
    return Parts().look;
}

void FrameParts::DrawAll() {
    State& state = Parts();
    if (state.drawn) return;
    state.drawn = true;
    for (const auto& draw : state.parts) draw();
}

bool FrameParts::drawn() {
    return Parts().drawn;
}

void FrameParts::Clear() {
    State& state = Parts();
    state.parts.clear();
    state.drawn = false;
    state.look = {kStart, kStart};
}

}  // namespace engine::render
