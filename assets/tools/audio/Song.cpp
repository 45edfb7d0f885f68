/*
 * Turns a text song source into timed notes and mixes them into a stereo loop. SongParser resolves
 * each line as it meets it, so source order matters: meter before sections, instruments before the
 * tracks that use them, a section's chords before its tracks, and sections before arrange. Notes
 * are stored in straight beats with final pitches; tempo, swing and timbre come in only when
 * rendering. RenderSong walks the arrangement, adds each tone to left, right and reverb-send
 * buffers, then runs the reverb and normalises the sum.
 */
#include "assets/tools/audio/Song.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

struct Quality {
    const char* suffix;
    std::vector<int> intervals;
};

// Suffixes are compared whole, so the order of entries does not matter and "m" cannot swallow
// "m7". The empty suffix is the plain major triad. Each entry needs at least three intervals,
// because DegreeSemitones reads the second and third unchecked.
const std::vector<Quality>& Qualities() {
    static const std::vector<Quality> kQualities = {
        {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}}, {"sus2", {0, 2, 7}},  {"sus4", {0, 5, 7}},
        {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}},    {"m6", {0, 3, 7, 9}}, {"6", {0, 4, 7, 9}},
        {"7", {0, 4, 7, 10}},    {"m", {0, 3, 7}},      {"", {0, 4, 7}}};
    return kQualities;
}

// "C", "F#m", "Bbmaj7", "Gsus4" ...
bool ParseChordSymbol(const std::string& symbol, Chord& chord) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};
    if (symbol.empty() || symbol[0] < 'A' || symbol[0] > 'G') return false;
    int root = kPitchClass[symbol[0] - 'A'];
    size_t at = 1;
    if (at < symbol.size() && symbol[at] == '#')
        ++root, ++at;
    else if (at < symbol.size() && symbol[at] == 'b')
        --root, ++at;
    const std::string rest = symbol.substr(at);
    for (const Quality& quality : Qualities()) {
        if (rest == quality.suffix) {
            // Wraps roots pushed out of the octave by their accidental: "Cb" gives -1 and becomes
            // 11, "B#" gives 12 and becomes 0.
            chord.root = (root + 12) % 12;
            chord.intervals = quality.intervals;
            return true;
        }
    }
    return false;
}

// Scale degree over a chord to semitones above its root: 1 3 5 7 are the chord's own tones, 8 10 12
// the same an octave up, 2 4 6 9 passing tones; a leading '-' takes the tone an octave down.
bool DegreeSemitones(const Chord& chord, int degree, int& semitones) {
    // Applied after the lookup, so -5 over a major chord is 7 - 12 = -5, five semitones below the
    // root.
    int octave = degree < 0 ? -12 : 0;
    const auto& tones = chord.intervals;
    bool minor = tones[1] == 3;
    switch (std::abs(degree)) {
        case 1:
            semitones = 0;
            break;
        case 2:
            semitones = 2;
            break;
        case 3:
            // The chord's second tone, whatever it is: over a sus4 chord degree 3 gives 5
            // semitones, so a pattern follows the suspension.
            semitones = tones[1];
            break;
        case 4:
            semitones = 5;
            break;
        case 5:
            semitones = tones[2];
            break;
        case 6:
            semitones = 9;
            break;
        case 7:
            // A fourth tone within the octave serves as the seventh, so a sixth chord gives 9
            // here. Triads and add9, whose fourth tone is 14, fall back to 10 over a minor third
            // and 11 otherwise.
            semitones = tones.size() > 3 && tones[3] < 12 ? tones[3] : (minor ? 10 : 11);
            break;
        case 8:
            semitones = 12;
            break;
        case 9:
            semitones = 14;
            break;
        case 10:
            semitones = tones[1] + 12;
            break;
        case 12:
            semitones = tones[2] + 12;
            break;
        default:
            return false;
    }
    semitones += octave;
    return true;
}

// The pitch of this class that lies in [centre - 6, centre + 6).
int NearCentre(int pitchClass, int centre) {
    int low = centre - 6;
    // The second modulo is there because % keeps the sign of a negative operand. For class 7
    // around 60, low is 54 and 7 - 54 = -47 leaves -11; adding 12 gives 1, hence note 55.
    int midi = low + ((pitchClass - low) % 12 + 12) % 12;
    return midi;
}

// "x:len" pieces of a token; the length defaults to the previous token's.
void SplitToken(const Line& line, const std::string& word, std::string& head, double& length) {
    auto parts = SplitList(word, ':');
    if (parts.size() > 2 || parts[0].empty()) Fail(line, "'" + word + "' is not name[:beats]");
    head = parts[0];
    // With no length given, the caller's value is left as it is. That is how a length carries from
    // token to token, and how the caller sets the default for the first.
    if (parts.size() == 2) {
        length = ToNumber(line, parts[1]);
        if (length <= 0.0) Fail(line, "'" + word + "' needs a positive length");
    }
}

// Holds the song under construction and the section being filled. It parses one file: Parse moves
// the song out at the end, leaving nothing to reuse.
class SongParser {
public:
    explicit SongParser(const std::string& path) : path_(path) {}

    Song Parse() {
        // A line that starts with a bar line carries on the line before it, so long tracks can wrap.
        std::vector<Line> lines;
        for (Line& line : ReadLines(path_)) {
            // The leading bar line is kept when the words are joined, so the wrap point is checked
            // as a bar line like those within a line.
            if (line.words[0] == "|" && !lines.empty())
                lines.back().words.insert(lines.back().words.end(), line.words.begin(), line.words.end());
            else
                lines.push_back(std::move(line));
        }
        for (const Line& line : lines) ParseLine(line);
        if (song_.arrangement.empty()) throw SourceError(path_ + ": the song has no arrange line");
        if (song_.title.empty()) throw SourceError(path_ + ": the song has no title");
        return std::move(song_);
    }

private:
    void ParseLine(const Line& line) {
        const auto& w = line.words;
        // Setting names are tested before tracks, so an instrument sharing one can be mistaken for
        // a setting. A setting with the wrong number of words falls through to the last branches,
        // and inside a section it is read as a track. Settings do not close the open section.
        const std::string& key = w[0];
        if (key == "title") {
            for (size_t i = 1; i < w.size(); ++i) song_.title += (i > 1 ? " " : "") + w[i];
        } else if (key == "tempo" && w.size() == 2) {
            song_.tempo = ToNumber(line, w[1]);
            if (song_.tempo < 30.0 || song_.tempo > 300.0) Fail(line, "tempo is 30..300 beats a minute");
        } else if (key == "meter" && w.size() == 2) {
            // Any fraction is dropped. Bar checks and default chord lengths read the meter during
            // parsing, so a later change does not reach sections already read.
            song_.meter = static_cast<int>(ToNumber(line, w[1]));
            if (song_.meter < 2 || song_.meter > 12) Fail(line, "meter is 2..12 beats a bar");
        } else if (key == "swing" && w.size() == 2) {
            song_.swing = std::clamp(ToNumber(line, w[1]), 0.0, 0.5);
        } else if (key == "reverb" && w.size() == 2) {
            song_.reverbMix = ToNumber(line, w[1]);
        } else if (key == "loudness" && w.size() == 2) {
            song_.loudnessDb = ToNumber(line, w[1]);
        } else if (key == "seed" && w.size() == 2) {
            song_.seed = static_cast<uint64_t>(ToNumber(line, w[1]));
        } else if (key == "instrument" && w.size() >= 2) {
            ParseInstrument(line);
        } else if (key == "section" && w.size() == 2) {
            if (song_.sections.count(w[1])) Fail(line, "section '" + w[1] + "' is defined twice");
            // The pointer stays valid as sections are added, because std::map does not move its
            // elements.
            current_ = &song_.sections[w[1]];
        } else if (key == "arrange") {
            for (size_t i = 1; i < w.size(); ++i) {
                // Names are looked up now, so a section must be defined above this line. It may be
                // listed repeatedly, and further arrange lines extend the order.
                if (!song_.sections.count(w[i])) Fail(line, "unknown section '" + w[i] + "'");
                song_.arrangement.push_back(w[i]);
            }
            // Closes the section: chords and track lines are refused from here until another
            // section line opens one.
            current_ = nullptr;
        } else if (key == "chords" && current_) {
            ParseChords(line);
        } else if (current_) {
            ParseTrack(line);
        } else {
            Fail(line, "unknown line '" + key + "'");
        }
    }

    void ParseInstrument(const Line& line) {
        Instrument instrument;
        instrument.name = line.words[1];
        for (size_t i = 2; i < line.words.size(); ++i) {
            auto eq = line.words[i].find('=');
            if (eq == std::string::npos) Fail(line, "'" + line.words[i] + "' is not name=value");
            std::string name = line.words[i].substr(0, eq);
            auto values = SplitList(line.words[i].substr(eq + 1), ',');
            if (name == "pan") {
                instrument.pan = std::clamp(ToNumber(line, values[0]), -1.0, 1.0);
            } else if (name == "reverb") {
                instrument.reverbSend = ToNumber(line, values[0]);
            } else if (name == "legato") {
                instrument.legato = ToNumber(line, values[0]);
            } else if (name == "centre") {
                if (!ParseNoteName(values[0], instrument.centre)) Fail(line, "centre is a note name");
            } else if (!instrument.tone.Set(line, name, values)) {
                Fail(line, "unknown instrument setting '" + name + "'");
            }
        }
        song_.instruments.push_back(std::move(instrument));
    }

    size_t FindInstrument(const Line& line) const {
        // Returns an index, which notes can keep while the vector grows. If two instruments share
        // a name, the first is found. The last line relies on Fail not returning.
        for (size_t i = 0; i < song_.instruments.size(); ++i)
            if (song_.instruments[i].name == line.words[0]) return i;
        Fail(line, "unknown instrument '" + line.words[0] + "'");
    }

    // A '|' must fall on a bar line: it catches a note too many or too few where it happens.
    void CheckBar(const Line& line, double at) const {
        // The tolerance absorbs rounding in summed lengths such as thirds of a beat. In a meter of
        // 4, beat 8 is bar 2 and passes, while beat 7.5 is 1.875 bars and fails.
        double bars = at / song_.meter;
        if (std::fabs(bars - std::round(bars)) > 1e-6)
            Fail(line, "a bar line falls at beat " + std::to_string(at) + ", not on a bar");
    }

    void ParseChords(const Line& line) {
        if (!current_->chords.empty()) Fail(line, "a section has one chords line");
        double at = 0.0;
        for (size_t i = 1; i < line.words.size(); ++i) {
            if (line.words[i] == "|") {
                CheckBar(line, at);
                continue;
            }
            std::string symbol;
            // Set anew for each chord, so unlike in note tracks a length does not carry over. In a
            // meter of 4, "C | Am:2 G:2 | F" starts its chords at 0, 4, 6 and 8 and ends at 12.
            double length = song_.meter;  // a chord lasts a bar unless it says otherwise
            SplitToken(line, line.words[i], symbol, length);
            Chord chord;
            if (!ParseChordSymbol(symbol, chord)) Fail(line, "'" + symbol + "' is not a chord");
            chord.start = at;
            chord.length = length;
            current_->chords.push_back(chord);
            at += length;
        }
        CheckBar(line, at);
        // The chords alone decide how long the section is; tracks are checked against this length
        // or repeated to fill it.
        current_->beats = at;
    }

    const Chord& ChordAt(const Line& line, double beat) const {
        // Chords follow each other without gaps from beat 0, so the first one that ends after the
        // beat is the one sounding. The small slack sends a beat that rounding left just short of
        // a boundary to the next chord.
        for (const Chord& chord : current_->chords)
            if (beat < chord.start + chord.length - 1e-9) return chord;
        Fail(line, "no chord at beat " + std::to_string(beat));
    }

    void ParseTrack(const Line& line) {
        // Tracks need the section's length, and the chord-based kinds also its harmony, so both
        // must exist before any track is read.
        if (current_->chords.empty()) Fail(line, "a section starts with its chords line");
        size_t instrument = FindInstrument(line);
        if (line.words.size() < 2) Fail(line, "a track needs a kind: notes, bass, arp, chord or drums");
        const std::string& kind = line.words[1];
        std::vector<std::string> tokens(line.words.begin() + 2, line.words.end());
        if (kind == "notes") {
            ParseNotes(line, instrument, tokens);
        } else if (kind == "bass" || kind == "arp") {
            ParseDegrees(line, instrument, tokens);
        } else if (kind == "chord") {
            ParseChordHits(line, instrument, tokens);
        } else if (kind == "drums") {
            ParseDrums(line, instrument, tokens);
        } else {
            Fail(line, "unknown track kind '" + kind + "'");
        }
    }

    void Add(size_t instrument, double start, double length, double midi, double velocity = 1.0) {
        current_->notes.push_back({instrument, start, length, midi, velocity});
    }

    void ParseNotes(const Line& line, size_t instrument, const std::vector<std::string>& tokens) {
        double at = 0.0;
        // The length carries over, also through rests: tokens with lengths 1, none and 2 start at
        // beats 0, 1 and 2 and end at 4.
        double length = 1.0;
        for (const std::string& token : tokens) {
            if (token == "|") {
                CheckBar(line, at);
                continue;
            }
            std::string pitches;
            SplitToken(line, token, pitches, length);
            if (pitches != "r") {
                // Tones joined by '+' share a start and a length; time moves on once per token,
                // after the whole stack.
                for (const std::string& name : SplitList(pitches, '+')) {
                    int midi = 0;
                    if (!ParseNoteName(name, midi)) Fail(line, "'" + name + "' is not a note");
                    Add(instrument, at, length, midi);
                }
            }
            at += length;
        }
        // A notes line is not repeated, so it must be written out for the full section, with rests
        // where nothing sounds.
        if (std::fabs(at - current_->beats) > 1e-6)
            Fail(line, "the notes last " + std::to_string(at) + " beats, the section " +
                           std::to_string(current_->beats));
    }

    // A pattern that repeats to the end of the section must divide it evenly.
    void CheckCycle(const Line& line, double cycle) const {
        // Refusing an empty pattern also protects the repeat loops, which step by this length and
        // would otherwise never end. In a 16-beat section a pattern of 4 fits four times, while
        // one of 3 gives 5.33 and fails.
        if (cycle <= 0.0) Fail(line, "the pattern is empty");
        double repeats = current_->beats / cycle;
        if (std::fabs(repeats - std::round(repeats)) > 1e-6)
            Fail(line, "a pattern of " + std::to_string(cycle) + " beats does not fill the section");
    }

    struct Step {
        std::string head;
        double start;
        double length;
    };

    // Reads a pattern once, with starts counted from its own beginning. A returned list has at
    // least one step, since no steps means zero beats, which CheckCycle refuses; Cycle depends on
    // that when it takes the last step.
    std::vector<Step> ReadPattern(const Line& line, const std::vector<std::string>& tokens) const {
        std::vector<Step> steps;
        double at = 0.0;
        double length = 1.0;
        for (const std::string& token : tokens) {
            if (token == "|") {
                CheckBar(line, at);
                continue;
            }
            std::string head;
            SplitToken(line, token, head, length);
            steps.push_back({head, at, length});
            at += length;
        }
        CheckCycle(line, at);
        return steps;
    }

    template <typename Each>
    void Cycle(const std::vector<Step>& steps, Each each) {
        double cycle = steps.back().start + steps.back().length;
        // Calls back for every step of every pass: a 2-beat pattern in an 8-beat section runs at
        // offsets 0, 2, 4 and 6. The slack stops rounding from adding a pass at the very end.
        for (double offset = 0.0; offset < current_->beats - 1e-9; offset += cycle)
            for (const Step& step : steps) each(step, offset + step.start);
    }

    void ParseDegrees(const Line& line, size_t instrument, const std::vector<std::string>& tokens) {
        auto steps = ReadPattern(line, tokens);
        int centre = song_.instruments[instrument].centre;
        for (const Step& step : steps) {
            if (step.head == "r") continue;
            int degree = static_cast<int>(ToNumber(line, step.head));
            int unused = 0;
            // Whether a degree is accepted does not depend on the chord, so any triad will do for
            // the test. Checking here lets the callback below ignore the result, and rests are
            // skipped as they have no number.
            if (!DegreeSemitones(Chord{0, {0, 4, 7}, 0, 0}, degree, unused))
                Fail(line, "'" + step.head + "' is not a degree (1-10, 12, or negative)");
        }
        Cycle(steps, [&](const Step& step, double start) {
            if (step.head == "r") return;
            const Chord& chord = ChordAt(line, start);
            int semitones = 0;
            DegreeSemitones(chord, static_cast<int>(ToNumber(line, step.head)), semitones);
            // Only the root is placed near the centre; the degree then moves freely from it. For a
            // G chord around 60 the root lands on 55, so degree 5 plays 62 and -1 plays 43. The
            // chord at the start of the step governs its full length, even across a change.
            Add(instrument, start, step.length, NearCentre(chord.root, centre) + semitones);
        });
    }

    void ParseChordHits(const Line& line, size_t instrument, const std::vector<std::string>& tokens) {
        int centre = song_.instruments[instrument].centre;
        auto voice = [&](const Chord& chord, double start, double length) {
            // Each tone is folded to the centre on its own, which gives close voicings and may
            // invert the chord: C major around 60 becomes 60, 64 and 55. The lower velocity makes
            // up for several tones sounding together.
            for (int interval : chord.intervals)
                Add(instrument, start, length, NearCentre((chord.root + interval) % 12, centre), 0.6);
        };
        // Without a pattern each chord is simply held for its own length.
        if (tokens.empty()) {
            for (const Chord& chord : current_->chords) voice(chord, chord.start, chord.length);
            return;
        }
        auto steps = ReadPattern(line, tokens);
        for (const Step& step : steps)
            if (step.head != "x" && step.head != "r") Fail(line, "chord hits are x or r");
        Cycle(steps, [&](const Step& step, double start) {
            if (step.head == "x") voice(ChordAt(line, start), start, step.length);
        });
    }

    // One character per sixteenth: x a hit, o a soft hit, . nothing.
    void ParseDrums(const Line& line, size_t instrument, const std::vector<std::string>& tokens) {
        // Bar lines and the spaces between tokens are only for the eye here; they are dropped
        // without a bar check, and just the total length has to fit. Sixteen characters make 4
        // beats.
        std::string steps;
        for (const std::string& token : tokens)
            if (token != "|") steps += token;
        for (char c : steps)
            if (c != 'x' && c != 'o' && c != '.') Fail(line, "drum steps are x, o or .");
        CheckCycle(line, 0.25 * static_cast<double>(steps.size()));
        double cycle = 0.25 * static_cast<double>(steps.size());
        for (double offset = 0.0; offset < current_->beats - 1e-9; offset += cycle)
            for (size_t i = 0; i < steps.size(); ++i)
                if (steps[i] != '.')
                    Add(instrument, offset + 0.25 * i, 0.25, 60, steps[i] == 'x' ? 1.0 : 0.55);
    }

    std::string path_;
    Song song_;
    // Null when no section is open; ParseLine tests it before calling any method that uses it.
    Section* current_ = nullptr;
};

// Delays the off-beat eighths; positions on the beat stay put.
double Swung(double beat, double swing) {
    double whole = std::floor(beat);
    double p = beat - whole;
    // Stretches the first half of the beat and squeezes the second, so the two meet at the moved
    // off-beat and the beat still ends on time. With swing 0.3, positions 0.25, 0.5 and 0.75
    // become 0.325, 0.65 and 0.825, so order is kept.
    double late = p < 0.5 ? p * (1.0 + swing) : 0.5 * (1.0 + swing) + (p - 0.5) * (1.0 - swing);
    return whole + late;
}

}  // namespace

Song ParseSong(const std::string& path) {
    return SongParser(path).Parse();
}

double SongSeconds(const Song& song) {
    double beats = 0.0;
    for (const std::string& name : song.arrangement) beats += song.sections.at(name).beats;
    // Swing does not count, since it leaves whole beats in place. At tempo 96, 32 beats last 20
    // seconds.
    return beats * 60.0 / song.tempo;
}

Clip RenderSong(const Song& song) {
    const double secondsPerBeat = 60.0 / song.tempo;
    const size_t frames = static_cast<size_t>(std::llround(SongSeconds(song) * kSampleRate));
    std::vector<double> left(frames, 0.0), right(frames, 0.0), send(frames, 0.0);
    // One generator runs through the whole arrangement, so a repeated section gets fresh velocity
    // variations, and adding or removing a note shifts those of the notes after it.
    Rng feel(song.seed);
    uint64_t noteSeed = song.seed * 1000003ull;

    double offset = 0.0;
    for (const std::string& name : song.arrangement) {
        const Section& section = song.sections.at(name);
        for (const NoteEvent& note : section.notes) {
            const Instrument& instrument = song.instruments[note.instrument];
            double startBeat = offset + Swung(note.start, song.swing);
            // The end is swung as well as the start, so a note that ends on an off-beat still
            // meets the one that begins there.
            double endBeat = offset + Swung(note.start + note.length, song.swing);
            ToneRequest request;
            request.fromHz = request.toHz = MidiToHz(note.midi);
            // Held time in seconds: one straight beat at tempo 120 with legato 0.9 is 0.45. The
            // tone may ring on after that, so the mix loop follows the rendered samples and not
            // this value.
            request.gate = (endBeat - startBeat) * secondsPerBeat * instrument.legato;
            request.velocity = note.velocity * (1.0 + 0.06 * feel.Bipolar());
            request.seed = ++noteSeed;
            const std::vector<double> tone = RenderTone(instrument.tone, request);
            // Maps pan -1..1 to a quarter circle. The squares of the two gains add up to 1, which
            // keeps the power steady across the field; in the middle both are about 0.707.
            const double angle = (instrument.pan + 1.0) * kPi / 4.0;
            const double toLeft = std::cos(angle), toRight = std::sin(angle);
            // Rounding can put a late start exactly at the end of the buffer, and the modulo
            // brings it back to frame 0.
            size_t at = static_cast<size_t>(std::llround(startBeat * secondsPerBeat * kSampleRate)) % frames;
            for (double sample : tone) {
                left[at] += sample * toLeft;
                right[at] += sample * toRight;
                send[at] += sample * instrument.reverbSend;
                // The tail continues at the song's start, going round more than once if the tone
                // outlasts the song.
                if (++at == frames) at = 0;
            }
        }
        offset += section.beats;
    }

    // Warm the room on the song's last seconds so its first moments already hold the tail of the end.
    Reverb room;
    const size_t warmUp = std::min(frames, static_cast<size_t>(8 * kSampleRate));
    // The output is thrown away; only the state left in the room matters. The loop below must go
    // on with the same object from frame 0. Songs shorter than 8 seconds are played through once
    // in full.
    for (size_t i = frames - warmUp; i < frames; ++i) room.Process(send[i]);
    Clip clip;
    clip.channels = 2;
    clip.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        auto wet = room.Process(send[i]);
        clip.samples[2 * i] = static_cast<float>(left[i] + song.reverbMix * wet[0]);
        clip.samples[2 * i + 1] = static_cast<float>(right[i] + song.reverbMix * wet[1]);
    }
    // Comes last because overlapping tones and the reverb both change the level. Up to here the
    // sum may exceed full scale, which float samples can hold.
    Normalise(clip, song.loudnessDb, song.ceilingDb);
    return clip;
}

}  // namespace synth
