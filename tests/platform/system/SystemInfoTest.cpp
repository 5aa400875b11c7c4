/*
 * Checks how the system language is derived from the locale variables and how overrides of the
 * language and of network reachability replace the real answer. Locale strings are first tested
 * alone, then through the environment in order of precedence, then under an override. Environment
 * and overrides are shared by the whole process, so the fixture clears them before a test and
 * restores the variables afterwards.
 */
#include "platform/system/SystemInfo.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "tests/support/LogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

using namespace engine;
using testsupport::LogCapture;

namespace {

// Sets the locale variables for one test and puts the old ones back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    // Listed from strongest to weakest, the order in which the language lookup consults them.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* name : kNames) {
            // The value is copied into a string before unsetenv, which may invalidate the pointer
            // that getenv returned.
            if (const char* v = std::getenv(name)) saved_[name] = v;
            unsetenv(name);
        }
        setLanguageOverride("");
    }
    void TearDown() override {
        setLanguageOverride("");
        for (const char* name : kNames) {
            auto it = saved_.find(name);
            // A variable that was absent is removed again, while one that was set but empty goes
            // back as empty.
            it == saved_.end() ? unsetenv(name) : setenv(name, it->second.c_str(), 1);
        }
    }
    static void set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    std::map<std::string, std::string> saved_;
};

} // namespace

TEST(LanguageFromLocale, MapsLocaleStringsToEnglishNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The cases cover a codeset after a dot, a modifier after @, hyphens for underscores,
    // capitals, three-letter codes and two codes for one language. An unrecognised locale gives
    // "Unknown" but an empty one gives an empty name, which keeps "says nothing" apart from "not
    // understood".
    const Case cases[] = {
        {"ru_RU.UTF-8", "Russian"},
        {"en_US", "English"},
        {"ar", "Arabic"},
        {"de_DE.UTF-8", "German"},
        {"fr_CA", "French"},
        {"es_MX.utf8", "Spanish"},
        {"it_IT@euro", "Italian"},
        {"pt-BR", "Portuguese"},
        {"tr_TR", "Turkish"},
        {"zh_CN.GB18030", "Chinese"},
        {"zh_TW", "Chinese"},
        {"zh_Hant_TW.UTF-8", "Chinese"},
        {"sr_RS@latin", "Serbian"},
        {"en-GB", "English"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"uk_UA", "Ukrainian"},
        {"be_BY@latin", "Belarusian"},
        {"pl_PL", "Polish"},
        {"kk_KZ", "Kazakh"},
        {"id_ID", "Indonesian"},
        {"in_ID", "Indonesian"},
        {"nb_NO", "Norwegian"},
        {"he_IL", "Hebrew"},
        {"RU_ru", "Russian"},
        {"rus", "Russian"},
        {"fil_PH", "Filipino"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"xx_XX", "Unknown"},
        {"klingon", "Unknown"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageFromLocale(c.locale), c.name) << c.locale;
}

// Variables are set from weakest to strongest, so each new one must win over those already there;
// then the strong ones are emptied to uncover the weaker ones again.
TEST_F(LocaleEnvironment, ReadsLanguageThenLcAllThenLcMessagesThenLang) {
    EXPECT_EQ(systemLanguage(), "English") << "nothing set";
    set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(systemLanguage(), "Russian");
    set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(systemLanguage(), "German");
    set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(systemLanguage(), "Italian");
    set("LANGUAGE", "uk:ru:en");
    EXPECT_EQ(systemLanguage(), "Ukrainian") << "the first entry of the list";
    set("LANGUAGE", "");
    EXPECT_EQ(systemLanguage(), "Italian") << "empty values are skipped";
    set("LC_ALL", "");
    EXPECT_EQ(systemLanguage(), "German");
    set("LANGUAGE", ":ko");
    // The list is not searched further: "ko" is ignored and the lookup moves on to LC_MESSAGES,
    // LC_ALL being empty by now.
    EXPECT_EQ(systemLanguage(), "German") << "an empty first entry says nothing";
}

TEST_F(LocaleEnvironment, OverrideTakesNamesOrCodesAndEmptyClearsIt) {
    set("LANG", "ru_RU.UTF-8");
    struct Case {
        const char* given;
        const char* seen;
    };
    // Names match in any case, and locale strings go through the same mapping as the variables.
    // Each result differs from the Russian in LANG, so the override is what answers.
    const Case cases[] = {
        {"Italian", "Italian"}, {"japanese", "Japanese"}, {"pt_BR.UTF-8", "Portuguese"},
        {"ar", "Arabic"},       {"C", "English"},
    };
    for (const Case& c : cases) {
        setLanguageOverride(c.given);
        EXPECT_EQ(systemLanguage(), c.seen) << c.given;
    }

    LogCapture log(LogLevel::info);
    setLanguageOverride("Elvish");
    // An override that is not understood still hides LANG: the answer is "Unknown", not Russian,
    // and the rejected name appears in the log.
    EXPECT_EQ(systemLanguage(), "Unknown");
    EXPECT_TRUE(log.contains("Elvish"));

    setLanguageOverride("");
    EXPECT_EQ(systemLanguage(), "Russian");
}

TEST(NetworkReachable, OverrideWinsUntilCleared) {
    const bool actual = networkReachable();
    // The machine may be online or not, so the test forces the opposite of whatever it found.
    setNetworkReachableOverride(!actual);
    EXPECT_EQ(networkReachable(), !actual);
    // An empty optional clears the override, since false is itself a valid forced answer.
    setNetworkReachableOverride(std::nullopt);
    EXPECT_EQ(networkReachable(), actual);
}

TEST_F(LocaleEnvironment, AFreshStartForgetsBothOverrides) {
    set("LANG", "ru_RU.UTF-8");
    const bool actual = networkReachable();
    setLanguageOverride("Italian");
    setNetworkReachableOverride(!actual);
    StaticState::resetAll();
    // The reset drops the override but leaves the environment alone, so LANG answers again.
    EXPECT_EQ(systemLanguage(), "Russian");
    EXPECT_EQ(networkReachable(), actual);
}
