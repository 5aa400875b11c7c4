#pragma once
// On each equip cell of the artifact panel: its position among the cells is the position of the
// worn artifact in the hero's list. The cell's control calls Remove: the artifact goes back to
// the end of the inventory, the cell is free again and the artifacts behind it move up one cell.
// removeArtifacte is raised afterwards; the skill buttons listen (a skill may lock again).

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class ArtifactesInfo;
class AudioManager;

class RemoveArtifacte : public engine::Component {
public:
    using Artifacte = engine::Event<>;
    static Artifacte removeArtifacte;

    // The menu sound of an artifact taken off.
    static constexpr int kRemoveSound = 0;

    // Authored; when left out, the sound banks of "GameManager" and the panel above the cell.
    engine::Ref<AudioManager> audioManager;
    engine::Ref<ArtifactesInfo> artifactesInfo;

    RemoveArtifacte();

    void onCreate() override;

    void Remove();

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();
};
