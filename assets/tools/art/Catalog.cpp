/*
 * Turns the ".pics" files under the art folder into a checked list of catalog entries. Physical
 * lines lose their comments and are joined over trailing backslashes, then each joined line is
 * parsed into its four leading words and its name=value parameters. Settings for the tool itself
 * are evaluated here, while other parameters stay as text for the caller to evaluate per frame.
 * The check for paths inside a set runs after all files are loaded, since the set may be listed
 * later than the path it conflicts with.
 */
#include "assets/tools/art/Catalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "assets/tools/art/Template.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Splits "a=1 b=sin(t * 360) c="x y"" at every blank that is followed by name= (and not name==).
std::vector<std::pair<std::string, std::string>> SplitParams(const std::string& s, const std::string& where) {
    // Index of each parameter name; a value runs up to the next start. In "a=1 b=sin(t * 360)" the
    // starts are 0 and 4, and the t is passed over because it lies inside parentheses.
    std::vector<size_t> starts;
    char quote = 0;
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Quoted text is skipped whole, so a blank followed by name= inside it starts no parameter
        // and its parentheses do not upset the depth.
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        bool atBoundary = i == 0 || (depth == 0 && std::isspace(static_cast<unsigned char>(s[i - 1])));
        if (!atBoundary || !(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) continue;
        size_t j = i;
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
        // The '=' must touch the name and not be doubled: in "a=t b==1" the b starts nothing and
        // stays part of a's value.
        if (j < s.size() && s[j] == '=' && (j + 1 >= s.size() || s[j + 1] != '=')) starts.push_back(i);
    }
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
        std::string item = Trim(s.substr(starts[k], end - starts[k]));
        // Splitting at the first '=' leaves later ones in the value: "v=i==0" gives v and "i==0".
        size_t eq = item.find('=');
        out.emplace_back(item.substr(0, eq), Trim(item.substr(eq + 1)));
    }
    // Text before the first name would otherwise be dropped silently, since items are cut only
    // from the starts onward.
    if (!starts.empty() && !Trim(s.substr(0, starts[0])).empty())
        throw TemplateError(where + ": stray text before parameters: " + s.substr(0, starts[0]));
    if (starts.empty() && !Trim(s).empty()) throw TemplateError(where + ": parameters must be name=value");
    return out;
}

CatalogEntry ParseLine(const std::string& line, const std::string& where) {
    std::istringstream in(line);
    std::string kind, path, tmpl, size;
    in >> kind >> path >> tmpl >> size;
    // size is read last, so an empty size also catches a line with any of the earlier words
    // missing.
    if ((kind != "picture" && kind != "set") || size.empty())
        throw TemplateError(where + ": expected 'picture|set <path> <template> <W>x<H> ...'");
    CatalogEntry e;
    e.isSet = kind == "set";
    e.path = path;
    e.templateName = tmpl;
    e.origin = where;
    size_t x = size.find('x');
    if (x == std::string::npos) throw TemplateError(where + ": bad size " + size);
    e.width = std::stoi(size.substr(0, x));
    e.height = std::stoi(size.substr(x + 1));
    std::string rest;
    std::getline(in, rest);
    // The tool's own settings are evaluated once per entry in a scope with nothing set, so they
    // cannot depend on the frame number or on other parameters.
    Scope empty;
    Rng rng;
    for (auto& [name, value] : SplitParams(rest, where)) {
        if (name == "count") {
            e.count = static_cast<int>(Evaluate(value, empty, rng).AsNumber());
        } else if (name == "pivot") {
            size_t comma = value.find(',');
            if (comma == std::string::npos) throw TemplateError(where + ": pivot=x,y");
            e.pivotX = Evaluate(value.substr(0, comma), empty, rng).AsNumber();
            e.pivotY = Evaluate(value.substr(comma + 1), empty, rng).AsNumber();
        } else if (name == "grounded") {
            e.grounded = Evaluate(value, empty, rng).Truthy();
        } else if (name == "pack") {
            e.pack = Evaluate(value, empty, rng).Truthy();
        } else {
            // Written order matters: the caller evaluates these one after another into the frame's
            // scope, so an expression can use the names before it.
            e.params.emplace_back(name, value);
        }
    }
    // A set without count passes with the default of 1, and a picture must keep that 1. The caller
    // divides by count for each frame, so it must not be zero.
    if (e.isSet ? e.count < 1 : e.count != 1) throw TemplateError(where + ": a set needs count>=1");
    if (e.pack && !e.isSet) throw TemplateError(where + ": only a set can be packed");
    return e;
}

}  // namespace

std::string FrameName(int index, int count) {
    std::string s = std::to_string(index);
    // A hundred frames end at index 99, so two digits still do: frame 7 is "07" of 100 but "007"
    // of 101.
    size_t digits = count > 100 ? 3 : 2;
    while (s.size() < digits) s = "0" + s;
    return s;
}

std::vector<CatalogEntry> LoadCatalog(const std::string& artRoot) {
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(artRoot))
        if (f.is_regular_file() && f.path().extension() == ".pics") files.push_back(f.path());
    // Directory iteration has no fixed order; sorting keeps the entry order, and everything
    // written from it, the same between runs.
    std::sort(files.begin(), files.end());

    std::vector<CatalogEntry> entries;
    std::set<std::string> seen;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line, joined;
        int lineNo = 0, startLine = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            // In "fill=#a0c040 # note" the first '#' follows '=' and is kept, the second follows a
            // blank and cuts the line. A colour therefore must not come straight after a blank.
            size_t hash = line.find('#');
            // '#' starts a comment only at the start of a line or after a blank: colours stay intact.
            while (hash != std::string::npos && hash > 0 &&
                   !std::isspace(static_cast<unsigned char>(line[hash - 1])))
                hash = line.find('#', hash + 1);
            if (hash != std::string::npos) line = line.substr(0, hash);
            // Tested after the comment is cut, so a backslash before a comment still continues the
            // line and one inside a comment does not.
            bool continues = !Trim(line).empty() && Trim(line).back() == '\\';
            if (continues) line = Trim(line).substr(0, Trim(line).size() - 1);
            // Every piece adds at least a blank to joined, so it is empty only at the first
            // physical line; messages then name the line where the entry begins.
            if (joined.empty()) startLine = lineNo;
            joined += " " + line;
            if (continues) continue;
            if (!Trim(joined).empty()) {
                std::string where = fs::relative(file, artRoot).string() + ":" + std::to_string(startLine);
                CatalogEntry e = ParseLine(Trim(joined), where);
                // One set of paths serves all files, so a duplicate is refused even when the two
                // entries are in different files.
                if (!seen.insert(e.path).second)
                    throw TemplateError(where + ": duplicate resource " + e.path);
                entries.push_back(std::move(e));
            }
            joined.clear();
        }
    }
    // A picture may not share its path with a set's folder, or sit inside one.
    for (const auto& e : entries)
        for (const auto& s : entries)
            if (s.isSet && &s != &e && e.path.rfind(s.path + "/", 0) == 0)
                throw TemplateError(e.origin + ": " + e.path + " lies inside the set " + s.path);
    return entries;
}

}  // namespace artgen
