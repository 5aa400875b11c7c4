/*
 * Keeps a door's animation, sound, shut mark and navigation gate in step with two facts: whether
 * it is open, and whether the current room lets it open. Trigger contacts open it, and the
 * CloseDoor event shuts it. Open() and Close() refresh the gate at once, while update() catches
 * changes of the room.
 */
#include "dungeon/Door.h"

#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshGate.h"
#include "platform/ui/TextMesh.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

Door::Door() {
    // Bound by controls and animation events; nothing in the game calls them.
    onMessage("CloseOldDoor", &Door::CloseOldDoor);
    onMessage("CheckDoor", &Door::CheckDoor);
}

void Door::onCreate() {
    if (engine::GameObject* model = gameObject().child(0))
        animator = model->getComponent<engine::Animator>();
    // Only the swing is lost without a model: the animator is tested before each use, so the door
    // still opens and closes.
    if (!animator)
        engine::Log::warning("dungeon: the door \"", gameObject().name(),
                             "\" has no animated model as its first child");
    // Inactive objects are searched too, so the manager is found even while it is switched off.
    if (engine::GameObject* manager = world().findIncludingInactive("GameManager")) {
        gameController = manager->getComponent<GameController>();
        audioManager = manager->getComponent<AudioManager>();
    }
    if (engine::GameObject* mark = indicator.get())
        textMesh = mark->getComponent<engine::TextMesh>();
    // Comes after the label lookup, because SetText() does nothing while `textMesh` is empty.
    SetText("");
    gate_ = gameObject().getComponent<engine::NavMeshGate>();
    UpdateGate();
}

void Door::onEnable() {
    EnemyEvent::CloseDoor.subscribe(this, &Door::Close);
}

void Door::onDisable() {
    EnemyEvent::CloseDoor.unsubscribe(this, &Door::Close);
}

void Door::update() {
    // The room's cleared flag changes with the last kill, not through the door.
    UpdateGate();
}

void Door::onTriggerEnter(engine::Collider& /*other*/) {
    if (!isArenaDoor && !GamePlayManager::level.isSweep) {
        SetText(kShutMark);
        return;
    }
    // An open door is left alone, so walking in again does not replay the sound and the swing.
    if (!open) Open();
}

void Door::onTriggerStay(engine::Collider& /*other*/) {
    PlayerClass* hero = HeroInformation::player.get();
    if (open || !hero || hero->keys <= 0 || !mayOpen()) return;
    hero->keys -= 1;
    HeroInformation::UpdateInformation();
    Open();
}

void Door::onTriggerExit(engine::Collider& /*other*/) {
    if (!isArenaDoor && !open) SetText("");
}

void Door::Open() {
    if (AudioManager* audio = audioManager.get()) audio->DoorAudioOpen();
    if (engine::Animator* a = animator.get()) a->play("open");
    open = true;
    // Must follow the change of `open`, which the gate is computed from.
    UpdateGate();
}

void Door::Close() {
    if (!open) return;
    if (AudioManager* audio = audioManager.get()) audio->DoorAudioClose();
    if (engine::Animator* a = animator.get()) a->play("close");
    open = false;
    UpdateGate();
}

void Door::CloseOldDoor() {
    if (!isArenaDoor) Close();
}

void Door::CheckDoor() {
    // Does not ask mayOpen(), so it opens the door even while the room is uncleared.
    if (!open) Open();
}

bool Door::mayOpen() const {
    return isArenaDoor || GamePlayManager::level.isSweep;
}

void Door::UpdateGate() {
    // A shut door in a cleared room leaves the gate open, since contact will open it.
    if (engine::NavMeshGate* g = gate_.get()) g->setClosed(!open && !mayOpen());
}

// Taken by value so that the swap can hand over its buffer; the old text goes away with the
// parameter.
void Door::SetText(std::string text) {
    // Moved in whole: GCC 12 misreads a copy of a short literal into the label as overlapping.
    if (engine::TextMesh* t = textMesh.get()) t->text.swap(text);
}
