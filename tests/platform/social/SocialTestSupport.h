#pragma once
// Shared pieces of the social service tests: a small service configuration, a temporary folder
// per test, a controllable clock and the shared log capture.

#include "platform/social/LocalSocialService.h"
#include "platform/social/SocialConfig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace socialtest {

using namespace engine;
namespace fs = std::filesystem;

inline SocialConfig smallConfig() {
    SocialConfig c;
    c.leaderboard = {"test.score", {{"Счёт", "Score"}}};
    c.bestScoreLeaderboard = {"test.bestscore", {{"Лучший счёт", "Best score"}}};
    c.achievements = {{"test.a0", {{"Первый", "First"}}},
                      {"test.a1", {{"Второй", "Second"}}},
                      {"test.a2", {{"Третий", "Third"}}}};
    return c;
}

using testsupport::LogCapture;

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override { file = dir / "settings.db"; }

    // A service on the test's file, with the test's clock, for `player`.
    std::unique_ptr<LocalSocialService> openService(std::string player = "alice",
                                                    int language = 1) {
        LocalSocialOptions options;
        options.playerName = std::move(player);
        options.clock = [this] { return clock; };
        options.screenLanguage = language;
        std::string error;
        auto s = LocalSocialService::open(file, smallConfig(), std::move(options), &error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    std::unique_ptr<LocalSocialService> signedIn(std::string player = "alice") {
        auto s = openService(std::move(player));
        s->authenticate({});
        s->pump();
        return s;
    }

    testsupport::TempDir dir{"social"};
    fs::path file;
    std::int64_t clock = 1700000000; // 2023-11-14 22:13:20 UTC
};

} // namespace socialtest
