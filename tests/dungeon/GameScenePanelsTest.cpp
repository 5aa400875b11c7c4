// Panels over a fight in the real game scene: the menu and an offer make the enemies of the
// hero's room wait, and when the panel closes with the hero still in the room they come at him
// again. Standing in the hall, nothing wakes them.

#include "app/GameApp.h"
#include "combat/EnemyScript.h"
#include "combat/PlayerHelth.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "services/AdsManager.h"
#include "shell/GameController.h"
#include "tests/dungeon/GameSceneFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gamescene::kFrame;

class GameScenePanels : public gamescene::GameSceneTest {
protected:
    GameScenePanels() : GameSceneTest("panels") {}
    void SetUp() override {
        startGame();
        if (HasFatalFailure()) return;
        // The fight only has to be there to be interrupted: the hero must not fall meanwhile.
        if (auto* health = hero->getComponent<PlayerHelth>()) health->currentHelth = 1'000'000;
        controller = world->find("GameManager")->getComponent<GameController>();
        ads = world->find("GameManager")->getComponent<AdsManager>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(ads, nullptr);
    }
    int waiting() const {
        int n = 0;
        for (engine::GameObject* enemy : livingEnemies())
            n += enemy->getComponent<EnemyScript>()->wait ? 1 : 0;
        return n;
    }
    void intoRoomZero() {
        runThrough({{0, 0, 23},
                    world->find("Rooms/Room0")->transform().position() + engine::Vec3{0, 0, -5}});
        stand(2); // the room's enemies wake and come
    }

    GameController* controller = nullptr;
    AdsManager* ads = nullptr;
};

struct PanelCase {
    const char* name;
    std::function<void(GameController&, AdsManager&)> open;
    std::function<void(GameController&, AdsManager&)> close;
};

TEST_F(GameScenePanels, EnemiesOfTheHerosRoomComeAgainWhenAPanelOverTheFightCloses) {
    const PanelCase cases[] = {
        {"menu", [](GameController& c, AdsManager&) { c.OpenMenu(); },
         [](GameController& c, AdsManager&) { c.CloseMenu(); }},
        {"offer declined",
         [](GameController&, AdsManager& a) { a.AdInfo(AdsManager::Earned::gold, 50); },
         [](GameController&, AdsManager& a) { a.CloseAd(); }},
        {"offer taken",
         [](GameController&, AdsManager& a) { a.AdInfo(AdsManager::Earned::sword, 0); },
         [](GameController&, AdsManager& a) { a.ShowAd(); }},
    };
    intoRoomZero();
    ASSERT_TRUE(GamePlayManager::inside);
    ASSERT_FALSE(livingEnemies().empty());
    ASSERT_EQ(waiting(), 0) << "the room's enemies are on the hero";
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*controller, *ads);
        stand(0.5f);
        c.close(*controller, *ads);
        stand(0.5f);
        EXPECT_EQ(waiting(), 0) << "every enemy of the room comes at the hero again";
    }
}

TEST_F(GameScenePanels, AMenuClosedInTheHallLeavesTheRoomsEnemiesWaiting) {
    intoRoomZero();
    ASSERT_FALSE(livingEnemies().empty());
    // Back out into the hall: the room's enemies stop where they are.
    runThrough({{0, 0, 16}});
    ASSERT_FALSE(GamePlayManager::inside);
    ASSERT_EQ(waiting(), static_cast<int>(livingEnemies().size()));
    controller->OpenMenu();
    stand(0.5f);
    controller->CloseMenu();
    stand(0.5f);
    EXPECT_EQ(waiting(), static_cast<int>(livingEnemies().size()))
        << "a hero outside the room is not sought out by its enemies";
}

} // namespace
