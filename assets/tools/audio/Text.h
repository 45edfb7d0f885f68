#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A source line split into words, with comments (from a word starting with '#' to the end of the line)
// removed.
struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
};

// Every authoring mistake is reported as "file:line: message" so the build log points at the source.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the non-blank lines of a source file; throws SourceError when it cannot be read.
std::vector<Line> ReadLines(const std::string& path);

[[noreturn]] void Fail(const Line& line, const std::string& message);

// Parses a decimal number (optionally signed); a malformed word fails with the line's position.
double ToNumber(const Line& line, const std::string& word);

// Splits "a,b,c" into its parts (empty parts kept so "1,,2" is caught by ToNumber).
std::vector<std::string> SplitList(const std::string& word, char separator);

// "c4", "f#5", "bb3" to a MIDI note number (c4 = 60); returns false for anything else.
bool ParseNoteName(const std::string& word, int& midi);

double MidiToHz(double midi);

}  // namespace synth
