/*
 * Takes a worn artifact off the hero when its cell is used, then refreshes what depends on it: the
 * hero's abilities, the panel and the event's listeners. The cell stores no artifact; its sibling
 * position picks one each time.
 */
#include "items/RemoveArtifacte.h"

#include "hero/HeroInformation.h"
#include "items/ArtifactesInfo.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"

RemoveArtifacte::Artifacte RemoveArtifacte::removeArtifacte;

namespace {
const engine::StaticReset removeArtifacteStatics{"RemoveArtifacte", engine::StaticScope::program,
                                                 &RemoveArtifacte::ResetStatics};
}

RemoveArtifacte::RemoveArtifacte() {
    onMessage("Remove", &RemoveArtifacte::Remove);
}

void RemoveArtifacte::onCreate() {
    if (!audioManager)
        if (engine::GameObject* manager = world().findIncludingInactive("GameManager"))
            audioManager = manager->getComponent<AudioManager>();
    if (!artifactesInfo) artifactesInfo = gameObject().getComponentInParent<ArtifactesInfo>();
}

void RemoveArtifacte::Remove() {
    const auto& hero = HeroInformation::player;
    const int index = gameObject().siblingIndex();
    // An empty cell has nothing to take off.
    if (!hero || index < 0 || static_cast<std::size_t>(index) >= hero->currentArtifactes.size())
        return;
    // Must come before removeAt, which moves the later artifacts up and would leave another one,
    // or none, at `index`.
    hero->inventoryArtifacte.push_back(hero->currentArtifactes[static_cast<std::size_t>(index)]);
    hero->currentArtifactes.removeAt(static_cast<std::size_t>(index));
    hero->cellArtifactes += 1;
    hero->UpdateAbilitys();
    if (AudioManager* audio = audioManager.get()) audio->MenuAudio(kRemoveSound);
    if (ArtifactesInfo* panel = artifactesInfo.get()) panel->SetArtifactes();
    // Raised last, so listeners find the lists, the free cell count and the abilities already
    // updated.
    removeArtifacte.raise();
}

void RemoveArtifacte::ResetStatics() {
    removeArtifacte.clear();
}
