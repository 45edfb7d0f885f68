/*
 * Ranks the user's languages from two sources, the locale variables and SDL, asking the second
 * only when the first names nothing. Locale names from both are cut down by LanguageOfLocale and
 * collected by AddUnique, so the lists hold lower-case codes of two or three letters without
 * repeats. An override, kept in a static, goes ahead of both sources and is then the whole list.
 */
#include "engine/os/DeviceLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine::os {

namespace {

std::string& Override() {
    static std::string code;
    return code;
}

// Unset and empty variables both come back as "", which suits the fallback chain in
// LanguagesFromVariables.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The encoding and modifier are cut off first, so "C.UTF-8" counts as plain too.
bool IsPlainLocale(std::string_view locale) {
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

// Keeps the earliest position of a repeated code, since the order is the priority.
void AddUnique(std::vector<std::string>& list, std::string code) {
    if (!code.empty() && std::find(list.begin(), list.end(), code) == list.end())
        list.push_back(std::move(code));
}

std::vector<std::string> FromSdl() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return languages;
    // The array ends at an entry whose language is null. The country is not used, so US and
    // British English collapse into one "en".
    for (const SDL_Locale* entry = locales; entry->language != nullptr; ++entry) {
        AddUnique(languages, LanguageOfLocale(entry->language));
    }
    // One call frees the array with its strings; the codes were copied out above.
    SDL_free(locales);
    return languages;
}

}  // namespace

LocaleVariables LocaleVariablesFromEnvironment() {
    return {Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")};
}

std::string LanguageOfLocale(std::string_view locale) {
    if (IsPlainLocale(locale)) return {};
    std::string code;
    // Stops at the first character that is not a letter: "pt_BR" gives "pt", while "english" runs
    // to seven letters and is rejected below.
    for (char c : locale) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // ISO 639 codes have two or three letters; anything else is not a language name.
    if (code.size() < 2 || code.size() > 3) return {};
    return code;
}

std::vector<std::string> LanguagesFromVariables(const LocaleVariables& variables) {
    std::string messages = variables.lcAll;
    if (messages.empty()) messages = variables.lcMessages;
    if (messages.empty()) messages = variables.lang;

    std::vector<std::string> languages;
    // With LANGUAGE "de:fr:de" and LANG "en_US.UTF-8" the result is de, fr, en. With LANG "C" and
    // the other two unset, LANGUAGE is skipped and the result is empty.
    if (!messages.empty() && !IsPlainLocale(messages)) {
        std::string_view list = variables.language;
        while (!list.empty()) {
            const auto colon = list.find(':');
            // Without a colon, substr takes the whole remainder. An empty item, as in "de::fr",
            // gives an empty code that AddUnique drops.
            AddUnique(languages, LanguageOfLocale(list.substr(0, colon)));
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    AddUnique(languages, LanguageOfLocale(messages));
    return languages;
}

std::vector<std::string> PreferredLanguages() {
    if (!Override().empty()) return {Override()};
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL reads the same variables here but ignores LC_ALL and ranks LANG above LANGUAGE, unlike the rest of
    // the desktop: the gettext rules come first and SDL only fills in.
    std::vector<std::string> languages = LanguagesFromVariables(LocaleVariablesFromEnvironment());
    if (languages.empty()) languages = FromSdl();
#else
    std::vector<std::string> languages = FromSdl();
    if (languages.empty()) languages = LanguagesFromVariables(LocaleVariablesFromEnvironment());
#endif
    if (languages.empty()) languages.push_back("en");
    return languages;
}

std::string DeviceLanguage() {
    return PreferredLanguages().front();
}

void SetDeviceLanguageOverride(std::string languageCode) {
    // "es_MX" is stored as "es". A name that yields no code, such as "english", stores an empty
    // string and so clears the override.
    Override() = LanguageOfLocale(languageCode);
}

}  // namespace engine::os
