/*
 * Turns a text source into lines of words, and single words into numbers, lists and pitches.
 * ReadLines gives each kept line its file and number, and ToNumber hands that line to Fail so the
 * thrown SourceError can name the place. ParseNoteName reports a bad word by returning false
 * instead, which leaves the message to its caller.
 */
#include "assets/tools/audio/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace synth {

std::vector<Line> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SourceError(path + ": cannot be read");
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment-only lines are dropped, so the number matches the
        // line's place in the file.
        ++number;
        // A comment starts with a '#' that begins a word, so sharps like "f#5" survive.
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1])))) {
                text.erase(at);
                break;
            }
        }
        std::istringstream words(text);
        Line line{path, number, {}};
        for (std::string word; words >> word;) line.words.push_back(word);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void Fail(const Line& line, const std::string& message) {
    throw SourceError(line.file + ":" + std::to_string(line.number) + ": " + message);
}

double ToNumber(const Line& line, const std::string& word) {
    // from_chars takes no leading '+' and no bare ".5", both of which read naturally in a score.
    std::string text = word;
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "3x" is caught by the end check.
    // It also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail(line, "'" + word + "' is not a number");
    return negative ? -value : value;
}

std::vector<std::string> SplitList(const std::string& word, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : word) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool ParseNoteName(const std::string& word, int& midi) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (word.size() < 2) return false;
    char letter = word[0];
    if (letter < 'a' || letter > 'g') return false;
    int pitch = kPitchClass[letter - 'a'];
    size_t at = 1;
    if (word[at] == '#') {
        ++pitch;
        ++at;
    } else if (word[at] == 'b' && at + 1 < word.size()) {
        // "bb3" gives 11 - 1 = 10, then 12 * 4 + 10 = 58. The pitch may leave 0..11: "cb4" gives
        // 59, the same as "b3".
        --pitch;
        ++at;
    }
    // Exactly one digit, 0 to 8, must remain. midi is written only after this test, so a failed
    // parse leaves the caller's value alone.
    if (at + 1 != word.size() || word[at] < '0' || word[at] > '8') return false;
    midi = 12 * (word[at] - '0' + 1) + pitch;
    return true;
}

double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace synth
