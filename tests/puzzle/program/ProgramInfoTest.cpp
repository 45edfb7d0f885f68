/*
 * Drives the program editor with short text operations and compares what it leaves behind, also as
 * text. ProgramInfo wraps a shared list of steps, edits it in place and answers an edit with the
 * new cursor, which the next arrow starts from. Three views are checked after a run: the stored
 * steps, the records to draw with their gates, and the cursor's allowed moves. Tile events are
 * caught through a global listener for as long as a TileEvents object lives. The later tests cover
 * rebuilding, pruning, absent or empty programs and a move that goes nowhere.
 */
#include "puzzle/program/ProgramInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/recording/EventRecorder.h"
#include "puzzle/recording/GameEventEntry.h"
#include "puzzle/types/StateRecords.h"

namespace {

using namespace Assets::Scripts::WumpetCommon::Collections;
using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using Assets::Scripts::WumpetCommon::ThingTypes::WumpetState;

// x comes first. In the expected texts north raises x and west raises y: N from 2,2 leads to 3,2,
// and W from 4,2 leads to 4,3.
std::string Cell(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// DontMove, like any value outside the four arrows, is shown as a dash.
const char* Short(ProgramDirection dir) {
    switch (dir) {
        case ProgramDirection::MoveNorth:
            return "N";
        case ProgramDirection::MoveSouth:
            return "S";
        case ProgramDirection::MoveEast:
            return "E";
        case ProgramDirection::MoveWest:
            return "W";
        default:
            return "-";
    }
}

// Gives texts such as "3,2 Split N|E": cell, kind, main direction and, only if one is set, the
// split direction after a bar.
std::string StepText(const ProgramPathStep& step) {
    std::string text = Cell(step.X(), step.Y()) + " " + ToString(step.stepType) + " " + Short(step.moveDir);
    if (step.splitDir != ProgramDirection::DontMove) text += std::string("|") + Short(step.splitDir);
    return text;
}

// Gives texts such as "3,2 Split #1 N=OutEmpty S=InEmpty E=OutFull", where the number is
// VisitDist. A gate says whether the path leaves or enters on that side, and the cases expect Full
// on the split branch and on what follows it.
std::string RecordText(const ProgramStepMeta& meta) {
    std::string text =
        Cell(meta.X(), meta.Y()) + " " + ToString(meta.NodeType) + " #" + std::to_string(meta.VisitDist);
    // Must keep the order of the gate array: north, south, east, west. The cursor text below uses
    // another order, with east before south.
    const char* sides[] = {"N", "S", "E", "W"};
    const auto gates = meta.GetProgramStepData();
    for (size_t i = 0; i < 4; ++i) {
        if (gates[i] != GateDirection::None) text += std::string(" ") + sides[i] + "=" + ToString(gates[i]);
    }
    return text;
}

// The four sides are always written, while the extra choices appear only when offered and in this
// fixed order. An expected text therefore also proves that the choices it leaves out are not
// offered.
std::string CursorText(const CursorState& c) {
    std::string text = Cell(c.X, c.Y) + " N=" + ToString(c.North) + " E=" + ToString(c.East) +
                       " S=" + ToString(c.South) + " W=" + ToString(c.West);
    if (c.MakeSplit) text += " Split";
    if (c.MakeDrop) text += " Drop";
    if (c.MakeStop) text += " Stop";
    if (c.SwitchSplit) text += " Switch";
    if (c.ClearSpecial) text += " Clear";
    return text;
}

// Keeps the order of the list, so a case also checks where a new step was put.
std::vector<std::string> Steps(const ProgramStepList& list) {
    std::vector<std::string> texts;
    for (const auto& step : list) texts.push_back(StepText(*step));
    return texts;
}

// Follows the iteration order of the records, which is not always the order of the path, as the
// case with reused slots shows.
std::vector<std::string> Draw(const ProgramInfo& info) {
    std::vector<std::string> texts;
    for (const ProgramStepMeta& meta : info) texts.push_back(RecordText(meta));
    return texts;
}

// The tile events the editor reports, as "TileSelected x,y".
class TileEvents {
public:
    // Installs a listener for the whole process and keeps the one it replaces. The lambda holds
    // this, so the object has to stay in place while it is installed.
    TileEvents() {
        previous_ = telemetry::GameEventEntry::SetListener([this](const auto& data) {
            const auto* selected = dynamic_cast<const telemetry::EventRecorder::TileSelected*>(data.get());
            const auto* deselected =
                dynamic_cast<const telemetry::EventRecorder::TileDeselected*>(data.get());
            // Ends the callback before the next line could dereference two null pointers when some
            // other event arrives.
            ASSERT_TRUE(selected || deselected) << data->EventType();
            const auto& coords = selected ? selected->coords : deselected->coords;
            EXPECT_FALSE(data->includeInSections);
            ASSERT_EQ(coords.size(), 2u);
            texts.push_back(std::string(data->EventType()) + " " + Cell(coords[0], coords[1]));
        });
    }
    // Puts the earlier listener back. Without this, later events would call into an object that no
    // longer exists.
    ~TileEvents() { telemetry::GameEventEntry::SetListener(std::move(previous_)); }
    std::vector<std::string> texts;

private:
    telemetry::GameEventEntry::Listener previous_;
};

// Succeeds only if both numbers were read; text after the second one is ignored.
bool ParseCell(const std::string& text, int& x, int& y) {
    return std::sscanf(text.c_str(), "%d,%d", &x, &y) == 2;
}

// Ops: "N", "S", "E", "W" press an arrow at the cursor; "Type@x,y" changes a step's kind; "swap@x,y";
// "cursor@x,y" puts the cursor on a cell. The cursor follows every answer.
void Apply(ProgramInfo& info, CursorState& cursor, const std::string& op) {
    static const std::map<std::string, ProgramDirection> arrows = {{"N", ProgramDirection::MoveNorth},
                                                                   {"S", ProgramDirection::MoveSouth},
                                                                   {"E", ProgramDirection::MoveEast},
                                                                   {"W", ProgramDirection::MoveWest}};
    static const std::map<std::string, ProgramStepType> types = {{"Direction", ProgramStepType::Direction},
                                                                 {"Drop", ProgramStepType::Drop},
                                                                 {"Stop", ProgramStepType::Stop},
                                                                 {"Split", ProgramStepType::Split},
                                                                 {"Terminal", ProgramStepType::Terminal}};
    // Arrows are looked up as whole operations first, since they have no @ part and would fail the
    // check below.
    if (auto arrow = arrows.find(op); arrow != arrows.end()) {
        // The answer replaces the cursor, so "N", "N" goes from 2,2 to 3,2 and on to 4,2 without
        // naming a cell.
        cursor = info.MoveDirection(cursor.X, cursor.Y, arrow->second);
        return;
    }
    const auto at = op.find('@');
    // A failed ASSERT leaves only Apply. The calling loop goes on with the next operation, so the
    // first failure of a case is the one to trust.
    ASSERT_NE(at, std::string::npos) << op;
    const std::string verb = op.substr(0, at);
    int x = 0, y = 0;
    ASSERT_TRUE(ParseCell(op.substr(at + 1), x, y)) << op;
    if (verb == "swap") {
        cursor = info.SwapSplit(x, y);
    } else if (verb == "cursor") {
        cursor = info.GetCursorStateFor(x, y);
    } else {
        ASSERT_TRUE(types.count(verb)) << op;
        cursor = info.ChangeType(x, y, types.at(verb));
    }
}

// One editing session and its expected results, written in the forms of the text helpers above.
struct EditCase {
    const char* name;
    std::vector<std::string> ops;
    // The stored list is shorter than the drawing: after "N" it holds only 2,2, while the end at
    // 3,2 exists just as a drawn Terminal. The kinds can differ as well. After "N", "S" the stored
    // step is a Direction without a move, yet it is drawn as a Terminal.
    std::vector<std::string> steps;
    // Listed in slot order. In the case with reused slots, pruning frees the slot of 3,1 and then
    // the one of 3,0. The next cell, 5,2, takes the slot freed last and 6,2 the one before it, so
    // 6,2 is listed ahead of 5,2 although it lies farther along the path.
    std::vector<std::string> draw;
    // At an end of the path the side it came from offers Erase. A cell the path runs through
    // allows no arrow, except a Split whose second direction is still unset: there the unused
    // sides offer Split. Where two branches meet again, only the side of the later one can be
    // erased.
    std::string cursor;
    // No value means the events are not checked, while an empty list demands that none were sent.
    std::optional<std::vector<std::string>> events;
};

// Every case starts from a fresh program at (2, 2) with the cursor at the default cursor.
const std::vector<EditCase> kCases = {
    {"fresh program",
     {},
     {"2,2 Terminal -"},
     {"2,2 Terminal #0"},
     "2,2 N=Move E=Move S=Move W=Move",
     std::vector<std::string>{}},
    {"grow north",
     {"N"},
     {"2,2 Direction N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Terminal #1 S=InEmpty"},
     "3,2 N=Move E=Move S=Erase W=Move Drop Stop Switch",
     std::vector<std::string>{"TileSelected 3,2"}},
    {"go back to the start",
     {"N", "S"},
     {"2,2 Direction -"},
     {"2,2 Terminal #0"},
     "2,2 N=Move E=Move S=Move W=Move Split Drop Stop",
     std::vector<std::string>{"TileSelected 3,2", "TileDeselected 3,2"}},
    {"grow and turn",
     {"N", "N", "W"},
     {"2,2 Direction N", "3,2 Direction N", "4,2 Direction W"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Direction #1 N=OutEmpty S=InEmpty",
      "4,2 Direction #2 S=InEmpty W=OutEmpty", "4,3 Terminal #3 E=InEmpty"},
     "4,3 N=Move E=Erase S=Move W=Move Drop Stop Switch",
     std::nullopt},
    {"go back keeps the rest of the path",
     {"N", "N", "W", "E"},
     {"2,2 Direction N", "3,2 Direction N", "4,2 Direction -"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Direction #1 N=OutEmpty S=InEmpty", "4,2 Terminal #2 S=InEmpty"},
     "4,2 N=Move E=Move S=Erase W=Move Split Drop Stop",
     std::vector<std::string>{"TileSelected 3,2", "TileSelected 4,2", "TileSelected 4,3",
                              "TileDeselected 4,3"}},
    {"split point offers split arrows",
     {"N", "N", "Split@3,2"},
     {"2,2 Direction N", "3,2 Split N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutEmpty S=InEmpty", "4,2 Terminal #2 S=InEmpty"},
     "3,2 N=Disallowed E=Split S=Disallowed W=Split Drop Stop Switch Clear",
     std::nullopt},
    {"split branch and what follows it are full",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "E"},
     {"2,2 Direction N", "3,2 Split N|E", "3,1 Direction E"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutEmpty S=InEmpty E=OutFull",
      "4,2 Terminal #2 S=InEmpty", "3,1 Direction #3 E=OutFull W=InFull", "3,0 Terminal #4 W=InFull"},
     "3,0 N=Move E=Move S=Move W=Erase Drop Stop Switch",
     std::vector<std::string>{"TileSelected 3,2", "TileSelected 4,2", "TileSelected 3,1",
                              "TileSelected 3,0"}},
    {"going back along the split branch clears the split direction",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "W"},
     {"2,2 Direction N", "3,2 Split N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutEmpty S=InEmpty", "4,2 Terminal #2 S=InEmpty"},
     "3,2 N=Disallowed E=Split S=Disallowed W=Split Drop Stop Switch Clear",
     std::vector<std::string>{"TileSelected 3,2", "TileSelected 4,2", "TileSelected 3,1",
                              "TileDeselected 3,1"}},
    {"split changed back to a direction prunes its branch",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "E", "Direction@3,2"},
     {"2,2 Direction N", "3,2 Direction N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Direction #1 N=OutEmpty S=InEmpty", "4,2 Terminal #2 S=InEmpty"},
     "3,2 N=Disallowed E=Disallowed S=Disallowed W=Disallowed Split Drop Stop",
     std::nullopt},
    {"pruned draw slots are reused newest first",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "E", "Direction@3,2", "cursor@4,2", "N", "N"},
     {"2,2 Direction N", "3,2 Direction N", "4,2 Direction N", "5,2 Direction N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Direction #1 N=OutEmpty S=InEmpty",
      "4,2 Direction #2 N=OutEmpty S=InEmpty", "6,2 Terminal #4 S=InEmpty",
      "5,2 Direction #3 N=OutEmpty S=InEmpty"},
     "6,2 N=Move E=Move S=Erase W=Move Drop Stop Switch",
     std::nullopt},
    {"swap split exchanges which branch is full",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "swap@3,2"},
     {"2,2 Direction N", "3,2 Split E|N"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutFull S=InEmpty E=OutEmpty",
      "4,2 Terminal #3 S=InFull", "3,1 Terminal #2 W=InEmpty"},
     "3,2 N=Disallowed E=Disallowed S=Disallowed W=Disallowed Drop Stop Switch Clear",
     std::nullopt},
    {"rejoined branches offer erase only toward the later one",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "N", "W"},
     {"2,2 Direction N", "3,2 Split N|E", "3,1 Direction N", "4,1 Direction W"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutEmpty S=InEmpty E=OutFull",
      "4,2 Terminal #2 S=InEmpty E=InFull", "3,1 Direction #3 N=OutFull W=InFull",
      "4,1 Direction #4 S=InFull W=OutFull"},
     "4,2 N=Move E=Erase S=Disallowed W=Move Drop Stop Switch",
     std::nullopt},
    {"erasing the later branch keeps the cell on the main path",
     {"N", "N", "Split@3,2", "cursor@3,2", "E", "N", "W", "E"},
     {"2,2 Direction N", "3,2 Split N|E", "3,1 Direction N", "4,1 Direction -"},
     {"2,2 Direction #0 N=OutEmpty", "3,2 Split #1 N=OutEmpty S=InEmpty E=OutFull",
      "4,2 Terminal #2 S=InEmpty", "3,1 Direction #3 N=OutFull W=InFull", "4,1 Terminal #4 S=InFull"},
     "4,1 N=Move E=Move S=Erase W=Move Split Drop Stop",
     std::vector<std::string>{"TileSelected 3,2", "TileSelected 4,2", "TileSelected 3,1", "TileSelected 4,1",
                              "TileSelected 4,2", "TileDeselected 4,2"}},
    {"stop point on an end of the path",
     {"N", "Drop@2,2", "Stop@3,2"},
     {"2,2 Drop N", "3,2 Stop -"},
     {"2,2 Drop #0 N=OutEmpty", "3,2 Stop #1 S=InEmpty"},
     "3,2 N=Move E=Move S=Erase W=Move Split Drop Clear",
     std::nullopt},
    {"drop point that moves on allows no arrow",
     {"N", "Drop@2,2", "Stop@3,2", "cursor@2,2"},
     {"2,2 Drop N", "3,2 Stop -"},
     {"2,2 Drop #0 N=OutEmpty", "3,2 Stop #1 S=InEmpty"},
     "2,2 N=Disallowed E=Disallowed S=Disallowed W=Disallowed Split Stop Clear",
     std::nullopt},
    {"cell off the path allows nothing",
     {"cursor@7,7"},
     {"2,2 Terminal -"},
     {"2,2 Terminal #0"},
     "7,7 N=Disallowed E=Disallowed S=Disallowed W=Disallowed",
     std::nullopt},
};

// A case builds its own state, listener and editor, so nothing carries over from the one before.
TEST(ProgramInfoTest, EditSequences) {
    for (const EditCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WumpetState wumpet(0);
        wumpet.AddToProgram(MakeStep(ProgramStepType::Terminal, 2, 2, ProgramDirection::DontMove));
        // Taken before the first edit and sharing the step list. If the editor swapped in a new
        // list instead of changing this one, the copy would keep the old steps and the check below
        // would fail.
        const WumpetState copy = wumpet;

        // Listens before the program is wrapped, so an event sent by the wrapping itself would be
        // caught. The fresh program case expects none.
        TileEvents events;
        auto info = ProgramInfo::Wrap(wumpet.Program);
        ASSERT_NE(info, nullptr);
        auto start = info->GetDefaultCursor();
        // An empty program has no default cursor, so the optional is checked before it is
        // dereferenced.
        ASSERT_TRUE(start.has_value());
        CursorState cursor = *start;
        for (const auto& op : c.ops) Apply(*info, cursor, op);

        EXPECT_EQ(Steps(*copy.Program), c.steps) << "edits land in the Wumpet's own list";
        EXPECT_EQ(Draw(*info), c.draw);
        EXPECT_EQ(CursorText(cursor), c.cursor);
        if (c.events) {
            EXPECT_EQ(events.texts, *c.events);
        }
    }
}

// The gates built up edit by edit must match those worked out from the stored steps alone. The
// path used is the hard one: it splits at 3,2, and the branch goes over 3,1 and 4,1 and meets the
// main path again at 4,2.
TEST(ProgramInfoTest, RebuildingFromTheStepsGivesTheSameGates) {
    WumpetState wumpet(0);
    wumpet.AddToProgram(MakeStep(ProgramStepType::Terminal, 2, 2, ProgramDirection::DontMove));
    auto info = ProgramInfo::Wrap(wumpet.Program);
    CursorState cursor = *info->GetDefaultCursor();
    for (const char* op : {"N", "N", "Split@3,2", "cursor@3,2", "E", "N", "W"}) Apply(*info, cursor, op);

    // Records are keyed by cell because a rebuild is free to place them in other slots. Kind,
    // distance and gates are part of the text and still have to agree.
    std::map<std::string, std::string> before;
    for (const ProgramStepMeta& meta : *info) before[Cell(meta.X(), meta.Y())] = RecordText(meta);
    // Covers both ways to rebuild: a second editor over the same list, and ReDo on the one that
    // made the edits.
    ProgramInfo rewrapped(wumpet.Program);
    info->ReDo();
    for (const ProgramInfo* view : {info.get(), &rewrapped}) {
        std::map<std::string, std::string> after;
        for (const ProgramStepMeta& meta : *view) after[Cell(meta.X(), meta.Y())] = RecordText(meta);
        EXPECT_EQ(after, before);
    }
}

// The path starts at the first step, 0,0, and runs north over 1,0 to 2,0. No step leads to 5,5, so
// it is dropped from the list that the copies share.
TEST(ProgramInfoTest, PrunedStepsLeaveEveryCopyOfTheWumpet) {
    WumpetState wumpet(0);
    wumpet.AddToProgram(MakeStep(ProgramStepType::Direction, 0, 0, ProgramDirection::MoveNorth));
    wumpet.AddToProgram(MakeStep(ProgramStepType::Direction, 1, 0, ProgramDirection::MoveNorth));
    // Not reachable from the start: the wrap itself removes it.
    wumpet.AddToProgram(MakeStep(ProgramStepType::Direction, 5, 5, ProgramDirection::MoveNorth));
    const WumpetState copy = wumpet;
    auto info = ProgramInfo::Wrap(wumpet.Program);
    EXPECT_EQ(Steps(*copy.Program), (std::vector<std::string>{"0,0 Direction N", "1,0 Direction N"}));
    // 2,0 has no stored step. It is drawn as a Terminal because the step at 1,0 points to it.
    EXPECT_EQ(Draw(*info), (std::vector<std::string>{"0,0 Direction #0 N=OutEmpty",
                                                     "1,0 Direction #1 N=OutEmpty S=InEmpty",
                                                     "2,0 Terminal #2 S=InEmpty"}));
}

// A missing list and an empty one are different answers. Null gives no editor at all, so callers
// have to check the pointer. An empty list gives an editor that draws nothing, has no default
// cursor and allows no move on the cell asked about.
TEST(ProgramInfoTest, AbsentAndEmptyPrograms) {
    EXPECT_EQ(ProgramInfo::Wrap(nullptr), nullptr);

    auto info = ProgramInfo::Wrap(std::make_shared<ProgramStepList>());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Draw(*info).empty());
    EXPECT_FALSE(info->GetDefaultCursor().has_value());
    EXPECT_EQ(CursorText(info->GetCursorStateFor(0, 0)),
              "0,0 N=Disallowed E=Disallowed S=Disallowed W=Disallowed");
}

// A move that goes nowhere returns the same choices as the default cursor of a fresh program, and
// it may neither change the steps nor report a tile.
TEST(ProgramInfoTest, DontMoveOnlyAnswersTheCursorCell) {
    WumpetState wumpet(0);
    wumpet.AddToProgram(MakeStep(ProgramStepType::Terminal, 2, 2, ProgramDirection::DontMove));
    auto info = ProgramInfo::Wrap(wumpet.Program);
    // Created after the wrapping, so only events from the move itself are recorded.
    TileEvents events;
    const CursorState cursor = info->MoveDirection(2, 2, ProgramDirection::DontMove);
    EXPECT_EQ(CursorText(cursor), "2,2 N=Move E=Move S=Move W=Move");
    EXPECT_EQ(Steps(*wumpet.Program), std::vector<std::string>{"2,2 Terminal -"});
    EXPECT_TRUE(events.texts.empty());
}

}  // namespace
