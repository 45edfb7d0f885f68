/*
 * Formats the simulation's state as single JSON lines without changing it. RunLine describes the
 * level after a step by walking the controller's step order through Thing, and EditLine describes
 * a program after an edit, with its cursor, its steps and its draw records. The helpers append to
 * one JsonLine passed by reference, so their call order is the member order in the output. The
 * lines carry no newline; the caller adds it.
 */
#include "app/sim/SimLines.h"

#include "app/sim/JsonLine.h"

namespace simcli {

using namespace Assets::Scripts::WumpetCommon::ThingTypes;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
using Assets::Scripts::WumpetCommon::Collections::ProgramStepMeta;
using Assets::Scripts::WumpetLogic::LogicalTypes;
using Assets::Scripts::WumpetLogic::StepThing;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;

namespace {

// Adds two members without braces, so an object must already be open. This lets each kind of
// record put x and y among its own members.
void Cell(JsonLine& json, int32_t x, int32_t y) {
    json.Key("x").Int(x).Key("y").Int(y);
}

// The kind tells which of the pointers in StepThing to follow; the others are not touched. The
// members after the cell differ by kind: a Wumpet and a TheLost have "state", a Rock has "status"
// and a Ground has "type".
void Thing(JsonLine& json, const StepThing& thing) {
    json.BeginObject().Key("kind").String(Assets::Scripts::WumpetLogic::ToString(thing.kind));
    switch (thing.kind) {
        case LogicalTypes::Wumpet: {
            const WumpetState& state = thing.wumpet->Status();
            Cell(json, thing.wumpet->X(), thing.wumpet->Y());
            json.Key("state").String(ToString(state.State)).Key("happy").Bool(state.IsHappy);
            break;
        }
        case LogicalTypes::Ground: {
            const GroundState& state = thing.ground->Status();
            Cell(json, thing.ground->X(), thing.ground->Y());
            json.Key("type").String(ToString(state.Type));
            // The four walls form a nested object, which has to be closed before the shared
            // EndObject below closes the thing itself.
            json.Key("blocked").BeginObject();
            json.Key("north").Bool(state.NorthBlocked).Key("south").Bool(state.SouthBlocked);
            json.Key("east").Bool(state.EastBlocked).Key("west").Bool(state.WestBlocked);
            json.EndObject();
            break;
        }
        case LogicalTypes::Rock:
            Cell(json, thing.rock->X(), thing.rock->Y());
            json.Key("status").String(ToString(thing.rock->Status().Status));
            break;
        case LogicalTypes::TheLost: {
            const TheLostState& state = thing.theLost->Status();
            Cell(json, thing.theLost->X(), thing.theLost->Y());
            json.Key("state")
                .String(ToString(state.State))
                .Key("death")
                .String(ToString(state.MethodOfDeath));
            break;
        }
    }
    json.EndObject();
}

// The sides go in the order north, east, south, west here, while the gates in Record go north,
// south, east, west. Readers of the output should go by key, not by position.
void Cursor(JsonLine& json, const CursorState& cursor) {
    using Assets::Scripts::WumpetCommon::Collections::ToString;
    json.BeginObject();
    Cell(json, cursor.X, cursor.Y);
    json.Key("north").String(ToString(cursor.North)).Key("east").String(ToString(cursor.East));
    json.Key("south").String(ToString(cursor.South)).Key("west").String(ToString(cursor.West));
    json.Key("MakeSplit").Bool(cursor.MakeSplit).Key("MakeDrop").Bool(cursor.MakeDrop);
    json.Key("MakeStop").Bool(cursor.MakeStop).Key("SwitchSplit").Bool(cursor.SwitchSplit);
    json.Key("ClearSpecial").Bool(cursor.ClearSpecial);
    json.EndObject();
}

void Record(JsonLine& json, const ProgramStepMeta& meta) {
    using Assets::Scripts::WumpetCommon::Collections::ToString;
    json.BeginObject();
    Cell(json, meta.X(), meta.Y());
    json.Key("node").String(ToString(meta.NodeType)).Key("visit").Int(meta.VisitDist);
    json.Key("gates").BeginObject();
    json.Key("north").String(ToString(meta.NorthGate)).Key("south").String(ToString(meta.SouthGate));
    json.Key("east").String(ToString(meta.EastGate)).Key("west").String(ToString(meta.WestGate));
    // The first call closes "gates", the second the record.
    json.EndObject().EndObject();
}

}  // namespace

// Only reports: the caller must already have brought the controller to the given step, because the
// number is printed as passed and not checked against it.
std::string RunLine(int32_t step, const WumpetControllerForLevel& controller) {
    JsonLine json;
    json.BeginObject().Key("step").Int(step).Key("won").Bool(controller.AllTheLostFound());
    json.Key("things").BeginArray();
    // The array keeps the step order, so a part's place in it tells when it acts relative to the
    // others.
    for (const StepThing& thing : controller.StepOrder()) Thing(json, thing);
    json.EndArray().EndObject();
    return json.Text();
}

std::string EditLine(std::string_view op, const std::optional<CursorState>& cursor,
                     const ProgramInfo& program) {
    JsonLine json;
    json.BeginObject().Key("op").String(op).Key("cursor");
    if (cursor) {
        Cursor(json, *cursor);
    } else {
        // The key is already written, so a value has to follow; leaving it out would trip the
        // assertion in the next Key call.
        json.Null();
    }
    json.Key("steps").BeginArray();
    // "steps" lists the path steps of the program itself, with their type and directions. The
    // pointer from Program() is followed unchecked, so the program must have a list, even if an
    // empty one.
    for (const ProgramPathStepPtr& step : *program.Program()) {
        json.BeginObject();
        Cell(json, step->X(), step->Y());
        json.Key("type").String(ToString(step->stepType));
        json.Key("move").String(ToString(step->moveDir)).Key("split").String(ToString(step->splitDir));
        json.EndObject();
    }
    json.EndArray().Key("draw").BeginArray();
    // Iterating over the ProgramInfo itself gives the per-cell records with node, visit and gates,
    // a second view of the same program.
    for (const ProgramStepMeta& meta : program) Record(json, meta);
    json.EndArray().EndObject();
    return json.Text();
}

}  // namespace simcli
