/*
 * Holds the tables that tie each ground and object value to its name, its map letter and its
 * starting ground, and answers lookups by value or by letter. Compile-time checks keep the rows in
 * enumeration order, which lets a lookup by value index directly, and keep the two sets of letters
 * apart for text maps. StartingGround combines both tables to decide what a cell begins as.
 */
#include "puzzle/data/TileKinds.h"

#include <array>
#include <cstddef>

#include "puzzle/types/GroundKinds.h"

namespace level {
namespace {

using Assets::Scripts::WumpetCommon::ThingTypes::GroundKindOf;
using Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes;

// In TileType order.
constexpr auto kTileKinds = std::to_array<TileKind>({
    {TileType::Ignore, "Ignore", '?', GroundTypes::Dirt, false},
    {TileType::Normal, "Normal", '.', GroundTypes::Dirt, true},
    {TileType::StartPortal, "StartPortal", 'O', GroundTypes::Portal, true},
    {TileType::EndPortal, "EndPortal", 'P', GroundTypes::Portal, true},
    {TileType::Fire, "Fire", 'F', GroundTypes::Fire, true},
    {TileType::Water, "Water", '~', GroundTypes::Water, true},
    {TileType::Shrub, "Shrub", '*', GroundTypes::GreenShrub, true},
});

// In TileObject order. In a text map '.' is also the letter of plain dirt.
constexpr auto kObjectKinds = std::to_array<ObjectKind>({
    {TileObject::Ignore, "Ignore", 'i', {}},
    {TileObject::None, "None", '.', {}},
    {TileObject::Wumpet, "Wumpet", 'W', {}},
    {TileObject::SadWumpet, "SadWumpet", 'S', {}},
    {TileObject::Rock, "Rock", 'R', {}},
    {TileObject::TheLost, "TheLost", 'L', {}},
    {TileObject::Tree, "Tree", 'T', GroundTypes::Tree},
    {TileObject::Shrub, "Shrub", 'h', {}},
});

// Apart from the name, these two equal the Ignore rows, so an out-of-range value still gets a
// letter that a text map can read back.
constexpr TileKind kUnknownTile{TileType::Ignore, "?", '?', GroundTypes::Dirt, false};
constexpr ObjectKind kUnknownObject{TileObject::Ignore, "?", 'i', {}};

template <typename Row, std::size_t N>
constexpr bool InOrder(const std::array<Row, N>& rows, auto value) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(value(rows[i])) != i) return false;
    return true;
}
static_assert(InOrder(kTileKinds, [](const TileKind& row) { return row.type; }), "rows follow TileType");
static_assert(InOrder(kObjectKinds, [](const ObjectKind& row) { return row.object; }),
              "rows follow TileObject");

// A ground letter that were also an object letter would make a one-letter cell mean two things.
constexpr bool LettersApart() {
    // None is exempt because its '.' is shared with Normal, and a lone '.' means the same either
    // way: dirt with nothing on it.
    for (const TileKind& tile : kTileKinds)
        for (const ObjectKind& object : kObjectKinds)
            if (tile.letter == object.letter && object.object != TileObject::None) return false;
    return true;
}
static_assert(LettersApart(), "ground and object letters differ");

}  // namespace

std::span<const TileKind> TileKinds() {
    return kTileKinds;
}

std::span<const ObjectKind> ObjectKinds() {
    return kObjectKinds;
}

const TileKind& TileKindOf(TileType type) {
    // A negative value turns into a huge unsigned index, so the one comparison covers both ends of
    // the range.
    const auto index = static_cast<std::size_t>(type);
    return index < kTileKinds.size() ? kTileKinds[index] : kUnknownTile;
}

const ObjectKind& ObjectKindOf(TileObject object) {
    const auto index = static_cast<std::size_t>(object);
    return index < kObjectKinds.size() ? kObjectKinds[index] : kUnknownObject;
}

// The first matching row wins. LettersApart compares only across the two tables, so a letter used
// twice within one table would hide the later row.
const TileKind* TileKindByLetter(char letter) {
    for (const TileKind& row : kTileKinds)
        if (row.letter == letter) return &row;
    return nullptr;
}

const ObjectKind* ObjectKindByLetter(char letter) {
    for (const ObjectKind& row : kObjectKinds)
        if (row.letter == letter) return &row;
    return nullptr;
}

GroundTypes StartingGround(const MapTile& tile) {
    // The object's own ground comes first: a Tree on a Water tile starts as Tree ground.
    if (const auto& made = ObjectKindOf(tile.tileObject).ground) return *made;
    const GroundTypes ground = TileKindOf(tile.tileType).ground;
    // On ground that does not sink rocks, a rock leaves the tile's ground unchanged.
    if (tile.tileObject == TileObject::Rock && GroundKindOf(ground).sinksRock)
        return GroundKindOf(ground).rockDropped;
    return ground;
}

}  // namespace level
