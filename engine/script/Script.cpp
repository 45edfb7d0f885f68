/*
 * Turns script text into commands that have been checked against a verb registry, without running
 * any of them. ParseScript cuts the text into lines, SplitWords breaks each line into words, and
 * CheckCommand tests the verb, the argument count and each argument. The first unusable line ends
 * the parse, so a mistake near the end of a script is reported before its first line has had any
 * effect.
 */
#include "engine/script/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/script/Verbs.h"

namespace engine::script {

namespace {
// Returns the first complaint, or an empty string for a usable command.
std::string CheckCommand(const Command& command, const VerbRegistry& verbs) {
    const Verb* verb = verbs.Find(command.verb);
    if (verb == nullptr) return "unknown command " + Quoted(command.verb);
    const std::size_t wanted = verb->arguments.size();
    const std::size_t given = command.arguments.size();
    // With two checks listed, one argument is refused and three are accepted just for a
    // `repeatLast` verb.
    if (given < wanted || (given > wanted && !verb->repeatLast))
        return command.verb + " takes " + std::to_string(wanted) + (verb->repeatLast ? " or more" : "") +
               " argument" + (wanted == 1 && !verb->repeatLast ? "" : "s") + " (" + verb->usage + "), not " +
               std::to_string(given);
    for (std::size_t i = 0; i < given; ++i) {
        // Extra arguments reuse the last check: with two listed and four given, the checks used
        // are 0, 1, 1, 1. A `repeatLast` verb must therefore list at least one.
        const ArgumentCheck check = verb->arguments[std::min(i, wanted - 1)];
        if (std::string problem = check(command.arguments[i]); !problem.empty())
            return command.verb + ": " + problem + " (" + verb->usage + ")";
    }
    return "";
}

std::string_view Trim(std::string_view text) {
    // The carriage return counts as blank, so lines ending in CR LF leave nothing behind.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

// The whole text must be the number: "12a" stops before the end and is refused, as are an empty
// text, a leading '+' and a value too large for int. Use `value` just when this returns true,
// since "12a" has already written 12 to it.
bool ParseInteger(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && next == end;
}

bool ParseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    // Fixed format takes no exponent, so "1e3" stops at the 'e' and is refused. from_chars does
    // read "inf" and "nan", which the finite test below turns away.
    auto [next, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return !text.empty() && error == std::errc() && next == end && std::isfinite(value);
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
                // A backslash is special just before a quote; elsewhere in a quoted word it is
                // kept as written.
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
            // Added even when empty, so "" gives an empty argument.
            words.push_back(std::move(word));
        } else {
            const std::size_t start = i;
            // A '#' ends a bare word without needing a blank before it: `key W#up` gives key and
            // W.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                ++i;
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return true;
}

ParsedScript ParseScript(std::string_view text) {
    return ParseScript(text, ScriptVerbs());
}

ParsedScript ParseScript(std::string_view text, const VerbRegistry& verbs) {
    ParsedScript parsed;
    int lineNumber = 0;
    // The second condition lets an empty text make one pass, as a single blank line. A final
    // newline adds no further line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos test, end + 1 would wrap to 0 and the last line would be read again
        // forever.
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
        // Kept for the log and failure messages; the verb and arguments come from `words`.
        command.text = std::string(Trim(line.substr(0, cut)));
        command.verb = words.front();
        command.arguments.assign(words.begin() + 1, words.end());
        // The commands before the bad line stay in `parsed`, so a caller has to look at `error`
        // before using them.
        if (problem = CheckCommand(command, verbs); !problem.empty()) {
            parsed.error = "line " + std::to_string(lineNumber) + ": " + problem;
            parsed.errorLine = lineNumber;
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

}  // namespace engine::script
