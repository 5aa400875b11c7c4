#pragma once
// The autoplay bot: plays the game scene through the same input a player gives. Each frame,
// before the world steps, it reads the game (where the hero, the NPC, the rooms, the enemies,
// the chests and crystals are, what the screen shows) to decide, and then only feeds input: the
// left stick of a gamepad to turn and run, the attack key, the skill keys, and pointer presses on
// the buttons on screen (dialogue replies, the welcome bonus, the end panel, offers). Its walks
// are planned on the navigation mesh.
//
// What it aims for, first match wins: a panel on screen that waits for a press; off the edge of
// a fire pit; in the demon wing, the demon and then the last teleporter; an enemy awake in the
// room; the menu while the hero record has crystals to spend or gear to change (AutoplayMenu);
// the arena for a hero with keys (AutoplayArena); the NPC while a quest waits to be taken or
// reported; a lit teleporter; a crystal or a closed chest close by once the room is clear; the
// next room in the row.

#include "app/AutoplayArena.h"
#include "app/AutoplayMenu.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Input;
class World;
} // namespace engine

class EnemyScript;

namespace app {

class AutoplayBot {
public:
    AutoplayBot(engine::World& world, engine::Input& input, std::uint64_t seed);

    // Decides this frame's input and feeds it; call before Input::beginFrame.
    void beforeFrame();
    // What the bot is after, for the event lines and for tests.
    const std::string& goal() const { return goal_; }

private:
    struct Walk {
        engine::Vec3 target;
        std::vector<engine::Vec3> corners;
        std::int64_t plannedAt = -1;
    };

    engine::GameObject* hero() const;
    void decide();
    // Panels first: true when a button was pressed (or is about to be) this frame.
    bool pressPanels();
    bool pressNamed(std::initializer_list<const char*> names);
    bool pressReply();
    void press(engine::Button& button);
    bool onTop(engine::Button& button) const;
    bool fight();
    // The enemy to go for: a shooter first, else the nearest; null when none is awake near.
    EnemyScript* chooseTarget(engine::Vec3 heroPosition);
    int enemiesWithin(engine::Vec3 heroPosition, float radius) const;
    // The hero's health as a part of his full health.
    float healthFraction() const;
    // Crystals, swords, artifacts and the gem shop, while no enemy is near.
    bool useMenu();
    bool visitNpc();
    bool takeTeleporter();
    // Fire burns harder the further the hero has come: he steps off a pit's edge first.
    bool keepOutOfFire();
    // The demon wing: the demon first, then out by the last teleporter.
    bool demonWing();
    bool takeLastTeleporter();
    bool gatherLoot();
    bool nextRoom();
    // Carries out what the arena plan asks for this frame; false when it asks nothing.
    bool follow(const ArenaStep& step);
    // Loot the hero reached that did not react (a chest that will not open): he stops trying.
    void noteStanding(const void* thing);
    // Loot run after for long without reaching it: he stops trying.
    void notePursuit(const void* thing);
    // In a cleared room, hurt and with the heal: stand and heal before going on.
    bool rest();
    bool givenUp(const void* thing) const;

    // Steering: run along the planned path to `target`, or face a point without running.
    void walkTo(engine::Vec3 target, float arriveWithin);
    void face(engine::Vec3 point);
    // The walking direction bent round the fire pits near the hero.
    engine::Vec3 clearOfFire(engine::Vec3 heroPosition, engine::Vec3 direction) const;
    bool nearFire(engine::Vec3 point) const;
    void steer(engine::Vec3 direction);
    void release();
    void holdAttack(bool held);
    // The unlocked skill that helps now, if any: the heal when low, the shield and the area
    // blows in a crowd, the bird at the enemy ahead.
    void useSkills(engine::Vec3 heroPosition, float targetDistance);
    void pressSkill(int index);
    // An enemy in reach has begun an attack on the hero.
    bool blowComing(engine::Vec3 heroPosition) const;
    bool unstick(engine::Vec3 heroPosition);

    engine::World& world_;
    engine::Input& input_;
    std::uint64_t rng_;
    std::int64_t frame_ = 0;
    std::string goal_;
    Walk walk_;
    engine::Vec2 stick_;
    bool attackHeld_ = false;
    int skillKeyHeld_ = -1;
    std::int64_t nextSkillFrame_ = 0;
    EnemyScript* target_ = nullptr;
    std::int64_t nextPressFrame_ = 0;
    // NPC visits: a visit counts once the hero walked into the talk zone; to talk again he steps
    // out first.
    int npcTalkedAtQuest_ = -1;
    bool leavingNpc_ = false;
    // Stuck detection while running.
    engine::Vec3 lastPosition_;
    std::int64_t lastProgressFrame_ = 0;
    std::int64_t dodgeUntil_ = 0;
    engine::Vec3 dodge_;
    AutoplayMenu menu_;
    const void* standingAt_ = nullptr;
    std::int64_t standingSince_ = 0;
    std::vector<const void*> givenUp_;
    const void* pursuing_ = nullptr;
    std::int64_t pursuingSince_ = 0;
    AutoplayArena arena_;
};

} // namespace app
