#include "engine/script/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

namespace engine::script {

namespace {
enum class Arg { Integer, Seconds, Number, Tile, Key, Pad, Word };

struct Verb {
    std::string_view name;
    // The kinds of the arguments in order; a Tile verb with `repeatLast` takes two or more of the last.
    std::vector<Arg> arguments;
    std::string_view usage;
    bool repeatLast = false;
};

const std::vector<Verb>& Verbs() {
    static const std::vector<Verb> verbs{
        {"wait", {Arg::Seconds}, "wait SECONDS"},
        {"frames", {Arg::Integer}, "frames N"},
        {"tap-tile", {Arg::Integer, Arg::Integer}, "tap-tile X Y"},
        {"drag-tiles", {Arg::Tile, Arg::Tile}, "drag-tiles X,Y X,Y ...", true},
        {"hold-tile", {Arg::Integer, Arg::Integer, Arg::Seconds}, "hold-tile X Y SECONDS"},
        {"tap", {Arg::Number, Arg::Number}, "tap X Y"},
        {"press", {Arg::Word}, "press NAME"},
        {"type", {Arg::Word, Arg::Word}, "type NAME TEXT"},
        {"key", {Arg::Key}, "key KEY"},
        {"hold-key", {Arg::Key, Arg::Seconds}, "hold-key KEY SECONDS"},
        {"pad", {Arg::Pad}, "pad BUTTON"},
        {"hold-pad", {Arg::Pad, Arg::Seconds}, "hold-pad BUTTON SECONDS"},
        {"set-pref", {Arg::Word, Arg::Word}, "set-pref KEY VALUE"},
        {"language", {Arg::Word}, "language CODE"},
        {"screenshot", {Arg::Word}, "screenshot FILE"},
        {"expect-scene", {Arg::Word}, "expect-scene NAME"},
        {"expect-pref", {Arg::Word, Arg::Word}, "expect-pref KEY VALUE"},
        {"expect-text", {Arg::Word}, "expect-text TEXT"},
        {"expect-active", {Arg::Word}, "expect-active NAME"},
        {"expect-spoken", {Arg::Word}, "expect-spoken TEXT"},
    };
    return verbs;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Empty when the argument suits its kind, else what is wrong with it.
std::string CheckArgument(Arg kind, const std::string& value) {
    int i = 0;
    int x = 0;
    double d = 0.0;
    switch (kind) {
        case Arg::Integer:
            return ParseInteger(value, i) ? "" : Quoted(value) + " is not a whole number";
        case Arg::Seconds:
            if (!ParseNumber(value, d)) return Quoted(value) + " is not a number of seconds";
            return d >= 0.0 ? "" : Quoted(value) + " is a negative time";
        case Arg::Number:
            return ParseNumber(value, d) ? "" : Quoted(value) + " is not a number";
        case Arg::Tile:
            return ParseTile(value, x, i) ? "" : Quoted(value) + " is not a tile X,Y";
        case Arg::Key:
            return KeyCodeFromName(value) != KeyCode::None ? "" : Quoted(value) + " is not a key name";
        case Arg::Pad:
            return PadButtonFromName(value) != PadButton::Count
                       ? ""
                       : Quoted(value) +
                             " is not a controller button (a, b, x, y, start, back, dpup, dpdown, "
                             "dpleft, dpright, leftshoulder, rightshoulder)";
        case Arg::Word:
            return value.empty() ? "an empty argument" : "";
    }
    return "";
}

std::string CheckCommand(const Command& command) {
    const std::vector<Verb>& verbs = Verbs();
    auto verb =
        std::find_if(verbs.begin(), verbs.end(), [&](const Verb& v) { return v.name == command.verb; });
    if (verb == verbs.end()) return "unknown command " + Quoted(command.verb);
    const std::size_t wanted = verb->arguments.size();
    const std::size_t given = command.arguments.size();
    if (given < wanted || (given > wanted && !verb->repeatLast))
        return command.verb + " takes " + std::to_string(wanted) + (verb->repeatLast ? " or more" : "") +
               " argument" + (wanted == 1 ? "" : "s") + " (" + std::string(verb->usage) + "), not " +
               std::to_string(given);
    for (std::size_t i = 0; i < given; ++i) {
        const Arg kind = verb->arguments[std::min(i, wanted - 1)];
        if (std::string problem = CheckArgument(kind, command.arguments[i]); !problem.empty())
            return command.verb + ": " + problem + " (" + std::string(verb->usage) + ")";
    }
    return "";
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

bool ParseInteger(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && next == end;
}

bool ParseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return !text.empty() && error == std::errc() && next == end && std::isfinite(value);
}

bool ParseTile(std::string_view text, int& x, int& y) {
    const std::size_t comma = text.find(',');
    return comma != std::string_view::npos && ParseInteger(text.substr(0, comma), x) &&
           ParseInteger(text.substr(comma + 1), y);
}

bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            words.push_back(std::move(word));
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                ++i;
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return true;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript parsed;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) {
            parsed.error = "line " + std::to_string(lineNumber) + ": " + problem;
            parsed.errorLine = lineNumber;
            return parsed;
        }
        if (words.empty()) continue;
        Command command;
        command.line = lineNumber;
        // The text up to a comment: the first '#' outside quotes.
        std::size_t cut = 0;
        for (bool quoted = false; cut < line.size(); ++cut) {
            if (line[cut] == '"' && (cut == 0 || line[cut - 1] != '\\')) quoted = !quoted;
            if (line[cut] == '#' && !quoted) break;
        }
        command.text = std::string(Trim(line.substr(0, cut)));
        command.verb = words.front();
        command.arguments.assign(words.begin() + 1, words.end());
        if (problem = CheckCommand(command); !problem.empty()) {
            parsed.error = "line " + std::to_string(lineNumber) + ": " + problem;
            parsed.errorLine = lineNumber;
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

}  // namespace engine::script
