/*
 * Checks how the identifiers and captions of boards, achievements and screens are read from JSON.
 * One test loads the shipped content through Resources, two feed validConfig() to
 * SocialConfig::fromJson, whole or with a single change, and a last one asks for a resource that
 * does not exist. The resource root is shared state, so a test that loads sets it first.
 */
#include "SocialTestSupport.h"
#include "platform/resources/Resources.h"

#include <set>

using namespace socialtest;
using Json = nlohmann::json;

namespace {

// The bytes must be unsigned: where plain char is signed, 0xD0 would be negative and no letter
// would match.
bool hasCyrillic(const std::string& s) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
    for (unsigned char c : s)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

// Each call parses a new value, so a test may change it freely. The fallback checks depend on the
// second achievement having one title and on screens giving one caption.
Json validConfig() {
    return Json::parse(R"({
        "leaderboard": {"id": "a.score", "titles": ["Счёт", "Score"]},
        "bestScoreLeaderboard": {"id": "a.bestscore", "titles": ["Лучший", "Best"]},
        "achievements": [{"id": "a.0", "titles": ["Ноль", "Zero"]},
                         {"id": "a.1", "titles": ["Один"]}],
        "screens": {"close": ["Выход", "Leave"]}
    })");
}

} // namespace

TEST(SocialConfig, TheGameShipsItsIdentifiersAsContent) {
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    std::optional<SocialConfig> c = SocialConfig::load();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->leaderboard.id.empty());

    // The best-score board is named in reverse-domain form ending in "bestscore".
    const std::string& best = c->bestScoreLeaderboard.id;
    EXPECT_GE(std::count(best.begin(), best.end(), '.'), 2) << best;
    EXPECT_EQ(best.substr(best.rfind('.') + 1), "bestscore");

    ASSERT_EQ(c->achievements.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        const SocialEntry& a = c->achievements[static_cast<std::size_t>(n)];
        EXPECT_EQ(c->achievementId(n), a.id);
        ASSERT_EQ(a.title.byLanguage.size(), 2u) << a.id;
        // Text 0 must contain Cyrillic and text 1 must not, which catches a pair in the wrong
        // order.
        EXPECT_TRUE(hasCyrillic(a.title.in(0))) << a.id;
        EXPECT_FALSE(a.title.in(1).empty()) << a.id;
        EXPECT_FALSE(hasCyrillic(a.title.in(1))) << a.id;
    }
    // One past the last index and a negative one both give an empty identifier instead of reading
    // outside the list.
    EXPECT_EQ(c->achievementId(10), "");
    EXPECT_EQ(c->achievementId(-1), "");
}

TEST(SocialConfig, ReadsEntriesAndTextsByMenuLanguage) {
    std::string error;
    auto c = SocialConfig::fromJson(validConfig(), "Social/Services.json", error);
    ASSERT_TRUE(c) << error;
    // Lookups return pointers into the configuration itself, so they are valid only while c lives.
    EXPECT_EQ(c->findLeaderboard("a.bestscore"), &c->bestScoreLeaderboard);
    EXPECT_EQ(c->findLeaderboard("a.0"), nullptr); // an achievement is not a board
    EXPECT_EQ(c->findAchievement("a.1"), &c->achievements[1]);
    EXPECT_EQ(c->leaderboard.title.in(0), "Счёт");
    EXPECT_EQ(c->leaderboard.title.in(1), "Score");
    EXPECT_EQ(c->leaderboard.title.in(7), "Score");           // past the last: the last
    EXPECT_EQ(c->achievements[1].title.in(1), "Один");        // a single text serves every language
    EXPECT_EQ(c->screens.close.in(1), "Leave");               // given captions replace the defaults
    EXPECT_EQ(c->screens.achievements.in(1), "Achievements"); // the others stay
}

TEST(SocialConfig, MalformedSettingsAreRefusedNamingTheFileAndTheEntry) {
    struct Case {
        const char* pointer; // what to change, as a JSON pointer
        Json value;          // null: remove the member
        const char* error;
    };
    // Boards and achievements share one set of identifiers: a.score already names the leaderboard,
    // so an achievement may not take it.
    const Case cases[] = {
        {"/leaderboard", nullptr, "Services.json: leaderboard: missing"},
        {"/bestScoreLeaderboard/id", "", "bestScoreLeaderboard: expected a non-empty \"id\""},
        {"/achievements/1/id", 5, "achievements[1]: expected a non-empty \"id\""},
        {"/achievements/0/titles", Json::array(), "achievements[0]: titles: expected an array"},
        {"/achievements/0/titles/1", 3, "achievements[0]: titles[1]: expected a text"},
        {"/achievements/1/name", "x", "achievements[1]: unknown member \"name\""},
        {"/achievements/1/id", "a.score", "identifier \"a.score\" used twice"},
        {"/screens/title", Json::array({"a"}), "screens.title: unknown caption"},
        {"/extra", 1, "extra: unknown member"},
        {"/achievements", Json::object(), "achievements: expected an array"},
    };
    for (const Case& c : cases) {
        Json j = validConfig();
        const Json::json_pointer at(c.pointer);
        // Removal goes through the parent: for /leaderboard that is the root, from which the key
        // is erased. Assignment also creates a member that is absent, as /extra needs.
        if (c.value.is_null())
            j[at.parent_pointer()].erase(at.back());
        else
            j[at] = c.value;
        std::string error;
        EXPECT_FALSE(SocialConfig::fromJson(j, "Social/Services.json", error)) << c.pointer;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.pointer << ": " << error;
    }
}

TEST(SocialConfig, AMissingResourceIsLoggedAndGivesNothing) {
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    LogCapture log;
    // The call hands back no reason, so the log has to name the resource.
    EXPECT_FALSE(SocialConfig::load("Social/NoSuchFile"));
    EXPECT_TRUE(log.contains("Social/NoSuchFile"));
}
