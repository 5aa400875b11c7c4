#pragma once
// The sword list of the menu. Its direct children are the rows, row i for swords[i] of the item
// database, so a sword received as a reward shows in its own row, not at the end. In a
// ScrollView (the game's page has one) the shown rows close up, in database order. Only owned
// swords are shown; one whose level the hero has not reached shows a lock with that level
// instead of the equip control, and the equipped one is tinted green.
//
// A row, by child position:
//   0/0/0  the row's image, green for the equipped sword and white for the others
//   0/1/0  base damage label, "+ 3 ... 8"
//   0/2    magic holder, shown for magical swords; its child 0 the chance label, "25 %"
//   1      equip control; its child 0 its image
//   2      level lock; its child 0 the required level
//   3      identity: child 0 the icon, child 1 the name
//
// eventSetSwordModel is raised when the equipped sword changes: the sword in the hero's hand
// (PlayerSword) follows it.

#include "items/ItemDataBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioManager;

class SelectSword : public engine::Component {
public:
    using SwordModel = engine::Event<>;
    static SwordModel eventSetSwordModel;

    // The menu sound of a sword equipped.
    static constexpr int kEquipSound = 3;

    // The item database; the shared one (ItemDataManager) when the scene gives none.
    std::shared_ptr<ItemDataBase> itemDataBase;
    // Sprites of the equip control: 0 a sword not in hand, 1 the sword in hand.
    std::vector<std::string> swordComponents;
    // Found when created: "GameManager" and its sound banks.
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<AudioManager> audioManager;

    SelectSword();

    void onCreate() override;
    // A page shown again shows the hero as he is now.
    void onEnable() override;

    // Rebuilds the rows from the hero record.
    void SetSwords();
    // Equips the sword at list position i (the row's equip control, through SwordButton).
    void SwordButton(std::int32_t i);
    // Raises eventSetSwordModel: the hub calls it when a new hero takes over.
    static void SetSword();

    // Empties the channel; registered with engine::StaticState.
    static void ResetStatics();

private:
    ItemDataBase* dataBase();
    bool warned_ = false;
};
