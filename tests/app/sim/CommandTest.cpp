/*
 * Feeds argument lists straight to simcli::ParseCommand and checks the answer: false with a reason
 * of one line, or true with a filled Command. File names are only compared as text here. An edit
 * command nests further, into one group for each --wumpet with its own ordered list of EditOp. The
 * last test checks simcli::JsonLine, which builds a line of JSON from chained calls.
 */
#include "app/sim/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/JsonLine.h"

namespace {

using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using simcli::Command;
using simcli::EditOp;

TEST(CommandTest, ArgumentsThatAreRefused) {
    // Many rows are a valid command with one flaw. For edit, an operation needs a --wumpet before
    // it, type and swap need a full cell, and a like takes 0 or 1 and may be named once.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"walk"},
        {"run"},
        {"run", "--steps", "3"},
        {"run", "a.json", "--steps"},
        {"run", "a.json", "--steps", "-1"},
        {"run", "a.json", "--steps", "3x"},
        {"run", "a.json", "--wumpet", "0,0"},
        {"run", "a.json", "extra"},
        {"check"},
        {"map"},
        {"map", "a.txt", "b.txt"},
        {"edit", "a.json"},
        {"edit", "a.json", "move:north"},
        {"edit", "a.json", "--wumpet"},
        {"edit", "a.json", "--wumpet", "1"},
        {"edit", "a.json", "--wumpet", "1,2,3"},
        {"edit", "a.json", "--wumpet", "1,2", "move:up"},
        {"edit", "a.json", "--wumpet", "1,2", "type:Bend@1,2"},
        {"edit", "a.json", "--wumpet", "1,2", "type:Split"},
        {"edit", "a.json", "--wumpet", "1,2", "swap@1"},
        {"edit", "a.json", "--wumpet", "1,2", "likes:"},
        {"edit", "a.json", "--wumpet", "1,2", "likes:water=1"},
        {"edit", "a.json", "--wumpet", "1,2", "likes:fire=2"},
        {"edit", "a.json", "--wumpet", "1,2", "likes:fire=1,fire=0"},
        {"edit", "a.json", "--wumpet", "1,2", "--run"},
        {"edit", "a.json", "--wumpet", "1,2", "--run", "1", "--run", "2"},
        {"edit", "a.json", "--wumpet", "1,2", "--steps", "2"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        // Made anew for each row, so an error left by one case cannot satisfy the check of the
        // next.
        Command command;
        std::string error;
        EXPECT_FALSE(simcli::ParseCommand(args, command, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandTest, RunAndCheck) {
    Command command;
    std::string error;
    // The same command goes through all four parses, so each must replace what the last one left.
    // If files were appended, the check case would find a.json more than once.
    ASSERT_TRUE(simcli::ParseCommand({"run", "a.json"}, command, error)) << error;
    EXPECT_EQ(command.kind, Command::Kind::Run);
    EXPECT_EQ(command.files, std::vector<std::string>{"a.json"});
    EXPECT_EQ(command.steps, 20);

    ASSERT_TRUE(simcli::ParseCommand({"run", "a.json", "--steps", "0"}, command, error)) << error;
    // Zero is a legal count, while -1 is refused above.
    EXPECT_EQ(command.steps, 0);

    ASSERT_TRUE(simcli::ParseCommand({"check", "a.json", "b.json"}, command, error)) << error;
    EXPECT_EQ(command.kind, Command::Kind::Check);
    EXPECT_EQ(command.files, (std::vector<std::string>{"a.json", "b.json"}));

    ASSERT_TRUE(simcli::ParseCommand({"map", "-"}, command, error)) << error;
    EXPECT_EQ(command.kind, Command::Kind::Map);
    EXPECT_EQ(command.files, std::vector<std::string>{"-"});
}

TEST(CommandTest, EditGroupsKeepTheirOperationsInOrder) {
    Command command;
    std::string error;
    // A --wumpet opens a group that takes the operations up to the next --wumpet. The --run
    // between the two groups belongs to the whole command and does not end up among the
    // operations.
    ASSERT_TRUE(simcli::ParseCommand(
        {"edit", "a.json", "--wumpet", "1,-2", "move:east", "type:Split@3,4", "swap@3,4", "--run", "5",
         "--wumpet", "0,0", "cursor@-1,0", "clear", "likes:rocks=0,fire=1"},
        command, error))
        << error;
    EXPECT_EQ(command.kind, Command::Kind::Edit);
    EXPECT_EQ(command.runSteps, 5);
    ASSERT_EQ(command.wumpets.size(), 2u);
    const auto& first = command.wumpets[0];
    EXPECT_EQ(first.x, 1);
    // Negative cells pass the parser, which knows no level; the grid is checked when the edit
    // runs.
    EXPECT_EQ(first.y, -2);
    ASSERT_EQ(first.ops.size(), 3u);
    EXPECT_EQ(first.ops[0].kind, EditOp::Kind::Move);
    EXPECT_EQ(first.ops[0].direction, ProgramDirection::MoveEast);
    // The operation is also kept as typed, next to its parsed form.
    EXPECT_EQ(first.ops[0].text, "move:east");
    EXPECT_EQ(first.ops[1].kind, EditOp::Kind::Type);
    EXPECT_EQ(first.ops[1].type, ProgramStepType::Split);
    EXPECT_EQ(first.ops[1].x, 3);
    EXPECT_EQ(first.ops[1].y, 4);
    EXPECT_EQ(first.ops[2].kind, EditOp::Kind::Swap);

    const auto& second = command.wumpets[1];
    ASSERT_EQ(second.ops.size(), 3u);
    EXPECT_EQ(second.ops[0].kind, EditOp::Kind::Cursor);
    EXPECT_EQ(second.ops[0].x, -1);
    EXPECT_EQ(second.ops[1].kind, EditOp::Kind::Clear);
    const EditOp& likes = second.ops[2];
    EXPECT_EQ(likes.kind, EditOp::Kind::Likes);
    EXPECT_EQ(likes.likesRocks, false);
    EXPECT_EQ(likes.likesFire, true);
    EXPECT_FALSE(likes.likesTheLost.has_value()) << "a like not named stays as it is";
}

TEST(JsonLineTest, EscapesTextAndSeparatesMembers) {
    simcli::JsonLine json;
    json.BeginObject()
        .Key("file")
        .String("a \"b\"\\c\n\x01")
        .Key("list")
        .BeginArray()
        .Int(-3)
        .Bool(true)
        .Null();
    // The array opened above is still open, so the writer has to remember its nesting and the
    // pending comma between statements: {} becomes the fourth element.
    json.BeginObject().EndObject().EndArray().EndObject();
    EXPECT_EQ(json.Text(), R"({"file":"a \"b\"\\c\n\u0001","list":[-3,true,null,{}]})");
}

}  // namespace
