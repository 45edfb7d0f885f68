/*
 * Adds script verbs that tap, hold and drag on the level's tiles by their grid coordinates. Each
 * verb's handler turns its line into a list of tiles, and OnTiles wraps that list in an action
 * which looks the tiles up later. At that point TilePoint finds each tile object, projects it
 * through the main camera and either gives a screen point or says why it cannot. The touch itself
 * is then made at those points by the engine's script actions.
 */
#include "level/script/TileVerbs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/script/Verbs.h"

namespace level {

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::script::Action;
using engine::script::ActiveSceneName;
using engine::script::Line;
using engine::script::Quoted;

// Gives an empty string for a well-formed tile and the complaint otherwise. The parsed numbers are
// dropped here, and the verb parses them again.
std::string TileArgument(const std::string& text) {
    int x = 0;
    int y = 0;
    return ParseTile(text, x, y) ? "" : Quoted(text) + " is not a tile X,Y";
}

// The tile's point on the screen, or nullopt with the reason.
std::optional<Vector2> TilePoint(int x, int y, std::string& why) {
    // Tiles are found by object name, so 3 and 4 look for exactly "3,4" with no space. The first
    // match is used.
    const std::string name = std::to_string(x) + "," + std::to_string(y);
    engine::GameObject* tile = nullptr;
    for (engine::GameObject* candidate : engine::GameObject::FindGameObjectsWithTag("Tile")) {
        if (candidate->name == name) {
            tile = candidate;
            break;
        }
    }
    if (tile == nullptr) {
        why = "no active tile named " + Quoted(name) + " tagged \"Tile\" in scene " + ActiveSceneName();
        return std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        why = "no main camera (an enabled camera tagged \"MainCamera\") in scene " + ActiveSceneName();
        return std::nullopt;
    }
    const Vector3 screen = camera->WorldToScreenPoint(tile->transform().position());
    const Vector2 point{screen.x, screen.y};
    // Tested before the screen bounds, because a point behind the camera can still project to
    // coordinates inside them.
    if (screen.z <= 0.0f) {
        why = "tile " + Quoted(name) + " is behind the main camera";
        return std::nullopt;
    }
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // The far edges are exclusive: on a screen 1920 wide, 1919.5 is accepted and 1920 is not.
    if (point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(width) ||
        point.y >= static_cast<float>(height)) {
        why = "tile " + Quoted(name) + " is off the screen at " + engine::script::Pixels(point) +
              " (screen " + std::to_string(width) + " x " + std::to_string(height) + ")";
        return std::nullopt;
    }
    return point;
}

// Touches the tiles as the scene stands when the line's turn comes; a missing tile fails the line at once.
std::unique_ptr<Action> OnTiles(std::vector<std::pair<int, int>> tiles, double holdSeconds) {
    // The lambda owns the tiles and the hold time, since it runs after this function has returned.
    return engine::script::FindThen(
        [tiles = std::move(tiles), holdSeconds](std::string& why) -> std::unique_ptr<Action> {
            std::vector<Vector2> points;
            for (const auto& [x, y] : tiles) {
                const std::optional<Vector2> point = TilePoint(x, y, why);
                // One unreachable tile gives up the whole gesture, so a drag is not made through
                // only part of its tiles. TilePoint has already filled in the reason.
                if (!point) return nullptr;
                points.push_back(*point);
            }
            // One tile is a tap or a hold; more are a drag.
            if (points.size() == 1) return engine::script::TouchAt(points.front(), holdSeconds);
            return engine::script::DragThrough(points);
        },
        0.0);
}

std::unique_ptr<Action> TapOrHold(const Line& line, double holdSeconds) {
    return OnTiles({{line.Integer(0), line.Integer(1)}}, holdSeconds);
}

}  // namespace

// "3,4" gives x = 3 and y = 4, split at the first comma. x may already be written when y fails, so
// use both only after a true result.
bool ParseTile(std::string_view text, int& x, int& y) {
    const std::size_t comma = text.find(',');
    return comma != std::string_view::npos && engine::script::ParseInteger(text.substr(0, comma), x) &&
           engine::script::ParseInteger(text.substr(comma + 1), y);
}

void RegisterTileVerbs() {
    using engine::script::IntegerArgument;
    using engine::script::SecondsArgument;
    engine::script::VerbRegistry& verbs = engine::script::ScriptVerbs();
    verbs.Add({"tap-tile", {IntegerArgument, IntegerArgument}, "tap-tile X Y", false, [](const Line& line) {
                   return TapOrHold(line, 0.0);
               }});
    // The hold time is the third argument, index 2, after the two coordinates that TapOrHold
    // reads.
    verbs.Add({"hold-tile",
               {IntegerArgument, IntegerArgument, SecondsArgument},
               "hold-tile X Y SECONDS",
               false,
               [](const Line& line) { return TapOrHold(line, line.Number(2)); }});
    verbs.Add(
        {"drag-tiles", {TileArgument, TileArgument}, "drag-tiles X,Y X,Y ...", true, [](const Line& line) {
             std::vector<std::pair<int, int>> tiles;
             for (const std::string& argument : line.arguments()) {
                 int x = 0;
                 int y = 0;
                 // The result is not checked because TileArgument, given above as the check for
                 // these arguments, uses the same ParseTile.
                 ParseTile(argument, x, y);
                 tiles.emplace_back(x, y);
             }
             return OnTiles(std::move(tiles), 0.0);
         }});
}

}  // namespace level
