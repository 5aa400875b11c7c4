#include "dungeon/DungeonComponents.h"

#include "dungeon/Door.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/StopEnemy.h"
#include "dungeon/Teleporter.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void registerDungeonComponents(engine::ComponentRegistry& registry) {
    // The dungeon manager on "GameManager": holds the dungeon state, the progress slider and the
    // NPC's quest indicator.
    registry.add<GamePlayManager>("GamePlayManager")
        .field<&GamePlayManager::slider>(
            "Path of the progress slider (boss or demon health, arena wave); runs 0 to 1.")
        .field<&GamePlayManager::sliderIcon>("Path of the image beside the slider.")
        .field<&GamePlayManager::sliderIcons>("Sprite resources for the slider's icon "
                                              "(\"Sprites/Dungeon/Boss\"): [arena, boss, demon].")
        .field<&GamePlayManager::textCurrentLevel>("Path of a text label; nothing writes it.")
        .field<&GamePlayManager::doors>("Paths of the dungeon's doors; nothing uses them.")
        .field<&GamePlayManager::teleports>(
            "Paths of the teleporters: [shown when a boss room is cleared, shown when the demon "
            "dies].")
        .field<&GamePlayManager::npc>(
            "Path of the NPC's transform; its child at position 4 is the quest indicator.")
        .field<&GamePlayManager::npcObject>("Path of the NPC.")
        .field<&GamePlayManager::player>("Path of the hero.")
        .field<&GamePlayManager::cameras>("Path of the camera rig.")
        .field<&GamePlayManager::arenaInfo>("Path of the arena wave panel.");

    // A door between rooms, on its trigger volume; the door model with the "open" and "close"
    // states is its first child.
    registry.add<Door>("Door")
        .field<&Door::isArenaDoor>("The arena's door: it opens whether the room is cleared or not.")
        .field<&Door::indicator>(
            "Path of the object whose 3D text shows \"!\" while the room keeps the door shut.");

    // A teleporter, on its trigger volume: carries the hero on from a cleared room, hurts him in
    // one that is not.
    registry.add<Teleporter>("Teleporter")
        .field<&Teleporter::timeDelay>("Seconds from stepping in to arriving.")
        .field<&Teleporter::last>(
            "The last teleporter of a game level: it starts the next game level.")
        .field<&Teleporter::targetTeleport>(
            "Paths of the arrival points: [usual, while the fifth quest is current]; the last "
            "teleporter uses the first only.")
        .field<&Teleporter::player>("Path of the hero.")
        .field<&Teleporter::cameraSystem>("Path of the camera rig, moved with the hero.")
        .field<&Teleporter::teleFX>("Path of the teleporter's glow (a particle effect).");

    // A stop zone on a trigger volume: signals when a collider enters and leaves it.
    registry.add<StopEnemy>("StopEnemy")
        .field<&StopEnemy::isEnableTrigger>("Authored with the zone; nothing reads it.");
}
