#include "dialogue/DialogueComponents.h"

#include "dialogue/Info.h"
#include "dialogue/InfoMenuParts.h"
#include "dialogue/LanguageText.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/ParseButtonText.h"
#include "dialogue/SetMenuParts.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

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
}
