/*
 * Checks the gate data of a program step and the flags of a cursor as plain values, with no
 * simulation running. A table of gate layouts is written into a fresh step, queried and cleared
 * again, and a second test sets one flag at a time on a cursor that starts with nothing to offer.
 */
#include "puzzle/program/ProgramStepMeta.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::WumpetCommon::Collections::ArrowState;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::Collections::GateDirection;
using Assets::Scripts::WumpetCommon::Collections::ProgramStepMeta;

TEST(ProgramStepMetaTest, ErasableExactlyWhenMoreGatesEnterThanLeave) {
    struct Case {
        const char* name;
        GateDirection north, south, east, west;
        bool erasable;
    };
    using G = GateDirection;
    // InFull counts as entering just as InEmpty does. Two in and one out gives true, one in and
    // two out gives false, and an equal count, such as one in and one out, also gives false.
    const Case cases[] = {
        {"end of a straight path", G::InEmpty, G::None, G::None, G::None, true},
        {"middle of a path", G::InEmpty, G::OutEmpty, G::None, G::None, false},
        {"start of a path", G::None, G::OutEmpty, G::None, G::None, false},
        {"no gates", G::None, G::None, G::None, G::None, false},
        {"branches rejoin at an end", G::InEmpty, G::None, G::InFull, G::None, true},
        {"rejoin and go on", G::InEmpty, G::None, G::InFull, G::OutEmpty, true},
        {"split point", G::InEmpty, G::OutEmpty, G::OutFull, G::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramStepMeta meta(1, 2);
        meta.NorthGate = c.north;
        meta.SouthGate = c.south;
        meta.EastGate = c.east;
        meta.WestGate = c.west;
        EXPECT_EQ(meta.IsErasable(), c.erasable);
        // The array order is north, south, east, west, so rows with unlike gates would show a
        // swapped pair.
        EXPECT_EQ(meta.GetProgramStepData(),
                  (std::array<GateDirection, 4>{c.north, c.south, c.east, c.west}));
        meta.Reset();
        EXPECT_EQ(meta.GetProgramStepData(), (std::array<GateDirection, 4>{}));
    }
}

TEST(CursorStateTest, MoveAndSpecialFlags) {
    CursorState nothing(0, 0);
    EXPECT_FALSE(nothing.CanDoSomething());

    CursorState erase = nothing;
    erase.West = ArrowState::Erase;
    EXPECT_TRUE(erase.CanMove());
    EXPECT_FALSE(erase.CanBeSpecial());
    EXPECT_TRUE(erase.CanDoSomething());

    CursorState clear = nothing;
    clear.ClearSpecial = true;
    EXPECT_FALSE(clear.CanMove());
    EXPECT_TRUE(clear.CanBeSpecial());
    EXPECT_TRUE(clear.CanDoSomething());
}

}  // namespace
