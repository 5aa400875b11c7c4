// The leaderboard and achievements: the sign-in and its log line, the one copy kept across scene
// loads, the achievement table walked one row per call, the score read from a label, the pause
// report of the hero's score, and the screens.
#include "services/PlayGames.h"

#include "combat/MainInput.h"
#include "hero/HeroInformation.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/social/LocalSocialService.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialService.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"
#include "services/GetScore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A social service that writes down what the game asks of it.
class RecordingSocial : public engine::SocialService {
public:
    // Tests set these two flags. signedIn is what the game is told now; signInSucceeds decides
    // what the next authenticate() turns it into.
    bool signedIn = false;
    bool signInSucceeds = true;
    int signIns = 0;
    std::vector<std::pair<std::string, std::int64_t>> scores; // board, score
    std::vector<std::pair<std::string, double>> progress;     // achievement, progress
    int leaderboardShown = 0;
    int achievementsShown = 0;

    bool isSignedIn() const override { return signedIn; }
    std::string localPlayerName() const override { return "tester"; }
    // The state changes at once, but the answer waits for pump(), so a completion never runs
    // inside the call that asked for it. The result is captured here, so changing signInSucceeds
    // later does not alter an answer already queued.
    void authenticate(Completion done) override {
        ++signIns;
        // A failed attempt also signs out a user who was signed in before.
        signedIn = signInSucceeds;
        pending_.push_back([done, ok = signInSucceeds] { done(ok); });
    }
    void reportScore(std::int64_t score, std::string board, Completion done) override {
        // Stored with the board first, the reverse of the argument order, so expected values are
        // written as board, then score.
        scores.emplace_back(std::move(board), score);
        pending_.push_back([done] { done(true); });
    }
    void reportProgress(std::string id, double value, Completion done) override {
        progress.emplace_back(std::move(id), value);
        pending_.push_back([done] { done(true); });
    }
    void showLeaderboard() override { ++leaderboardShown; }
    void showAchievements() override { ++achievementsShown; }
    void setScreenLanguage(int) override {}
    // The queries below return nothing. The test that reads scores back uses LocalSocialService
    // instead.
    std::vector<engine::ScoreEntry> topScores(std::string_view, int) const override { return {}; }
    std::optional<engine::ScoreEntry> localBestScore(std::string_view) const override {
        return std::nullopt;
    }
    std::vector<engine::AchievementState> achievements() const override { return {}; }
    // Takes the queue away before running it. A completion that makes another request then adds to
    // pending_ and not to the vector being walked, and its answer comes with the next pump().
    void pump() override {
        auto ready = std::move(pending_);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        pending_.clear();
        for (auto& answer : ready)
            answer();
    }

private:
    // Answers still owed, in the order of the requests.
    std::vector<std::function<void()>> pending_;
};

class PlayGamesTest : public ::testing::Test {
protected:
    // Lives in memory, so each test starts without stored keys and leaves none behind.
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    RecordingSocial social;
    // Declared after the store and the service: members are destroyed in reverse order, so the
    // world and its components go first.
    engine::World world;
    engine::SocialConfig config;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::SocialService::setCurrent(&social);
        // The root must be set before SocialConfig::load(), which reads the settings from the
        // game's content.
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        auto loaded = engine::SocialConfig::load();
        ASSERT_TRUE(loaded);
        config = *loaded;
    }
    // The current pointers are plain addresses of fixture members, so they are cleared before
    // those members are destroyed. This runs even when an assertion in SetUp fails.
    void TearDown() override {
        engine::SocialService::setCurrent(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
    }

    PlayGames& place(const char* name = "PlayGames") {
        return world.createObject(name).addComponent<PlayGames>();
    }
    // Steps first and pumps afterwards, so a request made during the step is answered within the
    // same frame.
    void frame() {
        world.step(0.02f);
        social.pump();
    }
    // Returns the reported achievements in order and checks on the way that each was reported as
    // complete, with 100. EXPECT is needed here, since ASSERT works only in functions that return
    // void.
    std::vector<std::string> reported() const {
        std::vector<std::string> ids;
        for (const auto& [id, value] : social.progress) {
            EXPECT_EQ(value, 100) << id;
            ids.push_back(id);
        }
        return ids;
    }
    std::string achievement(int n) const { return config.achievementId(n); }
};

} // namespace

TEST_F(PlayGamesTest, TheIdentifiersAreTheSocialSettings) {
    PlayGames& games = place();
    EXPECT_EQ(games.leaderboardID, config.leaderboard.id);
    // Two empty strings would also pass the comparison above.
    EXPECT_FALSE(games.leaderboardID.empty());
    ASSERT_EQ(config.achievements.size(), 10u);
}

TEST_F(PlayGamesTest, EveryCopySignsInAndOnlyTheFirstOutlivesItsScene) {
    testsupport::LogCapture log(engine::LogLevel::info);
    PlayGames& first = place();
    frame();
    EXPECT_EQ(PlayGames::Instance.get(), &first);
    EXPECT_EQ(social.signIns, 1);
    EXPECT_NE(log.find("Logged in successfully"), nullptr);

    world.unloadSceneObjects();
    ASSERT_EQ(PlayGames::Instance.get(), &first) << "kept across the scene change";
    // The returned reference is dropped on purpose: this copy is gone by the end of the next
    // frame.
    place("PlayGames (next scene)");
    // Still in time after place(), because signing in happens during the frame. Making the second
    // attempt fail gives it a log line different from the first one's.
    social.signInSucceeds = false;
    frame();
    EXPECT_EQ(world.find("PlayGames (next scene)"), nullptr);
    EXPECT_EQ(PlayGames::Instance.get(), &first);
    // The count reaches 2, so the extra copy asked to sign in before it was removed.
    EXPECT_EQ(social.signIns, 2);
    EXPECT_NE(log.find("Login Failed"), nullptr);
}

TEST_F(PlayGamesTest, CheckForUnlockHandlesOneRowPerCallWithEqualityConditions) {
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        bool signedIn;
        // Per call: the key set to 1 ("" for none) and the achievement reported (-1 for none).
        std::vector<std::pair<std::string, int>> calls;
    };
    const std::vector<Case> cases = {
        {"a counter past the value matches no row", {{"TotalKiteCut", 4}}, true, {{"", -1}}},
        {"the second row when the first needs exactly 3",
         {{"TotalKiteCut", 10}},
         true,
         {{"UnlockedAchievement1", 1}, {"", -1}}},
        {"two rows holding at once, one per call",
         {{"UnlockedLevel", 5}, {"FailedTimes", 10}},
         true,
         {{"UnlockedAchievement2", 2}, {"UnlockedAchievement4", 4}, {"", -1}}},
        {"a row already handled is passed over",
         {{"UnlockedLevel", 100}, {"UnlockedAchievement9", 1}, {"SpinWheelCollected", 3}},
         true,
         {{"UnlockedAchievement6", 6}, {"", -1}}},
        {"signed out: handled but never reported",
         {{"TotalKiteCut", 3}},
         false,
         {{"UnlockedAchievement0", -1}, {"", -1}}},
    };
    // Example: with UnlockedLevel 5 and FailedTimes 10, the first call marks and reports row 2,
    // the second does the same for row 4, and the third finds nothing left to do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker key left by an earlier case would make its row count as handled.
        ASSERT_TRUE(store->deleteAll());
        for (const auto& [key, value] : c.stored)
            ASSERT_TRUE(store->setInt(key, value));
        social.progress.clear();
        social.signedIn = c.signedIn;
        // Built outside the world, so it never signs in by itself and signedIn stays as the case
        // set it.
        PlayGames games;
        for (const auto& [key, achievementNumber] : c.calls) {
            // Reports and keys pile up over the calls of a case, so each call is judged by the
            // difference it makes.
            const std::vector<std::string> before = store->keys();
            const std::size_t reportsBefore = social.progress.size();
            games.CheckForUnlock();
            if (!key.empty()) {
                EXPECT_EQ(store->getInt(key), 1) << key;
            }
            // Nothing else is written: one row per call.
            EXPECT_EQ(store->keys().size(), before.size() + (key.empty() ? 0 : 1));
            // -1 does not mean that no row matched: in the signed-out case the key is written and
            // still nothing may be reported.
            if (achievementNumber < 0) {
                EXPECT_EQ(social.progress.size(), reportsBefore);
            } else {
                ASSERT_EQ(social.progress.size(), reportsBefore + 1);
                EXPECT_EQ(social.progress.back().first, achievement(achievementNumber));
            }
        }
    }
}

TEST_F(PlayGamesTest, AnAchievementHandledSignedOutStaysUnreportedAndTheNextCallGoesOn) {
    ASSERT_TRUE(store->setInt("TotalKiteCut", 3));
    ASSERT_TRUE(store->setInt("UnlockedLevel", 5));
    PlayGames games;
    games.CheckForUnlock();
    EXPECT_TRUE(social.progress.empty());
    // The marker is written even though nobody was signed in, and it alone decides whether a row
    // is passed over.
    EXPECT_EQ(store->getInt("UnlockedAchievement0"), 1);
    social.signedIn = true;
    games.CheckForUnlock();
    // Row 0 still meets its condition with a count of 3 but is not tried again. The call moves on
    // to row 2, which UnlockedLevel 5 satisfies.
    EXPECT_EQ(reported(), std::vector<std::string>{achievement(2)});
}

TEST_F(PlayGamesTest, TheLabelsScoreIsReportedOnlyWhenItIsAWholeNumber) {
    struct Case {
        const char* text;
        // Empty means that the text is not a score. A special number could not say so, since -1 is
        // itself accepted.
        std::optional<std::int64_t> score;
    };
    // The range is that of a signed 32-bit integer: 2147483647 passes and one more is refused.
    // Spaces around the number and a single sign are allowed; anything else left over rejects the
    // whole text instead of cutting it short.
    for (const Case& c :
         {Case{"120", 120}, Case{"", std::nullopt}, Case{"-1", -1}, Case{" 42 ", 42}, Case{"+9", 9},
          Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483648LL},
          Case{"2147483648", std::nullopt}, Case{"12abc", std::nullopt}, Case{"1.5", std::nullopt},
          Case{"+-3", std::nullopt}, Case{"-", std::nullopt}, Case{"1 2", std::nullopt}}) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(PlayGames::ParseScore(c.text), c.score);
    }

    engine::GameObject& label = world.createObject("Score");
    auto& text = label.addComponent<engine::Text>();
    PlayGames& games = place();
    games.playerScore = &text;
    social.signedIn = true;
    // Four labels give two reports: the empty one and "abc" are skipped, and -1 goes out like any
    // other score.
    for (const char* shown : {"120", "", "abc", "-1"}) {
        text.text = shown;
        games.AddScoreToLeaderboard();
    }
    using Report = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(social.scores,
              (std::vector<Report>{{config.leaderboard.id, 120}, {config.leaderboard.id, -1}}));

    social.signedIn = false;
    // A valid number, so only the missing sign-in can hold the report back.
    text.text = "500";
    games.AddScoreToLeaderboard();
    EXPECT_EQ(social.scores.size(), 2u) << "nothing is reported signed out";
}

TEST_F(PlayGamesTest, TheScreensOpenForASignedInUserAndGetScoreOpensTheLeaderboardAnyway) {
    PlayGames& games = place();
    auto& getScore = world.createObject("Leaderboard").addComponent<GetScore>();
    // No frame has run, so the component has not signed in yet and both screens must stay closed.
    games.ShowLeaderboard();
    games.ShowAchievements();
    EXPECT_EQ(social.leaderboardShown, 0);
    EXPECT_EQ(social.achievementsShown, 0);
    // GetScore asks for the leaderboard without looking at the sign-in, so the count rises while
    // the user is signed out.
    getScore.Leaderboard();
    EXPECT_EQ(social.leaderboardShown, 1);
    social.signedIn = true;
    games.ShowLeaderboard();
    games.ShowAchievements();
    // One opening from GetScore and one from PlayGames; the achievements screen has only the
    // latter.
    EXPECT_EQ(social.leaderboardShown, 2);
    EXPECT_EQ(social.achievementsShown, 1);
    // Unlocking by hand reports full progress, for a signed-in user only.
    games.UnlockAchievement(achievement(5));
    social.signedIn = false;
    games.UnlockAchievement(achievement(6));
    EXPECT_EQ(reported(), std::vector<std::string>{achievement(5)});
}

TEST_F(PlayGamesTest, TheHerosScoreOfMinusOneIsReportedAsMinusOneWhenTheGamePauses) {
    HeroInformation::player = std::make_shared<PlayerClass>("hero");
    // -1 must go out as it stands and not be filtered out as a missing score.
    HeroInformation::player->score = -1;
    // MainInput sends this report; the test places no PlayGames at all.
    world.createObject("player").addComponent<MainInput>();
    frame();
    world.applicationPause(true);
    EXPECT_TRUE(social.scores.empty()) << "signed out: nothing is reported";
    social.signedIn = true;
    // The report comes with this call, which passes false: it is the only one made while signed
    // in, and it sends the score once.
    world.applicationPause(false);
    using Report = std::pair<std::string, std::int64_t>;
    // The hero's score goes to bestScoreLeaderboard, a different setting from the board used for
    // the label's score.
    EXPECT_EQ(social.scores, (std::vector<Report>{{config.bestScoreLeaderboard.id, -1}}));
}

TEST_F(PlayGamesTest, ScoresAndAchievementsAreKeptInTheGamesDatabase) {
    // Declared first so that the directory outlives every database handle opened in it.
    testsupport::TempDir data{"play-games"};
    const std::filesystem::path file = data / "settings.db";
    {
        auto settings = engine::StoredSettings::open(file);
        ASSERT_TRUE(settings);
        engine::StoredSettings::setCurrent(settings.get());
        // Opens the same file as the settings above, so both kinds of data share one database. The
        // clock passed in returns a constant, which keeps the run repeatable.
        auto local = engine::LocalSocialService::open(
            file, config, {"tester", [] { return std::int64_t{1700000000}; }});
        ASSERT_TRUE(local);
        local->setWorld(&world);
        engine::SocialService::setCurrent(local.get());
        PlayGames& games = place();
        auto& text = world.createObject("Score").addComponent<engine::Text>();
        games.playerScore = &text;
        frame(); // signs in
        ASSERT_TRUE(local->isSignedIn());
        text.text = "2024";
        games.AddScoreToLeaderboard();
        // Level 10 satisfies the row of achievement 5, which is looked up again after reopening.
        ASSERT_TRUE(settings->setInt("UnlockedLevel", 10));
        games.CheckForUnlock();
        frame();
        // The fixture's own service and store become current again before the local ones are
        // destroyed at the closing brace. Otherwise the world, which lives on, would be left with
        // pointers to dead objects.
        engine::SocialService::setCurrent(&social);
        local->setWorld(nullptr);
        engine::StoredSettings::setCurrent(store.get());
    }
    // A new instance has nothing in memory from the first, so what it returns must come from the
    // file.
    auto reopened = engine::LocalSocialService::open(file, config, {"tester", {}});
    ASSERT_TRUE(reopened);
    auto best = reopened->localBestScore(config.leaderboard.id);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 2024);
    // Stays false when the achievement is missing from the list as well as when it is still
    // locked.
    bool unlocked = false;
    for (const engine::AchievementState& a : reopened->achievements())
        if (a.id == achievement(5)) unlocked = a.unlocked;
    EXPECT_TRUE(unlocked);
}
