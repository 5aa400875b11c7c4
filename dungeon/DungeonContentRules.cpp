/*
 * Checks a loaded game scene against the layout the dungeon's components count on, and writes
 * every mismatch into a report as a place and a message. addDungeonContentRules hands the checks
 * to the caller's list, and each one takes the world and the report. They look components up
 * afresh, only read the scene and share no state, so none depends on another having run. Where a
 * check lacks an object it needs, it reports the gap or leaves it to the check that covers it,
 * then skips the steps that would have used that object.
 */
#include "dungeon/DungeonContentRules.h"

#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/Fire.h"
#include "dungeon/Chest.h"
#include "dungeon/ChestModel.h"
#include "dungeon/Door.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/InstObject.h"
#include "dungeon/RandomEnemy.h"
#include "dungeon/SetEnemyRoom.h"
#include "dungeon/Srystall.h"
#include "dungeon/Teleporter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Serves both as the scene each rule is registered for and as the place named in a report when the
// fault belongs to no single object.
constexpr const char* kGameScene = "GameScene";
// The NPC's child that shows a quest to take or to hand in.
constexpr std::size_t kQuestIndicatorChild = 4;

// Walks from the manager to its state to the NPC. Each step needs the one before, so the first gap
// ends the rule with a single report.
void dungeonState(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    auto* state = manager ? manager->getComponent<GamePlayManager>() : nullptr;
    if (!state) {
        report.add(kGameScene, "\"GameManager\" has no GamePlayManager");
        return;
    }
    engine::GameObject* npc = state->npc.get();
    if (!npc) {
        report.add("GameManager/GamePlayManager", "npc is not set");
        return;
    }
    // Positions count from 0, so child 4 needs at least five children: an NPC with four has
    // positions 0-3 and is reported, one with five passes.
    if (npc->childCount() <= kQuestIndicatorChild)
        report.add(engine::pathOf(*npc), "has " + std::to_string(npc->childCount()) +
                                             " children; the quest indicator is child " +
                                             std::to_string(kQuestIndicatorChild));
}

// Searches depth first, the object itself before its children, and stops at the first match. The
// recursion goes as deep as the hierarchy.
bool anyTagged(const engine::GameObject& o, std::string_view tag) {
    if (o.compareTag(tag)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (anyTagged(*o.child(i), tag)) return true;
    return false;
}

// One tagged object at any depth under any root is enough; the report is added only after every
// root has been searched without a match.
void secretRoomGate(engine::World& world, engine::ContentReport& report) {
    for (const auto& root : world.roots())
        if (anyTagged(*root, "ondrak")) return;
    report.add(kGameScene, "has no object tagged \"ondrak\": the secret room cannot be reached");
}

// A chest finds its three models and its heap of coins by child position, plays "open",
// "close" and "Shake" on the model of its type, and hears its reward moment through that model.
void chestLayout(engine::World& world, engine::ContentReport& report) {
    constexpr std::size_t kModels = 3;
    constexpr std::size_t kGoldPlane = 6;
    for (Chest* chest : world.findComponents<Chest>(true)) {
        const engine::GameObject& object = chest->gameObject();
        const std::string where = engine::pathOf(object);
        // Six children fill positions 0-5 only, so seven is the least that passes. The early exit
        // also guarantees that children 0-2 exist, which the loop below dereferences without a
        // test.
        if (object.childCount() <= kGoldPlane) {
            report.add(where, "has " + std::to_string(object.childCount()) +
                                  " children; a chest has its models at 0-2 and its coins at 6");
            continue;
        }
        for (std::size_t i = 0; i < kModels; ++i) {
            const engine::GameObject& model = *object.child(i);
            const engine::Animator* animator = model.getComponent<engine::Animator>();
            // A model without an Animator and an Animator without a controller both end up as null
            // here, so one report covers the two cases.
            const engine::AnimatorController* controller =
                animator ? animator->controllerData() : nullptr;
            if (!controller) {
                report.add(engine::pathOf(model), "a chest model needs an animation controller");
                continue;
            }
            // A negative result from findState means the name is unknown. Each missing state gets
            // its own report, so a controller that lacks two of them is listed twice.
            for (const char* state : {"open", "close", "Shake"})
                if (controller->findState(state) < 0)
                    report.add(engine::pathOf(model),
                               std::string("its controller has no state \"") + state + "\"");
            // Comes after the controller test, whose continue skips it: a model without a
            // controller gets that one report and no word about ChestModel.
            if (!model.getComponent<ChestModel>())
                report.add(engine::pathOf(model),
                           "has no ChestModel to pass the opening's CheckBonus to the chest");
        }
        // Only a wooden chest draws a bat, so the dropped kinds may leave the field unset.
        if (chest->chestType == Chest::ChestType::ChestWood && !chest->bat)
            report.add(where + "/Chest", "bat is not set: a wooden chest's bad draw releases it");
    }
}

// Doors play "open" and "close" on their first child and write their mark into the indicator's
// 3D text; teleporters need somewhere to send the hero; the arena panel's words go to child 0 of
// child 0.
void passages(engine::World& world, engine::ContentReport& report) {
    // Takes the doors first, then the teleporters, and last the two manager fields that point at
    // passages and the arena panel. Only that last part needs the manager, so doors and
    // teleporters are checked even in a scene without one.
    for (Door* door : world.findComponents<Door>(true)) {
        const engine::GameObject& object = door->gameObject();
        const engine::GameObject* model = object.child(0);
        const engine::Animator* animator =
            model ? model->getComponent<engine::Animator>() : nullptr;
        const engine::AnimatorController* controller =
            animator ? animator->controllerData() : nullptr;
        // Reported on the door and not on the model, because the model itself may be the thing
        // that is absent. The state reports below can name the model, since a controller proves it
        // exists.
        if (!controller) {
            report.add(engine::pathOf(object),
                       "a door's first child needs an animation controller");
        } else {
            for (const char* state : {"open", "close"})
                if (controller->findState(state) < 0)
                    report.add(engine::pathOf(*model),
                               std::string("its controller has no state \"") + state + "\"");
        }
        // An unset indicator and an object without 3D text count as the same fault, as the mark
        // could not be shown in either case.
        const engine::GameObject* mark = door->indicator.get();
        if (!mark || !mark->getComponent<engine::TextMesh>())
            report.add(engine::pathOf(object) + "/Door",
                       "indicator needs a 3D text to show \"!\" on");
    }
    for (Teleporter* teleporter : world.findComponents<Teleporter>(true)) {
        const std::string where = engine::pathOf(teleporter->gameObject()) + "/Teleporter";
        // The empty test must stay first: it keeps index 0 from being read in an empty list. An
        // entry that exists but points at nothing is reported too.
        if (teleporter->targetTeleport.empty() || !teleporter->targetTeleport[0])
            report.add(where, "targetTeleport has no arrival point");
        if (!teleporter->player) report.add(where, "player is not set");
    }
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    const auto* state = manager ? manager->getComponent<GamePlayManager>() : nullptr;
    // Ends without a report because dungeonState already tells of a missing manager or state.
    if (!state) return;
    // Tests every entry present, but an empty list passes here; teleporterPlaces is the rule that
    // demands at least two.
    for (std::size_t i = 0; i < state->teleports.size(); ++i) {
        const engine::GameObject* t = state->teleports[i].get();
        if (!t || !t->getComponent<Teleporter>())
            report.add("GameManager/GamePlayManager",
                       "teleports[" + std::to_string(i) + "] is not a teleporter");
    }
    // Goes down two levels, panel to child 0 to its child 0, and carries null along from the first
    // gap, so whatever is missing on the way ends in the one report below.
    const engine::GameObject* panel = state->arenaInfo.get();
    const engine::GameObject* frame = panel ? panel->child(0) : nullptr;
    const engine::GameObject* line = frame ? frame->child(0) : nullptr;
    if (!line || !line->getComponent<engine::Text>())
        report.add("GameManager/GamePlayManager",
                   "arenaInfo needs a text label at child 0 of its child 0");
}

// What an enemy drops must be a chest that waits hidden and vanishes again: a steampunk or skull
// chest. A wooden one would stay in the room for good; anything else shows nothing to open.
void droppedChests(engine::World& world, engine::ContentReport& report) {
    // An empty chestBoss list passes, since a group need not drop anything. An unset entry and an
    // object without a Chest both count as no chest.
    for (const EnemyManager* group : world.findComponents<EnemyManager>(true))
        for (std::size_t i = 0; i < group->chestBoss.size(); ++i) {
            const engine::GameObject* object = group->chestBoss[i].get();
            const Chest* chest = object ? object->getComponent<Chest>() : nullptr;
            const std::string where = engine::pathOf(group->gameObject()) +
                                      "/EnemyManager: chestBoss[" + std::to_string(i) + "]";
            if (!chest)
                report.add(where, "is not a chest");
            else if (chest->chestType == Chest::ChestType::ChestWood)
                report.add(where, "is a wooden chest; an enemy drops a steampunk or skull chest");
        }
}

// ---- the row of rooms -------------------------------------------------------------------------

using LevelType = Level::LevelType;
using EnemyType = EnemyScript::EnemyType;

// The enemy tables are written for this row: ordinary rooms 0-7, the boss room 8, the demon
// wing 9. A room's index is its position among its siblings, so every room shares one parent.
constexpr int kRowRooms = 10;
// Also the end of the ordinary stretch: roomRow compares the difficulty of neighbouring rooms only
// below this index.
constexpr int kBossRoom = 8;
constexpr int kDemonRoom = 9;
// An ordinary room is cleared by ten kills and never refilled: it needs ten enemy places.
constexpr std::size_t kEnemyPlaces = 10;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// LevelType added later. The return after it catches a value outside the enumeration.
const char* kindName(LevelType kind) {
    switch (kind) {
    case LevelType::commonLevel:
        return "commonLevel";
    case LevelType::bossLevel:
        return "bossLevel";
    case LevelType::demonLevel:
        return "demonLevel";
    case LevelType::arena:
        return "arena";
    }
    return "an unknown kind";
}

// Gives the kind the row demands at an index, not the kind a room has. Everything but 8 and 9
// counts as ordinary, so it makes sense only for 0-9; the arena lies outside the row and roomRow
// looks for it separately.
LevelType rowKind(int index) {
    if (index == kBossRoom) return LevelType::bossLevel;
    if (index == kDemonRoom) return LevelType::demonLevel;
    return LevelType::commonLevel;
}

std::string roomPath(const SetEnemyRoom& room) {
    return engine::pathOf(room.gameObject());
}

// A missing child counts as one with no children, so callers can compare the result with the
// number of places needed and skip a null test.
std::size_t childrenAt(const engine::GameObject& o, std::size_t position) {
    const engine::GameObject* c = o.child(position);
    return c ? c->childCount() : 0;
}

// The trigger volume a room, door, teleporter, crystal or fire reacts to.
const engine::Collider* volumeOf(const engine::GameObject& o) {
    // A solid collider gives null just like no collider at all, because only a trigger volume
    // counts for these objects.
    const auto* c = o.getComponent<engine::Collider>();
    return c && c->isTrigger ? c : nullptr;
}

// Keyed by the index stored in each room, which must therefore be set before the rules run.
// emplace keeps the first room found for an index and drops a later one with the same number.
std::map<int, const SetEnemyRoom*> roomsByIndex(engine::World& world) {
    std::map<int, const SetEnemyRoom*> out;
    for (const SetEnemyRoom* room : world.findComponents<SetEnemyRoom>(true))
        out.emplace(room->thisLevel.index, room);
    return out;
}

// Returns the largest matching pool, not the sum: with pools of 8 and 5 the answer is 8. Pools
// without isItem are left out, a negative number counts as 0, and 0 is also the answer when no
// pool matches.
std::size_t poolSize(engine::World& world, bool crystals) {
    std::size_t most = 0;
    for (const InstObject* pool : world.findComponents<InstObject>(true))
        if (pool->isItem && pool->crystall == crystals)
            most = std::max(most, static_cast<std::size_t>(std::max(pool->number, 0)));
    return most;
}

// Checks from the outside in: a common parent, then rooms 0-9 in order, then the arena, and last
// whether each room has enough places for the enemies and pools. Without any room there is nothing
// to compare, so it stops at once.
void roomRow(engine::World& world, engine::ContentReport& report) {
    const std::vector<SetEnemyRoom*> rooms = world.findComponents<SetEnemyRoom>(true);
    if (rooms.empty()) {
        report.add(kGameScene, "has no rooms (SetEnemyRoom)");
        return;
    }
    // The first room found sets the parent for the rest. If that one is the misplaced room, the
    // reports name all the others instead.
    const engine::GameObject* row = rooms.front()->gameObject().parent();
    for (const SetEnemyRoom* room : rooms)
        if (room->gameObject().parent() != row)
            report.add(roomPath(*room), "is not a sibling of " + roomPath(*rooms.front()) +
                                            ": a room's index is its position among the rooms");

    const auto byIndex = roomsByIndex(world);
    const SetEnemyRoom* before = nullptr;
    for (int i = 0; i < kRowRooms; ++i) {
        const auto found = byIndex.find(i);
        if (found == byIndex.end()) {
            report.add(kGameScene,
                       "has no room " + std::to_string(i) + " (" + kindName(rowKind(i)) + ")");
            // Forgetting the previous room keeps the difficulty test to true neighbours: when room
            // 3 is missing, room 4 is not compared with room 2.
            before = nullptr;
            continue;
        }
        const SetEnemyRoom& room = *found->second;
        if (room.thisLevel.levelType != rowKind(i))
            report.add(roomPath(room), std::string("is ") + kindName(room.thisLevel.levelType) +
                                           "; room " + std::to_string(i) + " must be " +
                                           kindName(rowKind(i)));
        // Equal values pass, so difficulties 1, 2, 2 are accepted while a 3 after a 5 is reported.
        // The boss room and the demon wing are exempt and may have any value.
        if (before && i < kBossRoom && room.thisLevel.currentLevel < before->thisLevel.currentLevel)
            report.add(roomPath(room), "has currentLevel " +
                                           std::to_string(room.thisLevel.currentLevel) +
                                           ", below the room before it");
        // Set even when the room has the wrong kind, so the next one is still compared with it.
        before = &room;
    }
    // Looks through all the rooms and not the index map, because the arena has no fixed index and
    // could be hidden there by a room with the same number.
    bool arena = false;
    for (const SetEnemyRoom* room : rooms)
        arena = arena || room->thisLevel.levelType == LevelType::arena;
    if (!arena) report.add(kGameScene, "has no arena room");

    // Counts the enemy places of the whole scene, not of one room. The same number is then asked
    // of child 0 in each room below.
    const std::size_t places = world.findComponents<RandomEnemy>(true).size();
    if (places != kEnemyPlaces)
        report.add(kGameScene, "has " + std::to_string(places) +
                                   " enemy places (RandomEnemy); "
                                   "ten kills clear a room, so it needs ten");
    const std::size_t crystals = poolSize(world, true);
    const std::size_t chests = poolSize(world, false);
    // A pool size of 0 makes the place comparisons below pass in every room, so a missing pool is
    // told once here and not again for each room.
    if (crystals == 0) report.add(kGameScene, "has no crystal pool (InstObject with crystall)");
    if (chests == 0) report.add(kGameScene, "has no chest pool (InstObject without crystall)");
    for (const SetEnemyRoom* room : rooms) {
        const engine::GameObject& o = room->gameObject();
        // Applies to rooms of every kind, the arena included. With ten RandomEnemy, a room whose
        // child 0 holds eight places is reported.
        if (childrenAt(o, 0) < places)
            report.add(roomPath(*room), "child 0 has " + std::to_string(childrenAt(o, 0)) +
                                            " enemy places for " + std::to_string(places) +
                                            " RandomEnemy");
        // Only ordinary rooms from index 1 on must offer crystal and chest places; room 0 and the
        // other kinds stop here, after the enemy places have been checked.
        if (room->thisLevel.index == 0 || room->thisLevel.levelType != LevelType::commonLevel)
            continue;
        if (childrenAt(o, 1) < crystals)
            report.add(roomPath(*room), "child 1 has " + std::to_string(childrenAt(o, 1)) +
                                            " crystal places for a pool of " +
                                            std::to_string(crystals));
        if (childrenAt(o, 2) < chests)
            report.add(roomPath(*room), "child 2 has " + std::to_string(childrenAt(o, 2)) +
                                            " chest places for a pool of " +
                                            std::to_string(chests));
    }
}

// ---- enemy places -----------------------------------------------------------------------------

// The kind each slot must hold: the death routine lowers the counter of the dying enemy's kind.
constexpr std::array<EnemyType, RandomEnemy::kSlots> kSlotKinds = {
    EnemyType::skelet,  EnemyType::archer, EnemyType::monster, EnemyType::monster,
    EnemyType::monster, EnemyType::lich,   EnemyType::boss,    EnemyType::boss,
    EnemyType::boss,    EnemyType::boss,   EnemyType::demon};

// Each place holds its eleven enemies as its own children, slot by slot: an enemy finds its
// place and banks on its parent, and a boss picks its explosion by its child position minus 6.
void enemyPlaces(engine::World& world, engine::ContentReport& report) {
    for (const RandomEnemy* place : world.findComponents<RandomEnemy>(true)) {
        const engine::GameObject& o = place->gameObject();
        const std::string where = engine::pathOf(o);
        // The size must match exactly, because the loop below reads enemys at every index of the
        // slot table. A place that fails is skipped whole, its EnemyManager included.
        if (place->enemys.size() != RandomEnemy::kSlots) {
            report.add(where + "/RandomEnemy", "enemys has " +
                                                   std::to_string(place->enemys.size()) +
                                                   " slots; the slot table has 11");
            continue;
        }
        // Starts empty for each place: two bosses of one place may not share a Boss value, but the
        // same boss may appear again in another place.
        std::set<EnemyClass::Boss> bosses;
        for (std::size_t s = 0; s < kSlotKinds.size(); ++s) {
            const std::string slot = where + "/RandomEnemy: enemys[" + std::to_string(s) + "]";
            const engine::GameObject* enemy = place->enemys[s].get();
            const EnemyScript* script = enemy ? enemy->getComponent<EnemyScript>() : nullptr;
            if (!script) {
                report.add(slot, "is not an enemy");
                continue;
            }
            // Both the parent and the position must fit. The boss in slot 7 takes explosion 7 - 6
            // = 1, so moving it among its siblings would pick another one.
            if (enemy->parent() != &o || static_cast<std::size_t>(enemy->siblingIndex()) != s)
                report.add(slot, "must be the place's own child " + std::to_string(s));
            if (script->enemyType != kSlotKinds[s])
                report.add(slot, "holds the wrong kind of enemy for its slot");
            // Goes by the enemy's own type and not by its slot. A boss put in slot 2 is reported
            // for the wrong kind and must still have a Boss value of its own.
            const bool bossSlot = script->enemyType == EnemyType::boss;
            // insert gives false for a value this place has already used. None is tested first, so
            // it never enters the set.
            if (bossSlot &&
                (script->boss == EnemyClass::Boss::None || !bosses.insert(script->boss).second))
                report.add(slot, "needs a Boss value of its own (Ogre, Golem, Mino or Ifrit)");
            if (!bossSlot && script->boss != EnemyClass::Boss::None)
                report.add(slot, "is no boss but has a Boss value");
        }
        const auto* banks = o.getComponent<EnemyManager>();
        // The bosses fill the slots from kFirstBoss up to the one before kDemon, so the difference
        // is their number: 10 - 6 = 4. More explosions than that are accepted.
        constexpr std::size_t kExplosions = RandomEnemy::kDemon - RandomEnemy::kFirstBoss;
        if (!banks)
            report.add(where, "has no EnemyManager for its enemies' effects and chests");
        else if (banks->bossExpl.size() < kExplosions)
            report.add(where + "/EnemyManager", "bossExpl has " +
                                                    std::to_string(banks->bossExpl.size()) +
                                                    " explosions; the bosses use 4");
    }
}

// ---- teleporters and volumes ------------------------------------------------------------------

bool inVolume(const SetEnemyRoom* room, engine::Vec3 point) {
    // A missing room or one without a trigger volume gives false, so callers report the point as
    // standing outside.
    const engine::Collider* volume = room ? volumeOf(room->gameObject()) : nullptr;
    // The point is raised by half a unit before the test, so one on the floor still counts when
    // the volume begins slightly higher: at height 0 with a lower edge at 0.2, the tested height
    // 0.5 is inside.
    return volume && volume->bounds().contains(point + engine::Vec3{0, 0.5f, 0});
}

// Teleporter 0 stands in the boss room and sends the hero, while the fifth quest is current,
// into the demon wing; the demon's teleporter stands in the wing and is the last one.
void teleporterPlaces(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* manager = engine::findRoot(world, "GameManager");
    const auto* state = manager ? manager->getComponent<GamePlayManager>() : nullptr;
    if (!state) return;
    const std::string where = "GameManager/GamePlayManager";
    // Entries 0 and 1 are read by index below, so a shorter list has to end the rule here. Entries
    // beyond the second are not looked at.
    if (state->teleports.size() < 2) {
        report.add(where, "teleports needs the boss room's and the demon's teleporter");
        return;
    }
    const auto rooms = roomsByIndex(world);
    // Turns a missing room into null, which inVolume accepts. A scene without a demon wing is thus
    // reported here as well as by roomRow.
    auto room = [&](int i) -> const SetEnemyRoom* {
        const auto found = rooms.find(i);
        return found == rooms.end() ? nullptr : found->second;
    };
    // The order matters: row i describes teleports[i], so the table and the manager's list must be
    // kept in step.
    const struct {
        int room;
        bool last;
        const char* what;
    } expected[] = {{kBossRoom, false, "the boss room"}, {kDemonRoom, true, "the demon wing"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::GameObject* object = state->teleports[i].get();
        const Teleporter* teleporter = object ? object->getComponent<Teleporter>() : nullptr;
        if (!teleporter) continue; // told by the passages rule
        const std::string at = where + ": teleports[" + std::to_string(i) + "]";
        if (!inVolume(room(expected[i].room), object->transform().position()))
            report.add(at, std::string("stands outside the volume of ") + expected[i].what);
        // Compared both ways, because a last teleporter starts the next game level: set on entry
        // 0, it would take the hero onwards from the boss room and never into the wing.
        if (teleporter->last != expected[i].last)
            report.add(at, expected[i].last ? "must be the last teleporter"
                                            : "must not be the last teleporter");
    }
    const engine::GameObject* first = state->teleports[0].get();
    const Teleporter* teleporter = first ? first->getComponent<Teleporter>() : nullptr;
    if (!teleporter) return;
    // The second arrival point is read only when the list is long enough. A short list, an unset
    // entry and a point outside the wing all lead to the same report.
    const engine::GameObject* wing =
        teleporter->targetTeleport.size() > 1 ? teleporter->targetTeleport[1].get() : nullptr;
    if (!wing || !inVolume(room(kDemonRoom), wing->transform().position()))
        report.add(engine::pathOf(*first) + "/Teleporter",
                   "targetTeleport[1] must be an arrival point inside the demon wing");
}

// Rooms, doors, teleporters, crystals and fire react to whatever collider comes in: their layers
// must meet the hero's and not the enemies' and chests'.
void heroOnlyVolumes(engine::World& world, engine::ContentReport& report) {
    const engine::GameObject* hero = engine::findRoot(world, "player");
    const auto* physics = world.system<engine::PhysicsWorld>();
    // Without the hero or the physics system there are no layers to compare, so the rule ends with
    // no report, and the trigger test below is skipped as well.
    if (!hero || !physics) return;
    const int heroLayer = hero->layer();
    // Collects the objects of five component types so that one loop can test them alike. An object
    // that carries two of these components is listed, and reported, twice.
    std::vector<const engine::GameObject*> volumes;
    for (const auto* c : world.findComponents<SetEnemyRoom>(true))
        volumes.push_back(&c->gameObject());
    for (const auto* c : world.findComponents<Door>(true))
        volumes.push_back(&c->gameObject());
    for (const auto* c : world.findComponents<Teleporter>(true))
        volumes.push_back(&c->gameObject());
    for (const auto* c : world.findComponents<Srystall>(true))
        volumes.push_back(&c->gameObject());
    for (const auto* c : world.findComponents<Fire>(true))
        volumes.push_back(&c->gameObject());
    for (const engine::GameObject* o : volumes) {
        if (!volumeOf(*o)) {
            report.add(engine::pathOf(*o), "has no trigger volume");
            continue;
        }
        // The two layer tests are independent: a volume can miss the hero and meet the enemies at
        // once, and then gets both reports.
        if (!physics->layersCollide(o->layer(), heroLayer))
            report.add(engine::pathOf(*o), "is on layer " + std::to_string(o->layer()) +
                                               ", which the hero's layer " +
                                               std::to_string(heroLayer) + " does not meet");
        // The 12 in the message is plain text, so it has to be changed by hand whenever
        // kStrikeableLayer changes.
        if (physics->layersCollide(o->layer(), engine::kStrikeableLayer))
            report.add(engine::pathOf(*o), "is on layer " + std::to_string(o->layer()) +
                                               ", which enemies and chests (layer 12) meet");
    }
}
} // namespace

// Appends to the list and leaves the entries already there alone. Each entry gives the scene, a
// title and the function to run; a new check needs the same two parameters and an entry here, or
// it is never called.
void addDungeonContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "dungeon state and NPC", dungeonState});
    rules.push_back({kGameScene, "secret room gate", secretRoomGate});
    rules.push_back({kGameScene, "chest layout", chestLayout});
    rules.push_back({kGameScene, "doors, teleporters and the arena panel", passages});
    rules.push_back({kGameScene, "dropped chests", droppedChests});
    rules.push_back({kGameScene, "the row of rooms, places and pools", roomRow});
    rules.push_back({kGameScene, "enemy places and their slots", enemyPlaces});
    rules.push_back(
        {kGameScene, "teleporters in the boss room and the demon wing", teleporterPlaces});
    rules.push_back({kGameScene, "volumes only the hero reaches", heroOnlyVolumes});
}
