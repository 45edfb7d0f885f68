/*
 * Checks how PaintCell turns the four gates of a cell, its step type and the sad flag into a
 * centre piece, a rotation, colours and one mark for each side. Gates builds the input from four
 * letters and Describe flattens the result into one line of text, both in the order north, south,
 * east, west. The first test reads centre and rotation directly, and the second compares whole
 * descriptions for the colour, split and end rules. The last test draws a path through ProgramInfo
 * and paints it twice, before and after a split branch rejoins, so its gates come from real moves.
 */
#include "editing/drawing/PathPaint.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "puzzle/program/ProgramInfo.h"

namespace {

using Assets::Scripts::WumpetCommon::Collections::GateDirection;
using Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using editing::CellPaint;
using editing::PaintCell;
using editing::PathColor;
using editing::PathTexture;
using T = PathTexture;
using C = PathColor;

// Gates written north, south, east, west: '.' none, 'i' / 'I' entering (empty / full), 'o' / 'O' leaving.
std::array<GateDirection, 4> Gates(const char* text) {
    std::array<GateDirection, 4> gates{};
    // The text must hold at least four characters, as its length is not checked. "oi.." gives
    // OutEmpty to the north, InEmpty to the south and None for east and west.
    for (int side = 0; side < 4; ++side) {
        switch (text[side]) {
            case 'i':
                gates[side] = GateDirection::InEmpty;
                break;
            case 'I':
                gates[side] = GateDirection::InFull;
                break;
            case 'o':
                gates[side] = GateDirection::OutEmpty;
                break;
            case 'O':
                gates[side] = GateDirection::OutFull;
                break;
            default:
                gates[side] = GateDirection::None;
        }
    }
    return gates;
}

// The rotation is cut to a whole number here, so a fraction would not show in the text; the first
// test compares the float itself.
std::string Describe(const CellPaint& paint) {
    std::string text = std::string(ToString(paint.centre)) + "@" + std::to_string(int(paint.rotation)) + " " +
                       ToString(paint.centreColor) + " |";
    // A transparent mark shows nothing, whatever its colour.
    for (int side = 0; side < 4; ++side)
        text += paint.gates[side] == T::Transparent
                    ? std::string(" -")
                    : std::string(" ") + ToString(paint.gates[side]) + "/" + ToString(paint.gateColors[side]);
    return text;
}

// Every gate here is an empty one and the type is Direction, so neither the love colour nor a
// split piece comes into play.
TEST(PathPaintTest, CentrePieceAndRotationFollowTheSidesTheCellJoins) {
    struct Case {
        const char* gates;
        PathTexture centre;
        float rotation;
    };
    // The first twelve rows are the six pairs of sides, each in both directions: "io.." and "oi.."
    // both give 90, so the direction of travel does not turn the piece. Compare "i..o" with
    // "ii.o": the extra entry from the south changes curved to straight, while the 90 stays.
    const Case cases[] = {
        {"io..", T::CenterStraight, 90},
        {"i.o.", T::CenterCurved, 180},
        {"i..o", T::CenterCurved, 90},
        {"oi..", T::CenterStraight, 90},
        {".io.", T::CenterCurved, 270},
        {".i.o", T::CenterCurved, 0},
        {"o.i.", T::CenterCurved, 180},
        {".oi.", T::CenterCurved, 270},
        {"..io", T::CenterStraight, 0},
        {"o..i", T::CenterCurved, 90},
        {".o.i", T::CenterCurved, 0},
        {"..oi", T::CenterStraight, 0},
        {"o...", T::Start, 270},
        {".o..", T::Start, 90},
        {"..o.", T::Start, 0},
        {"...o", T::Start, 180},
        {"....", T::Start, 0},
        // The first entering side decides; a second one turns the centre straight, rotation kept.
        {"ii.o", T::CenterStraight, 90},
        {"..ii", T::CenterStraight, 0},
        {".iio", T::CenterStraight, 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.gates);
        const CellPaint paint = PaintCell(Gates(c.gates), ProgramStepType::Direction, false);
        EXPECT_EQ(paint.centre, c.centre);
        // Exact comparison of floats works because these angles are small whole numbers.
        EXPECT_EQ(paint.rotation, c.rotation);
    }
}

TEST(PathPaintTest, GatesAndColoursByBranch) {
    struct Case {
        const char* name;
        const char* gates;
        ProgramStepType type;
        bool sad;
        std::string expected;  // centre@rotation colour | north, south, east, west marks
    };
    const ProgramStepType D = ProgramStepType::Direction;
    // The centre takes the colour of the majority while each mark keeps that of its own gate:
    // "OI.i" has two full gates against one empty, so the centre is Love and the west mark is
    // still Base. Split pieces turn with their full side: 90 for north, 180 for east, 270 for
    // south.
    const Case cases[] = {
        {"straight south to north", "oi..", D, false, "CenterStraight@90 Base | Out/Base In/Base - -"},
        {"one empty, one full gate: ties go to base", "iO..", D, false,
         "CenterStraight@90 Base | In/Base Out/Love - -"},
        {"two full, one empty: love", "OI.i", D, false,
         "CenterStraight@90 Love | Out/Love In/Love - In/Base"},
        {"terminal entered from the west: only the end piece", "...i", ProgramStepType::Terminal, false,
         "EndSquare@0 Base | - - - -"},
        {"terminal entered from the north", "I...", ProgramStepType::Terminal, false,
         "EndSquare@90 Love | - - - -"},
        {"terminal without a way in keeps the start rotation", "....", ProgramStepType::Terminal, false,
         "Square@0 Base | - - - -"},
        {"split leaving east", ".iOo", ProgramStepType::Split, false, "SplitStart@180 White | - - - -"},
        {"split without its branch yet", ".i.o", ProgramStepType::Split, false,
         "SplitStartNoDir@0 White | - - - -"},
        {"split branch rejoins from the east", ".iIo", D, false, "SplitEnd@180 White | - - - -"},
        {"an empty way out and a full way in end the split branch", "oI..", D, false,
         "SplitEnd@270 White | - - - -"},
        {"full branch passing through is no split end", ".IO.", D, false,
         "CenterCurved@270 Love | - In/Love Out/Love -"},
        {"a drop point keeps its gates", "oi..", ProgramStepType::Drop, false,
         "CenterStraight@90 Base | Out/Base In/Base - -"},
        {"sad: every colour", "iO..", D, true, "CenterStraight@90 Sad | In/Sad Out/Sad - -"},
        {"sad split", ".iOo", ProgramStepType::Split, true, "SplitStart@180 Sad | - - - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(PaintCell(Gates(c.gates), c.type, c.sad)), c.expected);
    }
}

// Paints every cell of a program drawn through the editing model, keyed "x,y".
std::map<std::string, std::string> PaintAll(ProgramInfo& program) {
    // Nothing is painted sad here, so the colours tell only the main path from the branch.
    std::map<std::string, std::string> cells;
    for (const auto& meta : program)
        cells[std::to_string(meta.X()) + "," + std::to_string(meta.Y())] =
            Describe(PaintCell(meta.GetProgramStepData(), meta.NodeType, false));
    return cells;
}

// X grows to the north and Y to the west, so the main path runs from 0,0 to 0,3 and the branch
// starts at 1,1.
TEST(PathPaintTest, DrawnPathsPaintTheirSplitBranchesApart) {
    auto list = std::make_shared<ProgramStepList>();
    list->push_back(MakeStep(ProgramStepType::Terminal, 0, 0, ProgramDirection::DontMove));
    ProgramInfo program(list);
    // Three cells west, then a split point on the first of them with its branch going north.
    auto cursor = program.MoveDirection(0, 0, ProgramDirection::MoveWest);
    // Each move starts where the one before it left the cursor, which keeps the path in one piece.
    cursor = program.MoveDirection(cursor.X, cursor.Y, ProgramDirection::MoveWest);
    cursor = program.MoveDirection(cursor.X, cursor.Y, ProgramDirection::MoveWest);
    // The type changes before the move north, so that move opens a second way out of 0,1 and its
    // gates are full ones.
    program.ChangeType(0, 1, ProgramStepType::Split);
    cursor = program.MoveDirection(0, 1, ProgramDirection::MoveNorth);

    const std::string plain = "- - - -";
    const auto cells = PaintAll(program);
    EXPECT_EQ(cells.at("0,0"), "Start@180 Base | - - - Out/Base");
    EXPECT_EQ(cells.at("0,1"), "SplitStart@90 White | " + plain);
    EXPECT_EQ(cells.at("0,2"), "CenterStraight@0 Base | - - In/Base Out/Base");
    EXPECT_EQ(cells.at("0,3"), "EndSquare@180 Base | " + plain);
    // An end piece turns with the side it is entered from: this one is reached from the south and
    // gets 270, while 0,3 is reached from the east and gets 180.
    EXPECT_EQ(cells.at("1,1"), "EndSquare@270 Love | " + plain);

    // The branch goes on west and comes back south into the main path: the cell where it rejoins.
    cursor = program.MoveDirection(1, 1, ProgramDirection::MoveWest);
    // Going south from 1,2 lands on 0,2, which is already part of the main path.
    cursor = program.MoveDirection(cursor.X, cursor.Y, ProgramDirection::MoveSouth);
    const auto rejoined = PaintAll(program);
    EXPECT_EQ(rejoined.at("1,1"), "CenterCurved@0 Love | - In/Love - Out/Love");
    EXPECT_EQ(rejoined.at("1,2"), "CenterCurved@270 Love | - Out/Love In/Love -");
    // This cell now has an empty entry from the east, a full entry from the north and an empty way
    // out to the west. The branch comes from the north, hence 90.
    EXPECT_EQ(rejoined.at("0,2"), "SplitEnd@90 White | " + plain);
    EXPECT_EQ(rejoined.at("0,3"), "EndSquare@180 Base | " + plain);
}

}  // namespace
