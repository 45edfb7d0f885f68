#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine::script::testing {

// What the board saw: touches by the tile under them, keys, and when each happened (real seconds).
struct Seen {
    std::string what;
    double at = 0.0;
};
extern std::vector<Seen> g_seen;

std::string Happened(std::size_t i);

// A 3 x 3 board of tiles "x,y" two units apart around the origin, seen by an orthographic camera; a
// canvas with a "Play" button that loads "Second", a "Locked" button that is not interactable, a "Covered"
// button under a "Shade", a "Late" button that appears after a second, a "Name" field and a greeting; an
// inactive "Hidden" object. The scene "Board" is loaded; stored settings go to a fresh folder.
class ScriptBoard : public engine::testing::HeadlessFixture {
protected:
    ScriptBoard();
    ~ScriptBoard() override;

    struct VerbCase {
        const char* name;
        const char* script;
        // Empty: the script passes.
        const char* failure;
        std::function<void(double seconds, std::int64_t frames)> check;
    };
    static constexpr auto kNothingMore = [](double, std::int64_t) {};

    // Runs each case's script on a freshly loaded board, as "fixture.script", and checks how it ended.
    void ExpectEach(const std::vector<VerbCase>& cases);

    engine::testing::TempDirectory data;
};

}  // namespace engine::script::testing
