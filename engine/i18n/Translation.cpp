/*
 * Holds the shown language and its catalogue in one shared state and translates texts through it,
 * falling back to the English text. SetLanguage loads the catalogue, stores it with its code and
 * then runs the listeners, which can build their texts anew with Tr or TrCtx. StartLanguage and
 * ChooseLanguage add the stored setting to that. RegisterCatalogFiles supplies the loader, so it
 * belongs before the first language is set.
 */
#include "engine/i18n/Translation.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/i18n/Catalog.h"
#include "engine/os/DeviceLanguage.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine::i18n {

namespace {

constexpr std::string_view kEnglish = "en";
constexpr std::string_view kFolder = "Localization";
// Catalogues are small; anything bigger is not one of ours.
constexpr std::size_t kMaxCatalogBytes = 4u << 20;

// A null catalogue means English, whose texts are in the code; `language` is "en" then.
struct State {
    std::string language{kEnglish};
    std::shared_ptr<const Catalog> catalog;
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
};

// Never destroyed: labels leave their listeners when freed, which may be after statics are gone at exit.
State& Shared() {
    static State* state = new State;
    return *state;
}

std::string PathOf(std::string_view code) {
    return std::string(kFolder) + "/" + std::string(code);
}

std::shared_ptr<const Catalog> CatalogOf(std::string_view code) {
    // The code becomes part of a file path and may come from the stored settings, so one that
    // IsSafePath rejects is not loaded.
    if (code == kEnglish || code.empty() || !ResourceFiles::IsSafePath(code)) return nullptr;
    return Resources::TryLoad<Catalog>(PathOf(code));
}

bool HasCatalogFile(std::string_view code) {
    const std::optional<std::filesystem::path> file = ResourceFiles::FileFor(PathOf(code), ".mo");
    std::error_code error;
    return file && std::filesystem::exists(*file, error);
}

void Tell() {
    // Copied: a listener may add or remove listeners (a label destroyed while texts are rewritten).
    const auto listeners = Shared().listeners;
    for (const auto& [id, listener] : listeners) {
        // A listener removed earlier in this round is still in the copy and is skipped here; one
        // added during the round waits for the next change.
        if (Shared().listeners.contains(id)) listener();
    }
}

}  // namespace

const std::string& CurrentLanguage() {
    return Shared().language;
}

std::string Tr(std::string_view msgid) {
    return TrCtx({}, msgid);
}

std::string TrCtx(std::string_view context, std::string_view msgid) {
    const Catalog* catalog = Shared().catalog.get();
    // Message catalogues keep their header under the empty msgid, so an empty text is answered
    // before the lookup.
    if (catalog == nullptr || msgid.empty()) return std::string(msgid);
    const std::string* found = catalog->Find(context, msgid);
    return found != nullptr ? *found : std::string(msgid);
}

// Copies the format and puts in the arguments: "{1} of {0}" with "5" and "2" gives "2 of 5".
// Inserted text is not scanned again, so braces in a name stay as typed. A placeholder has one
// digit, which limits it to ten arguments.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i);
            const std::string_view digits =
                close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
            if (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9' &&
                static_cast<std::size_t>(digits[0] - '0') < args.size()) {
                out.append(*(args.begin() + (digits[0] - '0')));
                i = close;
                continue;
            }
        }
        // A brace that opens no valid placeholder is copied: with one argument "{3}" stays, and in
        // "{{0}" the first brace is kept while the second starts the placeholder.
        out.push_back(format[i]);
    }
    return out;
}

void SetLanguage(std::string_view code) {
    State& state = Shared();
    std::shared_ptr<const Catalog> catalog = CatalogOf(code);
    // A damaged catalogue was logged by its reader; only a language with no catalogue at all is said here.
    if (code != kEnglish && catalog == nullptr && !HasCatalogFile(code)) {
        Log::Warning("Localization: there is no catalogue for the language '" + std::string(code) +
                     "'; texts show in English");
    }
    // Catalogue and code are both set before Tell, as listeners read them through Tr and
    // CurrentLanguage.
    state.catalog = std::move(catalog);
    state.language = state.catalog != nullptr ? std::string(code) : std::string(kEnglish);
    Tell();
}

void StartLanguage() {
    std::string code = PlayerPrefs::GetString(kLanguageKey);
    if (code.empty()) {
        const std::string device = os::DeviceLanguage();
        code = CatalogOf(device) != nullptr ? device : std::string(kEnglish);
        PlayerPrefs::SetString(kLanguageKey, code);
    }
    SetLanguage(code);
}

void ChooseLanguage(std::string_view code) {
    SetLanguage(code);
    // Stores the language really shown, so a code without a usable catalogue is saved as "en".
    PlayerPrefs::SetString(kLanguageKey, CurrentLanguage());
}

std::vector<LanguageChoice> AvailableLanguages() {
    std::vector<LanguageChoice> choices{{std::string(kEnglish), "English"}};
    for (const std::string& path : Resources::PathsIn<Catalog>(kFolder)) {
        // Cuts off the folder and the slash: "Localization/es" loses 13 characters and leaves
        // "es".
        const std::string code = path.substr(kFolder.size() + 1);
        std::shared_ptr<const Catalog> catalog = CatalogOf(code);
        // Skips damaged catalogues, and also one named "en", which CatalogOf refuses, so English
        // is not listed twice.
        if (catalog == nullptr) continue;
        // TRANSLATORS: the name of the language you translate into, written in that language ("Español").
        constexpr std::string_view kOwnName = NC_("language name", "English");
        const std::string* name = catalog->Find("language name", kOwnName);
        choices.push_back({code, name != nullptr ? *name : code});
    }
    return choices;
}

int AddLanguageListener(std::function<void()> listener) {
    State& state = Shared();
    // Ids start at 1, so LocalizedText can use 0 for "not following"; they rise, so the map runs
    // listeners in the order added.
    const int id = state.nextListener++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveLanguageListener(int id) {
    Shared().listeners.erase(id);
}

void RegisterCatalogFiles() {
    ResourceFiles::AddFileType<Catalog>(
        std::string(kFolder), {".mo"},
        [](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<Catalog> {
            std::string bytes;
            std::string why;
            if (ReadWholeFile(file, kMaxCatalogBytes, bytes, why)) {
                if (auto catalog = Catalog::Parse(bytes, why)) {
                    catalog->name = path;
                    return std::make_shared<Catalog>(std::move(*catalog));
                }
            }
            Log::Error("Localization: the catalogue '" + file.filename().string() + "' is damaged (" + why +
                       "); its texts show in English");
            return nullptr;
        });
}

}  // namespace engine::i18n
