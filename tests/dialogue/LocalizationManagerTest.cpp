/*
 * Checks how a launch settles the menu and dialogue languages: a stored value wins, and a missing
 * one is derived from the device language and stored. Each test prepares an in-memory store, calls
 * start and compares the static localizationIndex and the two stored keys. The store lasts as long
 * as the fixture, so a second start reads what the first one wrote, while the statics and the
 * world are new for each start.
 */
#include "dialogue/LocalizationManager.h"

#include "platform/core/World.h"
#include "platform/social/LocalSocialService.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/SystemInfo.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

class LanguageChoice : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::StoredSettings::open(":memory:");
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
    }

    // One launch of the game on a device set to `locale`: a new scene creates the manager.
    void start(const char* locale) {
        engine::setLanguageOverride(locale);
        // The statics must not carry the previous launch's index into this one. The store is left
        // alone, since it outlasts a launch.
        LocalizationManager::ResetStatics();
        engine::World world;
        // No frame is stepped, so the languages have to be settled without one.
        world.createObject("Localization").addComponent<LocalizationManager>();
    }
    // A missing key reads as -1, so it cannot pass for index 0.
    int storedMenu() const { return store->getInt(LocalizationManager::LOCALIZATION_MENU, -1); }
    int storedDialogue() const {
        return store->getInt(LocalizationManager::LOCALIZATION_DIALOGUE, -1);
    }

    std::unique_ptr<engine::StoredSettings> store;
};

} // namespace

TEST_F(LanguageChoice, FirstStartDerivesBothIndicesFromTheDeviceAndStoresThem) {
    // The code ties the expected dialogue index to the order of the dialogue list.
    struct Case {
        const char* locale;
        int menu;
        int dialogue;
        const char* code;
    };
    // Ukrainian, Belarusian and Russian share menu 0 and the other rows get menu 1. The dialogue
    // choice is finer: Italian gets 5, while Japanese and the unknown "Elvish" both end at 1, EN.
    const Case cases[] = {
        {"uk_UA.UTF-8", 0, 0, "RU"}, {"be_BY", 0, 0, "RU"},       {"ru_RU.UTF-8", 0, 0, "RU"},
        {"it_IT.UTF-8", 1, 5, "T"},  {"ja_JP.UTF-8", 1, 1, "EN"}, {"en_GB", 1, 1, "EN"},
        {"ko_KR", 1, 9, "KO"},       {"pt_BR", 1, 4, "POR"},      {"Elvish", 1, 1, "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Without this the choices stored by the row before would rule over the new locale.
        store->deleteAll();
        start(c.locale);
        EXPECT_EQ(LocalizationManager::localizationIndex, c.menu);
        EXPECT_EQ(storedMenu(), c.menu);
        // An assert, because the value is used as an index next and -1 would lie far outside the
        // list.
        ASSERT_EQ(storedDialogue(), c.dialogue);
        EXPECT_EQ(LocalizationManager::dialogues[static_cast<std::size_t>(c.dialogue)], c.code);
    }
}

TEST_F(LanguageChoice, StoredChoicesRuleOverTheDeviceLanguage) {
    struct Case {
        const char* name;
        std::optional<int> menu, dialogue; // stored before this launch
        const char* locale;
        int menuIndex, storedMenu, storedDialogue;
    };
    // The two keys are judged apart: a stored dialogue 7 stays while the menu is derived as 0, and
    // a stored menu 1 stays while the dialogue becomes 0. A menu value other than 0 or 1 acts as
    // index 1 but remains in the store as it was.
    const Case cases[] = {
        {"both stored on a Russian device, now English", 0, 0, "en_US", 0, 0, 0},
        {"both stored on an Italian device, now Russian", 1, 5, "ru_RU", 1, 1, 5},
        {"only the dialogue stored", std::nullopt, 7, "ru_RU", 0, 0, 7},
        {"only the menu stored", 1, std::nullopt, "uk_UA", 1, 1, 0},
        {"a menu value the game never writes", 7, 0, "ru_RU", 1, 7, 0},
        {"a negative menu value", -1, 0, "ru_RU", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->deleteAll();
        if (c.menu) store->setInt(LocalizationManager::LOCALIZATION_MENU, *c.menu);
        if (c.dialogue) store->setInt(LocalizationManager::LOCALIZATION_DIALOGUE, *c.dialogue);
        start(c.locale);
        EXPECT_EQ(LocalizationManager::localizationIndex, c.menuIndex);
        EXPECT_EQ(storedMenu(), c.storedMenu);
        EXPECT_EQ(storedDialogue(), c.storedDialogue);
    }
}

TEST_F(LanguageChoice, ASecondStartAfterTheDeviceLanguageChangedKeepsTheFirstChoice) {
    start("ru_RU.UTF-8");
    start("en_US.UTF-8");
    EXPECT_EQ(LocalizationManager::localizationIndex, 0);
    EXPECT_EQ(storedMenu(), 0);
    EXPECT_EQ(storedDialogue(), 0);

    // The other direction: Italian stores menu 1 and dialogue 5, and the later Russian launch
    // changes neither.
    store->deleteAll();
    start("it_IT.UTF-8");
    start("ru_RU.UTF-8");
    EXPECT_EQ(LocalizationManager::localizationIndex, 1);
    EXPECT_EQ(storedMenu(), 1);
    EXPECT_EQ(storedDialogue(), 5);
}

TEST_F(LanguageChoice, AMenuValueTheGameNeverWritesIsReported) {
    store->setInt(LocalizationManager::LOCALIZATION_MENU, 7);
    // The capture has to exist before the launch that writes the warning.
    testsupport::LogCapture log(engine::LogLevel::warning);
    start("ru_RU");
    EXPECT_TRUE(log.contains("stored menu language 7"));
}

TEST_F(LanguageChoice, TheSocialScreensFollowTheMenuLanguage) {
    engine::LocalSocialOptions options;
    // Starts at 1, so the 0 read at the end must come from the launch. The device is English,
    // which shows that the stored menu language counts.
    options.screenLanguage = 1;
    std::string error;
    auto social = engine::LocalSocialService::open(":memory:", engine::SocialConfig{},
                                                   std::move(options), &error);
    ASSERT_TRUE(social) << error;
    engine::SocialService::setCurrent(social.get());
    store->setInt(LocalizationManager::LOCALIZATION_MENU, 0);
    start("en_US");
    EXPECT_EQ(social->screenLanguage(), 0);
}
