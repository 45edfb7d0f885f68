#include "editing/input/ProgramEditor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::Collections::ArrowState;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using editing::ProgramEditor;
using level::MapDirection;
using D = ProgramDirection;

// A 5 x 5 grid with trees and one-way fence checks, enough for every arrow rule.
class Grid final : public editing::IEditingGrid {
public:
    bool CheckTilePassable(int32_t x, int32_t y) const override {
        return x >= 0 && y >= 0 && x < 5 && y < 5 && !trees.count({x, y});
    }
    bool CanPassBetween(int32_t xs, int32_t ys, int32_t xe, int32_t ye) const override {
        return CheckTilePassable(xe, ye) && !fences.count({xs, ys, xe, ye}) &&
               !fences.count({xe, ye, xs, ys});
    }
    std::set<Position> trees;
    std::set<std::array<int32_t, 4>> fences;
};

// The program as text: one "x,y:type>move/split" per step, in list order.
std::string Steps(const ProgramStepList& list) {
    std::string text;
    for (const auto& step : list) {
        if (!text.empty()) text += " ";
        text += std::to_string(step->SX) + "," + std::to_string(step->SY) + ":" + ToString(step->stepType) +
                ">" + ToString(step->moveDir) + "/" + ToString(step->splitDir);
    }
    return text;
}

class ProgramEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        list->push_back(MakeStep(ProgramStepType::Terminal, 2, 2, D::DontMove));
        Select();
    }
    // What the input controller does on selecting a happy Wumpet.
    void Select() {
        editor.Wrap(list);
        const auto end = ProgramEditor::ProgramCursorCell(list.get());
        editor.MakeCursor(editor.CursorStateFor((*end)[0], (*end)[1]));
    }
    Position Cursor() const { return editor.CursorCell(); }

    Grid grid;
    ProgramEditor editor{grid};
    std::shared_ptr<ProgramStepList> list = std::make_shared<ProgramStepList>();
};

TEST_F(ProgramEditorTest, ValidDirectionsFollowTheMapUnlessTheCursorSaysOtherwise) {
    grid.trees = {{3, 2}};         // north of the start
    grid.fences = {{2, 2, 2, 1}};  // between the start and its east neighbour
    using M = MapDirection;
    EXPECT_EQ(editor.GetValidMoveDirections(), (std::array<M, 4>{M::Invalid, M::South, M::Invalid, M::West}));

    // One step west: the way back east is a Delete.
    editor.PressArrow(D::MoveWest);
    EXPECT_EQ(Cursor(), (Position{2, 3}));
    EXPECT_EQ(editor.GetValidMoveDirections(), (std::array<M, 4>{M::North, M::South, M::Delete, M::West}));

    // Erase beats the map: with a fence put up behind the cursor the way back is still offered.
    grid.fences.insert({2, 3, 2, 2});
    EXPECT_EQ(editor.GetValidMoveDirections()[2], M::Delete);

    // Disallowed beats everything: at the start the side the path already leaves through.
    editor.MakeCursor(editor.CursorStateFor(2, 2));
    EXPECT_EQ(editor.GetValidMoveDirections()[3], M::Invalid);
}

TEST_F(ProgramEditorTest, ArrowsGrowAndTakeBackThePathAndRefuseWhatIsNotOffered) {
    grid.trees = {{2, 0}};
    editor.PressArrow(D::MoveEast);  // (2, 1)
    editor.PressArrow(D::MoveEast);  // tree at (2, 0): nothing
    EXPECT_EQ(Steps(*list), "2,2:Direction>MoveEast/DontMove");
    EXPECT_EQ(Cursor(), (Position{2, 1}));
    editor.PressArrow(D::MoveWest);  // back onto the start
    EXPECT_EQ(Steps(*list), "2,2:Direction>DontMove/DontMove");
    EXPECT_EQ(Cursor(), (Position{2, 2}));
    // Two presses south reach the edge; off the grid nothing more is added.
    for (int i = 0; i < 4; ++i) editor.PressArrow(D::MoveSouth);
    EXPECT_EQ(Cursor(), (Position{0, 2}));
    EXPECT_EQ(Steps(*list), "2,2:Direction>MoveSouth/DontMove 1,2:Direction>MoveSouth/DontMove");
}

TEST_F(ProgramEditorTest, NodesMoveTheCursorAsTheirKindSays) {
    editor.PressArrow(D::MoveNorth);
    editor.PressArrow(D::MoveNorth);  // cursor (4, 2)
    editor.AddAdvancedProgramStep(ProgramStepType::Drop, Position{3, 2});
    EXPECT_EQ(Cursor(), (Position{4, 2})) << "a drop point leaves the cursor";
    EXPECT_EQ(list->at(1)->stepType, ProgramStepType::Drop);

    editor.AddAdvancedProgramStep(ProgramStepType::Split, Position{2, 2});
    EXPECT_EQ(Cursor(), (Position{2, 2})) << "a split point takes the cursor";
    EXPECT_EQ(editor.CurrentCursor()->East, ArrowState::Split);
    EXPECT_EQ(editor.PreviousCursor()->X, 4);

    // Removing a node puts the cursor where the list's last step leads, also for a cell without a step.
    editor.PressArrow(D::MoveEast);  // the split branch: cursor (2, 1), no new step in the list
    editor.RemoveAdvancedProgramNode(Position{3, 2});
    EXPECT_EQ(list->at(1)->stepType, ProgramStepType::Direction);
    EXPECT_EQ(Cursor(), (Position{4, 2}));
    const std::string before = Steps(*list);
    editor.MakeCursor(editor.CursorStateFor(2, 1));
    editor.RemoveAdvancedProgramNode(Position{0, 0});
    EXPECT_EQ(Steps(*list), before);
    EXPECT_EQ(Cursor(), (Position{4, 2}));
}

TEST_F(ProgramEditorTest, TrashLeavesOnlyTheStartAndFreesEveryArrowThere) {
    editor.PressArrow(D::MoveNorth);
    editor.AddAdvancedProgramStep(ProgramStepType::Split, Position{2, 2});
    editor.PressArrow(D::MoveWest);
    editor.PressArrow(D::MoveWest);
    editor.DeleteWumpetProgramming(Position{2, 2});
    EXPECT_EQ(Steps(*list), "2,2:Terminal>DontMove/DontMove");
    EXPECT_EQ(Cursor(), (Position{2, 2}));
    const CursorState& cursor = *editor.CurrentCursor();
    for (D d : {D::MoveNorth, D::MoveSouth, D::MoveEast, D::MoveWest})
        EXPECT_EQ(cursor.Arrow(d), ArrowState::Move);
}

TEST_F(ProgramEditorTest, UndoAndRedoRestoreProgramAndCursorAcrossEveryCommand) {
    struct Stage {
        std::string steps;
        Position cursor;
    };
    std::vector<Stage> stages;
    auto note = [&] { stages.push_back({Steps(*list), Cursor()}); };
    note();
    editor.PressArrow(D::MoveNorth);
    note();
    editor.PressArrow(D::MoveNorth);
    note();
    editor.AddAdvancedProgramStep(ProgramStepType::Drop, Position{3, 2});
    note();
    editor.AddAdvancedProgramStep(ProgramStepType::Split, Position{3, 2});
    note();
    editor.PressArrow(D::MoveWest);
    note();
    editor.RemoveAdvancedProgramNode(Position{3, 2});
    note();
    editor.DeleteWumpetProgramming(Position{2, 2});
    note();

    for (size_t i = stages.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(Steps(*list), stages[i - 1].steps) << "undo to stage " << i - 1;
        EXPECT_EQ(Cursor(), stages[i - 1].cursor) << "undo to stage " << i - 1;
    }
    EXPECT_FALSE(editor.Undo());
    for (size_t i = 1; i < stages.size(); ++i) {
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(Steps(*list), stages[i].steps) << "redo to stage " << i;
        EXPECT_EQ(Cursor(), stages[i].cursor) << "redo to stage " << i;
    }
    EXPECT_FALSE(editor.Redo());
}

TEST_F(ProgramEditorTest, ANewEditDropsTheRedoHistoryAndNoOpsAreNotRecorded) {
    editor.PressArrow(D::MoveNorth);
    editor.PressArrow(D::MoveNorth);
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.CanRedo());
    editor.PressArrow(D::MoveWest);
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_EQ(Steps(*list), "2,2:Direction>MoveNorth/DontMove 3,2:Direction>MoveWest/DontMove");

    // A refused arrow and a removal on a plain cell change nothing and leave the history alone.
    grid.trees = {{3, 4}};
    editor.PressArrow(D::MoveWest);
    editor.RemoveAdvancedProgramNode(Position{0, 0});
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Steps(*list), "2,2:Direction>MoveNorth/DontMove");
}

TEST_F(ProgramEditorTest, AGroupIsUndoneAsOne) {
    editor.PressArrow(D::MoveNorth);
    editor.BeginGroup();
    editor.PressArrow(D::MoveNorth);
    editor.PressArrow(D::MoveWest);
    editor.PressArrow(D::MoveWest);
    editor.EndGroup();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Steps(*list), "2,2:Direction>MoveNorth/DontMove");
    EXPECT_EQ(Cursor(), (Position{3, 2}));
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(Cursor(), (Position{4, 4}));
    // A group that records nothing adds no entry.
    editor.BeginGroup();
    editor.PressArrow(D::MoveNorth);  // off the grid
    editor.EndGroup();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Cursor(), (Position{3, 2}));
}

TEST_F(ProgramEditorTest, EachWumpetKeepsItsOwnHistory) {
    editor.PressArrow(D::MoveNorth);
    auto other = std::make_shared<ProgramStepList>();
    other->push_back(MakeStep(ProgramStepType::Terminal, 0, 0, D::DontMove));
    editor.Wrap(other);
    editor.MakeCursor(editor.CursorStateFor(0, 0));
    EXPECT_FALSE(editor.CanUndo());
    editor.PressArrow(D::MoveWest);

    Select();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Steps(*list), "2,2:Terminal>DontMove/DontMove");
    EXPECT_EQ(Steps(*other), "0,0:Direction>MoveWest/DontMove");
    // The list is the Wumpet's own: a state sharing it sees the undo.
    EXPECT_EQ(editor.Program()->Program(), list);
}

TEST_F(ProgramEditorTest, WithoutAProgramEveryCommandDoesNothing) {
    editor.ClearProgram();
    editor.PressArrow(D::MoveNorth);
    editor.AddAdvancedProgramStep(ProgramStepType::Split, std::nullopt);
    editor.RemoveAdvancedProgramNode(std::nullopt);
    editor.DeleteWumpetProgramming(Position{2, 2});
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(Steps(*list), "2,2:Terminal>DontMove/DontMove");
}

}  // namespace
