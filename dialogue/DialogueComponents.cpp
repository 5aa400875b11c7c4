#include "dialogue/DialogueComponents.h"

#include "dialogue/DialogueHelper.h"
#include "dialogue/DialogueManagerHelper.h"
#include "dialogue/GetButtonIndex.h"
#include "dialogue/Info.h"
#include "dialogue/InfoMenuParts.h"
#include "dialogue/LanguageText.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/NpcScript.h"
#include "dialogue/ParseButtonText.h"
#include "dialogue/SetMenuParts.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"

void registerDialogueComponents(engine::ComponentRegistry& registry) {
    // Chooses the menu and dialogue languages when created (stored on the first start); place it
    // before every object with a text component. No authored fields.
    registry.add<LocalizationManager>("LocalizationManager");
    // On a menu object: writes caption i of "testXML" into the label on the first child of child
    // i. No authored fields.
    registry.add<SetMenuParts>("SetMenuParts");
    registry.add<Info>("Info").field<&Info::infoObject>(
        "Object whose text label shows a hint picked at random from \"info\".");
    registry.add<InfoMenuParts>("InfoMenuParts")
        .field<&InfoMenuParts::infoMenuParts>(
            "Label that SetInfo(q) fills with characteristic q's description (10 clears it).");
    registry.add<LanguageText>("LanguageText")
        .field<&LanguageText::russian>("Text of the label when the menu speaks Russian.")
        .field<&LanguageText::second>(
            "Text of the label in the second menu language (Arabic presentation forms, in visual "
            "order).");
    registry.add<ParseButtonText>("ParseButtonText")
        .field(
            "jsonButton",
            [](ParseButtonText& c, const engine::Json& j, engine::BindContext& ctx,
               std::string& err) {
                if (!j.is_object()) return err = "expected {\"ButtonPlayerText\": [...]}", false;
                for (const auto& [key, value] : j.items())
                    if (key != "ButtonPlayerText")
                        return err = "unknown member \"" + key + "\"", false;
                const auto texts = j.find("ButtonPlayerText");
                if (texts == j.end()) return err = "missing \"ButtonPlayerText\"", false;
                if (!engine::FieldCodec<std::vector<std::string>>::read(
                        *texts, c.jsonButton.ButtonPlayerText, ctx, err))
                    return err = "ButtonPlayerText" + (err.starts_with("[") ? err : ": " + err),
                           false;
                return true;
            },
            "The reply buttons' texts: {\"ButtonPlayerText\": [\"...\", ...]}.")
        .field<&ParseButtonText::buttonText>("The reply buttons' labels, by reply position.");

    // The dialogue window: shows the NPC's line and fills the reply buttons while enabled.
    registry.add<DialogueHelper>("DialogueHelper")
        .field<&DialogueHelper::npcReply>("Path of the NPC line; its child 1 carries the label.")
        .field<&DialogueHelper::playerReply>(
            "Path of the reply buttons' parent, slot 0 first; child 0 of each carries its label.");
    // On each reply button; bind the button's click to GetNextDialogueNode. No authored fields.
    registry.add<GetButtonIndex>("GetButtonIndex");
    // On the NPC's talk zone (a trigger volume): opens the conversation when something enters.
    // No authored fields; the dungeon manager's npcObject must name this object, which the reply
    // buttons send "DialogueNodes" to.
    registry.add<NpcScript>("NpcScript");
    // Opens and closes the dialogue window (child 0), pays the NPC's rewards and shows the reward
    // panel (child 1: a caption label, and the reward's label on its child 0).
    registry.add<DialogueManagerHelper>("DialogueManagerHelper")
        .field<&DialogueManagerHelper::pauseObject>(
            "Path of the pause control, hidden while a conversation runs.")
        .field<&DialogueManagerHelper::gameController>(
            "Path of the game controller, whose Pause opens and closes the conversation.")
        .field<&DialogueManagerHelper::playerBar>("Path of the hero's PlayerBar (pays experience).")
        .field<&DialogueManagerHelper::heroInformation>("Path of the game-scene hub (pays gold).");
}
