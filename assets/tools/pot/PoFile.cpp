#include "PoFile.h"

namespace pot {

namespace {

std::string Unquote(std::string_view quoted) {
    std::string out;
    const std::size_t first = quoted.find('"');
    const std::size_t last = quoted.rfind('"');
    if (first == std::string_view::npos || last <= first) return out;
    for (std::size_t i = first + 1; i < last; ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 1 < last) {
            const char next = quoted[++i];
            c = next == 'n' ? '\n' : next == 't' ? '\t' : next;
        }
        out.push_back(c);
    }
    return out;
}

bool Starts(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

std::vector<PoEntry> ReadPo(std::string_view text) {
    std::vector<PoEntry> entries;
    PoEntry entry;
    std::string* continued = nullptr;
    bool seenId = false;
    bool plural = false;
    const auto finish = [&] {
        if (seenId && !plural && !entry.msgid.empty()) entries.push_back(std::move(entry));
        entry = PoEntry{};
        continued = nullptr;
        seenId = false;
        plural = false;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment or a msgctxt after a finished entry starts the next one.
        const bool opensNext =
            Starts(line, "#") || Starts(line, "msgctxt ") || (Starts(line, "msgid ") && seenId);
        if (opensNext && seenId) finish();
        if (Starts(line, "#.")) {
            entry.notes.emplace_back(line.size() > 3 ? line.substr(3) : std::string_view{});
        } else if (Starts(line, "#:")) {
            entry.references.emplace_back(line.size() > 3 ? line.substr(3) : std::string_view{});
        } else if (Starts(line, "#,")) {
            if (line.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
        } else if (Starts(line, "msgctxt ")) {
            entry.context = Unquote(line);
            continued = &entry.context;
        } else if (Starts(line, "msgid_plural ") || Starts(line, "msgstr[")) {
            plural = true;
            continued = nullptr;
        } else if (Starts(line, "msgid ")) {
            entry.msgid = Unquote(line);
            continued = &entry.msgid;
            seenId = true;
        } else if (Starts(line, "msgstr ")) {
            entry.msgstr = Unquote(line);
            continued = &entry.msgstr;
        } else if (Starts(line, "\"") && continued != nullptr) {
            *continued += Unquote(line);
        } else if (line.empty()) {
            finish();
        }
    }
    finish();
    return entries;
}

std::string WritePot(const std::vector<PoEntry>& entries) {
    std::string out =
        "# The texts of the game, for translators. Made by the build from the level files and the code;\n"
        "# do not edit: change the English where it is written.\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: wumpets\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const PoEntry& entry : entries) {
        out += "\n";
        for (const std::string& note : entry.notes) out += "#. " + note + "\n";
        for (const std::string& reference : entry.references) out += "#: " + reference + "\n";
        if (!entry.context.empty()) out += "msgctxt " + Quote(entry.context) + "\n";
        out += "msgid " + Quote(entry.msgid) + "\n";
        out += "msgstr \"\"\n";
    }
    return out;
}

}  // namespace pot
