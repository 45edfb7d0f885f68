#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/tools/audio/Loudness.h"
#include "assets/tools/audio/Tone.h"

namespace synth {

struct Instrument {
    std::string name;
    Timbre tone;
    double pan = 0.0;         // -1 left .. 1 right
    double reverbSend = 0.2;  // share of the instrument sent to the room
    int centre = 60;          // MIDI note the instrument's chord tones gather around
    double legato = 0.9;      // share of a note's written length that it is held
};

struct Chord {
    int root = 0;                // pitch class, c = 0
    std::vector<int> intervals;  // semitones above the root, root included
    double start = 0.0;          // beats from the section's start
    double length = 4.0;
};

// A note of a section, already resolved to a pitch; drums carry the instrument's own pitch.
struct NoteEvent {
    size_t instrument = 0;
    double start = 0.0;  // beats from the section's start
    double length = 1.0;
    double midi = 60.0;
    double velocity = 1.0;
};

struct Section {
    double beats = 0.0;
    std::vector<Chord> chords;
    std::vector<NoteEvent> notes;
};

struct Song {
    std::string title;
    double tempo = 100.0;
    int meter = 4;
    double swing = 0.0;  // 0 straight .. 0.33 a lazy shuffle of the off-beat eighths
    double reverbMix = 0.3;
    double loudnessDb = -20.0;
    double ceilingDb = -1.5;
    uint64_t seed = 1;
    std::vector<Instrument> instruments;
    std::map<std::string, Section> sections;
    std::vector<std::string> arrangement;
};

Song ParseSong(const std::string& path);

double SongSeconds(const Song& song);

// Stereo. Rendered on a circle as long as the song, so the tails of the last bar ring on into the first
// and the end flows into the start without a seam; normalised to the song's loudness and ceiling.
Clip RenderSong(const Song& song);

}  // namespace synth
