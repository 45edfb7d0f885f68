/*
 * Tests the speech service without a scene or frames: a text goes in through Speak, and its sound
 * comes back through WaitPiece, one piece at a time, until a piece marked last. The tests that
 * speak share one service object and first wait until it is ready. Splitting text into sentences
 * is tested on its own, as it needs no voice.
 */
#include "engine/speech/SpeechService.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::speech {
namespace {

using namespace std::chrono_literals;

// The joined sound of one request. finished stays false if no last piece came, which tells a
// timeout from a complete text.
struct Spoken {
    std::vector<float> samples;
    int frequency = 0;
    int pieces = 0;
    bool finished = false;
};

// Every piece of the current request, up to its last.
Spoken Collect(SpeechService& speech) {
    Spoken spoken;
    // Each wait is limited to 5 s, so a stalled worker ends the loop and does not hang the test.
    while (auto piece = speech.WaitPiece(5s)) {
        spoken.samples.insert(spoken.samples.end(), piece->samples.begin(), piece->samples.end());
        spoken.frequency = piece->frequency;
        ++spoken.pieces;
        if (piece->last) {
            spoken.finished = true;
            break;
        }
    }
    return spoken;
}

// Root mean square, a measure of loudness: samples 0.3 and -0.4 give sqrt((0.09 + 0.16) / 2),
// about 0.35. No samples give 0, which avoids dividing by zero.
double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A run of marks and a closing quote stay with their sentence, and a line break also cuts. The
// point in 3.5 does not, as no space follows it. Blank text gives no sentences.
TEST(SplitSentences, CutsAtSentenceEndsOnly) {
    const struct {
        const char* text;
        std::vector<std::string> sentences;
    } cases[] = {
        {"Level 3: Two Friends", {"Level 3: Two Friends"}},
        {"Draw a path. Then press Play!", {"Draw a path.", "Then press Play!"}},
        {"  Really?!  Yes...  ", {"Really?!", "Yes..."}},
        {"Step 3.5 is fine. Done", {"Step 3.5 is fine.", "Done"}},
        {"\"Hi!\" she said.", {"\"Hi!\"", "she said."}},
        {"First line\nSecond line", {"First line", "Second line"}},
        {"¿Qué pasa? ¡Vamos!", {"¿Qué pasa?", "¡Vamos!"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitSentences(c.text), c.sentences) << c.text;
}

TEST(SpeechService, SpeechIsHeardAndLastsLongerForMoreWords) {
    SpeechService& speech = SpeechService::Shared();
    ASSERT_EQ(speech.WaitStarted(), SpeechService::State::Ready) << speech.missingReason();
    const struct {
        SpeechLanguage language;
        const char* shortText;
        const char* longText;
    } cases[] = {
        {SpeechLanguage::English, "Level three.",
         "Draw a path for the happy Wumpet. Then press Play and watch it bring the lost soul home."},
        {SpeechLanguage::Spanish, "Nivel tres.",
         "Dibuja un camino para el Wumpet feliz. Luego pulsa jugar y mira cómo lleva el alma perdida a "
         "casa."},
    };
    for (const auto& c : cases) {
        speech.Speak(c.shortText, c.language);
        const Spoken shortSpeech = Collect(speech);
        speech.Speak(c.longText, c.language);
        const Spoken longSpeech = Collect(speech);
        // Fatal, because the lengths compared below mean nothing if either text was cut short by a
        // timeout.
        ASSERT_TRUE(shortSpeech.finished && longSpeech.finished) << c.shortText;
        EXPECT_GT(shortSpeech.frequency, 8000);
        // Speech at an ordinary level, not a near-silent hiss.
        EXPECT_GT(Rms(shortSpeech.samples), 0.01) << c.shortText;
        EXPECT_GT(Rms(longSpeech.samples), 0.01) << c.longText;
        EXPECT_GT(longSpeech.samples.size(), 3 * shortSpeech.samples.size()) << c.longText;
        // One piece a sentence, so the first can sound while the second is made.
        EXPECT_EQ(longSpeech.pieces, 2) << c.longText;
    }
}

TEST(SpeechService, ANewTextCancelsTheOneBefore) {
    SpeechService& speech = SpeechService::Shared();
    ASSERT_EQ(speech.WaitStarted(), SpeechService::State::Ready);
    std::string longText;
    // If the first request were not cancelled, its thirty sentences would deliver pieces that fail
    // the request check below.
    for (int i = 0; i < 30; ++i) longText += "This sentence goes on and on for a while. ";
    const auto first = speech.Speak(longText, SpeechLanguage::English);
    const auto second = speech.Speak("Stop.", SpeechLanguage::English);
    ASSERT_NE(first, second);
    int pieces = 0;
    while (auto piece = speech.WaitPiece(5s)) {
        EXPECT_EQ(piece->request, second);
        ++pieces;
        if (piece->last) break;
    }
    EXPECT_EQ(pieces, 1);
    // Nothing of the old text turns up later either.
    EXPECT_FALSE(speech.WaitPiece(200ms).has_value());
}

// Blank text still yields a piece marked last, without samples, so a caller waiting for the end is
// released.
TEST(SpeechService, TextWithNothingToSayStillEnds) {
    SpeechService& speech = SpeechService::Shared();
    ASSERT_EQ(speech.WaitStarted(), SpeechService::State::Ready);
    speech.Speak("   ", SpeechLanguage::Spanish);
    const Spoken spoken = Collect(speech);
    EXPECT_TRUE(spoken.finished);
    EXPECT_TRUE(spoken.samples.empty());
}

}  // namespace
}  // namespace engine::speech
