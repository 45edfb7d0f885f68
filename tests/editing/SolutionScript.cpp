#include "tests/editing/SolutionScript.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "editing/input/ProgramEditor.h"

namespace touchplay {
namespace {

using Assets::Scripts::WumpetCommon::MoveOne;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::Collections::ArrowState;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using editing::ProgramEditor;
using level::MapDirection;
using level::TileObject;

// The comma form is what drag-tiles and the messages use; tap-tile and hold-tile take the two
// numbers as separate words, from the function below.
std::string Cell(const Position& cell) {
    return std::to_string(cell[0]) + "," + std::to_string(cell[1]);
}
std::string Words(const Position& cell) {
    return std::to_string(cell[0]) + " " + std::to_string(cell[1]);
}

// A script word: in double quotes, with a quote inside written \".
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    return quoted + "\"";
}

bool Adjacent(const Position& a, const Position& b) {
    const int dx = a[0] - b[0];
    const int dy = a[1] - b[1];
    // Exactly 1 holds just for the four side neighbours: 2,2 and 2,3 give 0 + 1, a diagonal gives
    // 2 and the same cell gives 0.
    return dx * dx + dy * dy == 1;
}

// The level's grid as the level controller answers it: trees block, fences stop a move on either side.
class LevelGrid final : public editing::IEditingGrid {
public:
    explicit LevelGrid(const level::LevelData& level) : map_(level.map()) {}
    bool CheckTilePassable(int32_t x, int32_t y) const override {
        const level::MapTile* tile = map_.At(x, y);
        // A null tile counts as blocked and must be ruled out before its object is read.
        return tile != nullptr && tile->tileObject != TileObject::Tree;
    }
    bool CanPassBetween(int32_t xs, int32_t ys, int32_t xe, int32_t ye) const override {
        const level::MapTile* from = map_.At(xs, ys);
        const level::MapTile* to = map_.At(xe, ye);
        if (from == nullptr || to == nullptr) return false;
        // The fence slots are north, south, east, west, with X growing north and Y growing west. A
        // move from 2,2 to 2,3 goes west, so it needs slot 3 of the first tile and slot 2 of the
        // second to be clear.
        if (xs < xe) return !from->fences[0] && !to->fences[1];
        if (xs > xe) return !from->fences[1] && !to->fences[0];
        if (ys < ye) return !from->fences[3] && !to->fences[2];
        if (ys > ye) return !from->fences[2] && !to->fences[3];
        // Reached when both cells are the same, which is no move.
        return false;
    }

private:
    // Held by reference, so the level must outlive the grid.
    const level::MapGrid& map_;
};

struct WumpetModel {
    Position cell;
    // Sad ones are kept in the list too, because a tap on their tile must not be taken for a
    // cursor tap; Program refuses to draw for them.
    bool happy = false;
    // The editor works on this same list, so what it draws stays here when another Wumpet is
    // selected.
    std::shared_ptr<ProgramStepList> program;
    bool likes[3] = {true, true, true};  // rocks, lost souls, fire: a new Wumpet likes everything
};

std::optional<ProgramDirection> DirectionNamed(const std::string& word) {
    if (word == "north") return ProgramDirection::MoveNorth;
    if (word == "south") return ProgramDirection::MoveSouth;
    if (word == "east") return ProgramDirection::MoveEast;
    if (word == "west") return ProgramDirection::MoveWest;
    return std::nullopt;
}

// Gives the slot in the array from GetValidMoveDirections, which relies on the four moves being
// numbered from 1 in the same order. It must not be called with DontMove.
int Index(ProgramDirection d) {
    return static_cast<int>(d) - 1;
}

bool ParseCell(const std::string& text, Position& cell) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    try {
        // Both numbers are read before the cell is assigned, so a failed parse leaves it as it
        // was. stoi throws on a part without digits or out of range, which becomes false.
        cell = {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
    } catch (...) {
        return false;
    }
    return true;
}

// The keys, or the controller buttons, that do each thing on the grid cursor and the focus.
enum class Act { Choose, Cancel, NextControl, Run, Up, Down, Left, Right };

std::string PressLine(InputKind input, Act press) {
    static const char* const keys[] = {"Return",  "Escape",    "Tab",       "P",
                                       "UpArrow", "DownArrow", "LeftArrow", "RightArrow"};
    static const char* const pads[] = {"a",    "b",      "rightshoulder", "start",
                                       "dpup", "dpdown", "dpleft",        "dpright"};
    const auto i = static_cast<size_t>(press);
    return input == InputKind::Pad ? std::string("pad ") + pads[i] : std::string("key ") + keys[i];
}

// Plays the input controller's side of each gesture on the editing model while writing the gestures.
class Planner {
public:
    Planner(const level::LevelData& level, const ScriptNames& names)
        : level_(level), names_(names), touch_(names.input == InputKind::Touch), grid_(level) {
        const level::MapGrid& map = level.map();
        for (int32_t x = 0; x < map.Width(); ++x)
            for (int32_t y = 0; y < map.Height(); ++y) {
                const level::MapTile* tile = map.At(x, y);
                if (tile->tileObject != TileObject::Wumpet && tile->tileObject != TileObject::SadWumpet)
                    continue;
                WumpetModel wumpet;
                wumpet.cell = {x, y};
                wumpet.happy = tile->tileObject == TileObject::Wumpet;
                wumpet.program = std::make_shared<ProgramStepList>();
                // Copies: the level record stays as loaded.
                for (const auto& step : tile->Program)
                    wumpet.program->push_back(std::make_shared<ProgramPathStep>(*step));
                if (wumpet.program->empty())
                    wumpet.program->push_back(
                        MakeStep(ProgramStepType::Terminal, x, y, ProgramDirection::DontMove));
                wumpets_.push_back(wumpet);
            }
        // The grid cursor starts on the first happy Wumpet in map order.
        for (const WumpetModel& wumpet : wumpets_)
            if (wumpet.happy) {
                firstHappy_ = wumpet.cell;
                break;
            }
        free_ = firstHappy_;
    }

    // Keeps the first reason, which is closest to the cause, and returns false so that callers can
    // fail in one statement.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    const std::string& error() const { return error_; }

    void Start() {
        Line("# " + level_.mapName + ": drawn by touch from the solver's solution");
        // The simulation and the HUD appear 3 s after the start; slides (or the split introduction) come at
        // 4.5 s and hold the HUD back until they are closed; the hint panel opens at the start or after them.
        const size_t slides = !level_.howToPanels.empty()        ? level_.howToPanels.size()
                              : level_.showSplitPathIntroduction ? 1
                                                                 : 0;
        if (slides > 0) {
            Line(touch_ ? "wait 5" : "wait 5.5");
            // Each slide comes in with an animation; a press meanwhile would be lost on a slow screen.
            if (!touch_ || !names_.howToNextButton.empty())
                for (size_t i = 0; i < slides; ++i) {
                    if (i > 0) Line("wait 0.6");
                    Line(touch_ ? "press " + names_.howToNextButton : PressLine(names_.input, Act::Choose));
                }
            Line("wait 1.5");
        } else {
            Line("wait 4.5");
        }
        if (level_.showHintAtStart && !names_.hintCloseButton.empty()) {
            if (touch_) {
                Line("press " + names_.hintCloseButton);
            } else {
                // Escape closes the top panel; it must be the hint's, or it would leave the level.
                Line("expect-active " + names_.hintCloseButton);
                Do(Act::Cancel);
                Line("wait 0.4");
            }
        }
    }

    bool Program(const nlohmann::json& entry) {
        const Position start{entry.at("wumpet").at(0).get<int32_t>(),
                             entry.at("wumpet").at(1).get<int32_t>()};
        WumpetModel* wumpet = WumpetAt(start);
        if (wumpet == nullptr || !wumpet->happy) return Fail("no happy Wumpet starts on " + Cell(start));
        if (!Select(*wumpet)) return false;
        // The solver draws from the first end of the path, as a fresh editor would.
        {
            // A second editor on the same list supplies the cursor, so the one that mirrors the
            // screen is not disturbed. The two may differ: selecting puts the screen cursor where
            // the last step leads.
            ProgramEditor fresh(grid_);
            fresh.Wrap(wumpet->program);
            solverCursor_ = fresh.Program()->GetDefaultCursor();
        }
        std::vector<ProgramDirection> moves;
        // Moves in a row are gathered into one drag, and any other operation first writes out the
        // drag so far, as it needs that path in place. "move:north", "move:north", "type:Drop@3,2"
        // becomes one drag over three tiles and then a hold.
        for (const auto& op : entry.at("ops")) {
            const std::string text = op.get<std::string>();
            if (text.rfind("move:", 0) == 0) {
                const auto direction = DirectionNamed(text.substr(5));
                if (!direction) return Fail("unknown move " + text);
                moves.push_back(*direction);
                continue;
            }
            if (!Drag(moves)) return false;
            moves.clear();
            if (!Operation(*wumpet, text)) return false;
        }
        // Moves at the end of the list have no operation after them to write them out.
        return Drag(moves);
    }

    void Finish(int steps) {
        Line(touch_ ? "press " + names_.playButton : PressLine(names_.input, Act::Run));
        Line("wait " + std::to_string(static_cast<int>((steps + 4) * names_.stepSeconds + 2)));
        Line("expect-pref " + Quoted(level_.mapName + "-Status") + " beaten");
    }

    std::string Script() const {
        std::ostringstream text;
        for (const std::string& line : lines_) text << line << '\n';
        return text.str();
    }

private:
    void Line(std::string text) { lines_.push_back(std::move(text)); }
    void Do(Act act) { Line(PressLine(names_.input, act)); }

    // The grid cursor: the end of the path while a happy Wumpet is drawn, else where the arrows took it.
    Position GridCursor() const { return selected_ != nullptr ? UiCursor() : free_; }

    // Arrows that move a cursor which does not draw (nothing selected, or looking for a path cell).
    void MoveFree(Position from, const Position& to) {
        while (from[0] != to[0]) {
            Do(from[0] < to[0] ? Act::Up : Act::Down);
            from[0] += from[0] < to[0] ? 1 : -1;
        }
        while (from[1] != to[1]) {
            Do(from[1] < to[1] ? Act::Left : Act::Right);
            from[1] += from[1] < to[1] ? 1 : -1;
        }
        free_ = to;
    }

    void HoldChoose() {
        const std::string seconds = std::to_string(names_.holdSeconds);
        Line(names_.input == InputKind::Pad ? "hold-pad a " + seconds : "hold-key Return " + seconds);
        // The menu pops open and takes the focus.
        Line("wait 0.3");
        menuFocus_ = 0;
    }

    // Steps the focus through an open menu's controls (it cycles) and presses the one at `index`.
    void PressInMenu(size_t index, size_t count) {
        while (menuFocus_ != index) {
            Do(Act::NextControl);
            menuFocus_ = (menuFocus_ + 1) % count;
        }
        Do(Act::Choose);
    }

    // The cursor looks for another cell: Return on the path's end lets it loose, unless a Wumpet other
    // than the drawn one stands there, or the drawn one with no path yet (Return would tap it).
    bool LookFromCursor() {
        const WumpetModel* there = WumpetAt(UiCursor());
        if (there != nullptr && (there != selected_ || selected_->program->size() <= 1))
            return Fail("the cursor cannot leave " + Cell(UiCursor()) + ": a Wumpet stands there");
        Do(Act::Choose);
        return true;
    }

    // The pointer leads into wumpets_ and stays valid because the list does not grow after the
    // constructor. Null means that no Wumpet starts on the cell.
    WumpetModel* WumpetAt(const Position& cell) {
        for (WumpetModel& wumpet : wumpets_)
            if (wumpet.cell == cell) return &wumpet;
        return nullptr;
    }

    Position UiCursor() const { return editor_.CursorCell(); }

    // What the input controller does when a Wumpet is selected.
    void Selected(WumpetModel& wumpet) {
        // Changes the model only and writes no line, as its callers get here by different
        // gestures, a tap or a hold.
        selected_ = &wumpet;
        editor_.Wrap(wumpet.program);
        if (const auto end = ProgramEditor::ProgramCursorCell(wumpet.program.get()))
            editor_.MakeCursor(editor_.CursorStateFor((*end)[0], (*end)[1]));
    }

    void Deselect() {
        if (touch_) {
            Line("press " + names_.deselectButton);
        } else {
            Do(Act::Cancel);
            free_ = firstHappy_;
        }
        selected_ = nullptr;
        editor_.ClearProgram();
        editor_.MakeCursor(CursorState());
    }

    bool Select(WumpetModel& wumpet) {
        if (selected_ == &wumpet) return true;
        if (selected_ != nullptr) Deselect();
        TapWumpet(wumpet.cell);
        Selected(wumpet);
        return true;
    }

    void TapWumpet(const Position& cell) {
        if (touch_) {
            Line("tap-tile " + Words(cell));
            return;
        }
        MoveFree(GridCursor(), cell);
        Do(Act::Choose);
    }

    // A tap that only moves the cursor: not on a cursor neighbour (that presses an arrow), not on a
    // Wumpet (that selects or deselects), on a cell whose cursor state can move.
    bool CursorTapWorks(const Position& from, const Position& to) {
        // Judges the target by the current program. A tap does not change the program, so the
        // answer also holds for the second of two taps.
        return !Adjacent(from, to) && WumpetAt(to) == nullptr &&
               editor_.CursorStateFor(to[0], to[1]).CanMove();
    }

    bool EnsureCursor() {
        if (!solverCursor_) return Fail("the solver moves without a cursor");
        const Position target{solverCursor_->X, solverCursor_->Y};
        if (UiCursor() == target) return true;
        auto tap = [&](const Position& cell) {
            if (touch_) {
                Line("tap-tile " + Words(cell));
            } else {
                if (!LookFromCursor()) return false;
                MoveFree(UiCursor(), cell);
                Do(Act::Choose);
            }
            editor_.MakeCursor(editor_.CursorStateFor(cell[0], cell[1]));
            return true;
        };
        if (CursorTapWorks(UiCursor(), target)) return tap(target);
        // By way of another cell of the path.
        for (const auto& meta : *editor_.Program()) {
            const Position via{meta.X(), meta.Y()};
            if (via != UiCursor() && CursorTapWorks(UiCursor(), via) && CursorTapWorks(via, target))
                return tap(via) && tap(target);
        }
        // Selected afresh, the Wumpet's cursor is where the last step of its list leads.
        if (selected_ != nullptr && ProgramEditor::ProgramCursorCell(selected_->program.get()) == target) {
            WumpetModel& wumpet = *selected_;
            Deselect();
            TapWumpet(wumpet.cell);
            Selected(wumpet);
            return true;
        }
        return Fail("no taps bring the cursor from " + Cell(UiCursor()) + " to " + Cell(target));
    }

    bool Drag(const std::vector<ProgramDirection>& moves) {
        if (moves.empty()) return true;
        if (!EnsureCursor()) return false;
        std::string line = "drag-tiles " + Cell(UiCursor());
        for (ProgramDirection direction : moves) {
            const ArrowState arrow = solverCursor_->Arrow(direction);
            if (arrow != ArrowState::Move && arrow != ArrowState::Split)
                return Fail("the solver presses an arrow the editor does not offer at " + Cell(UiCursor()));
            if (editor_.GetValidMoveDirections()[Index(direction)] == MapDirection::Invalid)
                return Fail("the grid refuses a move from " + Cell(UiCursor()));
            const Position from = UiCursor();
            editor_.AddDirectionProgramStep(direction);
            if (UiCursor() != MoveOne(from[0], from[1], direction))
                return Fail("a move did not move the cursor");
            solverCursor_ = editor_.CurrentCursor();
            line += " " + Cell(UiCursor());
            if (!touch_) {
                static const Act arrows[4] = {Act::Up, Act::Down, Act::Right, Act::Left};
                Do(arrows[Index(direction)]);
            }
        }
        // A drag of one tile is still two tiles: from the cursor to its neighbour.
        if (touch_) Line(line);
        return true;
    }

    bool Operation(WumpetModel& wumpet, const std::string& text) {
        if (text.rfind("cursor@", 0) == 0) {
            Position cell;
            if (!ParseCell(text.substr(7), cell)) return Fail("unreadable " + text);
            solverCursor_ = editor_.CursorStateFor(cell[0], cell[1]);
            return true;
        }
        if (text.rfind("type:", 0) == 0) return Node(text);
        if (text == "clear") {
            if (!Hold(wumpet)) return false;
            if (touch_) {
                Line("press TrashButton");
            } else {
                const size_t toggles = LikeTogglesShown();
                PressInMenu(toggles, toggles + 1);
            }
            Line("wait 0.3");
            editor_.DeleteWumpetProgramming(wumpet.cell);
            ProgramEditor fresh(grid_);
            fresh.Wrap(wumpet.program);
            solverCursor_ = fresh.Program()->GetDefaultCursor();
            return true;
        }
        if (text.rfind("likes:", 0) == 0) return Likes(wumpet, text.substr(6));
        return Fail("unknown operation " + text);
    }

    // A hold on the Wumpet: it is selected again and its likes and trash menus open.
    bool Hold(WumpetModel& wumpet) {
        if (touch_) {
            Line("hold-tile " + Words(wumpet.cell) + " " + std::to_string(names_.holdSeconds));
        } else {
            // From a cursor that does not draw.
            if (selected_ != nullptr) Deselect();
            MoveFree(GridCursor(), wumpet.cell);
            HoldChoose();
        }
        Selected(wumpet);
        return true;
    }

    size_t LikeTogglesShown() const {
        return static_cast<size_t>(level_.allowToggleRocks) + static_cast<size_t>(level_.allowToggleLost) +
               static_cast<size_t>(level_.allowToggleFire);
    }

    bool Node(const std::string& text) {
        const size_t at = text.find('@');
        Position cell;
        if (at == std::string::npos || !ParseCell(text.substr(at + 1), cell))
            return Fail("unreadable " + text);
        const std::string kind = text.substr(5, at - 5);
        const char* button = kind == "Drop"    ? "DropNodeButton"
                             : kind == "Split" ? "SplitNodeButton"
                                               : nullptr;
        if (button == nullptr) return Fail("the node menu offers no " + kind);
        if ((kind == "Drop" && !level_.allowDropNodes) || (kind == "Split" && !level_.allowSplitNodes))
            return Fail(text + ": the level does not allow it");
        if (WumpetAt(cell) != nullptr) return Fail(text + ": a hold there opens the Wumpet's menus");
        const CursorState state = editor_.CursorStateFor(cell[0], cell[1]);
        if (!state.CanBeSpecial() || state.ClearSpecial)
            return Fail(text + ": the node menu would not offer it");
        if (touch_) {
            Line("hold-tile " + Words(cell) + " " + std::to_string(names_.holdSeconds));
            Line(std::string("press ") + button);
        } else {
            if (UiCursor() != cell) {
                if (!LookFromCursor()) return false;
                MoveFree(UiCursor(), cell);
            }
            HoldChoose();
            // The menu's row: drop, split (as the level allows), then its cancel control.
            const size_t offered =
                static_cast<size_t>(level_.allowDropNodes) + static_cast<size_t>(level_.allowSplitNodes);
            PressInMenu(kind == "Split" && level_.allowDropNodes ? 1 : 0, offered + 1);
        }
        // The menu shrinks away over a few frames; a touch meanwhile would land on it.
        Line("wait 0.3");
        editor_.AddAdvancedProgramStep(kind == "Drop" ? ProgramStepType::Drop : ProgramStepType::Split, cell);
        // The solver keeps its cursor on the same cell; the state there may have changed.
        if (solverCursor_) solverCursor_ = editor_.CursorStateFor(solverCursor_->X, solverCursor_->Y);
        return true;
    }

    bool Likes(WumpetModel& wumpet, const std::string& list) {
        if (!Hold(wumpet)) return false;
        const std::pair<const char*, const char*> toggles[3] = {
            {"rocks", "RockToggle"}, {"lost", "LostToggle"}, {"fire", "FireToggle"}};
        const bool allowed[3] = {level_.allowToggleRocks, level_.allowToggleLost, level_.allowToggleFire};
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');) {
            const size_t eq = item.find('=');
            if (eq == std::string::npos) return Fail("unreadable likes " + list);
            const std::string name = item.substr(0, eq);
            const bool value = item.substr(eq + 1) == "1";
            bool known = false;
            for (int i = 0; i < 3; ++i) {
                if (name != toggles[i].first) continue;
                known = true;
                if (!allowed[i]) return Fail("the level offers no " + name + " toggle");
                if (wumpet.likes[i] != value) {
                    if (touch_) {
                        Line(std::string("press ") + toggles[i].second);
                    } else {
                        // The shown toggles stand in a row before the trash button.
                        size_t index = 0;
                        for (int j = 0; j < i; ++j) index += allowed[j] ? 1 : 0;
                        PressInMenu(index, LikeTogglesShown() + 1);
                    }
                }
                wumpet.likes[i] = value;
            }
            if (!known) return Fail("unknown like " + name);
        }
        // A touch elsewhere closes the menus; the keys close them with Escape / B.
        if (!touch_) {
            Do(Act::Cancel);
            Line("wait 0.3");
        }
        return true;
    }

    const level::LevelData& level_;
    const ScriptNames& names_;
    const bool touch_;
    LevelGrid grid_;
    ProgramEditor editor_{grid_};
    std::vector<WumpetModel> wumpets_;
    WumpetModel* selected_ = nullptr;
    std::optional<CursorState> solverCursor_;
    // The keys' grid cursor while it does not draw, and the focus's place in an open hold menu.
    Position firstHappy_{0, 0};
    Position free_{0, 0};
    size_t menuFocus_ = 0;
    std::vector<std::string> lines_;
    std::string error_;
};

}  // namespace

Conversion SolutionToScript(const level::LevelData& level, const std::string& solutionLine,
                            const ScriptNames& names) {
    Conversion result;
    nlohmann::json solution;
    try {
        solution = nlohmann::json::parse(solutionLine);
    } catch (const std::exception& e) {
        result.error = std::string("the solution is no JSON line: ") + e.what();
        return result;
    }
    // A missing "solved" entry counts as unsolved, and a missing reason is shown as a question
    // mark.
    if (!solution.value("solved", false)) {
        result.error = "the solver found no solution: " + solution.value("reason", std::string("?"));
        return result;
    }
    Planner planner(level, names);
    planner.Start();
    try {
        // The at and get calls here and inside the planner throw on a missing or mistyped entry,
        // and the handler below turns that into an error text.
        for (const auto& entry : solution.at("programs"))
            if (!planner.Program(entry)) {
                result.error = planner.error();
                return result;
            }
        planner.Finish(solution.at("steps").get<int>());
    } catch (const std::exception& e) {
        result.error = std::string("unexpected solution layout: ") + e.what();
        return result;
    }
    result.ok = true;
    // The script is filled in only on success, so a failed conversion hands back no half-written
    // gestures.
    result.script = planner.Script();
    return result;
}

}  // namespace touchplay
