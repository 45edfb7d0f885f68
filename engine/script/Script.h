#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::script {

// A scripted run: one command a line, words separated by spaces, an argument with spaces in double
// quotes ("Play now"), `#` to the end of the line a comment (outside quotes). Blank lines are skipped.
//
//   wait S               S seconds (decimal) of the backend's real clock: on the headless fixed clock that
//                        is S seconds' worth of frames, run at full speed
//   frames N             N frames
//   tap X Y              a tap at screen pixels X, Y, counted from the bottom-left corner
//   press NAME           a tap at the centre of the active, interactable UI element named NAME; waits up to
//                        2 s of real time for one to appear and to be uncovered ("NAME is covered by
//                        OTHER" when something else would take the tap)
//   type NAME TEXT       taps the input field NAME to focus it (waiting like press), then types TEXT
//   key K                K pressed and released (key names as KeyCodeFromName reads them: W, Return,
//                        Escape, Space, UpArrow, F11, ...)
//   hold-key K S         K held for S seconds of real time
//   pad B                controller button B pressed and released (SDL's names: a, b, x, y, start, back,
//                        dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder)
//   hold-pad B S         B held for S seconds of real time
//   set-pref KEY VALUE   stores VALUE under KEY: an integer when VALUE is one, else a string
//   language CODE        shows the game in language CODE ("en", "es") and stores it, as a grown-up's choice
//                        on the title screen does
//   screenshot FILE      writes the next drawn frame to FILE (PNG); skipped, with a warning in the log, on a
//                        backend that draws no pixels
//   expect-scene NAME    the active scene is NAME
//   expect-pref KEY VALUE  the stored setting equals VALUE (compared as an integer when VALUE is one)
//   expect-text TEXT     some visible UI text contains TEXT
//   expect-active NAME   an active object named NAME (or path "A/B") exists
//   expect-spoken TEXT   TEXT, exactly, is the last text handed to the narrator to read aloud
//
// The game adds the verbs that know its objects through the same registry (Verbs.h): the taps, drags and
// holds on the level's tiles (tap-tile, drag-tiles, hold-tile) are listed in level/script/TileVerbs.h.
//
// Touches go through the engine's input queue, the path the real backend's events take, so the game
// cannot tell a script from a player. Each gesture ends a frame or two after its last event so that what
// it caused (a button's click, a requested scene load) has happened when the next line runs.

struct Command {
    // 1-based line in the script text.
    int line = 0;
    // The line as written, without its comment and surrounding blanks (for messages).
    std::string text;
    std::string verb;
    std::vector<std::string> arguments;
};

struct ParsedScript {
    std::vector<Command> commands;
    // Empty when every line is usable; else the first unusable line's complaint, "line N: ...".
    std::string error;
    int errorLine = 0;
};

class VerbRegistry;

// Splits and checks every line (verbs, argument counts, numbers, key names) before anything runs, against
// the verbs registered for scripted runs (ScriptVerbs) or the given ones.
ParsedScript ParseScript(std::string_view text);
ParsedScript ParseScript(std::string_view text, const VerbRegistry& verbs);

// Splits one line into words: blanks separate, double quotes group (a quote inside a quoted word is
// written \"), `#` outside quotes ends the line. False, with the reason, for an unclosed quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// The argument readers ParseScript checks with. An integer is decimal with an optional '-'; a number may
// have a fraction.
bool ParseInteger(std::string_view text, int& value);
bool ParseNumber(std::string_view text, double& value);

}  // namespace engine::script
