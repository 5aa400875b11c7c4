#include "platform/social/LocalSocialService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/social/SocialDatabase.h"
#include "platform/social/SocialScreen.h"
#include "platform/social/SocialSystem.h"
#include "platform/system/SystemInfo.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr Color kHeading{0.96f, 0.84f, 0.45f, 1};
constexpr Color kLocalPlayer{0.55f, 0.85f, 1, 1};
constexpr Color kLocked{0.62f, 0.62f, 0.66f, 1};

// The screens' menu language when the game has not said: Russian for the languages the Russian
// texts serve, the second language for everyone else.
int languageFromSystem() {
    const std::string language = systemLanguage();
    return language == "Russian" || language == "Ukrainian" || language == "Belarusian" ? 0 : 1;
}

std::string localDate(std::int64_t secondsSince1970) {
    const auto t = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return {};
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

std::string percent(double progress) {
    // Rounded down, so 100% only ever shows on an unlocked achievement.
    return std::to_string(static_cast<int>(std::floor(progress))) + "%";
}

} // namespace

LocalSocialService::LocalSocialService(std::unique_ptr<SocialDatabase> database,
                                       SocialConfig config, LocalSocialOptions options)
    : database_(std::move(database)), config_(std::move(config)), clock_(std::move(options.clock)),
      player_(options.playerName.empty() ? systemUserName() : std::move(options.playerName)),
      language_(options.screenLanguage >= 0 ? options.screenLanguage : languageFromSystem()) {}

std::unique_ptr<LocalSocialService> LocalSocialService::open(const std::filesystem::path& file,
                                                             SocialConfig config,
                                                             LocalSocialOptions options,
                                                             std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<LocalSocialService> {
        Log::error("social: ", message);
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (file.empty()) return fail("no database file given");
    if (file != ":memory:" && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            return fail("cannot create the folder " + file.parent_path().string() + " for " +
                        file.string() + ": " + ec.message());
    }
    std::string message;
    std::unique_ptr<SocialDatabase> db = SocialDatabase::open(file, message);
    if (!db) return fail(message);
    return std::unique_ptr<LocalSocialService>(
        new LocalSocialService(std::move(db), std::move(config), std::move(options)));
}

LocalSocialService::~LocalSocialService() {
    setWorld(nullptr);
}

std::string LocalSocialService::systemUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

const std::filesystem::path& LocalSocialService::path() const {
    return database_->path();
}

std::int64_t LocalSocialService::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- world and completions ----

World* LocalSocialService::world() const {
    return system_ ? world_ : nullptr;
}

void LocalSocialService::setWorld(World* world) {
    if (world && world == this->world()) return;
    if (this->world()) {
        // The screens belong to this service; they do not stay behind in a world it left.
        for (Ref<SocialScreen>* slot : {&leaderboardScreen_, &achievementsScreen_})
            if (SocialScreen* s = slot->get()) world_->destroy(s->gameObject());
        system_->detach(*this);
    }
    leaderboardScreen_.reset();
    achievementsScreen_.reset();
    system_.reset();
    world_ = world;
    if (!world) return;
    SocialSystem* system = world->system<SocialSystem>();
    if (!system) system = &world->addSystem<SocialSystem>();
    system->attach(*this);
    system_ = system;
}

void LocalSocialService::answer(Completion done, bool success) {
    if (done) pending_.emplace_back(std::move(done), success);
}

void LocalSocialService::pump() {
    if (delivering_) return; // a completion that pumps again gets its answers next time
    std::vector<std::pair<Completion, bool>> ready;
    ready.swap(pending_);
    delivering_ = true;
    for (auto& [done, success] : ready)
        done(success);
    delivering_ = false;
}

// ---- requests ----

void LocalSocialService::authenticate(Completion done) {
    if (!signedIn_) Log::info("social: signed in as \"", player_, "\"");
    signedIn_ = true;
    answer(std::move(done), true);
}

void LocalSocialService::reportScore(std::int64_t score, std::string leaderboardId,
                                     Completion done) {
    if (!config_.findLeaderboard(leaderboardId)) {
        Log::warning("social: score ", score, " reported to an unknown leaderboard \"",
                     leaderboardId, "\"");
        return answer(std::move(done), false);
    }
    if (!signedIn_) {
        Log::debug("social: score ", score, " for \"", leaderboardId, "\" refused: not signed in");
        return answer(std::move(done), false);
    }
    answer(std::move(done), database_->recordScore(leaderboardId, player_, score, now()));
}

void LocalSocialService::reportProgress(std::string achievementId, double progress,
                                        Completion done) {
    if (!config_.findAchievement(achievementId)) {
        Log::warning("social: progress reported for an unknown achievement \"", achievementId,
                     "\"");
        return answer(std::move(done), false);
    }
    if (std::isnan(progress)) {
        Log::warning("social: progress of \"", achievementId, "\" is not a number");
        return answer(std::move(done), false);
    }
    if (!signedIn_) {
        Log::debug("social: progress of \"", achievementId, "\" refused: not signed in");
        return answer(std::move(done), false);
    }
    progress = std::clamp(progress, 0.0, 100.0);
    answer(std::move(done), database_->recordProgress(player_, achievementId, progress, now()));
}

// ---- queries ----

std::vector<ScoreEntry> LocalSocialService::topScores(std::string_view leaderboardId,
                                                      int count) const {
    if (!config_.findLeaderboard(leaderboardId)) return {};
    return database_->topScores(leaderboardId, count);
}

std::optional<ScoreEntry> LocalSocialService::localBestScore(std::string_view leaderboardId) const {
    if (!config_.findLeaderboard(leaderboardId)) return std::nullopt;
    return database_->playerScore(leaderboardId, player_);
}

std::vector<AchievementState> LocalSocialService::achievements() const {
    const std::vector<AchievementRecord> stored = database_->achievements(player_);
    std::vector<AchievementState> out;
    for (const SocialEntry& entry : config_.achievements) {
        AchievementState state{entry.id, entry.title.in(language_)};
        for (const AchievementRecord& r : stored)
            if (r.id == entry.id) {
                state.progress = r.progress;
                state.unlockedAt = r.unlockedAt;
                state.unlocked = r.unlockedAt.has_value() || r.progress >= 100;
            }
        out.push_back(std::move(state));
    }
    return out;
}

// ---- screens ----

SocialScreen* LocalSocialService::screen(Ref<SocialScreen>& slot, const char* name) {
    if (!world()) {
        Log::warning("social: no world to show the ", name, " in");
        return nullptr;
    }
    for (Ref<SocialScreen>* other : {&leaderboardScreen_, &achievementsScreen_})
        if (other != &slot)
            if (SocialScreen* s = other->get()) s->close();
    if (!slot) slot = SocialScreen::create(*world_, name);
    return slot.get();
}

void LocalSocialService::showLeaderboard() {
    if (SocialScreen* s = screen(leaderboardScreen_, "LeaderboardScreen")) {
        boardShown_ = 0; // the screen opens on the score board
        fillLeaderboard(*s);
        s->open();
    }
}

void LocalSocialService::showAchievements() {
    if (SocialScreen* s = screen(achievementsScreen_, "AchievementsScreen")) {
        fillAchievements(*s);
        s->open();
    }
}

void LocalSocialService::showNextBoard() {
    const std::size_t boards = config_.leaderboards().size();
    if (boards == 0) return;
    boardShown_ = (boardShown_ + 1) % boards;
    if (SocialScreen* s = leaderboardScreen_.get()) fillLeaderboard(*s);
}

void LocalSocialService::fillLeaderboard(SocialScreen& screen) {
    const SocialScreenTexts& texts = config_.screens;
    screen.setTitle(texts.leaderboards.in(language_));
    screen.setCloseCaption(texts.close.in(language_));
    screen.setColumns({{0.1f, TextAnchor::middleLeft},
                       {0.45f, TextAnchor::middleLeft},
                       {0.25f, TextAnchor::middleRight},
                       {0.2f, TextAnchor::middleRight}});
    const std::vector<const SocialEntry*> boards = config_.leaderboards();
    if (boardShown_ >= boards.size()) boardShown_ = 0;
    // The service is the screen's owner: the screen goes before the service does.
    screen.setPageButton(boards.size() > 1 ? texts.nextBoard.in(language_) : std::string_view(),
                         [this] { showNextBoard(); });
    std::vector<SocialScreen::Row> rows;
    if (!boards.empty()) {
        const SocialEntry& board = *boards[boardShown_];
        rows.push_back({{board.title.in(language_)}, kHeading, true});
        auto entryRow = [&](const ScoreEntry& e) {
            rows.push_back({{std::to_string(e.rank) + ".", e.player, std::to_string(e.score),
                             localDate(e.reportedAt)},
                            e.player == player_ ? kLocalPlayer : Color::white()});
        };
        const std::vector<ScoreEntry> top = database_->topScores(board.id, kScreenEntries);
        bool localShown = false;
        for (const ScoreEntry& e : top) {
            entryRow(e);
            localShown = localShown || e.player == player_;
        }
        // The player always finds their own place, even below the entries listed.
        if (!localShown)
            if (auto mine = database_->playerScore(board.id, player_)) entryRow(*mine);
        if (top.empty()) rows.push_back({{texts.noScores.in(language_)}, kLocked});
    }
    screen.setRows(rows);
}

void LocalSocialService::fillAchievements(SocialScreen& screen) const {
    const SocialScreenTexts& texts = config_.screens;
    screen.setTitle(texts.achievements.in(language_));
    screen.setCloseCaption(texts.close.in(language_));
    screen.setColumns({{0.62f, TextAnchor::middleLeft}, {0.38f, TextAnchor::middleRight}});
    std::vector<SocialScreen::Row> rows;
    for (const AchievementState& a : achievements()) {
        if (a.unlocked)
            rows.push_back({{a.title, texts.unlocked.in(language_) + " " +
                                          localDate(a.unlockedAt.value_or(0))},
                            Color::white()});
        else
            rows.push_back({{a.title, percent(a.progress)}, kLocked});
    }
    screen.setRows(rows);
}

} // namespace engine
