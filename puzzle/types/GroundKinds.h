#pragma once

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

// The row of a kind; a value outside the enumeration answers a row named "?" that behaves as dirt.
const GroundKind& GroundKindOf(GroundTypes type);

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
