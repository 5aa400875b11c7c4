#pragma once
// The reward-offer manager on "GameManager": it fills the offer panel for a treasure of gold, an
// artifact, a resurrection or the next sword, and pays the offer the moment the player accepts.
//
// The panel (`adsInfo`) is hidden when the manager is created. AdInfo fills it and shows it; its
// accept control (ShowAd) and its close control (CloseAd) hide it again, so an offer is never
// left on screen after the player has answered it. Its children, by position:
//   0 the frame          1 the reward picture holder (picture: its first child)
//   2 the accept control (first child: the mark shown when the offer comes while the menu is up)
//   3 the amount group (label: its first child)         4 the close control
//   5 the title label    6 the characteristic group (picture, then the value label)
// The scene may add more controls behind these; the game scene's panel has one that takes a
// random artifact instead of the offer (ShoeAdBonus, then CloseAd).

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class GameController;
class InfoPanel;
class UpdateCharacteristicsInfo;
class AudioManager;

class AdsManager : public engine::Component {
public:
    // The kind of an offer, stored as a 32-bit integer.
    enum class Earned : std::int32_t { gold = 0, artifacte = 1, resurrection = 2, sword = 3 };

    // The menu pages a paid offer opens: the shop for gold, the artifacts for an artifact.
    static constexpr std::int32_t kShopPage = 4;
    static constexpr std::int32_t kArtifactPage = 3;
    // Sounds: gold pouring out (item bank), an artifact won (win bank).
    static constexpr int kGoldSound = 2;
    static constexpr int kArtifactSound = 1;
    // Positions of the panel's parts among its children.
    static constexpr std::size_t kPicture = 1, kAccept = 2, kAmount = 3, kClose = 4, kTitle = 5,
                                 kCharacteristic = 6;

    // The manager of the game scene, set when it is created.
    static engine::Ref<AdsManager> instance;

    // Taken from "GameManager" when the manager is created.
    engine::Ref<GameController> gameController;
    // The current offer: one at a time, replaced by the next AdInfo, kept after it is paid.
    Earned idEarned = Earned::gold;
    std::int32_t amountEarned = 0;
    // For an artifact offer: the position of the artifact in the artifact list.
    std::int32_t itemIndex = 0;

    // Authored on the scene.
    engine::Ref<engine::GameObject> adsInfo;
    engine::Ref<InfoPanel> infoPanel;
    // The menu's artifact list; told "SetArtifactes" when an artifact is paid.
    engine::Ref<engine::GameObject> artifactesInfo;
    engine::Ref<engine::GameObject> menuUI;
    // Sprite of a gold treasure.
    std::string treasure;
    // The upgrade panel, whose characteristic icons the artifact offer shows.
    engine::Ref<UpdateCharacteristicsInfo> abilityObject;

    // Icons of the twelve characteristics, in the order of the hero's characteristic list; taken
    // from the upgrade panel when the manager is created.
    std::vector<std::string> bonusAbility;

    AdsManager();

    void onCreate() override;

    // Makes an offer of `earned` worth `amount` and shows it on the panel.
    void AdInfo(Earned earned, std::int32_t amount);
    // The accept control: hides the panel and pays the current offer.
    void ShowAd();
    // Grants one artifact drawn at random, at once.
    void ShoeAdBonus();
    // Pays the current offer.
    void EarnedResult();
    // The close control: hides the panel, leaving the offer unpaid.
    void CloseAd();

    // Clears the statics; registered with engine::StaticState.
    static void ResetStatics();

private:
    struct PanelParts {
        engine::Ref<engine::Image> picture;
        engine::Ref<engine::GameObject> acceptMark;
        engine::Ref<engine::GameObject> amountGroup;
        engine::Ref<engine::Text> amount;
        engine::Ref<engine::Text> title;
        engine::Ref<engine::GameObject> characteristicGroup;
        engine::Ref<engine::Image> characteristicPicture;
        engine::Ref<engine::Text> characteristicValue;
    };

    void takePanelParts();
    void fillSword();
    void fillArtifacte();
    void fillResurrection();
    void fillGold(std::int32_t amount);
    void payGold();
    void payArtifacte();
    void payResurrection();
    void paySword();
    void showMenuPage(std::int32_t page);
    std::int32_t drawArtifacte() const;
    AudioManager* sounds() const;

    PanelParts parts_;
};

template <>
struct engine::EnumNames<AdsManager::Earned> {
    static constexpr std::array<std::string_view, 4> names = {"gold", "artifacte", "resurrection",
                                                              "sword"};
};
