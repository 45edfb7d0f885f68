/*
 * Keeps one constant row of properties per ground kind and hands out the row for a given kind. The
 * kind's numeric value is the row's index, so a lookup is one array read with no search. That
 * works only while the rows stand in enumerator order, which is checked during compilation. A
 * value beyond the table gets a stand-alone fallback row instead.
 */
#include "puzzle/types/GroundKinds.h"

#include <array>
#include <cstddef>

namespace Assets::Scripts::WumpetCommon::ThingTypes {
namespace {

using G = GroundTypes;
using M = GroundModel;
using W = WumpetStates;
// In the kills column this marks ground a soul survives; only the Water and Fire rows hold a cause
// of death.
constexpr WaysTheLostCanDie kLives = WaysTheLostCanDie::NotDead_OrAreThey;

// In GroundTypes order.
// clang-format off
constexpr auto kKinds = std::to_array<GroundKind>({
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

constexpr GroundKind kUnknown{G::Dirt,   "?",     true,    false,   false, false,  kLives,
                              W::Normal, G::Dirt, G::Dirt, G::Dirt, false, M::None};

// Compares each row's type with its index: Fire sits at index 3, so its enumerator must equal 3.
// Only existing rows are examined, so an enumerator past the last row still passes and is answered
// by kUnknown.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].type) != i) return false;
    return true;
}
// A row inserted or swapped out of place stops the build here; the lookup itself never compares
// types.
static_assert(InOrder(), "the rows follow GroundTypes");

}  // namespace

// The reference points at a constant with static lifetime, so callers may keep it.
const GroundKind& GroundKindOf(GroundTypes type) {
    // A negative value converts to a huge index, so the single upper bound below catches it too.
    const auto index = static_cast<std::size_t>(type);
    // With nine rows, 8 answers BurntShrub and 9 answers kUnknown, whose type reads Dirt.
    return index < kKinds.size() ? kKinds[index] : kUnknown;
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
