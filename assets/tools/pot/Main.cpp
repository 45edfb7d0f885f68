// Writes the template of the game's texts: every shown text of the level files in a folder, then the
// texts marked in the code (as xgettext found them), each once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PoFile.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/data/LevelTexts.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so line endings come through untouched and main can compare the result byte for
// byte with what it is about to write. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests run in order: two exact field names, then any name containing "Message". Everything
// else falls through to the button note, so a new kind of field needs its own test above the last
// return.
std::string NoteFor(std::string_view field) {
    if (field == "mapName") return "A level's name, on its title card and at the top of the screen.";
    if (field == "tutorialString") return "A level's hint.";
    if (field.find("Message") != std::string_view::npos) return "A Wumpet says this in a dialogue.";
    return "An answer button in a dialogue: short.";
}

// Merges entries that share both context and msgid, keeping the order in which they were first
// added. The index holds positions, not pointers, because the list may reallocate as it grows;
// positions stay valid since nothing is removed or reordered.
class Entries {
public:
    void Add(pot::PoEntry entry) {
        // The key copies both strings, so it survives the move of the entry below.
        const auto key = std::make_pair(entry.context, entry.msgid);
        auto it = index_.find(key);
        if (it == index_.end()) {
            // Must come before the push_back: the size is then the new entry's position.
            index_.emplace(key, list_.size());
            list_.push_back(std::move(entry));
            return;
        }
        pot::PoEntry& known = list_[it->second];
        for (std::string& note : entry.notes) {
            if (std::find(known.notes.begin(), known.notes.end(), note) == known.notes.end())
                known.notes.push_back(std::move(note));
        }
        // References are not compared as notes are: a text with the same context in three level
        // files ends up with one note and three references.
        for (std::string& reference : entry.references) known.references.push_back(std::move(reference));
    }
    const std::vector<pot::PoEntry>& list() const { return list_; }

private:
    std::map<std::pair<std::string, std::string>, std::size_t> index_;
    std::vector<pot::PoEntry> list_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: wumpets_potgen LEVEL_FOLDER CODE.pot OUT.pot\n";
        return 2;
    }
    const fs::path levels = argv[1];
    const fs::path codeTemplate = argv[2];
    const fs::path out = argv[3];

    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(levels, error)) {
        if (item.path().extension() == ".json") files.push_back(item.path());
    }
    if (error) {
        std::cerr << "wumpets_potgen: cannot read " << levels << ": " << error.message() << "\n";
        return 1;
    }
    // Directory iteration has no guaranteed order; sorting keeps the output the same between runs
    // and machines.
    std::sort(files.begin(), files.end());

    Entries entries;
    for (const fs::path& file : files) {
        level::LevelData data;
        std::string why;
        if (!level::LoadLevelFile(file.string(), data, why)) {
            std::cerr << "wumpets_potgen: " << why << "\n";
            return 1;
        }
        for (const level::LevelText& text : level::ShownTexts(data)) {
            pot::PoEntry entry;
            entry.context = std::string(text.context);
            entry.msgid = *text.text;
            entry.notes.push_back(NoteFor(text.field));
            entry.references.push_back("MapFiles/" + file.filename().string());
            entries.Add(std::move(entry));
        }
    }
    // Added last, so a text already found in a level keeps its place there and only gains notes
    // and references.
    for (pot::PoEntry& entry : pot::ReadPo(ReadAll(codeTemplate))) entries.Add(std::move(entry));

    const std::string written = pot::WritePot(entries.list());
    // Left alone when unchanged, so what depends on the template is not rebuilt for nothing.
    if (fs::exists(out) && ReadAll(out) == written) return 0;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << written;
    if (!file) {
        std::cerr << "wumpets_potgen: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
