/*
 * Checks how locale names and environment variables become a list of language codes. The first two
 * tests feed plain values to the parsing functions; the last one changes the real process
 * environment and the override, so its steps depend on their order.
 */
#include "engine/os/DeviceLanguage.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::os {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(DeviceLanguageTest, LanguageOfALocaleName) {
    // The language is the part before the region, encoding or modifier, in lower case: EN_gb gives
    // en. Two and three letters are accepted, while one letter, digits, a full word such as
    // english, C and POSIX give nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"es_ES.UTF-8", "es"}, {"es_MX", "es"}, {"en_US.UTF-8@euro", "en"},
        {"de", "de"},          {"pt-BR", "pt"}, {"EN_gb", "en"},
        {"ast_ES", "ast"},     {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},        {"e", ""},
        {"1234", ""},          {"english", ""},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
    }
}

TEST(DeviceLanguageTest, LanguagesFollowTheGettextOrder) {
    struct Case {
        LocaleVariables variables;
        std::vector<std::string> languages;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE is a list put in front of the
    // winner: es_MX:en_US:es with LANG en_US gives es, en, as repeats are dropped, and pt_BR::fr
    // with de_DE skips the gap and gives pt, fr, de.
    const Case cases[] = {
        {{"", "", "", "es_ES.UTF-8"}, {"es"}},
        {{"", "", "fr_FR.UTF-8", "es_ES.UTF-8"}, {"fr"}},
        {{"", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}, {"de"}},
        {{"es_MX:en_US:es", "", "", "en_US.UTF-8"}, {"es", "en"}},
        {{"pt_BR::fr", "", "", "de_DE"}, {"pt", "fr", "de"}},
        // LANGUAGE counts only when the messages locale is not the plain C locale.
        {{"es", "", "", "C.UTF-8"}, {}},
        {{"es", "C", "", "en_US"}, {}},
        {{"es", "", "", ""}, {}},
        {{"", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables.language + "|" + c.variables.lcAll + "|" + c.variables.lcMessages + "|" +
                     c.variables.lang);
        EXPECT_THAT(LanguagesFromVariables(c.variables), ElementsAreArray(c.languages));
    }
}

// The device's answer comes from the environment on this desktop (directly or through SDL), needs no
// window, and is never empty.
TEST(DeviceLanguageTest, TheDeviceLanguageReadsTheEnvironmentAndCanBeOverridden) {
    // These variables take precedence over LANG, so values from the machine running the test would
    // hide the one set next.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "es_ES.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "es");
    setenv("LANG", "C", 1);
    EXPECT_FALSE(PreferredLanguages().empty());
    // LANG is still C here, so es can only come from the override, which is reduced from a locale
    // name to its language.
    SetDeviceLanguageOverride("es_MX");
    EXPECT_EQ(DeviceLanguage(), "es");
    EXPECT_THAT(PreferredLanguages(), ElementsAre("es"));
    SetDeviceLanguageOverride("");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "de");
}

}  // namespace
}  // namespace engine::os
