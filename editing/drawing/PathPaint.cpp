/*
 * Turns the four gates of a cell and its step kind into the textures, colours and rotation that
 * show it. Each gate in use is first given a mark and a colour, then a centre piece is picked from
 * the first entering side and the leaving sides. Terminal, split and rejoin cells replace that
 * centre and blank the gate marks, and the sad colour is laid over the result last. The code keeps
 * no state and touches no tile, so the same input gives the same CellPaint.
 */
#include "editing/drawing/PathPaint.h"

namespace editing {
namespace {

using Assets::Scripts::WumpetCommon::Collections::GateDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;

// The values index the gate arrays and kFacing, so their order must stay that of the gates.
// kNoSide is one past the end and has to be tested for before it is used as an index.
enum Side { kNorth = 0, kSouth = 1, kEast = 2, kWest = 3, kNoSide = 4 };

// The rotation that points a piece at a side: north 90, south 270, east 180, west 0.
constexpr float kFacing[4] = {90.0f, 270.0f, 180.0f, 0.0f};

bool IsIn(GateDirection gate) {
    return gate == GateDirection::InEmpty || gate == GateDirection::InFull;
}
bool IsOut(GateDirection gate) {
    return gate == GateDirection::OutEmpty || gate == GateDirection::OutFull;
}

// Looks in north, south, east, west order, so the earlier side wins: with matches on east and west
// it returns kEast (2).
int FirstSide(const std::array<GateDirection, 4>& gates, bool (*match)(GateDirection)) {
    for (int side = 0; side < 4; ++side)
        if (match(gates[side])) return side;
    return kNoSide;
}

int Count(const std::array<GateDirection, 4>& gates, bool (*match)(GateDirection)) {
    int count = 0;
    for (GateDirection gate : gates) count += match(gate) ? 1 : 0;
    return count;
}

struct Centre {
    PathTexture texture;
    float rotation;
};

// The centre piece by the first entering side and the leaving sides. A curve's rotation depends only
// on the two sides it joins.
Centre CentreFor(int in, const bool out[4]) {
    // Where several sides leave, the order of the tests decides: entering from the north with both
    // south and east open gives the straight piece. The last return of an entering case also
    // serves when nothing leaves.
    switch (in) {
        case kNorth:
            if (out[kSouth]) return {PathTexture::CenterStraight, 90.0f};
            if (out[kEast]) return {PathTexture::CenterCurved, 180.0f};
            return {PathTexture::CenterCurved, 90.0f};
        case kSouth:
            if (out[kNorth]) return {PathTexture::CenterStraight, 90.0f};
            if (out[kEast]) return {PathTexture::CenterCurved, 270.0f};
            return {PathTexture::CenterCurved, 0.0f};
        case kEast:
            if (out[kNorth]) return {PathTexture::CenterCurved, 180.0f};
            if (out[kSouth]) return {PathTexture::CenterCurved, 270.0f};
            return {PathTexture::CenterStraight, 0.0f};
        case kWest:
            if (out[kNorth]) return {PathTexture::CenterCurved, 90.0f};
            if (out[kSouth]) return {PathTexture::CenterCurved, 0.0f};
            return {PathTexture::CenterStraight, 0.0f};
        default:
            // With no entering side the cell begins a path. These angles are half a turn from
            // kFacing, for instance 270 for north where kFacing has 90.
            if (out[kNorth]) return {PathTexture::Start, 270.0f};
            if (out[kSouth]) return {PathTexture::Start, 90.0f};
            if (out[kEast]) return {PathTexture::Start, 0.0f};
            if (out[kWest]) return {PathTexture::Start, 180.0f};
            return {PathTexture::Start, 0.0f};
    }
}

}  // namespace

const char* ToString(PathTexture value) {
    // There is no default case, so compilers that check enum switches can point out a new
    // enumerator left unnamed.
    switch (value) {
        case PathTexture::Transparent:
            return "Transparent";
        case PathTexture::In:
            return "In";
        case PathTexture::Out:
            return "Out";
        case PathTexture::Start:
            return "Start";
        case PathTexture::EndSquare:
            return "EndSquare";
        case PathTexture::Square:
            return "Square";
        case PathTexture::SplitStart:
            return "SplitStart";
        case PathTexture::SplitStartNoDir:
            return "SplitStartNoDir";
        case PathTexture::SplitEnd:
            return "SplitEnd";
        case PathTexture::CenterStraight:
            return "CenterStraight";
        case PathTexture::CenterCurved:
            return "CenterCurved";
    }
    return "?";
}

const char* ToString(PathColor value) {
    switch (value) {
        case PathColor::White:
            return "White";
        case PathColor::Base:
            return "Base";
        case PathColor::Love:
            return "Love";
        case PathColor::Sad:
            return "Sad";
    }
    return "?";
}

CellPaint PaintCell(const std::array<GateDirection, 4>& gates, ProgramStepType stepType, bool forSad) {
    CellPaint paint;
    paint.gates.fill(PathTexture::Transparent);
    paint.gateColors.fill(PathColor::White);
    int baseCount = 0;
    int loveCount = 0;
    bool out[4] = {};
    for (int side = 0; side < 4; ++side) {
        const GateDirection gate = gates[side];
        if (gate == GateDirection::None) continue;
        const bool full = gate == GateDirection::InFull || gate == GateDirection::OutFull;
        paint.gates[side] = IsIn(gate) ? PathTexture::In : PathTexture::Out;
        paint.gateColors[side] = full ? PathColor::Love : PathColor::Base;
        (full ? loveCount : baseCount) += 1;
        out[side] = IsOut(gate);
    }
    // A tie stays with the base colour: one empty and one full gate count 1 to 1 and give Base,
    // while one InEmpty with two OutFull counts 1 to 2 and gives Love.
    paint.centreColor = loveCount > baseCount ? PathColor::Love : PathColor::Base;

    const int firstIn = FirstSide(gates, IsIn);
    const Centre centre = CentreFor(firstIn, out);
    paint.centre = centre.texture;
    paint.rotation = centre.rotation;
    // Merging paths show a plain straight centre.
    if (Count(gates, IsIn) >= 2) paint.centre = PathTexture::CenterStraight;

    auto isInFull = [](GateDirection gate) { return gate == GateDirection::InFull; };
    auto isOutFull = [](GateDirection gate) { return gate == GateDirection::OutFull; };
    // A known side turns the pointed piece by kFacing; without one the unpointed piece is used and
    // the rotation from CentreFor stays.
    auto specialPiece = [&](PathTexture pointed, PathTexture unpointed, int side, bool white) {
        paint.centre = side == kNoSide ? unpointed : pointed;
        if (side != kNoSide) paint.rotation = kFacing[side];
        paint.gates.fill(PathTexture::Transparent);
        if (white) paint.centreColor = PathColor::White;
    };
    // A terminal points at the side the path enters by and keeps the colour chosen by the gate
    // counts.
    if (stepType == ProgramStepType::Terminal) {
        specialPiece(PathTexture::EndSquare, PathTexture::Square, firstIn, false);
    } else if (stepType == ProgramStepType::Split) {
        specialPiece(PathTexture::SplitStart, PathTexture::SplitStartNoDir, FirstSide(gates, isOutFull),
                     true);
    } else if (Count(gates, isInFull) > Count(gates, isOutFull)) {
        // More full gates enter than leave, so at least one InFull side exists and the pointed
        // piece is used.
        specialPiece(PathTexture::SplitEnd, PathTexture::Square, FirstSide(gates, isInFull), true);
    }

    // Must come last, as it also overrides the White set by specialPiece. Pieces and rotation stay
    // as chosen.
    if (forSad) {
        paint.gateColors.fill(PathColor::Sad);
        paint.centreColor = PathColor::Sad;
    }
    return paint;
}

}  // namespace editing
