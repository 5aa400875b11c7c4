#pragma once
// The game's side of the social service: it signs the local user in on its first frame, reports
// the score shown in a label to the leaderboard, unlocks achievements from a table of stored
// counters, and opens the service's leaderboard and achievement screens.
//
// One copy lives for the whole program: the first one met keeps its object across scene loads,
// and a copy in a later scene removes its own object at the end of its first frame. Every copy
// asks for the sign-in, and the answer is written to the log ("Logged in successfully" or "Login
// Failed"). Nothing here changes the game: a report that fails is ignored.
//
// The leaderboard and the ten achievements are named by the social settings
// (content/Social/Services.json): `leaderboardID` is the score leaderboard's identifier and
// achievement number n is the settings' achievement n.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

class PlayGames : public engine::Component {
public:
    // A row of the achievement table: the achievement is due when the stored counter equals the
    // value (an equality, not a threshold) and its key still holds 0.
    struct UnlockRow {
        std::string_view counter;
        std::int32_t value;
        int achievement;
        std::string_view unlockedKey;
    };
    static constexpr std::array<UnlockRow, 10> kUnlockTable = {{
        {"TotalKiteCut", 3, 0, "UnlockedAchievement0"},
        {"TotalKiteCut", 10, 1, "UnlockedAchievement1"},
        {"UnlockedLevel", 5, 2, "UnlockedAchievement2"},
        {"20MinRewardCollected", 1, 3, "UnlockedAchievement3"},
        {"FailedTimes", 10, 4, "UnlockedAchievement4"},
        {"UnlockedLevel", 10, 5, "UnlockedAchievement5"},
        {"SpinWheelCollected", 3, 6, "UnlockedAchievement6"},
        {"TotalKiteCut", 50, 7, "UnlockedAchievement7"},
        {"UnlockedLevel", 50, 8, "UnlockedAchievement8"},
        {"UnlockedLevel", 100, 9, "UnlockedAchievement9"},
    }};
    static constexpr std::string_view kLoggedIn = "Logged in successfully";
    static constexpr std::string_view kLoginFailed = "Login Failed";

    // The one live copy; empty until the first copy's first frame.
    static engine::Ref<PlayGames> Instance;

    // Authored on the scene: the label whose text is the score AddScoreToLeaderboard reports.
    engine::Ref<engine::Text> playerScore;
    // The score leaderboard's identifier, from the social settings.
    std::string leaderboardID;

    PlayGames();

    void start() override;

    // Handles at most one achievement of the table per call.
    void CheckForUnlock();
    // Reports the score shown in `playerScore`, when it is a whole decimal number.
    void AddScoreToLeaderboard();
    // Open the service's screens, for a signed-in user.
    void ShowLeaderboard();
    void ShowAchievements();
    // Reports full progress of one achievement, for a signed-in user.
    void UnlockAchievement(std::string achievementID);

    // The score a label shows, as the leaderboard takes it: a decimal 32-bit integer (a sign and
    // surrounding spaces allowed), widened to 64 bits; nothing for any other text.
    static std::optional<std::int64_t> ParseScore(std::string_view text);

    // Clears the statics; registered with engine::StaticState.
    static void ResetStatics();
};
