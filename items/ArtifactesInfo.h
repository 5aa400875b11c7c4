#pragma once
// The artifact panel of the menu: the five equip cells and the inventory list. Child 0 holds the
// cells, cell 0 first; child 1 is the inventory list and its child 0 the holder of the rows.
// Everything shown is rebuilt from the hero record by SetArtifactes.
//
// A cell, by child position: 0 its lock (0/0 the opening level), 1 the worn artifact (0 its icon).
// A row: 1 the description (0 icon, 1 name, 3 characteristic icon, 4 bonus "+5%"), 2 the equip
// control, 3 the sell control (1 the price), 4 the lock (0 the required level).
//
// The panel starts with 20 rows made from the row template. Rewards add artifacts without limit,
// so when the inventory holds more, rows are added to match: with a ScrollView on the list (the
// game's panel has one) every artifact stays reachable by scrolling, wheel, drag or focus.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/PrefabRef.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UpdateCharacteristicsInfo;

class ArtifactesInfo : public engine::Component {
public:
    // Rows placed when the panel is created.
    static constexpr std::size_t kRows = 20;
    // Hero level at which each cell opens, cells 0 to 4.
    static constexpr std::array<std::int32_t, 5> currentArtifactesValue = {2, 4, 6, 10, 15};

    // Taken when created: child 0, and child 0 of child 1.
    engine::Ref<engine::GameObject> currentArtifactes;
    engine::Ref<engine::GameObject> inventoryArtifactes;
    // Authored: the template of one inventory row.
    engine::PrefabRef row;
    // Authored: the characteristic list of the upgrade page, whose twelve icons the rows show.
    engine::Ref<UpdateCharacteristicsInfo> abilityObject;
    // Icons of the twelve characteristics, in the order of the hero's list: those of
    // abilityObject when created, or as authored when the panel has none.
    std::vector<std::string> bonusAbility;
    // Rows filled by the last SetArtifactes.
    std::int32_t indexUI = 0;

    ArtifactesInfo();

    void onCreate() override;
    // A page shown again shows the hero as he is now.
    void onEnable() override;

    // Rebuilds the cells and the rows from the hero record.
    void SetArtifactes();

private:
    // Adds rows from the template until there are `count`.
    void growRows(std::size_t count);
    bool warned_ = false;
};
