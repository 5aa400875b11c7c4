#pragma once
// The social service the game reports to: sign-in of the local user, scores on leaderboards,
// achievement progress, and the service's own leaderboard and achievement screens.
//
// Every operation that takes a completion answers later, on the main thread: the completion is
// queued and called on a following pump() (a world the service is attached to pumps it every
// frame), never from inside the call that made the request, and exactly once. Reports made while
// the local user is not signed in, and reports naming an identifier the service does not know,
// complete with false.
//
// The game reaches the service through SocialService::current(). Until a service is set there it
// is a local one in memory (scores live as long as the process), so tests and tools need nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One player's entry on a leaderboard.
struct ScoreEntry {
    std::string player;
    std::int64_t score = 0;
    std::int64_t reportedAt = 0; // when this score was reported, seconds since 1970 (UTC)
    int rank = 0;                // 1 for the best score on the board
};

// An achievement as the player has it.
struct AchievementState {
    std::string id;
    std::string title;                      // in the screens' language
    double progress = 0;                    // 0 to 100; 100 is unlocked
    bool unlocked = false;                  // progress reached 100
    std::optional<std::int64_t> unlockedAt; // seconds since 1970 (UTC), kept from the first unlock
};

class SocialService {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~SocialService();

    // The service the game uses; the built-in in-memory local service until setCurrent() is
    // given one, and again after setCurrent(nullptr). A service destroyed while current stops
    // being current.
    static SocialService& current();
    static void setCurrent(SocialService* service);
    // Drops the built-in service with everything reported to it (a fresh start: registered with
    // StaticState); the next current() without a service set makes a fresh one.
    static void resetBuiltIn();

    // Sign-in of the local user.
    virtual bool isSignedIn() const = 0;
    // The local user's name as the leaderboards show it.
    virtual std::string localPlayerName() const = 0;
    virtual void authenticate(Completion done) = 0;

    // Reports a score; the board keeps each player's best.
    virtual void reportScore(std::int64_t score, std::string leaderboardId, Completion done) = 0;
    // Reports achievement progress (100 completes it). Progress never goes down: a report below
    // what the player already has succeeds and changes nothing.
    virtual void reportProgress(std::string achievementId, double progress, Completion done) = 0;

    // The service's own screens.
    virtual void showLeaderboard() = 0;
    virtual void showAchievements() = 0;
    // The menu language of the screens: 0 Russian, 1 the second language.
    virtual void setScreenLanguage(int menuLanguageIndex) = 0;

    // What the screens show: the best `count` entries of a board (best first), the local user's
    // entry on it, and every achievement the service knows with the local user's progress.
    virtual std::vector<ScoreEntry> topScores(std::string_view leaderboardId,
                                              int count = 10) const = 0;
    virtual std::optional<ScoreEntry> localBestScore(std::string_view leaderboardId) const = 0;
    virtual std::vector<AchievementState> achievements() const = 0;

    // Delivers the completions queued so far, in the order the requests were made. Completions
    // queued while delivering wait for the next pump. A completion must not destroy the service
    // that answers it.
    virtual void pump() = 0;
};

} // namespace engine
