/*
 * Turns scene messages into calls on the current social service. The constructor registers the
 * messages and takes the leaderboard identifier; start() then settles which copy stays and asks
 * for the sign-in. Scores, unlocks and screens are passed on if the user is signed in at that
 * moment, and nothing is queued for later. CheckForUnlock reads counters from the stored settings,
 * looks up the identifier in the social settings and goes through UnlockAchievement.
 */
#include "services/PlayGames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialService.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"

#include <charconv>

engine::Ref<PlayGames> PlayGames::Instance;

namespace {
// Instance has to survive scene loads, since start() uses it to tell a later copy from the first.
const engine::StaticReset playGamesStatics{"PlayGames", engine::StaticScope::program,
                                           &PlayGames::ResetStatics};

// The social settings, read once: every copy of the component names the same boards.
const engine::SocialConfig* socialConfig() {
    // A failed load is remembered as well: later calls get null without trying again.
    static const std::optional<engine::SocialConfig> config = engine::SocialConfig::load();
    return config ? &*config : nullptr;
}

// Returns a view into the caller's text, not a copy. For " 42 " the first kept position is 1 and
// the last is 2, so the length is 2 - 1 + 1 = 2.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace

PlayGames::PlayGames() {
    if (const engine::SocialConfig* config = socialConfig()) leaderboardID = config->leaderboard.id;
    onMessage("CheckForUnlock", &PlayGames::CheckForUnlock);
    onMessage("AddScoreToLeaderboard", &PlayGames::AddScoreToLeaderboard);
    onMessage("ShowLeaderboard", &PlayGames::ShowLeaderboard);
    onMessage("ShowAchievements", &PlayGames::ShowAchievements);
    onMessage("UnlockAchievement", &PlayGames::UnlockAchievement);
}

void PlayGames::start() {
    if (!Instance) {
        Instance = this;
        engine::GameObject& object = gameObject();
        // Only a root can outlive its scene; the component's object becomes one.
        if (object.parent()) object.setParent(nullptr);
        world().keepAcrossLoads(object);
    } else {
        world().destroy(gameObject());
    }
    // The callback captures nothing, so an answer that comes after a duplicate copy has been
    // removed touches none of its members.
    engine::SocialService::current().authenticate([](bool success) {
        if (success)
            engine::Log::info(kLoggedIn);
        else
            engine::Log::info(kLoginFailed);
    });
}

void PlayGames::UnlockAchievement(std::string achievementID) {
    engine::SocialService& social = engine::SocialService::current();
    if (!social.isSignedIn()) return;
    social.reportProgress(std::move(achievementID), 100, [](bool) {});
}

void PlayGames::CheckForUnlock() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    const engine::SocialConfig* config = socialConfig();
    for (const UnlockRow& row : kUnlockTable) {
        // Two rows due at once take two calls. With TotalKiteCut at 3, UnlockedLevel at 5 and both
        // keys at 0, the first call handles achievement 0 and stores its key; the next skips that
        // row and reaches achievement 2.
        if (store.getInt(row.counter) != row.value || store.getInt(row.unlockedKey) != 0) continue;
        // Unreadable settings and an achievement without an identifier both end as an empty id, so
        // both get the warning.
        const std::string id = config ? config->achievementId(row.achievement) : std::string();
        if (id.empty())
            engine::Log::warning("social: no identifier for achievement ", row.achievement);
        else
            UnlockAchievement(id);
        // Handled whether or not anyone was signed in: it is not offered again.
        store.setInt(row.unlockedKey, 1);
        return;
    }
}

std::optional<std::int64_t> PlayGames::ParseScore(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts a minus but no plus, so the plus is removed here. Without the second
    // check "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be consumed: "120" gives 120, while "12a" stops early and "3000000000"
    // overflows 32 bits, and both of those give nothing.
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return std::int64_t{value};
}

void PlayGames::AddScoreToLeaderboard() {
    engine::SocialService& social = engine::SocialService::current();
    if (!social.isSignedIn()) return;
    const engine::Text* label = playerScore.get();
    if (!label) return;
    if (std::optional<std::int64_t> score = ParseScore(label->text))
        social.reportScore(*score, leaderboardID, [](bool) {});
}

void PlayGames::ShowLeaderboard() {
    engine::SocialService& social = engine::SocialService::current();
    if (social.isSignedIn()) social.showLeaderboard();
}

void PlayGames::ShowAchievements() {
    engine::SocialService& social = engine::SocialService::current();
    if (social.isSignedIn()) social.showAchievements();
}

void PlayGames::ResetStatics() {
    Instance.reset();
}
