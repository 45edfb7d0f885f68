#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::i18n {

class Catalog;

// The texts of the game are written in English in the code and the level files; every other language is a
// compiled catalogue "Localization/<code>" among the resources (see Catalog). Tr and TrCtx are also the
// markers the template's extraction looks for, and N_ / NC_ mark a text that is translated later (a table
// entry, a text handed on): keep their first arguments plain string literals.

// The code of the language the game shows: "en", or the code of a catalogue ("es"). The narration asks this
// to speak in the shown language.
const std::string& CurrentLanguage();

// The text in the shown language; the English text itself when the catalogue has no translation.
std::string Tr(std::string_view msgid);
std::string TrCtx(std::string_view context, std::string_view msgid);
constexpr std::string_view N_(std::string_view msgid) {
    return msgid;
}
constexpr std::string_view NC_(std::string_view /*context*/, std::string_view msgid) {
    return msgid;
}

// "{0}", "{1}", ... in `format` replaced by the arguments, for translated texts that carry a number or a
// name: word order differs between languages.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

// Shows the game in `code` and tells every listener. "en" and codes without a usable catalogue show English
// (a missing or damaged catalogue is logged once). Does not store the choice.
void SetLanguage(std::string_view code);

// The stored-settings key of the player's language (a language code).
inline constexpr std::string_view kLanguageKey = "GameLanguage";
// At start: the stored language, or on the first start the device's language when there is a catalogue for
// it, else English; stored, then shown.
void StartLanguage();
// A grown-up's choice: shown at once and stored.
void ChooseLanguage(std::string_view code);

struct LanguageChoice {
    std::string code;
    // The language's name in itself ("English", "Español"), as its catalogue names it.
    std::string name;
};
// English first, then every catalogue among the resources, in code order.
std::vector<LanguageChoice> AvailableLanguages();

// Called after every change of language, in the order added; answers an id for RemoveLanguageListener.
int AddLanguageListener(std::function<void()> listener);
void RemoveLanguageListener(int id);

// Registers the loader of compiled catalogues (".mo" under "Localization/") with the resource files.
void RegisterCatalogFiles();

}  // namespace engine::i18n
