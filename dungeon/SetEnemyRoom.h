#pragma once
// A room of the dungeon: a trigger volume whose first child holds the room's enemy places, the
// second its crystal places and the third its chest places (the last two only read in an ordinary
// room other than the first). Entering it makes it the current room: its descriptor becomes
// GamePlayManager::level, the enemy table is chosen from the finished quests and the room's
// position, the previous room's enemies leave and every enemy place brings one. Only the hero's
// collider reaches room volumes (the scene's layers see to that).
//
// Its two channels announce a newly entered room: where the room's crystals and chests go, and
// which progress slider the game screen shows for it.

#include "dungeon/Level.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

class SetEnemyRoom : public engine::Component {
public:
    // The places laid out for the room's items and the objects standing at them.
    using Item = engine::Event<const std::vector<engine::Vec3>&,
                               const std::vector<engine::Ref<engine::GameObject>>&>;
    // Whether the slider is shown (`on`) and the position of its icon.
    using Boss = engine::Event<bool, int>;

    // A new ordinary room other than the first: the crystal and chest pools lay themselves out.
    static Item itemPositionEvent;
    // A new room: the dungeon manager shows or hides its progress slider.
    static Boss BossSlider;

    // Child 0 and its children, the room's enemy places.
    engine::Ref<engine::GameObject> enemies;
    std::vector<engine::Ref<engine::GameObject>> enemyPosition;
    // Child 1 and the world positions of its children, taken when the room is created.
    engine::Ref<engine::GameObject> crystall;
    std::vector<engine::Vec3> crystallPosition;
    // Child 2 and its children, whose poses the chests take.
    engine::Ref<engine::GameObject> chestes;
    std::vector<engine::Ref<engine::GameObject>> chestesTransform;
    // Authored: kind, difficulty and whether the room starts cleared; `index` is the room's
    // position among its siblings and the authored enemy table is never used.
    Level thisLevel;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Makes this the current room and fills the dungeon state for it.
    void NewRoom();
    // Stores the room's enemy table as GamePlayManager::level.enemyType.
    void SetEnemy(const std::array<std::int32_t, 5>& enemy);

    // Empties both channels; registered with engine::StaticState.
    static void ResetStatics();

private:
    void MainEnemy();
};
