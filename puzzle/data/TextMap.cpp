/*
 * Converts between a map drawn as text and a grid of tiles. Text is cut into rows, rows into
 * cells, and each cell is looked up by letter in the ground and object tables; the other reading
 * overloads end in the one that takes rows and a grid. Writing walks the grid in the same order
 * with the same tables, so both directions agree on letters and orientation.
 */
#include "puzzle/data/TextMap.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <sstream>

#include "puzzle/data/TileKinds.h"

namespace level {
namespace {

// Blank by the same rule that splits cells (every kind of white space), so no line read has no cells.
bool Blank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Extraction skips runs of white space, so leading or repeated blanks and a carriage return at the
// end add no cells.
std::vector<std::string> Cells(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

bool ReadCell(const std::string& cell, MapTile& tile) {
    if (cell.size() == 1) {
        if (const TileKind* ground = TileKindByLetter(cell[0])) {
            tile.tileType = ground->type;
            return true;
        }
        if (const ObjectKind* object = ObjectKindByLetter(cell[0])) {
            tile.tileObject = object->object;
            return true;
        }
        return false;
    }
    if (cell.size() != 2) return false;
    // The order of the letters counts: "~R" is water with a rock, while "R~" is refused because R
    // is no ground letter.
    const TileKind* ground = TileKindByLetter(cell[0]);
    const ObjectKind* object = ObjectKindByLetter(cell[1]);
    if (!ground || !object) return false;
    tile.tileType = ground->type;
    tile.tileObject = object->object;
    return true;
}

}  // namespace

bool ReadTextMap(const std::vector<std::string>& rows, MapGrid& grid, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    std::vector<size_t> lineNumbers;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (Blank(rows[i])) continue;
        lines.push_back(Cells(rows[i]));
        // Keeps the 1-based number in the input, so errors count the skipped blank lines too.
        lineNumbers.push_back(i + 1);
    }
    if (lines.empty()) {
        error = "the map has no lines";
        return false;
    }
    const auto width = static_cast<int32_t>(lines.size());
    const auto height = static_cast<int32_t>(lines.front().size());
    MapGrid read(width, height);
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::string where = "map line " + std::to_string(lineNumbers[r]);
        if (lines[r].size() != lines.front().size()) {
            error = where + " has " + std::to_string(lines[r].size()) + " cells, the first line " +
                    std::to_string(lines.front().size());
            return false;
        }
        for (size_t c = 0; c < lines[r].size(); ++c) {
            auto tile = std::make_shared<MapTile>();
            if (!ReadCell(lines[r][c], *tile)) {
                error = where + ", cell " + std::to_string(c + 1) + ": \"" + lines[r][c] +
                        "\" is not a ground letter, an object letter or a ground letter and an object letter";
                return false;
            }
            // Both axes run downward: in 3 lines of 4 cells, the first cell of the top line lands
            // at x 2, y 3 and the last cell of the bottom line at 0, 0.
            read.Set(width - 1 - static_cast<int32_t>(r), height - 1 - static_cast<int32_t>(c),
                     std::move(tile));
        }
    }
    // Handed over only once every cell has been read, so a refused map leaves the caller's grid as
    // it was.
    grid = std::move(read);
    return true;
}

bool ReadTextMap(std::string_view text, MapGrid& grid, std::string& error) {
    std::vector<std::string> rows;
    // A text without a further line break gives its rest as the last row, and start then passes
    // the size and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        rows.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ReadTextMap(rows, grid, error);
}

bool ReadTextMap(const std::vector<std::string>& rows, LevelData& level, std::string& error) {
    MapGrid grid;
    if (!ReadTextMap(rows, grid, error)) return false;
    level.SetMap(std::move(grid));
    level.savedMap();
    return true;
}

std::string WriteTextMap(const MapGrid& grid) {
    std::string text;
    for (int32_t x = grid.Width() - 1; x >= 0; --x) {
        for (int32_t y = grid.Height() - 1; y >= 0; --y) {
            const MapTile* tile = grid.At(x, y);
            const char ground = TileKindOf(tile->tileType).letter;
            const char object = ObjectKindOf(tile->tileObject).letter;
            // Dirt with a rock gives "R", bare water "~", water with a rock "~R" and bare dirt
            // ".".
            if (object == '.' || ground == '.') {
                text += object == '.' ? ground : object;
            } else {
                text += ground;
                text += object;
            }
            text += y > 0 ? ' ' : '\n';
        }
    }
    return text;
}

}  // namespace level
