/*
 * Runs the NPC's talk as a graph of numbered nodes. Entering the trigger starts node 0, which
 * picks a branch from the stored quest state; later nodes arrive through the DialogueNodes message
 * with the number a reply was given. A node may pay rewards or move the quest on before it sets
 * its lines and replies. The quest number is read again on each call, so a node sees what earlier
 * ones stored. talking_ spans the whole talk, until kLeave.
 */
#include "dialogue/NpcScript.h"

#include "dialogue/DialogueEventManager.h"
#include "dungeon/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/StoredSettings.h"

#include <string>

namespace {
using Reward = DialogueReward::Reward;

void pay(Reward kind, int value = 0) {
    DialogueEventManager::DialogueReward(DialogueReward(kind, value));
}
} // namespace

NpcScript::NpcScript() {
    onMessage("DialogueNodes", &NpcScript::DialogueNodes);
}

void NpcScript::onTriggerEnter(engine::Collider& /*other*/) {
    if (talking_) return;
    talking_ = true;
    DialogueEventManager::DialogueEnable();
    DialogueNodes(0);
}

// A missing key reads as 0, which node 0 takes for the first meeting.
int NpcScript::quest() {
    return engine::StoredSettings::current().getInt(kQuestCount, 0);
}

void NpcScript::setQuest(int q) {
    if (engine::WriteResult written = engine::StoredSettings::current().setInt(kQuestCount, q);
        !written)
        engine::Log::error("dialogue: quest ", q, " is not stored (", written.reason,
                           "); it holds until the game ends");
}

// In each call the first number picks the text and the second is the node that pays if the hero
// chooses it; nothing is paid here.
void NpcScript::rewardChoice() {
    player(engine::Random::rangeInclusive(308, 311), 600); // a sword
    player(engine::Random::rangeInclusive(312, 315), 601); // an artifact
    player(engine::Random::rangeInclusive(316, 319), 602); // gold
}

void NpcScript::DialogueNodes(int node) {
    const int q = quest();
    switch (node) {
    case 0: {
        begin();
        end();
        // 0 and 6 are settled before the lookup because only quests 1 to 5 have a goal key.
        if (q == 0) return DialogueNodes(10);
        if (q == 6) return DialogueNodes(3);
        const int k = engine::StoredSettings::current().getInt("QUEST_" + std::to_string(q), 0);
        // A goal key not yet stored reads as 0, so the quest counts as open and the reminder runs.
        if (k != 2) return DialogueNodes(500);
        if (q == 1) return DialogueNodes(130);
        if (q == 4) return DialogueNodes(180);
        if (q == 5) return DialogueNodes(200);
        return DialogueNodes(4);
    }
    case 3:
        npc(3);
        player(2, kLeave);
        end();
        return;
    case 4:
        pay(Reward::EXP, q * 1000);
        if (q >= 2 && q <= 4) npc(598 + q);
        player(5, 300);
        end();
        return;
    case 10:
    case 20:
    case 30:
    case 40:
    case 50:
    case 60:
    case 70:
    case 80:
    case 90:
    case 100:
    case 110:
    case 111:
    case 112:
        return greeting(node);
    case 130:
    case 140:
    case 145:
    case 150:
    case 160:
    case 170:
    case 175:
        return questOneReport(node);
    case 180:
        pay(Reward::EXP, 15000);
        npc(180);
        player(5, 190);
        end();
        return;
    case 190:
        pay(Reward::SWORD);
        setQuest(5);
        npc(190);
        player(2, kLeave);
        end();
        return;
    case 200:
        pay(Reward::EXP, 25000);
        npc(200);
        player(201, 210);
        end();
        return;
    case 210:
        setQuest(6);
        npc(210);
        player(2, kLeave);
        end();
        return;
    case 300:
        setQuest(q + 1);
        npc(engine::Random::rangeInclusive(300, 307));
        rewardChoice();
        end();
        return;
    case 400:
        npc(q == 5 ? 406 : engine::Random::rangeInclusive(400, 403));
        player(2, kLeave);
        end();
        return;
    case 500:
        if (q >= 1 && q <= 5) npc(699 + q);
        player(1, kLeave);
        end();
        return;
    case 600:
        pay(Reward::SWORD);
        return DialogueNodes(400);
    case 601:
        pay(Reward::ART);
        return DialogueNodes(400);
    case 602:
        // The quest has already moved on when the choice is made: after quest 1, node 175 has
        // stored 2, so the gold is 4000; after quest 3, node 300 has stored 4, so it is 8000.
        pay(Reward::GOLD, q * 2000);
        return DialogueNodes(400);
    case kLeave:
        // Cleared nowhere else, so each chain of replies has to end at kLeave or the trigger stays
        // dead.
        talking_ = false;
        GamePlayManager::SetNpcIndicator();
        exit();
        return;
    default:
        return;
    }
}

// The first meeting: quest 1 is handed out with the first line, and a hero who listens to the
// end is paid a sword, an artifact and 500 experience on the way.
void NpcScript::greeting(int node) {
    switch (node) {
    case 10:
        // Stored with the first line, so a hero who leaves early still has quest 1 and the
        // greeting does not start again; rewards of nodes he skipped are not offered later.
        setQuest(1);
        npc(10);
        player(11, 20);
        player(12, 112);
        break;
    case 20:
        npc(20);
        player(21, 30);
        player(22, 111);
        break;
    case 30:
        npc(30);
        player(31, 40);
        player(32, 110);
        break;
    case 40:
        npc(40);
        player(41, 50);
        player(42, 111);
        break;
    case 50:
        npc(50);
        player(51, 60);
        break;
    case 60:
        npc(60);
        player(61, 70);
        break;
    case 70:
        npc(70);
        player(71, 80);
        break;
    case 80:
        pay(Reward::SWORD);
        npc(80);
        player(81, kLeave);
        player(82, 90);
        break;
    case 90:
        pay(Reward::ART);
        npc(90);
        player(91, kLeave);
        player(92, 100);
        break;
    case 100:
        pay(Reward::EXP, 500);
        npc(100);
        player(1, kLeave);
        break;
    default: // 110, 111, 112: the hero leaves early
        npc(node);
        player(1, kLeave);
        break;
    }
    end();
}

// Quest 1 reported: 5000 experience, the story of the dungeon's depths, then quest 2 and the
// hero's choice of reward.
void NpcScript::questOneReport(int node) {
    // The two replies of node 130 part and meet again: 140, 145, 150 and 160, or just 170, then
    // 175, where the quest moves on.
    switch (node) {
    case 130:
        pay(Reward::EXP, 5000);
        npc(130);
        player(131, 140);
        player(132, 170);
        break;
    case 140:
        npc(140);
        player(141, 145);
        break;
    case 145:
        npc(145);
        player(146, 150);
        break;
    case 150:
        npc(150);
        player(151, 160);
        break;
    case 160:
        npc(160);
        player(5, 175);
        break;
    case 170:
        npc(170);
        player(5, 175);
        break;
    default: // 175
        setQuest(2);
        npc(175);
        rewardChoice();
        break;
    }
    end();
}
