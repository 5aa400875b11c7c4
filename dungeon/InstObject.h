#pragma once
// A pool of crystals or of room chests. It makes its copies once, when created; each ordinary room
// the hero enters (other than the first) then moves them to its own crystal or chest places
// through SetEnemyRoom::itemPositionEvent, so the same few objects serve the whole dungeon.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/PrefabRef.h"

#include <cstdint>
#include <vector>

class AudioManager;
class Srystall;

class InstObject : public engine::Component {
public:
    // Authored: the prefab copied (a crystal, a chest).
    engine::PrefabRef thisObject;
    // Authored: copies made.
    std::int32_t number = 0;
    // Authored: the pool follows the rooms' layouts.
    bool isItem = false;
    // Authored: a crystal pool (else a chest pool).
    bool crystall = false;
    // Every child of the pool once the copies are made.
    std::vector<engine::Ref<engine::GameObject>> items;
    // The crystal of each item (crystal pool only).
    std::vector<engine::Ref<Srystall>> scriptes;
    // The sound banks on "GameManager".
    engine::Ref<AudioManager> audioManager;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // A new room's layout: crystals go to `positions` and each decides whether it shows; chests
    // take the pose of `places` and are closed.
    void SetItem(const std::vector<engine::Vec3>& positions,
                 const std::vector<engine::Ref<engine::GameObject>>& places);
};
