#include "app/AutoplayBot.h"

#include "combat/EnemyScript.h"
#include "combat/Fire.h"
#include "combat/MainInput.h"
#include "combat/PlayerHelth.h"
#include "combat/SkillButton.h"
#include "dialogue/DialogueHelper.h"
#include "dialogue/GetButtonIndex.h"
#include "dialogue/NpcScript.h"
#include "dungeon/Chest.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/Level.h"
#include "dungeon/SetEnemyRoom.h"
#include "dungeon/Srystall.h"
#include "dungeon/Teleporter.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace app {

namespace {
// Frames at the headless frame time.
constexpr std::int64_t kReplanFrames = 30;
constexpr std::int64_t kPressGapFrames = 20; // a player reads a panel before pressing
constexpr std::int64_t kSkillGapFrames = 90;
constexpr std::int64_t kStuckFrames = 90;
constexpr std::int64_t kDodgeFrames = 40;
constexpr std::int64_t kGiveUpFrames = 240;
constexpr std::int64_t kSearchLegFrames = 180;
constexpr std::int64_t kPursueFrames = 900;
constexpr float kFireClear = 2.2f;  // the hero keeps his centre this far from a fire pit's
constexpr float kFireRim = 1.5f;    // closer than this he is in the flames
constexpr float kRestUntil = 0.8f;  // health a hero with the heal wants before the next room
constexpr float kReach = 1.6f;      // close enough to swing at an enemy
constexpr float kSeeEnemy = 30.0f;  // enemies further away are in another room
constexpr float kSeeLoot = 14.0f;   // crystals and chests worth a detour
constexpr float kCornerDone = 0.4f; // a path corner this close counts as passed
constexpr float kFireMargin = 0.8f; // the hero's width and a little more, off a fire pit

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

int questCount() {
    return engine::StoredSettings::current().getInt(NpcScript::kQuestCount, 0);
}

// Replies that close the conversation: the goodbye and the greeting's early ways out.
bool endsTalk(int node) {
    return node == 1000 || node == 110 || node == 111 || node == 112;
}

// The NPC has something to say that moves the game on: the first quest to hand out, or a quest
// whose goal the dungeon has marked reached.
bool npcWaits() {
    const int q = questCount();
    if (q == 0) return true;
    if (q < 1 || q > 5) return false;
    return engine::StoredSettings::current().getInt("QUEST_" + std::to_string(q), 0) == 2;
}
} // namespace

AutoplayBot::AutoplayBot(engine::World& world, engine::Input& input, std::uint64_t seed)
    : world_(world), input_(input), rng_(seed * 6364136223846793005ULL + 1442695040888963407ULL),
      menu_(world) {}

engine::GameObject* AutoplayBot::hero() const {
    return world_.find("player");
}

void AutoplayBot::beforeFrame() {
    ++frame_;
    if (skillKeyHeld_ >= 0) {
        input_.feed(engine::InputEvent::keyReleased(
            engine::KeyCode(int(engine::KeyCode::digit1) + skillKeyHeld_)));
        skillKeyHeld_ = -1;
    }
    const std::string before = goal_;
    decide();
    if (goal_ != before) engine::Log::debug("autoplay: ", goal_, " at frame ", frame_);
}

void AutoplayBot::decide() {
    if (pressPanels()) {
        release();
        return;
    }
    if (!HeroInformation::alive || !hero()) {
        goal_ = "waiting";
        release();
        return;
    }
    if (keepOutOfFire()) return;
    // The menu stops the game: finish there first (a room entered while it opened waits).
    if (menu_.open() && useMenu()) return;
    if (demonWing()) return;
    if (fight() || useMenu() || follow(arena_.place(world_, frame_)) || visitNpc() ||
        takeTeleporter() || gatherLoot() || nextRoom())
        return;
    goal_ = "idle";
    release();
}

// --- panels -------------------------------------------------------------------------------------

void AutoplayBot::press(engine::Button& button) {
    tapButton(world_, button);
    nextPressFrame_ = frame_ + kPressGapFrames;
}

bool AutoplayBot::onTop(engine::Button& button) const {
    return buttonOnTop(world_, button);
}

bool AutoplayBot::pressNamed(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        engine::GameObject* object = world_.find(name);
        if (!object) continue;
        engine::Button* button = object->getComponent<engine::Button>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable || !onTop(*button))
            continue;
        goal_ = std::string("press ") + name;
        if (frame_ >= nextPressFrame_) press(*button);
        return true;
    }
    return false;
}

bool AutoplayBot::pressReply() {
    // A player reads the replies: he takes the first that carries the talk on (to the greeting's
    // gifts, to the reward choice, whose first offer is the sword) and leaves only when nothing
    // else is offered. A panel over a reply (the welcome) is answered first.
    engine::Button* first = nullptr;
    engine::Button* onward = nullptr;
    bool covered = false;
    for (GetButtonIndex* reply : world_.findComponents<GetButtonIndex>()) {
        engine::Button* button = reply->gameObject().getComponent<engine::Button>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        if (!onTop(*button)) {
            covered = true;
            continue;
        }
        if (!first) first = button;
        const int slot = reply->gameObject().siblingIndex();
        if (!onward && slot >= 0 && slot < int(DialogueHelper::nextNodeArray.size()) &&
            !endsTalk(DialogueHelper::nextNodeArray[std::size_t(slot)]))
            onward = button;
    }
    if (!first || (covered && !onward)) return false;
    goal_ = "reply";
    if (frame_ >= nextPressFrame_) press(onward ? *onward : *first);
    return true;
}

bool AutoplayBot::pressPanels() {
    if (pressReply()) return true;
    if (follow(arena_.answerPanel(world_, frame_))) return true;
    // The welcome bonus, an offer, and after a death: the sure resurrection while it is offered
    // (a failed chance would start the run again at the entrance and lose the offer with it),
    // else the chance, else starting again.
    if (pressNamed({"Take", "Accept", "Offer", "Try"})) return true;
    if (!HeroInformation::alive && pressNamed({"Repeat"})) return true;
    return false;
}

// --- aims ---------------------------------------------------------------------------------------

float AutoplayBot::healthFraction() const {
    const PlayerClass* record = HeroInformation::player.get();
    const engine::GameObject* self = hero();
    const PlayerHelth* health = self ? self->getComponent<PlayerHelth>() : nullptr;
    if (!record || !health || record->helth->value <= 0) return 1.0f;
    return float(health->currentHelth) / float(record->helth->value);
}

EnemyScript* AutoplayBot::chooseTarget(engine::Vec3 at) {
    // Shooters first: an archer or a lich left standing shoots across the room while the hero
    // is busy with swords, and a struck one flinches instead of shooting. Among the rest, the
    // nearest. The target is kept while it lives unless a shooter comes much closer.
    EnemyScript* nearest = nullptr;
    EnemyScript* shooter = nullptr;
    float nearestAt = kSeeEnemy, shooterAt = kSeeEnemy;
    bool keep = false;
    for (EnemyScript* enemy : world_.findComponents<EnemyScript>()) {
        if (!enemy->alive) continue;
        const float d = flatDistance(enemy->transform().position(), at);
        if (d >= kSeeEnemy) continue;
        if (enemy == target_) keep = true;
        if (d < nearestAt) nearestAt = d, nearest = enemy;
        if (!enemy->bow.empty() && d < shooterAt) shooterAt = d, shooter = enemy;
    }
    EnemyScript* pick = shooter ? shooter : nearest;
    if (keep && target_ != pick) {
        const float current = flatDistance(target_->transform().position(), at);
        const float other = flatDistance(pick->transform().position(), at);
        if (!(shooter == pick && target_->bow.empty()) || other > current - 1.0f) pick = target_;
    }
    target_ = pick;
    return pick;
}

int AutoplayBot::enemiesWithin(engine::Vec3 at, float radius) const {
    int n = 0;
    for (EnemyScript* enemy : world_.findComponents<EnemyScript>())
        if (enemy->alive && flatDistance(enemy->transform().position(), at) < radius) ++n;
    return n;
}

bool AutoplayBot::fight() {
    const engine::Vec3 at = hero()->transform().position();
    EnemyScript* target = chooseTarget(at);
    if (!target) {
        holdAttack(false);
        return false;
    }
    pursuing_ = nullptr; // the run at loot starts afresh after the fight
    goal_ = "fight";
    const engine::Vec3 where = target->transform().position();
    const float distance = flatDistance(where, at);
    useSkills(at, distance);
    if (distance > kReach) {
        holdAttack(false);
        walkTo(where, kReach * 0.8f);
        return true;
    }
    face(where);
    holdAttack(true);
    return true;
}

bool AutoplayBot::useMenu() {
    if (!menu_.step(frame_, goal_)) return false;
    // The hands are on the menu: the hero stands still meanwhile.
    release();
    return true;
}

bool AutoplayBot::visitNpc() {
    NpcScript* npc = world_.findComponent<NpcScript>();
    if (!npc) return false;
    const engine::Vec3 zone = npc->transform().position();
    const engine::Vec3 at = hero()->transform().position();
    const int quest = questCount();
    if (leavingNpc_) {
        if (flatDistance(zone, at) > 4.5f) {
            leavingNpc_ = false;
        } else {
            goal_ = "step away from the NPC";
            walkTo(zone + engine::Vec3{0, 0, -6}, 0.5f);
            return true;
        }
    }
    if (!npcWaits()) return false;
    if (flatDistance(zone, at) < 1.0f) {
        // Standing in the zone and nothing to press: the talk is over; step out to talk again.
        if (npcTalkedAtQuest_ == quest) leavingNpc_ = true;
        npcTalkedAtQuest_ = quest;
    }
    goal_ = "talk to the NPC";
    walkTo(zone, 0.3f);
    return true;
}

bool AutoplayBot::takeTeleporter() {
    // A teleporter outside a cleared room is a trap.
    if (!GamePlayManager::level.isSweep || GamePlayManager::inTeleport) return false;
    const engine::Vec3 at = hero()->transform().position();
    Teleporter* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Teleporter* t : world_.findComponents<Teleporter>()) {
        const float d = flatDistance(t->transform().position(), at);
        if (d < bestDistance) bestDistance = d, best = t;
    }
    if (!best) return false;
    goal_ = "teleporter";
    walkTo(best->transform().position(), 0.2f);
    return true;
}

bool AutoplayBot::keepOutOfFire() {
    const engine::Vec3 at = hero()->transform().position();
    for (Fire* fire : world_.findComponents<Fire>()) {
        const engine::Vec3 pit = fire->transform().position();
        const auto* box = fire->gameObject().getComponent<engine::BoxCollider>();
        const float half = box ? std::max(box->size.x, box->size.z) / 2 : 0.8f;
        const float dx = at.x - pit.x, dz = at.z - pit.z;
        if (std::max(std::abs(dx), std::abs(dz)) > half + kFireMargin) continue;
        goal_ = "out of the fire";
        holdAttack(false);
        steer({dx, 0, dz}); // straight away from the middle of the pit
        return true;
    }
    return false;
}

bool AutoplayBot::demonWing() {
    const Level& room = GamePlayManager::level;
    if (!GamePlayManager::isLevel || room.levelType != Level::LevelType::demonLevel ||
        GamePlayManager::inTeleport)
        return false;
    const engine::Vec3 at = hero()->transform().position();
    EnemyScript* demon = nullptr;
    bool inTheWay = false;
    for (EnemyScript* enemy : world_.findComponents<EnemyScript>()) {
        if (!enemy->alive) continue;
        if (enemy->enemyType == EnemyScript::EnemyType::demon)
            demon = enemy;
        else if (flatDistance(enemy->transform().position(), at) <= kReach)
            inTheWay = true;
    }
    // Cleared by the demon's death, while the others he fights come back as they fall: once it
    // is over, out at once, before the rest wear the hero down; only those who stand in his way
    // (one of their places is just before the teleporter) get the sword.
    if (room.isSweep) return !inTheWay && takeLastTeleporter();
    if (!demon) return false;
    const engine::Vec3 target = demon->transform().position();
    if (flatDistance(target, at) > kReach) {
        // The demon strikes from further off than the sword reaches, and the others crowd
        // round the hero: he cuts his way through whoever stands in reach.
        if (inTheWay) return false;
        goal_ = "fight the demon";
        holdAttack(false);
        walkTo(target, kReach * 0.8f);
        return true;
    }
    goal_ = "fight the demon";
    face(target);
    holdAttack(true);
    useSkills(at, flatDistance(target, at));
    return true;
}

bool AutoplayBot::takeLastTeleporter() {
    for (Teleporter* t : world_.findComponents<Teleporter>()) {
        if (!t->last) continue;
        goal_ = "last teleporter";
        holdAttack(false);
        walkTo(t->transform().position(), 0.2f);
        return true;
    }
    return false; // not lit yet: the room's clearing shows it
}

bool AutoplayBot::gatherLoot() {
    const engine::Vec3 at = hero()->transform().position();
    for (Srystall* crystal : world_.findComponents<Srystall>()) {
        const engine::Vec3 p = crystal->transform().position();
        if (flatDistance(p, at) > kSeeLoot || givenUp(crystal) || nearFire(p)) continue;
        goal_ = "crystal";
        notePursuit(crystal);
        if (flatDistance(p, at) < 0.6f) noteStanding(crystal);
        walkTo(p, 0.1f);
        return true;
    }
    if (!GamePlayManager::level.isSweep) return false;
    engine::GameObject* self = hero();
    MainInput* input = self->getComponent<MainInput>();
    for (Chest* chest : world_.findComponents<Chest>()) {
        if (chest->open || givenUp(chest)) continue;
        const engine::Vec3 p = chest->transform().position();
        if (nearFire(p)) continue;
        if (flatDistance(p, at) > kSeeLoot) continue;
        goal_ = "chest";
        notePursuit(chest);
        if (input && input->isChest) {
            // At the chest: face it and kick.
            noteStanding(chest);
            face(p);
            holdAttack(frame_ % 20 < 10);
            return true;
        }
        if (flatDistance(p, at) < 1.0f) noteStanding(chest);
        holdAttack(false);
        walkTo(p, 0.2f);
        return true;
    }
    return false;
}

void AutoplayBot::noteStanding(const void* thing) {
    if (standingAt_ != thing) {
        standingAt_ = thing;
        standingSince_ = frame_;
    }
    // Reached and still there after a few seconds: it does not answer the hero; leave it be.
    if (frame_ - standingSince_ > kGiveUpFrames) givenUp_.push_back(thing);
}

void AutoplayBot::notePursuit(const void* thing) {
    if (pursuing_ != thing) {
        pursuing_ = thing;
        pursuingSince_ = frame_;
    }
    // Loot the path never leads to (behind a closed door, off the mesh): not worth the run.
    if (frame_ - pursuingSince_ > kPursueFrames) givenUp_.push_back(thing);
}

bool AutoplayBot::givenUp(const void* thing) const {
    return std::find(givenUp_.begin(), givenUp_.end(), thing) != givenUp_.end();
}

bool AutoplayBot::nextRoom() {
    std::vector<SetEnemyRoom*> rooms = world_.findComponents<SetEnemyRoom>();
    if (rooms.empty()) return false;
    const bool inRoom = GamePlayManager::isLevel;
    // A room not yet clear with nobody in sight: walk about it, so late enemies find the hero.
    const bool search = inRoom && !GamePlayManager::level.isSweep;
    const int want = inRoom ? GamePlayManager::level.index + (search ? 0 : 1) : 0;
    SetEnemyRoom* next = nullptr;
    for (SetEnemyRoom* room : rooms)
        if (room->thisLevel.index == want ||
            (room->thisLevel.index == 0 && room->gameObject().siblingIndex() == want))
            next = room;
    if (!next) return false;
    if (!search && rest()) return true;
    engine::Vec3 target = next->transform().position();
    if (search) {
        const float angle = float(frame_ / kSearchLegFrames) * 2.1f;
        target += engine::Vec3{std::cos(angle), 0, std::sin(angle)} * 4.0f;
    }
    goal_ = (search ? "search room " : "room ") + std::to_string(want);
    walkTo(target, 1.0f);
    return true;
}

bool AutoplayBot::follow(const ArenaStep& step) {
    switch (step.kind) {
    case ArenaStep::Kind::none:
        return false;
    case ArenaStep::Kind::press:
        if (!pressNamed({step.button.c_str()})) return false;
        goal_ = step.goal;
        return true;
    case ArenaStep::Kind::walk:
        goal_ = step.goal;
        walkTo(step.target, step.within);
        return true;
    }
    return false;
}

bool AutoplayBot::rest() {
    // A cleared room or the hall is safe: a hurt hero with the heal waits for it here rather
    // than opening the next room at half strength. Without the heal, waiting gives nothing.
    if (healthFraction() >= kRestUntil) return false;
    SkillButton* heal = nullptr;
    for (SkillButton* skill : world_.findComponents<SkillButton>())
        if (skill->index == 4 && skill->isRequire) heal = skill;
    if (!heal) return false;
    goal_ = "rest";
    release();
    if (!heal->isCoolDown && !HeroInformation::isSkill && frame_ >= nextSkillFrame_) pressSkill(4);
    return true;
}

// --- steering -----------------------------------------------------------------------------------

void AutoplayBot::walkTo(engine::Vec3 target, float arriveWithin) {
    const engine::Vec3 at = hero()->transform().position();
    if (flatDistance(at, target) <= arriveWithin) {
        release();
        return;
    }
    if (unstick(at)) return;
    if (walk_.plannedAt < 0 || frame_ - walk_.plannedAt >= kReplanFrames ||
        flatDistance(walk_.target, target) > 0.5f) {
        walk_.target = target;
        walk_.plannedAt = frame_;
        walk_.corners = engine::NavMeshWorld::in(world_).findPath(at, target);
        if (walk_.corners.empty()) walk_.corners = {target}; // no mesh here: straight at it
    }
    while (walk_.corners.size() > 1 && flatDistance(walk_.corners.front(), at) < kCornerDone)
        walk_.corners.erase(walk_.corners.begin());
    engine::Vec3 toward = walk_.corners.front();
    if (flatDistance(toward, at) < kCornerDone) toward = target;
    steer(clearOfFire(at, toward - at));
}

engine::Vec3 AutoplayBot::clearOfFire(engine::Vec3 at, engine::Vec3 direction) const {
    // A fire pit burns for more than a level's worth of health each quarter second: the path
    // leads round its rim, never across it.
    engine::Vec3 d{direction.x, 0, direction.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length < 1e-4f) return direction;
    d = d * (1.0f / length);
    for (Fire* fire : world_.findComponents<Fire>()) {
        const engine::Vec3 p = fire->transform().position();
        engine::Vec3 away{at.x - p.x, 0, at.z - p.z};
        const float dist = std::sqrt(away.x * away.x + away.z * away.z);
        if (dist > kFireClear || dist < 1e-3f) continue;
        away = away * (1.0f / dist);
        const float into = -(d.x * away.x + d.z * away.z);
        if (into > 0) {
            // Keep only the part of the step along the rim; straight at it, go round the left.
            d = d + away * into;
            if (d.x * d.x + d.z * d.z < 1e-4f) d = {-away.z, 0, away.x};
        }
        // Closer than the rim: step out as well.
        const float push = std::clamp((kFireClear - dist) / (kFireClear - kFireRim), 0.0f, 1.0f);
        d = d + away * push;
        const float l = std::sqrt(d.x * d.x + d.z * d.z);
        if (l > 1e-4f) d = d * (1.0f / l);
    }
    return d;
}

bool AutoplayBot::nearFire(engine::Vec3 point) const {
    for (Fire* fire : world_.findComponents<Fire>())
        if (flatDistance(fire->transform().position(), point) < kFireClear) return true;
    return false;
}

bool AutoplayBot::unstick(engine::Vec3 at) {
    if (frame_ < dodgeUntil_) {
        steer(dodge_);
        return true;
    }
    if (flatDistance(at, lastPosition_) > 0.5f || stick_ == engine::Vec2{}) {
        lastPosition_ = at;
        lastProgressFrame_ = frame_;
        return false;
    }
    if (frame_ - lastProgressFrame_ < kStuckFrames) return false;
    // Running and going nowhere: a short run in a random direction, then plan again.
    rng_ = rng_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const float angle = float(rng_ >> 40) / float(1 << 24) * 6.2831853f;
    dodge_ = {std::cos(angle), 0, std::sin(angle)};
    dodgeUntil_ = frame_ + kDodgeFrames;
    lastProgressFrame_ = frame_ + kDodgeFrames;
    walk_.plannedAt = -1;
    steer(dodge_);
    return true;
}

void AutoplayBot::face(engine::Vec3 point) {
    // The stick both turns and runs the hero; pushed toward the enemy he steps into it and turns.
    steer(point - hero()->transform().position());
}

void AutoplayBot::steer(engine::Vec3 direction) {
    engine::Vec2 stick{direction.x, direction.z};
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    stick = length > 1e-4f ? engine::Vec2{stick.x / length, stick.y / length} : engine::Vec2{};
    if (stick == stick_) return;
    stick_ = stick;
    // The game's "Vertical" is up on the stick; pads report down as positive.
    input_.feed(engine::InputEvent::gamepadAxisMoved(engine::GamepadAxis::leftX, stick.x));
    input_.feed(engine::InputEvent::gamepadAxisMoved(engine::GamepadAxis::leftY, -stick.y));
}

void AutoplayBot::release() {
    steer({});
    holdAttack(false);
}

void AutoplayBot::holdAttack(bool held) {
    if (held == attackHeld_) return;
    attackHeld_ = held;
    input_.feed(held ? engine::InputEvent::keyPressed(engine::KeyCode::j)
                     : engine::InputEvent::keyReleased(engine::KeyCode::j));
}

void AutoplayBot::useSkills(engine::Vec3 at, float targetDistance) {
    if (frame_ < nextSkillFrame_ || HeroInformation::isSkill) return;
    // The buttons in their order on screen: shield, bird, whirlpool, ground, shock (the heal).
    SkillButton* ready[5] = {};
    for (SkillButton* skill : world_.findComponents<SkillButton>())
        if (skill->isRequire && !skill->isCoolDown && skill->index >= 0 && skill->index <= 4)
            ready[skill->index] = skill;
    const float health = healthFraction();
    const int crowd = enemiesWithin(at, 4.0f);
    // A hero is unhurt for the whole of a skill: one pressed as an enemy in reach begins its
    // swing or its shot takes that blow away as well.
    const bool incoming = blowComing(at);
    int pick = -1;
    // Low: heal. Crowded: the shield and the blows all round. A blow on its way: whatever is
    // ready. Else the bird at what is in front.
    if (ready[4] && health < (incoming ? 0.8f : 0.55f))
        pick = 4;
    else if (ready[0] && !HeroInformation::isShield &&
             (crowd >= 3 || (crowd >= 1 && health < 0.5f)))
        pick = 0;
    else if (ready[3] && (crowd >= 2 || (incoming && targetDistance < 2.5f)))
        pick = 3;
    else if (ready[2] && (crowd >= 2 || (incoming && targetDistance < 2.5f)))
        pick = 2;
    else if (ready[1] && targetDistance < 6.0f)
        pick = 1;
    else if (ready[0] && !HeroInformation::isShield && incoming)
        pick = 0;
    if (pick < 0) return;
    pressSkill(pick);
}

bool AutoplayBot::blowComing(engine::Vec3 at) const {
    for (EnemyScript* enemy : world_.findComponents<EnemyScript>())
        if (enemy->alive && enemy->attack &&
            flatDistance(enemy->transform().position(), at) <= enemy->attackDistance + 0.5f)
            return true;
    return false;
}

void AutoplayBot::pressSkill(int index) {
    // Only unlocked skills come here: a locked button would open the menu.
    skillKeyHeld_ = index;
    input_.feed(
        engine::InputEvent::keyPressed(engine::KeyCode(int(engine::KeyCode::digit1) + index)));
    nextSkillFrame_ = frame_ + kSkillGapFrames;
}

} // namespace app
