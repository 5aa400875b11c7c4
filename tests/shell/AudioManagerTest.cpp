/*
 * Checks that the game's sound methods pick the right clip from the right bank and play it as an
 * overlapping one-shot on the manager's own source. The Banks helper fills the banks with silent
 * clips named by bank and index, so the audio system's list of played sounds tells which entry was
 * chosen. Random choices are fixed by a scripted random source, and failed choices are read from
 * the captured log. The last test leaves the helper aside and loads the real sound bank prefab,
 * using the same table of banks to check its contents.
 */
#include "shell/AudioManager.h"

#include "combat/EnemyScript.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "shell/ShellComponents.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ties a bank's name to a pointer to that member, so one loop can fill or check the banks and
// still name the one that failed.
struct BankOf {
    const char* name;
    AudioManager::Bank AudioManager::*bank;
};
// A bank added here also needs an entry in the `needed` map of the prefab test, because the lookup
// there throws on an unknown name.
const BankOf kBanks[] = {
    {"commonSceneAudio", &AudioManager::commonSceneAudio},
    {"commonEnemySound", &AudioManager::commonEnemySound},
    {"swordMagicDamage", &AudioManager::swordMagicDamage},
    {"simpleDamage", &AudioManager::simpleDamage},
    {"doorAudio", &AudioManager::doorAudio},
    {"itemAudio", &AudioManager::itemAudio},
    {"menuAudio", &AudioManager::menuAudio},
    {"winAudio", &AudioManager::winAudio},
    {"playerSkills", &AudioManager::playerSkills},
    {"playerSlash", &AudioManager::playerSlash},
    {"playerHits", &AudioManager::playerHits},
    {"playerCommonAudio", &AudioManager::playerCommonAudio},
    {"playerSteps", &AudioManager::playerSteps},
};

// "GameManager" with its sound source and the banks, each entry a silent clip named
// "<bank> <index>", in a world with sound and no device.
struct Banks {
    // Seven entries, because the highest index asked for below is 6, in PlayerCommonAudio(6).
    static constexpr int kLength = 7;

    // Must be declared first: the members below are references into this world and are bound in
    // order of declaration.
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& manager = world.createObject("GameManager");
    engine::AudioSource& source = manager.addComponent<engine::AudioSource>();
    AudioManager& banks = manager.addComponent<AudioManager>();

    Banks() {
        for (const BankOf& b : kBanks)
            for (int i = 0; i < kLength; ++i)
                (banks.*b.bank)
                    .push_back(engine::AudioClip::fromSamples(std::string(b.name) + " " +
                                                                  std::to_string(i),
                                                              std::vector<float>(2000, 0.0f)));
        // Runs the first frame, so tests using this helper begin with a started manager. The case
        // of a sound requested earlier builds its own world.
        world.step(0.02f);
    }
    // Also checks in passing that the recorded sounds were one-shots from the manager, so a test
    // comparing names covers these two rules as well. A mismatch is reported without ending the
    // test.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : audio.played()) {
            EXPECT_TRUE(p.oneShot) << p.clip;
            EXPECT_EQ(p.source.get(), &manager) << p.clip;
            out.push_back(p.clip);
        }
        return out;
    }
};

using Play = std::function<void(AudioManager&)>;
// `clip` is a full clip name in the test of fixed entries and a bare bank name in the test of
// random ones, where the index is appended.
struct BankCase {
    const char* call;
    Play play;
    const char* clip;
};

} // namespace

// The two door methods take no index: opening is entry 0 of doorAudio and closing is entry 1.
TEST(AudioManager, EveryMethodPlaysItsBanksEntryAsAOneShotOnTheOwnSource) {
    const BankCase cases[] = {
        {"CommonSceneAudio(0)", [](AudioManager& a) { a.CommonSceneAudio(0); },
         "commonSceneAudio 0"},
        {"CommonEnemySound(2)", [](AudioManager& a) { a.CommonEnemySound(2); },
         "commonEnemySound 2"},
        {"SwordMagicDamage(4)", [](AudioManager& a) { a.SwordMagicDamage(4); },
         "swordMagicDamage 4"},
        {"DoorAudioOpen", [](AudioManager& a) { a.DoorAudioOpen(); }, "doorAudio 0"},
        {"DoorAudioClose", [](AudioManager& a) { a.DoorAudioClose(); }, "doorAudio 1"},
        {"WinAudio(3)", [](AudioManager& a) { a.WinAudio(3); }, "winAudio 3"},
        {"MenuAudio(2)", [](AudioManager& a) { a.MenuAudio(2); }, "menuAudio 2"},
        {"ItemAudio(1)", [](AudioManager& a) { a.ItemAudio(1); }, "itemAudio 1"},
        {"PlayerSkill(4)", [](AudioManager& a) { a.PlayerSkill(4); }, "playerSkills 4"},
        {"PlayerCommonAudio(6)", [](AudioManager& a) { a.PlayerCommonAudio(6); },
         "playerCommonAudio 6"},
        {"PlayerSlash(3)", [](AudioManager& a) { a.PlayerSlash(3); }, "playerSlash 3"},
    };
    for (const BankCase& c : cases) {
        // A new world per row, so the list of played sounds holds nothing but this row's call.
        Banks s;
        c.play(s.banks);
        EXPECT_EQ(s.played(), std::vector<std::string>{c.clip}) << c.call;
    }
}

TEST(AudioManager, RandomBanksRollOverTheWholeBankThroughTheGamesRandomSource) {
    const BankCase cases[] = {
        {"EnemyDamage", [](AudioManager& a) { a.EnemyDamage(); }, "simpleDamage"},
        {"PlayerHits", [](AudioManager& a) { a.PlayerHits(); }, "playerHits"},
        {"PlayerSteps", [](AudioManager& a) { a.PlayerSteps(); }, "playerSteps"},
    };
    for (const BankCase& c : cases) {
        Banks s;
        // The scripted source refuses a value outside the range asked for: 0 and the bank's
        // last entry are both inside it.
        auto rolls = std::make_shared<engine::ScriptedRandom>();
        // For a bank of seven the rolls are 0, 6 and 3: both ends of the range and one value
        // inside it.
        rolls->push(0).push(Banks::kLength - 1).push(3);
        // The source is shared, so the test can go on adding rolls and counting those left after
        // handing it over.
        engine::Random::setSource(rolls);
        for (int i = 0; i < 3; ++i)
            c.play(s.banks);
        const std::string bank = c.clip;
        EXPECT_EQ(s.played(), (std::vector<std::string>{bank + " 0", bank + " 6", bank + " 3"}))
            << c.call;
        // Three calls used up three rolls, so a call takes exactly one.
        EXPECT_EQ(rolls->remaining(), 0u) << c.call;
        // One past the last entry is outside the range the bank asks for.
        rolls->push(Banks::kLength);
        // A roll of 7 is refused by the scripted source, which shows that the upper bound is the
        // bank's size and is exclusive. Were the bound one too high, 7 would be accepted and
        // nothing thrown.
        EXPECT_THROW(c.play(s.banks), std::logic_error) << c.call;
    }
}

// The same slash is asked for twice with another sound between, and no frame runs, so no voice can
// have ended. Three voices mean that even a repeat of the same clip gets its own.
TEST(AudioManager, EffectsOverlapInsteadOfCuttingEachOtherOff) {
    Banks s;
    s.banks.PlayerSlash(0);
    s.banks.MenuAudio(0);
    s.banks.PlayerSlash(0);
    EXPECT_EQ(s.source.voiceCount(), 3u);
}

TEST(AudioManager, AnEntryTheBankDoesNotHoldPlaysNothingAndNamesTheBank) {
    Banks s;
    // Leaves entries 0 and 1, which makes 2 the first index past the end; -1 covers the other
    // side.
    s.banks.winAudio.resize(2);
    s.banks.playerSteps.clear();
    // Has to exist before the calls below, since it catches only what is logged while it lives.
    testsupport::LogCapture log;
    s.banks.WinAudio(2);
    s.banks.WinAudio(-1);
    s.banks.PlayerSteps(); // an empty bank asks for no roll
    EXPECT_TRUE(s.played().empty());
    EXPECT_NE(log.find("winAudio has no clip 2"), nullptr);
    EXPECT_NE(log.find("winAudio has no clip -1"), nullptr);
    EXPECT_NE(log.find("playerSteps holds no clips"), nullptr);
}

TEST(AudioManager, ASoundAskedForBeforeItsFirstFramePlaysOnTheOwnSource) {
    // Another component of "GameManager" may reach its first frame first (the opening pauses
    // the game and the pause sounds).
    engine::World world;
    auto& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& manager = world.createObject("GameManager");
    manager.addComponent<engine::AudioSource>();
    auto& banks = manager.addComponent<AudioManager>();
    banks.menuAudio = {engine::AudioClip::fromSamples("pause", std::vector<float>(200, 0.0f))};
    // No world.step() has run yet, so the manager must find its source on demand instead of
    // relying on its first frame.
    banks.MenuAudio(0);
    // Stops the test when nothing was played, because the next lines read element 0.
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "pause");
    EXPECT_EQ(audio.played()[0].source.get(), &manager);
}

// The channel is static and outlives any one world, so the manager has to subscribe when enabled
// and unsubscribe when disabled.
TEST(AudioManager, TheVictoryChannelPlaysWinAudioOnlyWhileTheBanksAreEnabled) {
    Banks s;
    EnemyScript::WinAudioEvent.raise(2);
    EXPECT_EQ(s.played(), std::vector<std::string>{"winAudio 2"});

    // Empties the record so that the next check sees only what the following event causes.
    s.audio.clearPlayed();
    s.banks.setEnabled(false);
    EnemyScript::WinAudioEvent.raise(1);
    EXPECT_TRUE(s.played().empty());

    // Enabled again, it listens once, not twice.
    s.banks.setEnabled(true);
    // A subscription left over from before the switch-off would show up here as a second "winAudio
    // 1".
    EnemyScript::WinAudioEvent.raise(1);
    EXPECT_EQ(s.played(), std::vector<std::string>{"winAudio 1"});

    s.audio.clearPlayed();
    // Switching off the whole object must end the subscription just as switching off the component
    // does. The count of 0 shows that the listener is really gone and not merely ignoring the
    // event.
    s.manager.setActive(false);
    EnemyScript::WinAudioEvent.raise(1);
    EXPECT_TRUE(s.played().empty());
    EXPECT_EQ(EnemyScript::WinAudioEvent.count(), 0u);
}

TEST(AudioManager, TheSoundBankPrefabHoldsADistinctClipForEveryIndexTheGameAsksFor) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    engine::ComponentRegistry registry;
    // Both registrations must come before the prefab is instantiated, as the registry is what
    // turns component names into components.
    engine::registerAudioComponents(registry);
    registerShellComponents(registry);
    engine::World world;
    world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    auto manager = prefabs.instantiate("Shell/SoundBanks");
    ASSERT_TRUE(manager) << manager.error();
    EXPECT_EQ(manager.value()->name(), "GameManager");
    auto* banks = manager.value()->getComponent<AudioManager>();
    ASSERT_NE(banks, nullptr);
    ASSERT_NE(manager.value()->getComponent<engine::AudioSource>(), nullptr);

    // The entries each bank must hold; the random banks want two or more, so repeats vary.
    const std::map<std::string, int> needed = {
        {"commonSceneAudio", 1}, {"commonEnemySound", 3}, {"swordMagicDamage", 5},
        {"simpleDamage", 2},     {"doorAudio", 2},        {"itemAudio", 3},
        {"menuAudio", 4},        {"winAudio", 4},         {"playerSkills", 5},
        {"playerSlash", 5},      {"playerHits", 2},       {"playerCommonAudio", 7},
        {"playerSteps", 2},
    };
    for (const BankOf& b : kBanks) {
        const AudioManager::Bank& bank = banks->*b.bank;
        // The sizes are minimums, so a bank may hold more clips. It is fatal, as a bank that is
        // too short makes the checks below pointless.
        ASSERT_GE(bank.size(), std::size_t(needed.at(b.name))) << b.name;
        std::set<std::string> names;
        for (const auto& clip : bank) {
            ASSERT_NE(clip, nullptr) << b.name;
            EXPECT_GT(clip->frames(), 0u) << clip->name();
            names.insert(clip->name());
        }
        // A set drops repeated names: four clips of which two share a name give 3 against 4 and
        // fail.
        EXPECT_EQ(names.size(), bank.size()) << b.name << " repeats a clip";
    }
}
