#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetCommon::ThingTypes {

// The model a tile shows for its ground; the tile template holds one object per model but None.
enum class GroundModel : int {
    None,
    Water,
    WaterWithRock,
    Fire,
    FireOut,
    Portal,
    Shrub,
    BurntShrub,
};
// The number of models: a new one comes last in the enumeration and is named here.
inline constexpr int kGroundModelCount = static_cast<int>(GroundModel::BurntShrub) + 1;

// Everything the rules, the solver and the tile view know about one ground kind. A new kind is a new
// GroundTypes value and one row of the table.
struct GroundKind {
    GroundTypes type;
    const char* name;
    // A path may be drawn onto it.
    bool passable;
    // The Lost cannot see past it.
    bool blocksSight;
    // The Lost walk toward it.
    bool light;
    // A soul that walks or is led onto it is found.
    bool findsSoul;
    // How a soul that walks or is led onto it dies; NotDead_OrAreThey where it lives.
    WaysTheLostCanDie killsSoul;
    // What a Wumpet that likes it picks up on arriving; Normal for nothing.
    WumpetStates pickUp;
    // The ground after a Wumpet drops fire, water or a rock on it.
    GroundTypes fireDropped;
    GroundTypes waterDropped;
    GroundTypes rockDropped;
    // A rock dropped (or standing at the start) on it lies submerged.
    bool sinksRock;
    GroundModel model;
};

namespace groundkinds {
using G = GroundTypes;
using M = GroundModel;
using W = WumpetStates;
inline constexpr WaysTheLostCanDie kLives = WaysTheLostCanDie::NotDead_OrAreThey;

// In GroundTypes order.
// clang-format off
inline constexpr auto kKinds = std::to_array<GroundKind>({
    // type               name                passable sight  light  finds  kills                               pick up             fire dropped        water dropped       rock dropped        sinks  model
    {G::Dirt,             "Dirt",             true,  false, false, false, kLives,                             W::Normal,          G::Dirt,             G::Dirt,             G::Dirt,             false, M::None},
    {G::Water,            "Water",            true,  false, false, false, WaysTheLostCanDie::WalkedIntoWater, W::CarryingWater,   G::Water,            G::Water,            G::WaterWithRock,    true,  M::Water},
    {G::WaterWithRock,    "WaterWithRock",    true,  false, false, false, kLives,                             W::CarryingWater,   G::WaterWithRock,    G::WaterWithRock,    G::WaterWithRock,    false, M::WaterWithRock},
    {G::Fire,             "Fire",             true,  false, true,  false, WaysTheLostCanDie::WalkedIntoFire,  W::CarryingFire,    G::Fire,             G::ExtinguishedFire, G::ExtinguishedFire, false, M::Fire},
    {G::ExtinguishedFire, "ExtinguishedFire", true,  false, false, false, kLives,                             W::Normal,          G::Fire,             G::ExtinguishedFire, G::ExtinguishedFire, false, M::FireOut},
    {G::Portal,           "Portal",           true,  false, true,  true,  kLives,                             W::Normal,          G::Portal,           G::Portal,           G::Portal,           false, M::Portal},
    {G::Tree,             "Tree",             false, true,  false, false, kLives,                             W::Normal,          G::Tree,             G::Tree,             G::Tree,             false, M::None},
    {G::GreenShrub,       "GreenShrub",       true,  true,  false, false, kLives,                             W::Normal,          G::BurntShrub,       G::GreenShrub,       G::GreenShrub,       false, M::Shrub},
    {G::BurntShrub,       "BurntShrub",       true,  false, false, false, kLives,                             W::Normal,          G::BurntShrub,       G::BurntShrub,       G::BurntShrub,       false, M::BurntShrub},
});
// clang-format on

inline constexpr GroundKind kUnknown{G::Dirt,   "?",     true,    false,   false, false,  kLives,
                                     W::Normal, G::Dirt, G::Dirt, G::Dirt, false, M::None};

constexpr bool InOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].type) != i ||
            static_cast<int>(kKinds[i].model) >= kGroundModelCount)
            return false;
    return true;
}
static_assert(InOrder(), "the rows follow GroundTypes and name counted models");

constexpr uint32_t KindsWith(bool GroundKind::*flag) {
    uint32_t kinds = 0;
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].*flag) kinds |= 1u << i;
    return kinds;
}
static_assert(kKinds.size() <= 32, "the kinds fit the bits of KindsWith");
inline constexpr uint32_t kBlockSight = KindsWith(&GroundKind::blocksSight);
inline constexpr uint32_t kLights = KindsWith(&GroundKind::light);

inline bool IsOneOf(uint32_t kinds, GroundTypes type) {
    const auto bit = static_cast<uint32_t>(type);
    return bit < 32 && (kinds >> bit & 1u);
}

}  // namespace groundkinds

// The row of a kind; a value outside the enumeration answers a row named "?" that behaves as dirt. Inline:
// the rules ask it for every cell a soul looks at.
inline const GroundKind& GroundKindOf(GroundTypes type) {
    const auto index = static_cast<std::size_t>(type);
    return index < groundkinds::kKinds.size() ? groundkinds::kKinds[index] : groundkinds::kUnknown;
}

// The two questions a soul asks of every cell it looks at, answered by one bit each.
inline bool BlocksSight(GroundTypes type) {
    return groundkinds::IsOneOf(groundkinds::kBlockSight, type);
}
inline bool IsLight(GroundTypes type) {
    return groundkinds::IsOneOf(groundkinds::kLights, type);
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
