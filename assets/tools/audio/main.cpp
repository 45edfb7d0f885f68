// wumpets_synth SOURCE OUTPUT.ogg
// Renders one sound effect (.sfx) or song (.song) from its text source to Ogg Vorbis.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "assets/tools/audio/Effect.h"
#include "assets/tools/audio/OggWriter.h"
#include "assets/tools/audio/Song.h"

namespace {

// Vorbis quality (about 160 kbit/s stereo). Lower settings blur the first samples of a file enough to
// be heard as a tick where a song loops back to its start.
constexpr float kQuality = 0.5f;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wumpets_synth SOURCE.sfx|SOURCE.song OUTPUT.ogg\n";
        return 2;
    }
    const std::filesystem::path source(argv[1]);
    const std::string output = argv[2];
    try {
        if (source.extension() == ".sfx") {
            synth::Effect effect = synth::ParseEffect(source.string());
            synth::WriteOggVorbis(synth::RenderEffect(effect), output, kQuality, source.stem().string());
        } else if (source.extension() == ".song") {
            synth::Song song = synth::ParseSong(source.string());
            synth::WriteOggVorbis(synth::RenderSong(song), output, kQuality, song.title);
        } else {
            std::cerr << source.string() << ": the source must end in .sfx or .song\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
