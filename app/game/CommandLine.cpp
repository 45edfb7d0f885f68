/*
 * Turns the program's arguments into GameOptions in one pass from left to right, and holds the
 * help text that describes them. Each argument is split at its "=" if it has one, then matched
 * against the known options, which fetch their value through one shared helper. The first problem
 * fills the error and ends the pass, so a caller must look at the error before it uses the
 * options. An option given twice keeps its last value.
 */
#include "app/game/CommandLine.h"

#include <charconv>

namespace app::game {

namespace {
// The whole text must be the number: "12x" stops early at the x, "-5" parses but is below 0, and
// an empty or overflowing text gives an error code. Leading spaces and a plus sign are refused as
// well.
bool ParseFrameCount(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && next == end && out >= 0;
}

// "WIDTHxHEIGHT", each from 1 to 16384.
bool ParseWindowSize(const std::string& text, std::pair<int, int>& out) {
    // Splits at the first lowercase x: in "1280x720" it is at 4, so the sides are characters 0 to
    // 4 and 5 to 8, ends excluded. In "1x2x3" the right side is "2x3", which fails because its
    // number ends before the text does.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto side = [&](std::size_t from, std::size_t to, int& value) {
        auto [next, error] = std::from_chars(text.data() + from, text.data() + to, value);
        return to > from && error == std::errc() && next == text.data() + to && value >= 1 && value <= 16384;
    };
    // The width may already be written when the height fails, so the output counts only when this
    // returns true.
    return side(0, x, out.first) && side(x + 1, text.size(), out.second);
}
}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    GameOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the "=value" part is cut off it below.
        std::string argument = arguments[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, and at the first "=": "--data-dir=a=b"
        // gives the value "a=b", while "-h=1" stays whole and ends as an unknown option.
        if (const std::size_t eq = argument.find('=');
            argument.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = argument.substr(eq + 1);
            argument.resize(eq);
        }
        // An inline value wins even when it is empty, as in "--scene=", so each option has to
        // refuse an empty value itself.
        const auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                parsed.error = "option '" + argument + "' needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, even if it starts with "--".
            out = arguments[++i];
            return true;
        };
        // Makes "--headless=1" an error instead of dropping the 1 silently.
        const auto takesNoValue = [&] {
            if (!inlineValue) return true;
            parsed.error = "option '" + argument + "' takes no value";
            return false;
        };

        if (argument == "--help" || argument == "-h") {
            if (!takesNoValue()) return parsed;
            // Parsing goes on after this, so "--help --bogus" still ends with an error.
            options.help = true;
        } else if (argument == "--version") {
            if (!takesNoValue()) return parsed;
            options.version = true;
        } else if (argument == "--dev-keys") {
            if (!takesNoValue()) return parsed;
            options.devKeys = true;
        } else if (argument == "--headless") {
            if (!takesNoValue()) return parsed;
            options.headless = true;
        } else if (argument == "--frames") {
            std::string text;
            if (!value(text)) return parsed;
            std::int64_t frames = 0;
            if (!ParseFrameCount(text, frames)) {
                parsed.error = "--frames needs a whole number of frames, 0 or more, not '" + text + "'";
                return parsed;
            }
            // Set only after a good parse, which keeps "--frames 0" apart from no --frames at all.
            options.frames = frames;
        } else if (argument == "--scene") {
            if (!value(options.scene)) return parsed;
            // An empty string in GameOptions means the option was not given, so an empty value is
            // refused here rather than taken as the default. The other text options below do the
            // same.
            if (options.scene.empty()) {
                parsed.error = "--scene needs a scene name";
                return parsed;
            }
        } else if (argument == "--data-dir") {
            if (!value(options.dataDir)) return parsed;
            if (options.dataDir.empty()) {
                parsed.error = "--data-dir needs a directory";
                return parsed;
            }
        } else if (argument == "--assets-dir") {
            if (!value(options.assetsDir)) return parsed;
            if (options.assetsDir.empty()) {
                parsed.error = "--assets-dir needs a directory";
                return parsed;
            }
        } else if (argument == "--screenshot-at-end") {
            if (!value(options.screenshotAtEnd)) return parsed;
            if (options.screenshotAtEnd.empty()) {
                parsed.error = "--screenshot-at-end needs a file name";
                return parsed;
            }
        } else if (argument == "--level") {
            if (!value(options.level)) return parsed;
            if (options.level.empty()) {
                parsed.error = "--level needs a level name";
                return parsed;
            }
        } else if (argument == "--script") {
            if (!value(options.script)) return parsed;
            if (options.script.empty()) {
                parsed.error = "--script needs a file name";
                return parsed;
            }
        } else if (argument == "--stats") {
            if (!value(options.stats)) return parsed;
            if (options.stats.empty()) {
                parsed.error = "--stats needs a file name";
                return parsed;
            }
        } else if (argument == "--window-size") {
            std::string text;
            if (!value(text)) return parsed;
            std::pair<int, int> size;
            if (!ParseWindowSize(text, size)) {
                parsed.error = "--window-size needs WIDTHxHEIGHT, each from 1 to 16384, not '" + text + "'";
                return parsed;
            }
            // Stored only once both sides are valid, so a half-read size never reaches the
            // options.
            options.windowSize = size;
        } else {
            // Quotes the argument as typed, since the working copy may have lost its "=value". A
            // plain word that is no option's value ends here too.
            parsed.error = "unknown option '" + arguments[i] + "'";
            return parsed;
        }
    }
    return parsed;
}

bool DevKeysWanted(const GameOptions& options, const char* environmentValue) {
    // The null test must come first, as a string_view cannot be built from a null pointer. Values
    // such as "true" or "01" do not count.
    return options.devKeys || (environmentValue != nullptr && std::string_view(environmentValue) == "1");
}

std::string UsageText() {
    // Nothing ties this text to the parser, so an option added or changed there has to be changed
    // here by hand.
    return "Usage: wumpets [options]\n"
           "\n"
           "A programming-puzzle game for children.\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window or sound, on a fixed frame clock\n"
           "  --frames N         run N frames, then exit\n"
           "  --scene NAME       start in scene NAME instead of the level chooser\n"
           "  --level NAME       start playing the level named NAME (its mapName, as the menu shows it, or "
           "its\n"
           "                     file name); also a level file that the play order leaves out\n"
           "  --data-dir DIR     keep settings and saved files in DIR\n"
           "  --assets-dir DIR   read pictures, sounds and levels from DIR (default: $WUMPETS_ASSETS_DIR,\n"
           "                     then the folder the build wrote)\n"
           "  --screenshot-at-end FILE  write the last frame to FILE (PNG) before exiting\n"
           "  --script FILE      play the touches, keys and checks in FILE, then exit (1 at the first\n"
           "                     failing line)\n"
           "  --window-size WxH  open a W x H window (headless: a W x H screen) instead of 1280 x 720\n"
           "  --stats FILE       at exit, write the run's frame times, CPU and memory to FILE (JSON)\n"
           "  --dev-keys         let Shift+C (wipe progress), Shift+U (unlock all), Shift+T (test board)\n"
           "                     and W during a run (win) work; also WUMPETS_DEV_KEYS=1\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when a script line fails or the window cannot open, 2 for a bad\n"
           "command line, an unknown scene or an unreadable script.\n";
}

}  // namespace app::game
