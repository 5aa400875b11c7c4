#pragma once
// Shared pieces of the social service tests: a small service configuration, a temporary folder
// per test, a controllable clock and a log capture.

#include "platform/core/Log.h"
#include "platform/social/LocalSocialService.h"
#include "platform/social/SocialConfig.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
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

// Collects log lines of warning level and above while alive.
class LogCapture {
public:
    LogCapture() {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::warning) lines.emplace_back(line);
        });
    }
    ~LogCapture() { Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("dungeon-social-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        file = dir / "settings.db";
    }
    void TearDown() override {
        SocialService::setCurrent(nullptr);
        SocialService::resetBuiltIn();
        fs::remove_all(dir);
    }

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

    fs::path dir;
    fs::path file;
    std::int64_t clock = 1700000000; // 2023-11-14 22:13:20 UTC
};

} // namespace socialtest
