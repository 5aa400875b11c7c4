/*
 * Drives the leaderboard and achievements screens through a real service and UI system and checks
 * what a player would read and press. Each test signs a player in, hands the service the world
 * with setWorld, calls a show method and then reads the screen back as rows of cell texts. Taps go
 * through UiSystem as pointer events at screen positions, so layout and hit testing take part. The
 * services in a test share one settings file and one fixed clock, which is why the rows carry the
 * date 2023-11-14.
 */
#include "platform/social/SocialScreen.h"

#include "SocialTestSupport.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>
#include <ctime>

using namespace socialtest;
using Rows = std::vector<std::vector<std::string>>;

namespace {

class SocialScreenTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Dates on the screens are local dates; pin the zone so they are known.
        const char* tz = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // replaces the variable.
        savedTz = tz ? tz : "";
        // Tells an unset TZ from an empty one: both leave savedTz empty, but only the unset one is
        // removed again in TearDown.
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        ui.setScreenSize({1280, 720});
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SocialTest::TearDown();
    }

    static Rows shown(const SocialScreen& screen) {
        Rows out;
        for (std::size_t i = 0; i < screen.shownRowCount(); ++i)
            out.push_back(screen.rowTexts(i));
        return out;
    }
    // Presses and releases the pointer over the middle of a widget, as a player would.
    void tap(GameObject& widget) {
        const Rect r = widget.getComponent<RectTransform>()->screenRect(ui.screenSize());
        ui.pointerDown(world, 0, r.center());
        ui.pointerUp(world, 0, r.center());
    }

    // Has to stand before ui, whose initializer adds the system to this world; members are built
    // in order of declaration.
    World world;
    UiSystem& ui = world.addSystem<UiSystem>();
    std::string savedTz;
    bool hadTz = false;
};

} // namespace

TEST_F(SocialScreenTest, LeaderboardShowsTheBestTenWithDatesAndTheLocalPlayerAlwaysPlaced) {
    for (int i = 0; i < 12; ++i) {
        // Each rival's service is destroyed at the end of its pass, so alice's service can know
        // the scores only from the shared file.
        auto other = signedIn("rival" + std::to_string(i));
        other->reportScore(1000 + i * 100, "test.score", {});
    }
    auto s = signedIn("alice");
    s->reportScore(640, "test.score", {});
    s->setWorld(&world);
    s->showLeaderboard();

    SocialScreen* screen = s->leaderboardScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(screen->gameObject().name(), "LeaderboardScreen");
    EXPECT_EQ(screen->gameObject().getComponent<Canvas>()->sortingOrder,
              SocialScreen::kSortingOrder);
    EXPECT_EQ(screen->gameObject().findChild("Panel/Title")->getComponent<Text>()->text,
              "Leaderboards");
    const std::string day = "2023-11-14";
    Rows expected{{"Score"}};
    // Scores rise with the rival number, so the ranks run backwards: rank 1 is rival11 with 1000 +
    // 11 * 100 = 2100, rank 10 is rival2 with 1200. rival1 and rival0 drop out of the ten.
    for (int rank = 1; rank <= 10; ++rank)
        expected.push_back({std::to_string(rank) + ".", "rival" + std::to_string(12 - rank),
                            std::to_string(1000 + (12 - rank) * 100), day});
    // All twelve rivals beat 640, which makes alice thirteenth; her row follows rank 10 directly,
    // with no row for the gap.
    expected.push_back({"13.", "alice", "640", day});
    EXPECT_EQ(shown(*screen), expected);
    // Rows are widgets under Panel/Rows, in order, with a Text per cell.
    GameObject* rows = screen->gameObject().findChild("Panel/Rows");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows, screen->rows());
    // Child 0 is the board name and children 1 to 10 are the ranks, so child 11 is the player's
    // own row; child 1 within a row is the name.
    EXPECT_EQ(rows->child(11)->child(1)->getComponent<Text>()->text, "alice");
    EXPECT_NE(rows->child(11)->child(1)->getComponent<Text>()->color,
              rows->child(1)->child(1)->getComponent<Text>()->color); // the player stands out
}

TEST_F(SocialScreenTest, ThePageButtonTurnsFromBoardToBoardAndTheScreenOpensOnTheFirst) {
    auto s = signedIn();
    s->reportScore(55, "test.bestscore", {});
    s->setWorld(&world);
    s->showLeaderboard();
    SocialScreen* screen = s->leaderboardScreen();
    ASSERT_TRUE(screen && screen->pageButton());
    ASSERT_TRUE(screen->pageButton()->activeSelf());
    EXPECT_EQ(screen->pageButton()->findChild("Label")->getComponent<Text>()->text, "Next board");
    EXPECT_EQ(shown(*screen), (Rows{{"Score"}, {"No scores yet"}}));
    tap(*screen->pageButton());
    EXPECT_EQ(shown(*screen), (Rows{{"Best score"}, {"1.", "alice", "55", "2023-11-14"}}));
    EXPECT_EQ(s->leaderboardShown(), 1u);
    tap(*screen->pageButton());
    EXPECT_EQ(shown(*screen), (Rows{{"Score"}, {"No scores yet"}}));
    // Leaves the second board showing, so the next showLeaderboard proves that it goes back to the
    // first page.
    tap(*screen->pageButton());
    s->showLeaderboard();
    EXPECT_EQ(shown(*screen), (Rows{{"Score"}, {"No scores yet"}}));
    // The keyboard and a gamepad reach the buttons through the screen's focus scope.
    EXPECT_TRUE(screen->gameObject().getComponent<FocusScope>());
}

TEST_F(SocialScreenTest, AchievementsShowProgressOrTheUnlockDateInTheMenuLanguage) {
    auto s = signedIn();
    s->reportProgress("test.a0", 100, {});
    // Expected as 37%: the fraction is cut off, since rounding would give 38%.
    s->reportProgress("test.a1", 37.9, {});
    s->setWorld(&world);
    s->showAchievements();
    SocialScreen* screen = s->achievementsScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(*screen),
              (Rows{{"First", "Unlocked 2023-11-14"}, {"Second", "37%"}, {"Third", "0%"}}));

    s->setScreenLanguage(0);
    s->showAchievements();
    EXPECT_EQ(shown(*screen),
              (Rows{{"Первый", "Получено 2023-11-14"}, {"Второй", "37%"}, {"Третий", "0%"}}));
    EXPECT_EQ(screen->gameObject().findChild("Panel/Title")->getComponent<Text>()->text,
              "Достижения");
    EXPECT_EQ(screen->gameObject().findChild("Panel/Close/Label")->getComponent<Text>()->text,
              "Закрыть");
}

TEST_F(SocialScreenTest, CloseButtonHidesTheScreenAndShowingAgainRefreshesIt) {
    auto s = signedIn();
    s->setWorld(&world);
    s->showLeaderboard();
    SocialScreen* screen = s->leaderboardScreen();
    ASSERT_TRUE(screen && screen->closeButton());
    ASSERT_TRUE(screen->closeButton()->getComponent<Button>());
    // Taken while the one row says that there are no scores yet; the later board also needs a
    // header and one row, so the count must stay the same.
    const std::size_t rowObjects = screen->rows()->childCount();

    tap(*screen->closeButton());
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(ui.drawList(world).empty()); // nothing of it is drawn or takes presses

    s->reportScore(70, "test.score", {});
    s->showLeaderboard();
    EXPECT_EQ(s->leaderboardScreen(), screen); // the same screen, opened again
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(shown(*screen), (Rows{{"Score"}, {"1.", "alice", "70", "2023-11-14"}}));
    EXPECT_EQ(screen->rows()->childCount(), rowObjects); // rows reused, not piled up
}

TEST_F(SocialScreenTest, TheScreensCoverTheGameAndOneClosesTheOther) {
    GameObject& game = world.createObject("GameUI");
    game.addComponent<Canvas>();
    bool gamePressed = false;
    auto& gameButton = world.createObject("Attack", &game).addComponent<Button>();
    // Stretched over its whole canvas, so a press at (20, 20) would land on this button if no
    // screen lay above it.
    gameButton.gameObject().addComponent<RectTransform>().stretch();
    gameButton.gameObject().addComponent<Image>();
    struct Flag {
        bool* pressed;
        void set() { *pressed = true; }
    } flag{&gamePressed};
    gameButton.onClicked.subscribe(&flag, &Flag::set);

    auto s = signedIn();
    s->setWorld(&world);
    s->showAchievements();
    ui.pointerDown(world, 0, {20, 20}); // on the backdrop, outside the panel
    ui.pointerUp(world, 0, {20, 20});
    EXPECT_FALSE(gamePressed);
    EXPECT_TRUE(s->achievementsScreen()->isOpen()); // only the close button closes it

    s->showLeaderboard();
    EXPECT_FALSE(s->achievementsScreen()->isOpen());
    EXPECT_TRUE(s->leaderboardScreen()->isOpen());
    tap(*s->leaderboardScreen()->closeButton());
    ui.pointerDown(world, 0, {20, 20});
    ui.pointerUp(world, 0, {20, 20});
    EXPECT_TRUE(gamePressed); // closed: presses reach the game again
}

TEST_F(SocialScreenTest, ScreensSurviveASceneLoad) {
    auto s = signedIn();
    s->setWorld(&world);
    s->showLeaderboard();
    world.unloadSceneObjects();
    // A frame is run after the unload, so the screen has to outlast per-frame work too.
    world.step(0.016f);
    ASSERT_TRUE(s->leaderboardScreen());
    EXPECT_TRUE(s->leaderboardScreen()->isOpen());
}
