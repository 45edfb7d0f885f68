#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::os {

// The locale variables of a POSIX system, as the environment holds them (empty when unset).
struct LocaleVariables {
    std::string language;    // LANGUAGE: a colon-separated priority list
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

LocaleVariables LocaleVariablesFromEnvironment();

// The language code of one locale name, lower case: "es_ES.UTF-8@euro" gives "es", "pt-BR" gives "pt";
// "C", "POSIX" and anything that names no language give "".
std::string LanguageOfLocale(std::string_view locale);

// The user's languages in priority order, by the gettext rules: the locale of messages is LC_ALL, else
// LC_MESSAGES, else LANG; LANGUAGE comes first unless that locale is C or POSIX. No duplicates; may be empty.
std::vector<std::string> LanguagesFromVariables(const LocaleVariables& variables);

// The device's languages in priority order (the locale variables on a Linux desktop, SDL's preferred locales
// elsewhere); never empty: "en" when nothing names a language. Needs no window and no SDL initialisation.
std::vector<std::string> PreferredLanguages();
// The first of PreferredLanguages(), e.g. "es" on a Spanish device.
std::string DeviceLanguage();

// Makes DeviceLanguage() and PreferredLanguages() answer this code (scene tests, a command-line choice);
// an empty code returns to the device's setting.
void SetDeviceLanguageOverride(std::string languageCode);

}  // namespace engine::os
