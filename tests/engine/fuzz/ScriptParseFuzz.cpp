// Arbitrary bytes as a scripted run, with the engine's verbs and the game's tile verbs: parsed without
// fault; a refused script names a line that exists, and an accepted one keeps its commands in line order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/Script.h"
#include "level/script/TileVerbs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (level::RegisterTileVerbs(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::script::ParsedScript parsed = engine::script::ParseScript(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!parsed.error.empty()) {
        if (parsed.errorLine < 1 || parsed.errorLine > lines) __builtin_trap();
        if (parsed.error.rfind("line " + std::to_string(parsed.errorLine) + ":", 0) != 0) __builtin_trap();
        return 0;
    }
    int previous = 0;
    for (const engine::script::Command& command : parsed.commands) {
        if (command.line <= previous || command.line > lines || command.verb.empty()) __builtin_trap();
        previous = command.line;
    }
    // The argument readers on their own: any text, never a fault.
    int integer = 0;
    double number = 0.0;
    int x = 0;
    int y = 0;
    engine::script::ParseInteger(text, integer);
    engine::script::ParseNumber(text, number);
    level::ParseTile(text, x, y);
    return 0;
}
