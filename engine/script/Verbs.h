#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/Actions.h"
#include "engine/script/Script.h"

namespace engine::script {

// One argument's kind: empty when the text suits it, else what is wrong with it (the text quoted).
using ArgumentCheck = std::string (*)(const std::string& text);

// The engine's kinds. An integer is decimal with an optional '-'; a number may have a fraction; seconds
// are a number not below zero; a word is anything not empty.
std::string IntegerArgument(const std::string& text);
std::string SecondsArgument(const std::string& text);
std::string NumberArgument(const std::string& text);
std::string KeyArgument(const std::string& text);
std::string PadArgument(const std::string& text);
std::string WordArgument(const std::string& text);

// The runner's frame writer: the screenshot verb asks for the next drawn frame, the runner's draw point
// writes it.
class FrameCapture {
public:
    void Request(std::string file);
    // Set once the requested frame was written (true) or could not be (false).
    const std::optional<bool>& written() const { return written_; }
    void Draw();

private:
    std::string pending_;
    std::optional<bool> written_;
};

// A checked line as its verb's maker reads it: every argument already suits its kind. It lives while the
// maker runs; the action copies what it needs (the capture lives as long as the runner).
class Line {
public:
    Line(const Command& command, FrameCapture& capture) : command_(command), capture_(capture) {}
    const std::vector<std::string>& arguments() const { return command_.arguments; }
    const std::string& Word(std::size_t i) const { return command_.arguments[i]; }
    int Integer(std::size_t i) const;
    double Number(std::size_t i) const;
    FrameCapture& capture() const { return capture_; }

private:
    const Command& command_;
    FrameCapture& capture_;
};

// A script command: its name, what it takes and what it does.
struct Verb {
    std::string name;
    // The kinds of the arguments in order; with `repeatLast` the last kind may come again and again.
    std::vector<ArgumentCheck> arguments;
    // For messages: "hold-key KEY SECONDS".
    std::string usage;
    bool repeatLast = false;
    // The action that plays a line of this verb, made when the line's turn comes.
    std::function<std::unique_ptr<Action>(const Line&)> make;
};

class VerbRegistry {
public:
    // Adds the verb, or replaces the one of the same name, so registering twice is harmless.
    void Add(Verb verb);
    const Verb* Find(std::string_view name) const;

private:
    std::vector<Verb> verbs_;
};

// The engine's own verbs (listed in Script.h).
void AddEngineVerbs(VerbRegistry& verbs);

// The verbs that scripted runs know: the engine's own from the start, and those the game adds (verbs that
// know its objects). Main thread only.
VerbRegistry& ScriptVerbs();

}  // namespace engine::script
