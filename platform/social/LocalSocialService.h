#pragma once
// The social service served on this machine. The local player is the user the game runs as; a
// sign-in always succeeds. Scores and achievement progress are kept in an SQLite file, in tables
// of their own: the game gives it the stored-settings file, so everything the game remembers is
// in one place.
//
//   auto service = LocalSocialService::open(StoredSettings::current().path(),
//                                           *SocialConfig::load());
//   service->setWorld(&world);                     // screens and completions live in this world
//   SocialService::setCurrent(service.get());
//
// Reports are written at once, each in its own committed transaction (a report made as the
// application goes to the background is kept even if the process never gets another frame);
// only the completion waits for the next pump. Identifiers come from the configuration: a report
// naming one it does not hold is refused with a warning.
//
// The screens are built in the world given to setWorld(); without one, showing a screen only
// logs a warning, and completions arrive only through explicit pump() calls.

#include "platform/core/Ref.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SocialDatabase;
class SocialScreen;
class SocialSystem;
class World;

struct LocalSocialOptions {
    std::string playerName;              // empty: the user the game runs as
    std::function<std::int64_t()> clock; // seconds since 1970 (UTC); empty: the system clock
    int screenLanguage = -1;             // menu language index; -1: from the system language
};

class LocalSocialService : public SocialService {
public:
    // Opens (or creates, with its folders) the service's tables in databaseFile; ":memory:"
    // keeps them only as long as the service. nullptr with `error` set (and logged) on failure.
    static std::unique_ptr<LocalSocialService> open(const std::filesystem::path& databaseFile,
                                                    SocialConfig config,
                                                    LocalSocialOptions options = {},
                                                    std::string* error = nullptr);
    ~LocalSocialService() override;
    LocalSocialService(const LocalSocialService&) = delete;
    LocalSocialService& operator=(const LocalSocialService&) = delete;

    // The user the game runs as: the account name, else $USER, else "Player".
    static std::string systemUserName();

    const SocialConfig& config() const { return config_; }
    const std::filesystem::path& path() const;

    // The world the screens are shown in and whose frames pump this service; nullptr detaches.
    // Screens open in the previous world are closed.
    void setWorld(World* world);
    World* world() const;

    bool isSignedIn() const override { return signedIn_; }
    std::string localPlayerName() const override { return player_; }
    void authenticate(Completion done) override;
    void reportScore(std::int64_t score, std::string leaderboardId, Completion done) override;
    void reportProgress(std::string achievementId, double progress, Completion done) override;
    void showLeaderboard() override;
    void showAchievements() override;
    void setScreenLanguage(int menuLanguageIndex) override { language_ = menuLanguageIndex; }
    int screenLanguage() const { return language_; }
    std::vector<ScoreEntry> topScores(std::string_view leaderboardId,
                                      int count = 10) const override;
    std::optional<ScoreEntry> localBestScore(std::string_view leaderboardId) const override;
    std::vector<AchievementState> achievements() const override;
    void pump() override;

    // The screens once built (null before, or once their world is gone).
    SocialScreen* leaderboardScreen() const { return leaderboardScreen_.get(); }
    SocialScreen* achievementsScreen() const { return achievementsScreen_.get(); }

    // Entries of the leaderboard screen: the best ten of one board, with the dates they were
    // reached; the screen turns from board to board with its page button.
    static constexpr int kScreenEntries = 10;
    // The board the leaderboard screen shows, by its place in config().leaderboards().
    std::size_t leaderboardShown() const { return boardShown_; }

private:
    LocalSocialService(std::unique_ptr<SocialDatabase> database, SocialConfig config,
                       LocalSocialOptions options);
    void answer(Completion done, bool success);
    std::int64_t now() const;
    // The screen under `name`, built if needed; the other screen is closed. Null without a world.
    SocialScreen* screen(Ref<SocialScreen>& slot, const char* name);
    void fillLeaderboard(SocialScreen& screen);
    void showNextBoard();
    void fillAchievements(SocialScreen& screen) const;

    std::unique_ptr<SocialDatabase> database_;
    SocialConfig config_;
    std::function<std::int64_t()> clock_;
    std::string player_;
    int language_ = 0;
    bool signedIn_ = false;

    std::vector<std::pair<Completion, bool>> pending_;
    bool delivering_ = false;

    World* world_ = nullptr; // valid while system_ is
    Ref<SocialSystem> system_;
    Ref<SocialScreen> leaderboardScreen_;
    Ref<SocialScreen> achievementsScreen_;
    std::size_t boardShown_ = 0;
};

} // namespace engine
