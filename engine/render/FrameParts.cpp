#include "engine/render/FrameParts.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ResetHooks.h"

namespace engine::render {

namespace {
constexpr std::uint64_t kStart = 0x84222325cbf29ce4ull;

std::uint64_t Combine(std::uint64_t sum, std::uint64_t part) {
    return (sum ^ part) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
}

// One drawer's part of the frame: its patches are patches[first, first + count).
struct Part {
    std::function<void()> draw;
    std::function<void(std::size_t, std::size_t)> drawRange;
    std::size_t first = 0;
    std::size_t count = 0;
};

struct State {
    bool collecting = false;
    bool drawn = false;
    PartLook look = {kStart, kStart};
    std::vector<Part> parts;
    // What this frame draws, in order, unless a part could not say (`whole`).
    std::vector<Patch> patches;
    bool whole = false;
    // What the target shows, when it keeps its picture and it is known.
    bool keeps = false;
    bool known = false;
    std::vector<Patch> shown;
    Damage damage;
    Damage drawnSince = kNoDamage;
    // The backdrop, and what it holds when that is known.
    FrameBackdrop* backdrop = nullptr;
    bool backdropKnown = false;
    std::vector<Patch> underlay;
    int framesWithoutBackdrop = 0;
    // Frames so far, and when the present run of large overlay changes began and last had one.
    long long frame = 0;
    long long overlaySince = 0;
    long long overlayLast = -1'000'000;
};

// A backdrop not used for this many frames (drawn or not) lets its memory go.
constexpr int kBackdropIdleFrames = 120;
// A backdrop is made only for an overlay that keeps changing (a grain, not a one-shot fade): once its
// changes have come, none more than kOverlayGap frames apart, for kOverlaySettle frames.
constexpr long long kOverlayGap = 30;
constexpr long long kOverlaySettle = 60;

// Past this many unmatched patches on both sides, comparing costs more than drawing everything.
constexpr std::size_t kMaxCompared = 1u << 20;

// Where two lists of patches draw different pixels: the rectangles of every patch outside a longest run
// they share in the same order. A pixel that only shared patches touch is drawn by the same patches in the
// same order in both, so it is unchanged. Answers false when everything must be drawn.
// `overlay`, when given, says which patches of `after` may lie over a backdrop; `firstOverlay` is then the
// first such patch that changed, or after.size().
bool DamageBetween(const std::vector<Patch>& before, const std::vector<Patch>& after, Damage& damage,
                   const std::function<bool(std::size_t)>& overlay = {},
                   std::size_t* firstOverlay = nullptr) {
    if (firstOverlay != nullptr) *firstOverlay = after.size();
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
            if (firstOverlay != nullptr && *firstOverlay == after.size() && overlay(head + j))
                *firstOverlay = head + j;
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
    state.parts.push_back({std::move(draw), {}, state.patches.size(), 0});
    state.drawn = false;
    state.whole = true;
}

void FrameParts::AddPatched(PartLook partLook, std::vector<Patch> patches, std::function<void()> draw) {
    State& state = Parts();
    const bool whole = state.whole;
    Add(partLook, std::move(draw));
    state.whole = whole;
    state.parts.back().count = patches.size();
    state.patches.insert(state.patches.end(), patches.begin(), patches.end());
}

void FrameParts::AddLayered(PartLook partLook, std::vector<Patch> patches,
                            std::function<void(std::size_t, std::size_t)> drawRange) {
    const std::size_t count = patches.size();
    AddPatched(partLook, std::move(patches), [drawRange, count] { drawRange(0, count); });
    Parts().parts.back().drawRange = std::move(drawRange);
}

void FrameParts::SetBackdrop(FrameBackdrop* backdrop) {
    State& state = Parts();
    state.backdrop = backdrop;
    state.backdropKnown = false;
    state.underlay.clear();
}

FrameBackdrop* FrameParts::backdrop() {
    return Parts().backdrop;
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

Damage FrameParts::TakeDrawnDamage() {
    return std::exchange(Parts().drawnSince, kNoDamage);
}

Damage Damage::operator|(const Damage& other) const {
    if (whole || other.whole) return Damage{};
    if (other.empty()) return *this;
    if (empty()) return other;
    const int x0 = std::min(x, other.x), y0 = std::min(y, other.y);
    const int x1 = std::max(x + width, other.x + other.width);
    const int y1 = std::max(y + height, other.y + other.height);
    return {false, x0, y0, x1 - x0, y1 - y0};
}

PartLook FrameParts::look() {
    return Parts().look;
}

namespace {
// Draws the frame's patches [from, to), part by part.
void DrawPatches(const State& state, std::size_t from, std::size_t to) {
    for (const Part& part : state.parts) {
        const std::size_t end = part.first + part.count;
        if (part.count == 0) {
            // A part that lists nothing goes with the run it lies in.
            if (part.first >= from && (part.first < to || to == state.patches.size())) part.draw();
        } else if (part.first >= from && end <= to) {
            part.draw();
        } else if (part.first < to && end > from) {
            part.drawRange(std::max(from, part.first) - part.first, std::min(to, end) - part.first);
        }
    }
}

// The patch a backdrop would go under: the first, past the frame's first, of a part that can draw its
// patches alone, that changed and covers at least half the frame.
std::function<bool(std::size_t)> OverlayTest(const State& state) {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t k = 0; k < state.patches.size(); ++k) {
        const Patch& p = state.patches[k];
        x0 = k == 0 ? p.x0 : std::min<long long>(x0, p.x0);
        y0 = k == 0 ? p.y0 : std::min<long long>(y0, p.y0);
        x1 = k == 0 ? p.x1 : std::max<long long>(x1, p.x1);
        y1 = k == 0 ? p.y1 : std::max<long long>(y1, p.y1);
    }
    const long long half = (x1 - x0) * (y1 - y0) / 2;
    return [&state, half](std::size_t index) {
        if (index == 0) return false;
        const Patch& p = state.patches[index];
        if (static_cast<long long>(p.x1 - p.x0) * (p.y1 - p.y0) < half) return false;
        for (const Part& part : state.parts)
            if (index >= part.first && index < part.first + part.count)
                return static_cast<bool>(part.drawRange);
        return false;
    };
}

// Brings the backdrop up to what the patches before `split` draw, then copies it into the target where
// the frame's damage is; false (nothing drawn) when there is no backdrop to be had.
bool DrawUnder(State& state, std::size_t split, const Damage& damage) {
    bool kept = false;
    if (!state.backdrop->Begin(kept)) return false;
    const std::vector<Patch> underlay(state.patches.begin(),
                                      state.patches.begin() + static_cast<long>(split));
    Damage under;
    if (!kept || !state.backdropKnown || !DamageBetween(state.underlay, underlay, under)) under = Damage{};
    state.damage = under;
    if (!under.empty()) DrawPatches(state, 0, split);
    state.backdrop->End();
    state.underlay = underlay;
    state.backdropKnown = true;
    state.backdrop->Show(damage);
    return true;
}
}  // namespace

void FrameParts::DrawAll() {
    State& state = Parts();
    if (state.drawn) return;
    state.drawn = true;
    state.damage = Damage{};
    const bool compare = state.keeps && state.known && !state.whole;
    std::size_t split = state.patches.size();
    if (compare &&
        !DamageBetween(state.shown, state.patches, state.damage,
                       state.backdrop != nullptr ? OverlayTest(state) : std::function<bool(std::size_t)>{},
                       state.backdrop != nullptr ? &split : nullptr))
        state.damage = Damage{};
    if (!state.damage.empty()) {
        const Damage damage = state.damage;
        state.drawnSince = state.drawnSince | damage;
        bool settled = false;
        if (split < state.patches.size()) {
            if (state.frame - state.overlayLast > kOverlayGap) state.overlaySince = state.frame;
            state.overlayLast = state.frame;
            settled = state.frame - state.overlaySince >= kOverlaySettle;
        }
        if (settled && DrawUnder(state, split, damage)) {
            state.framesWithoutBackdrop = 0;
            state.damage = damage;
            DrawPatches(state, split, state.patches.size());
        } else {
            DrawPatches(state, 0, state.patches.size());
        }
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
    ++state.frame;
    if (state.backdrop != nullptr && state.backdropKnown &&
        ++state.framesWithoutBackdrop >= kBackdropIdleFrames) {
        state.backdrop->Release();
        state.backdropKnown = false;
        state.underlay.clear();
    }
    state.parts.clear();
    state.patches.clear();
    state.whole = false;
    state.drawn = false;
    state.look = {kStart, kStart};
}

}  // namespace engine::render
