#include "dungeon/DungeonComponents.h"

#include "dungeon/Bat.h"
#include "dungeon/Chest.h"
#include "dungeon/ChestModel.h"
#include "dungeon/Door.h"
#include "dungeon/DoorLeaf.h"
#include "dungeon/EnemyPool.h"
#include "dungeon/FirstEnemyEnable.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Gold.h"
#include "dungeon/GoldLabel.h"
#include "dungeon/HiddenObject.h"
#include "dungeon/InstObject.h"
#include "dungeon/LevelField.h"
#include "dungeon/RandomEnemy.h"
#include "dungeon/SetEnemyRoom.h"
#include "dungeon/Srystall.h"
#include "dungeon/StopEnemy.h"
#include "dungeon/Teleporter.h"
#include "dungeon/enemyTimer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabRef.h"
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

    // The leaf of a door model, turned on its hinge as the model's animation opens and closes it.
    registry.add<DoorLeaf>("DoorLeaf")
        .field<&DoorLeaf::leaves>(
            "Paths of the objects that turn with the leaf (its shape, its blocking collider); "
            "each turns about its own origin, the hinge.")
        .field<&DoorLeaf::openAngle>("Degrees about y the open leaf stands from the shut one.");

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

    // Rooms and what fills them.
    registry.add<SetEnemyRoom>("SetEnemyRoom")
        .field<&SetEnemyRoom::thisLevel>(
            "The room's descriptor {\"levelType\", \"currentLevel\", \"isSweep\"}: commonLevel, "
            "bossLevel, demonLevel or arena; its difficulty; true for a room that starts cleared. "
            "Children: 0 the enemy places, 1 the crystal places, 2 the chest places.");
    registry.add<RandomEnemy>("RandomEnemy")
        .field<&RandomEnemy::pentagram>("Path of the summoning effect played where an enemy "
                                        "appears.")
        .field<&RandomEnemy::enemys>(
            "Paths of the eleven enemies by slot: 0 skeleton, 1 archer, 2-4 monsters, 5 lich, 6-9 "
            "the bosses of quests 1-4, 10 demon.")
        .field<&RandomEnemy::firstEnable>("Cleared by FirstEnemyEnable; nothing reads it.");
    registry.add<FirstEnemyEnable>("FirstEnemyEnable");
    registry.add<EnemyPool>("EnemyPool");
    registry.add<InstObject>("InstObject")
        .field<&InstObject::thisObject>("Prefab copied into the pool (\"Models/Crystal\").")
        .field<&InstObject::number>("Copies made when the pool is created.")
        .field<&InstObject::isItem>("The pool moves to each ordinary room's places.")
        .field<&InstObject::crystall>("A crystal pool; false for a chest pool.");
    // A crystal of the crystal pool; its trigger volume gives the hero one crystal.
    registry.add<Srystall>("Srystall");
    registry.add<enemyTimer>("enemyTimer")
        .field<&enemyTimer::enemytimer>("Seconds already counted when the hero first arrives.")
        .field<&enemyTimer::enemyOBJ>("Path of the object switched off every 180 s.")
        .field<&enemyTimer::door>("Path of an object; nothing uses it.");
    // A chest the hero kicks open: pays gold, releases a bat or offers a bonus.
    registry.add<Chest>("Chest")
        .field<&Chest::firstLevel>("Closes on every call to close the room's chests, whatever "
                                   "it passes.")
        .field<&Chest::spark>("Path of the glow of a dropped chest.")
        .field<&Chest::chestType>(
            "ChestWood (a room chest), ChestSteampunk (dropped, gold x5) or ChestSkull (dropped, "
            "gold x10); picks the model among children 0-2.")
        .field<&Chest::goldParticle>("Path of the coin burst.")
        .field<&Chest::bat>("Path of the bat a wooden chest may release.")
        .field<&Chest::smoke>("Path of the smoke of a dropped chest that vanishes.");

    // One of a chest's models: passes its animation's CheckBonus to the chest, swings the lid.
    registry.add<ChestModel>("ChestModel")
        .field<&ChestModel::lid>("Path of the lid; it turns about its own x axis.")
        .field<&ChestModel::openAngle>("The lid's angle when open, in degrees (-100).")
        .field<&ChestModel::swingSpeed>("How fast the lid swings, in degrees per second (400).")
        .field<&ChestModel::shakeAngle>(
            "How far the model turns either way while it shakes, in degrees (8).");

    // Loose gold: pays the hero each time he walks into it.
    registry.add<Gold>("Gold").field<&Gold::goldLable>(
        "Prefab of the floating label shown at each pickup (\"Dungeon/GoldLabel\").");

    // The floating label of a gold pickup, on a text widget.
    registry.add<GoldLabel>("GoldLabel")
        .field<&GoldLabel::lifetime>("Seconds the label stays (1.2).")
        .field<&GoldLabel::rise>("Canvas units per second it drifts upwards (60).");

    // The bat of a wooden chest: flies up for three seconds and switches off.
    registry.add<Bat>("Bat");

    // Switches off the mesh renderers of its children on the first frame.
    registry.add<HiddenObject>("HiddenObject");
}
