/*
 * Runs the local score and achievement service, mostly against a settings file: a test signs in,
 * reports and reads back, often through a second service opened on the same file to show that the
 * data was stored. A request takes effect at once, but its completion waits until pump() is
 * called, by hand or by the step of an attached World. Reports need a signed-in player; reading
 * does not. The fixture provides the file, the openService and signedIn helpers and a clock,
 * starting at 1700000000, that gives the stored times.
 */
#include "SocialTestSupport.h"
#include "platform/core/World.h"
#include "platform/social/SocialSystem.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/RefusingDisk.h"

#include <cmath>
#include <limits>

using namespace socialtest;

namespace {

// Records each completion as it arrives.
struct Answers {
    std::vector<std::string> got;
    // The completion keeps a pointer to this Answers, so the object must stay in place and outlive
    // the pump that delivers.
    SocialService::Completion as(std::string name) {
        return [this, name](bool ok) { got.push_back(name + (ok ? ":ok" : ":fail")); };
    }
};

} // namespace

// ---- scores ----

TEST_F(SocialTest, ScoresPersistAcrossReopenAndEachBoardKeepsTheBest) {
    {
        auto s = signedIn();
        s->reportScore(120, "test.score", {});
        // The three reports fall at +0, +60 and +120 seconds, so the 300 is stamped 1700000060.
        clock += 60;
        s->reportScore(300, "test.score", {});
        clock += 60;
        s->reportScore(90, "test.score", {}); // lower: kept out
        s->reportScore(-1, "test.bestscore", {});
    }
    auto s = openService();
    auto best = s->localBestScore("test.score");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 300);
    EXPECT_EQ(best->reportedAt, 1700000060); // when the best was reached, not the last report
    EXPECT_EQ(best->rank, 1);
    auto other = s->localBestScore("test.bestscore");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->score, -1); // the 64-bit -1, not a wrapped value
    EXPECT_FALSE(s->localBestScore("no.such.board"));
}

TEST_F(SocialTest, TopScoresRankPlayersBestFirstWithTiesInTheOrderReached) {
    struct Report {
        const char* player;
        std::int64_t score;
    };
    // Reports come ten seconds apart: bob reaches 500 at +0 and carol at +20, so bob wins the tie.
    // His 200 at +50 is below his best and must change neither his score nor the time that decides
    // the tie.
    const Report reports[] = {{"bob", 500},  {"alice", 700}, {"carol", 500},
                              {"dave", 100}, {"erin", 900},  {"bob", 200}};
    for (const Report& r : reports) {
        auto s = signedIn(r.player);
        s->reportScore(r.score, "test.score", {});
        clock += 10;
    }
    auto s = openService("dave");
    std::vector<std::pair<std::string, int>> top;
    for (const ScoreEntry& e : s->topScores("test.score", 4))
        top.emplace_back(e.player + "=" + std::to_string(e.score), e.rank);
    EXPECT_EQ(top, (std::vector<std::pair<std::string, int>>{
                       {"erin=900", 1}, {"alice=700", 2}, {"bob=500", 3}, {"carol=500", 4}}));
    auto mine = s->localBestScore("test.score");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rank, 5); // below the entries asked for, still ranked
    EXPECT_TRUE(s->topScores("test.bestscore").empty());
}

TEST_F(SocialTest, SharesTheStoredSettingsFileWithoutDisturbingIt) {
    std::string error;
    auto settings = StoredSettings::open(file, &error);
    ASSERT_TRUE(settings) << error;
    settings->setInt("UnlockedAchievement0", 1);
    {
        LocalSocialOptions options;
        // The score is read back below through openService() with the fixture's default player, so
        // this name has to agree with that one.
        options.playerName = "alice";
        auto s = LocalSocialService::open(settings->path(), smallConfig(), options, &error);
        ASSERT_TRUE(s) << error;
        s->authenticate({});
        s->reportScore(42, "test.score", {});
        s->reportProgress("test.a1", 100, {});
        settings->setString("GameSave", "record"); // both connections write in turn
    }
    settings.reset();

    settings = StoredSettings::open(file, &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->getInt("UnlockedAchievement0"), 1);
    EXPECT_EQ(settings->getString("GameSave"), "record");
    // The service's records share the file but must not show up among the settings' keys.
    EXPECT_EQ(settings->keys(), (std::vector<std::string>{"GameSave", "UnlockedAchievement0"}));
    auto s = openService();
    EXPECT_EQ(s->localBestScore("test.score")->score, 42);
    EXPECT_TRUE(s->achievements()[1].unlocked);
}

// On a data folder that will not take writes the service says so in those words, and the game
// keeps its scores in memory instead (GameApp).
TEST_F(SocialTest, AFolderThatRefusesWritesIsNamedAsTheCause) {
    {
        // Creates the file while writing is still possible, so that the later failure comes from
        // refused writes and not from a file that does not exist.
        auto settings = StoredSettings::open(file);
        ASSERT_TRUE(settings);
    }
    testsupport::RefusingDisk disk;
    disk.readOnly = true;
    std::string error;
    auto s = LocalSocialService::open(file, smallConfig(), {}, &error);
    EXPECT_FALSE(s);
    EXPECT_NE(error.find("was refused"), std::string::npos) << error;
    // This is SQLite's own wording; the message has to name the cause in its place.
    EXPECT_EQ(error.find("attempt to write a readonly database"), std::string::npos) << error;
}

// ---- achievements ----

TEST_F(SocialTest, AchievementProgressOnlyRisesAndTheFirstUnlockTimeIsKept) {
    auto s = signedIn();
    struct Step {
        double report;
        double progress; // what the player has afterwards
        bool unlocked;
    };
    // Traced: 20 leaves 40 standing, 99.5 is not yet an unlock, 100 is, 10 takes nothing back and
    // 250 is capped at 100.
    const Step steps[] = {{40, 40, false},  {20, 40, false}, {99.5, 99.5, false},
                          {100, 100, true}, {10, 100, true}, {250, 100, true}};
    for (const Step& step : steps) {
        // The clock moves before each report, so no two share a time; the 250 comes at +600 and
        // must not replace the unlock at +400.
        clock += 100;
        bool answered = false, ok = false;
        s->reportProgress("test.a0", step.report, [&](bool r) { answered = true, ok = r; });
        s->pump();
        // A report that changes nothing, such as 20 after 40, is still answered as a success.
        EXPECT_TRUE(answered && ok) << step.report;
        const AchievementState a = s->achievements()[0];
        EXPECT_DOUBLE_EQ(a.progress, step.progress) << step.report;
        EXPECT_EQ(a.unlocked, step.unlocked) << step.report;
    }
    const std::int64_t unlockTime = 1700000000 + 400; // the fourth report reached 100
    EXPECT_EQ(s->achievements()[0].unlockedAt, unlockTime);

    // The new service opens before the assignment destroys the old one, so for a moment both hold
    // the file.
    s = openService();
    const std::vector<AchievementState> list = s->achievements();
    // An achievement that was never reported is listed too, with progress 0 and no unlock time
    // rather than a time of 0.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "test.a0");
    EXPECT_EQ(list[0].title, "First");
    EXPECT_DOUBLE_EQ(list[0].progress, 100);
    EXPECT_EQ(list[0].unlockedAt, unlockTime);
    EXPECT_FALSE(list[1].unlocked);
    EXPECT_EQ(list[1].unlockedAt, std::nullopt);
    EXPECT_DOUBLE_EQ(list[1].progress, 0);
}

TEST_F(SocialTest, EachPlayerHasAchievementsOfTheirOwn) {
    // The service is a temporary, destroyed at the end of the statement without a pump; the
    // progress is stored all the same because the write does not wait for the completion.
    signedIn("alice")->reportProgress("test.a2", 100, {});
    EXPECT_TRUE(openService("alice")->achievements()[2].unlocked);
    EXPECT_FALSE(openService("bob")->achievements()[2].unlocked);
}

// ---- completions ----

TEST_F(SocialTest, CompletionsArriveOnALaterPumpOnceAndInRequestOrder) {
    auto s = openService();
    Answers a;
    EXPECT_FALSE(s->isSignedIn());
    s->authenticate(a.as("signin"));
    EXPECT_TRUE(s->isSignedIn()); // signed in at once; only the answer waits
    s->reportScore(10, "test.score", a.as("score"));
    s->reportProgress("test.a0", 50, a.as("progress"));
    EXPECT_TRUE(a.got.empty());                            // never from inside the request
    EXPECT_EQ(s->localBestScore("test.score")->score, 10); // the write itself does not wait

    s->pump();
    EXPECT_EQ(a.got, (std::vector<std::string>{"signin:ok", "score:ok", "progress:ok"}));
    s->pump();
    EXPECT_EQ(a.got.size(), 3u);
}

TEST_F(SocialTest, ARequestMadeInsideACompletionIsAnsweredOnTheNextPump) {
    auto s = openService();
    Answers a;
    s->authenticate([&](bool) {
        a.got.push_back("signin");
        s->reportScore(5, "test.score", a.as("score"));
        s->pump(); // a pump from inside a completion delivers nothing new
    });
    // Delivers only what was queued before it began. The score requested during delivery stays for
    // the next pump, so a completion that makes requests cannot keep one pump going for ever.
    s->pump();
    EXPECT_EQ(a.got, (std::vector<std::string>{"signin"}));
    s->pump();
    EXPECT_EQ(a.got, (std::vector<std::string>{"signin", "score:ok"}));
}

TEST_F(SocialTest, AWorldFramePumpsItsServicesAlsoWhileTheGameIsStopped) {
    World world;
    auto s = openService();
    s->setWorld(&world);
    // A scale of 0 stops the game's time, not its frames, and step() must pump regardless.
    world.setTimeScale(0);
    Answers a;
    s->authenticate(a.as("signin"));
    EXPECT_TRUE(a.got.empty());
    world.step(0.016f);
    EXPECT_EQ(a.got, (std::vector<std::string>{"signin:ok"}));

    s->setWorld(nullptr);
    s->reportScore(1, "test.score", a.as("score"));
    world.step(0.016f);
    EXPECT_EQ(a.got.size(), 1u); // detached: only an explicit pump answers now
    s->pump();
    EXPECT_EQ(a.got.back(), "score:ok");
}

TEST_F(SocialTest, ServiceAndWorldMayGoAwayInEitherOrder) {
    {
        World world;
        auto s = openService();
        s->setWorld(&world);
        s->showLeaderboard();
        ASSERT_TRUE(s->leaderboardScreen());
        s.reset(); // the service's screens go with it, and the world stops pumping it
        world.step(0.016f);
        EXPECT_EQ(world.find("LeaderboardScreen"), nullptr);
        EXPECT_TRUE(world.system<SocialSystem>());
    }
    auto s = openService();
    {
        // The reverse order: the world dies first, and the service must drop its pointers to the
        // world and the screen, or it would be left holding freed objects.
        World world;
        s->setWorld(&world);
        s->showAchievements();
    }
    EXPECT_EQ(s->world(), nullptr);
    EXPECT_EQ(s->achievementsScreen(), nullptr);
    LogCapture log;
    s->showAchievements();
    EXPECT_TRUE(log.contains("no world to show the AchievementsScreen in"));
}

// ---- refusals ----

TEST_F(SocialTest, UnknownIdentifiersAndBadProgressAreRefusedWithAWarning) {
    auto s = signedIn();
    struct Case {
        const char* name;
        std::function<void(SocialService::Completion)> request;
        const char* warning;
    };
    // test.Score differs from a known board only in its capital, so identifiers are matched by
    // case. NaN needs a check of its own: ordered comparisons with it are false, so clamping to a
    // range may let it through.
    const Case cases[] = {
        {"board", [&](auto done) { s->reportScore(7, "test.Score", done); },
         "unknown leaderboard \"test.Score\""},
        {"empty board", [&](auto done) { s->reportScore(7, "", done); }, "unknown leaderboard"},
        {"achievement", [&](auto done) { s->reportProgress("test.a9", 100, done); },
         "unknown achievement \"test.a9\""},
        {"nan",
         [&](auto done) {
             s->reportProgress("test.a0", std::numeric_limits<double>::quiet_NaN(), done);
         },
         "progress of \"test.a0\" is not a number"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Answers a;
        c.request(a.as(c.name));
        EXPECT_TRUE(a.got.empty()) << c.name;
        s->pump();
        EXPECT_EQ(a.got, (std::vector<std::string>{std::string(c.name) + ":fail"}));
        EXPECT_TRUE(log.contains(c.warning)) << c.name;
    }
    EXPECT_FALSE(s->localBestScore("test.score"));
    EXPECT_DOUBLE_EQ(s->achievements()[0].progress, 0);
}

TEST_F(SocialTest, ReportsWhileSignedOutFailAndStoreNothing) {
    auto s = openService();
    Answers a;
    s->reportScore(100, "test.score", a.as("score"));
    s->reportProgress("test.a0", 100, a.as("progress"));
    s->pump();
    EXPECT_EQ(a.got, (std::vector<std::string>{"score:fail", "progress:fail"}));
    // Reading works without signing in, so an empty result means that nothing was stored, not that
    // the reading was refused.
    EXPECT_FALSE(s->localBestScore("test.score"));
    EXPECT_FALSE(s->achievements()[0].unlocked);
}

// ---- the current service ----

TEST_F(SocialTest, CurrentServiceFallsBackToTheBuiltInOne) {
    SocialService& builtIn = SocialService::current();
    EXPECT_EQ(builtIn.localPlayerName(), LocalSocialService::systemUserName());
    EXPECT_FALSE(LocalSocialService::systemUserName().empty());
    {
        auto s = openService();
        // Only the address is handed over; the test still owns the service, whose destruction has
        // to clear the setting.
        SocialService::setCurrent(s.get());
        EXPECT_EQ(&SocialService::current(), s.get());
    }
    EXPECT_EQ(&SocialService::current(), &builtIn); // a destroyed service stops being current

    // The built-in service reads the game's own identifiers and keeps reports in memory only.
    auto* local = dynamic_cast<LocalSocialService*>(&builtIn);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->path(), ":memory:");
    // A copy, not a reference: it is used after resetBuiltIn(), when the configuration it came
    // from may be gone.
    const std::string board = local->config().leaderboard.id;
    ASSERT_FALSE(board.empty());
    builtIn.authenticate({});
    builtIn.reportScore(77, board, {});
    EXPECT_EQ(builtIn.localBestScore(board)->score, 77);
    SocialService::resetBuiltIn();
    // Asks for the current service afresh, because builtIn and local may refer to the discarded
    // one.
    EXPECT_FALSE(SocialService::current().localBestScore(board));
}

TEST_F(SocialTest, OpenFailsWithAMessageNamingTheFile) {
    // A directory at this path cannot be opened as a database file, so open() has to fail.
    fs::create_directories(dir / "taken");
    LogCapture log;
    std::string error;
    auto s = LocalSocialService::open(dir / "taken", smallConfig(), {}, &error);
    EXPECT_FALSE(s);
    EXPECT_NE(error.find((dir / "taken").string()), std::string::npos) << error;
    EXPECT_TRUE(log.contains("social: "));
}
