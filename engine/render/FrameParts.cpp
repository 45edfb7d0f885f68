#include "engine/render/FrameParts.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/core/ResetHooks.h"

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
    // What this frame draws, in order, unless a part could not say (`whole`).
    std::vector<Patch> patches;
    bool whole = false;
    // What the target shows, when it keeps its picture and it is known.
    bool keeps = false;
    bool known = false;
    std::vector<Patch> shown;
    Damage damage;
};

// Past this many unmatched patches on both sides, comparing costs more than drawing everything.
constexpr std::size_t kMaxCompared = 1u << 20;

// Where two lists of patches draw different pixels: the rectangles of every patch outside a longest run
// they share in the same order. A pixel that only shared patches touch is drawn by the same patches in the
// same order in both, so it is unchanged. Answers false when everything must be drawn.
bool DamageBetween(const std::vector<Patch>& before, const std::vector<Patch>& after, Damage& damage) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t n = before.size() - head - tail;
    const std::size_t m = after.size() - head - tail;
    if (n * m > kMaxCompared) return false;
    // Longest common subsequence of the middles, by dynamic programming from the back.
    std::vector<std::uint32_t> table((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = before[head + i] == after[head + j] ? at(i + 1, j + 1) + 1
                                                           : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    const auto take = [&](const Patch& p) {
        if (p.x1 <= p.x0 || p.y1 <= p.y0) return;
        x0 = std::min(x0, p.x0);
        y0 = std::min(y0, p.y0);
        x1 = std::max(x1, p.x1);
        y1 = std::max(y1, p.y1);
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && before[head + i] == after[head + j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            take(before[head + i++]);
        } else {
            take(after[head + j++]);
        }
    }
    damage.whole = false;
    damage.x = x1 > x0 ? x0 : 0;
    damage.y = y1 > y0 ? y0 : 0;
    damage.width = x1 > x0 ? x1 - x0 : 0;
    damage.height = y1 > y0 ? y1 - y0 : 0;
    return true;
}

State& Parts() {
    static State state;
    return state;
}

void Forget() {
    Parts() = State{};
}
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&Forget);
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
    state.whole = true;
}

void FrameParts::AddPatched(PartLook partLook, std::vector<Patch> patches, std::function<void()> draw) {
    State& state = Parts();
    const bool whole = state.whole;
    Add(partLook, std::move(draw));
    state.whole = whole;
    state.patches.insert(state.patches.end(), patches.begin(), patches.end());
}

void FrameParts::SetTargetKeepsPicture(bool keeps) {
    Parts().keeps = keeps;
    ForgetTarget();
}

void FrameParts::ForgetTarget() {
    State& state = Parts();
    state.known = false;
    state.shown.clear();
    state.drawn = false;
}

const Damage& FrameParts::damage() {
    return Parts().damage;
}

PartLook FrameParts::look() {
    return Parts().look;
}

void FrameParts::DrawAll() {
    State& state = Parts();
    if (state.drawn) return;
    state.drawn = true;
    state.damage = Damage{};
    const bool compare = state.keeps && state.known && !state.whole;
    if (compare && !DamageBetween(state.shown, state.patches, state.damage)) state.damage = Damage{};
    if (state.damage.whole || (state.damage.width > 0 && state.damage.height > 0)) {
        for (const auto& draw : state.parts) draw();
    }
    state.known = state.keeps && !state.whole;
    state.shown = state.patches;
    state.damage = Damage{};
}

bool FrameParts::drawn() {
    return Parts().drawn;
}

void FrameParts::Clear() {
    State& state = Parts();
    state.parts.clear();
    state.patches.clear();
    state.whole = false;
    state.drawn = false;
    state.look = {kStart, kStart};
}

}  // namespace engine::render
