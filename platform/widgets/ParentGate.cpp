/*
 * Puts a sum in words in front of an action and runs the action only after the right number is
 * typed. Ask finds the single gate, and Open stores the callback, hides the last warning and has
 * NewQuestion set the sum with its expected answer. Answer_OnClick then either runs the callback
 * or shows the warning with a fresh sum, while Cancel_OnClick drops the callback unrun.
 */
#include "platform/widgets/ParentGate.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/localization/CZTLocalizationManager.h"

namespace Corvane::Zentrio {

namespace {

constexpr std::array<const char*, 21> kEnglish = {
    "zero",     "one",     "two",     "three",     "four",     "five",     "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
constexpr std::array<const char*, 21> kSpanish = {
    "cero",    "uno",    "dos",       "tres",       "cuatro",    "cinco",      "seis",
    "siete",   "ocho",   "nueve",     "diez",       "once",      "doce",       "trece",
    "catorce", "quince", "dieciséis", "diecisiete", "dieciocho", "diecinueve", "veinte"};

bool SpanishShown() {
    const CZTLocalizationManager* words = engine::SingleInstance<CZTLocalizationManager>();
    return words != nullptr && words->GameLanguage() == Language::SPANISH;
}

std::string Localized(const char* key) {
    const CZTLocalizationManager* words = engine::SingleInstance<CZTLocalizationManager>();
    return words != nullptr ? words->GetLocalizedValue(key) : std::string();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ParentGate::SumInWords(int a, int b, bool spanish) {
    const auto& words = spanish ? kSpanish : kEnglish;
    // Clamping keeps the index inside the table, but 25 would read "twenty" while NewQuestion
    // expects the true sum, so both numbers must stay within 0 to 20.
    auto word = [&](int n) { return std::string(words[static_cast<std::size_t>(std::clamp(n, 0, 20))]); };
    return word(a) + (spanish ? " más " : " plus ") + word(b);
}

void ParentGate::Awake() {
    engine::ClaimSingleInstance(*this);
}

void ParentGate::Start() {
    // Hidden only now, so that the overlay's localization found the line while it was active.
    if (engine::Text* wrong = wrongLabel.get()) wrong->gameObject().SetActive(false);
}

bool ParentGate::Ask(std::function<void()> passed) {
    ParentGate* gate = engine::SingleInstance<ParentGate>();
    if (gate == nullptr) {
        engine::Log::Warning("ParentGate: no gate to ask a grown-up; nothing leaves the game");
        return false;
    }
    gate->Open(std::move(passed));
    return true;
}

void ParentGate::Open(std::function<void()> passed) {
    // A second call while the gate is open replaces the waiting action, and the earlier one never
    // runs.
    onPassed = std::move(passed);
    if (engine::Text* wrong = wrongLabel.get()) wrong->gameObject().SetActive(false);
    NewQuestion();
    if (SimplePanel* shown = panel.get()) shown->Show();
}

void ParentGate::NewQuestion() {
    // Two digits mostly, so that tapping keys at random almost never gives the answer.
    const int a = engine::Random::Range(6, 13);
    const int b = engine::Random::Range(3, 8);
    expectedAnswer = a + b;
    if (engine::Text* question = questionLabel.get()) {
        std::string text = Localized("GateAsk");
        const std::string sum = SumInWords(a, b, SpanishShown());
        const auto at = text.find("{sum}");
        // A translation without the {sum} marker still gets the sum, appended after a space; 5 is
        // the marker's length.
        question->text = at == std::string::npos ? text + " " + sum : text.replace(at, 5, sum);
    }
    if (engine::InputField* field = answerField.get()) field->SetTextWithoutNotify("");
}

void ParentGate::Answer_OnClick() {
    if (!Showing()) return;
    const std::string typed = answerField ? Trimmed(answerField->text()) : std::string();
    int value = -1;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // The whole entry must be consumed: from_chars reads 12 from "12a" but stops at the letter, so
    // end falls short and the entry is wrong. Empty and overflowing entries fail as well.
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() ||
        value != expectedAnswer) {
        if (engine::Text* wrong = wrongLabel.get()) wrong->gameObject().SetActive(true);
        // A wrong try changes the sum but keeps onPassed, so a later right answer still runs it.
        NewQuestion();
        return;
    }
    // Taken out before Close, which empties onPassed, and run after it, so an action that calls
    // Ask again does not have its new question closed.
    std::function<void()> passed = std::move(onPassed);
    Close();
    if (passed) passed();
}

void ParentGate::Cancel_OnClick() {
    Close();
}

void ParentGate::Close() {
    onPassed = nullptr;
    if (engine::InputField* field = answerField.get()) field->SetTextWithoutNotify("");
    if (SimplePanel* shown = panel.get()) shown->Hide();
}

}  // namespace Corvane::Zentrio
