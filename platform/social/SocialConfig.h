#pragma once
// What the social service offers, as content: the leaderboards and achievements the game may
// report to, with the titles its screens show, and the captions of those screens. Read from the
// JSON resource "Social/Services" (content/Social/Services.json):
//
//   {
//     "leaderboard":          {"id": "...", "titles": ["Счёт", "Score"]},
//     "bestScoreLeaderboard": {"id": "org.example.game.bestscore", "titles": [...]},
//     "achievements": [ {"id": "...", "titles": [...]}, ... ],   // numbered 0, 1, 2, ... in order
//     "screens": { "leaderboards": [...], "achievements": [...], "close": [...],
//                  "noScores": [...], "unlocked": [...],
//                  "nextBoard": [...] }                          // optional, each optional
//   }
//
// Every "titles" array holds one text per menu language: entry 0 Russian, entry 1 the second
// language. A language without an entry shows the last entry there is.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Texts by menu language index (0 Russian, 1 the second language).
struct LocalizedText {
    std::vector<std::string> byLanguage;

    // The text for this language index; the last one given when there is none for it.
    const std::string& in(int languageIndex) const;
};

// A leaderboard or an achievement the service knows.
struct SocialEntry {
    std::string id;
    LocalizedText title;
};

// Captions of the service's own screens.
struct SocialScreenTexts {
    LocalizedText leaderboards{{"Таблица рекордов", "Leaderboards"}};
    LocalizedText achievements{{"Достижения", "Achievements"}};
    LocalizedText close{{"Закрыть", "Close"}};
    LocalizedText noScores{{"Пока нет результатов", "No scores yet"}};
    LocalizedText unlocked{{"Получено", "Unlocked"}};
    // The leaderboard screen's button to the next board.
    LocalizedText nextBoard{{"Следующая таблица", "Next board"}};
};

struct SocialConfig {
    SocialEntry leaderboard;          // the score leaderboard
    SocialEntry bestScoreLeaderboard; // the best-score leaderboard reported on application pause
    std::vector<SocialEntry> achievements;
    SocialScreenTexts screens;

    // Both leaderboards, in the order the leaderboard screen lists them (empty ids left out).
    std::vector<const SocialEntry*> leaderboards() const;
    const SocialEntry* findLeaderboard(std::string_view id) const;
    const SocialEntry* findAchievement(std::string_view id) const;
    // The identifier of achievement `number` (0, 1, ...), or "" when there is no such number.
    std::string achievementId(int number) const;

    // Reads a configuration; `source` names the file in messages. nullopt with `error` set
    // ("Social/Services.json: achievements[2]: ...") when something is missing or malformed, or
    // when two entries share an identifier.
    static std::optional<SocialConfig> fromJson(const nlohmann::json& json, std::string_view source,
                                                std::string& error);
    // Loads and reads the resource (default "Social/Services"); errors are logged naming the
    // file, and give nullopt.
    static std::optional<SocialConfig> load(std::string_view resourcePath = "Social/Services");
};

} // namespace engine
