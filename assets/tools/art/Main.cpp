// Builds every picture of the game from the text sources in the art folder: evaluates the catalog's
// templates into SVG files, rasterizes them with rsvg-convert (in parallel), writes the resource index
// and the contact sheet. Unchanged SVGs are not rasterized again, so a rebuild after a small edit is quick.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/tools/art/Atlas.h"
#include "assets/tools/art/Catalog.h"
#include "assets/tools/art/ContactSheet.h"
#include "assets/tools/art/Template.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    std::string art, out, rsvg = "rsvg-convert", stamp;
    int jobs = 2;
    // --screen WxH: a full-screen picture (a backdrop) drawn for a larger screen is made at this size,
    // the largest it is ever shown at the game's window size; 0 keeps every picture's catalog size.
    int screenWidth = 0, screenHeight = 0;
};

// A picture of the screen's shape and at least its size becomes the screen's size. Frame sets and pictures
// of other shapes keep their size: their layout and pivots are made for it.
void FitToScreen(CatalogEntry& e, const Options& opt) {
    if (e.isSet || opt.screenWidth <= 0 || opt.screenHeight <= 0) return;
    if (e.width <= opt.screenWidth || e.height <= opt.screenHeight) return;
    if (static_cast<long long>(e.width) * opt.screenHeight !=
        static_cast<long long>(e.height) * opt.screenWidth)
        return;
    e.width = opt.screenWidth;
    e.height = opt.screenHeight;
}

struct Job {
    std::string svg, png;
    int width, height;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes only when the content differs, so timestamps (and the rasterizer's work) follow real changes.
bool WriteIfChanged(const fs::path& p, const std::string& content) {
    if (fs::exists(p) && ReadFile(p) == content) return false;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return true;
}

std::map<std::string, std::string> LoadPalette(const fs::path& file) {
    std::map<std::string, std::string> palette;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, value;
        if (!(ls >> name >> value) || name[0] == '#') continue;
        palette[name] = value;
    }
    return palette;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Runs rsvg-convert for every job, at most `jobs` at a time; each writes a temporary file that is
// renamed into place, so an interrupted build never leaves a truncated picture behind.
bool Rasterize(const std::vector<Job>& work, const Options& opt) {
    std::map<pid_t, const Job*> running;
    size_t next = 0;
    bool ok = true;
    auto reap = [&] {
        int status = 0;
        pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) return;
        const Job& j = *it->second;
        std::string tmp = j.png + ".tmp";
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            fs::rename(tmp, j.png);
        } else {
            // Without its SVG the next run writes and draws this picture again instead of keeping the
            // old picture as if it were current.
            std::cerr << "artgen: rasterizing " << j.svg << " failed\n";
            fs::remove(tmp);
            fs::remove(j.svg);
            fs::remove(j.png);
            ok = false;
        }
        running.erase(it);
    };
    while (next < work.size() || !running.empty()) {
        if (next < work.size() && static_cast<int>(running.size()) < opt.jobs) {
            const Job& j = work[next++];
            fs::create_directories(fs::path(j.png).parent_path());
            pid_t pid = Spawn({opt.rsvg, "-w", std::to_string(j.width), "-h", std::to_string(j.height), "-f",
                               "png", "-o", j.png + ".tmp", j.svg});
            if (pid < 0) {
                std::cerr << "artgen: cannot start " << opt.rsvg << "\n";
                return false;
            }
            running[pid] = &j;
        } else {
            reap();
        }
    }
    return ok;
}

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--art")
            opt.art = v;
        else if (k == "--out")
            opt.out = v;
        else if (k == "--rsvg")
            opt.rsvg = v;
        else if (k == "--jobs")
            opt.jobs = std::max(1, std::stoi(v));
        else if (k == "--stamp")
            opt.stamp = v;
        else if (k == "--screen") {
            const std::size_t x = v.find('x');
            if (x == std::string::npos) return false;
            opt.screenWidth = std::stoi(v.substr(0, x));
            opt.screenHeight = std::stoi(v.substr(x + 1));
        } else
            return false;
    }
    return !opt.art.empty() && !opt.out.empty();
}

// Packs every set marked `pack` into "<set>.atlas" (a PNG) and lists each frame's place in "atlases.txt":
//   atlas <set path> <width> <height> <frame width> <frame height>
//   frame <frame path> <x> <y> <width> <height> <x in frame> <y in frame>   (pixels from the top left)
// The size a PNG's header gives, or 0 x 0.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string head = ReadFile(file).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto word = [&](std::size_t at) {
        return static_cast<int>(
            (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
            (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]));
    };
    return {word(16), word(20)};
}

// An atlas is written again when one of its frames was drawn again, or its layout or size changed.
bool PackAtlases(const std::vector<CatalogEntry>& catalog, const fs::path& resources,
                 const std::set<fs::path>& redrawn, std::set<fs::path>& produced) {
    const std::string before = ReadFile(resources / "atlases.txt");
    std::ostringstream list;
    list << "# atlas path width height frameWidth frameHeight / frame path x y width height frameX frameY\n";
    for (const CatalogEntry& e : catalog) {
        if (!e.pack) continue;
        const fs::path atlasFile = resources / (e.path + ".atlas");
        produced.insert(atlasFile);
        std::vector<FramePixels> frames(static_cast<std::size_t>(e.count));
        bool stale = !fs::exists(atlasFile);
        for (int i = 0; i < e.count; ++i)
            stale = stale || redrawn.count(resources / (e.path + "/" + FrameName(i, e.count) + ".png")) != 0;
        for (int i = 0; i < e.count; ++i) {
            std::string error;
            const fs::path frame = resources / (e.path + "/" + FrameName(i, e.count) + ".png");
            if (!ReadPng(frame, frames[static_cast<std::size_t>(i)], error)) {
                std::cerr << "artgen: cannot read " << frame << ": " << error << "\n";
                return false;
            }
        }
        const Atlas atlas = PackFrames(frames, e.pivotX);
        std::ostringstream block;
        block << "atlas " << e.path << " " << atlas.width << " " << atlas.height << " " << e.width << " "
              << e.height << "\n";
        for (int i = 0; i < e.count; ++i) {
            const AtlasRegion& r = atlas.regions[static_cast<std::size_t>(i)];
            block << "frame " << e.path << "/" << FrameName(i, e.count) << " " << r.x << " " << r.y << " "
                  << r.width << " " << r.height << " " << r.frameX << " " << r.frameY << "\n";
        }
        list << block.str();
        if (!stale && before.find(block.str()) != std::string::npos &&
            PngSize(atlasFile) == std::make_pair(atlas.width, atlas.height))
            continue;
        std::string error;
        const fs::path temporary = atlasFile.string() + ".tmp";
        if (!WritePng(temporary, atlas.width, atlas.height, atlas.rgba, error)) {
            std::cerr << "artgen: cannot write " << atlasFile << ": " << error << "\n";
            fs::remove(temporary);
            return false;
        }
        fs::rename(temporary, atlasFile);
    }
    WriteIfChanged(resources / "atlases.txt", list.str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::cerr << "usage: artgen --art <art folder> --out <output folder> [--jobs N] [--rsvg program] "
                     "[--stamp file] [--screen WxH]\n";
        return 2;
    }
    const fs::path out(opt.out), resources = out / "Resources", svgDir = out / "svg";
    try {
        std::vector<CatalogEntry> catalog = LoadCatalog(opt.art);
        TemplateLibrary library(opt.art);
        Scope globals(nullptr, true);
        for (auto& [name, colour] : LoadPalette(fs::path(opt.art) / "palette.txt"))
            globals.Set(name, Value::Text(colour));

        std::vector<Job> work;
        std::set<fs::path> produced, svgs;
        std::vector<SheetItem> sheet;
        std::ostringstream index;
        index << "# kind path width height frames pivotX pivotY grounded\n";
        for (CatalogEntry& e : catalog) FitToScreen(e, opt);
        for (const CatalogEntry& e : catalog) {
            index << (e.isSet ? "set " : "picture ") << e.path << " " << e.width << " " << e.height << " "
                  << e.count << " " << e.pivotX << " " << e.pivotY << " " << (e.grounded ? 1 : 0) << "\n";
            for (int i = 0; i < e.count; ++i) {
                Scope frame(&globals);
                frame.Set("W", Value::Number(e.width));
                frame.Set("H", Value::Number(e.height));
                frame.Set("i", Value::Number(i));
                frame.Set("n", Value::Number(e.count));
                frame.Set("t", Value::Number(static_cast<double>(i) / e.count));
                frame.Set("u", Value::Number(e.count > 1 ? static_cast<double>(i) / (e.count - 1) : 0.0));
                frame.Set("path", Value::Text(e.path));
                Rng paramRng(static_cast<uint64_t>(i) + 17);
                for (const auto& [name, expr] : e.params) {
                    try {
                        frame.Set(name, Evaluate(expr, frame, paramRng));
                    } catch (const TemplateError& err) {
                        throw TemplateError(e.origin + ": " + err.what());
                    }
                }
                std::string rel = e.isSet ? e.path + "/" + FrameName(i, e.count) : e.path;
                std::string svgText;
                try {
                    svgText = library.Render(e.templateName, frame, static_cast<uint64_t>(i) * 7 + 3);
                } catch (const TemplateError& err) {
                    throw TemplateError(e.origin + " (frame " + std::to_string(i) + "): " + err.what());
                }
                fs::path svg = svgDir / (rel + ".svg"), png = resources / (rel + ".png");
                bool changed = WriteIfChanged(svg, svgText);
                if (changed || !fs::exists(png))
                    work.push_back({svg.string(), png.string(), e.width, e.height});
                produced.insert(png);
                svgs.insert(svg);
                sheet.push_back({rel, "Resources/" + rel + ".png", e.width, e.height});
            }
        }

        // Pictures whose entry was removed from the catalog must not linger in the resource tree. Only
        // pictures are touched there: other generators write their own files into the same tree.
        auto prune = [](const fs::path& dir, const char* extension, const std::set<fs::path>& keep) {
            if (!fs::exists(dir)) return;
            std::vector<fs::path> stale;
            for (const auto& f : fs::recursive_directory_iterator(dir))
                if (f.is_regular_file() && f.path().extension() == extension && !keep.count(f.path()))
                    stale.push_back(f.path());
            for (const auto& f : stale) fs::remove(f);
        };
        prune(resources, ".png", produced);
        prune(svgDir, ".svg", svgs);
        if (!Rasterize(work, opt)) return 1;
        WriteIfChanged(resources / "index.txt", index.str());
        std::set<fs::path> redrawn, atlases;
        for (const Job& j : work) redrawn.insert(j.png);
        if (!PackAtlases(catalog, resources, redrawn, atlases)) return 1;
        prune(resources, ".atlas", atlases);

        // A sheet embeds the pictures by file, so it is drawn again whenever any picture was redrawn,
        // even when its own listing did not change.
        std::vector<Job> sheets;
        const bool picturesChanged = !work.empty();
        for (const auto& [name, svgText] : BuildContactSheets(sheet)) {
            fs::path svg = out / (name + ".svg"), png = out / (name + ".png");
            if (WriteIfChanged(svg, svgText) || picturesChanged || !fs::exists(png)) {
                auto [w, h] = ContactSheetSize(svgText);
                sheets.push_back({svg.string(), png.string(), w, h});
            }
        }
        if (!Rasterize(sheets, opt)) return 1;
        std::cout << "artgen: " << produced.size() << " pictures, " << work.size() << " rasterized\n";
        if (!opt.stamp.empty()) std::ofstream(opt.stamp) << produced.size() << "\n";
    } catch (const std::exception& err) {
        std::cerr << "artgen: " << err.what() << "\n";
        return 1;
    }
    return 0;
}
