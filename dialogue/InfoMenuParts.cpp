/*
 * Loads a JSON array of descriptions at start and afterwards serves them by position to a label.
 * SetInfo works on whatever start left in jasonMenuParts: after a failed read that is an empty
 * list, so a request clears the label instead of failing.
 */
#include "dialogue/InfoMenuParts.h"

#include "platform/core/Log.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/JsonReader.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

InfoMenuParts::InfoMenuParts() {
    onMessage("SetInfo", &InfoMenuParts::SetInfo);
}

void InfoMenuParts::start() {
    std::string error;
    if (!Read(kResourcePath, jasonMenuParts, error)) engine::Log::error("texts: ", error);
}

void InfoMenuParts::SetInfo(int q) {
    engine::Text* label = infoMenuParts.get();
    if (!label) return;
    const std::vector<std::string>& parts = jasonMenuParts.InfoMenuParts;
    // Tested ahead of the range check so that clearing logs no warning, even when nothing was
    // read.
    if (q == kClear) {
        label->text.clear();
        return;
    }
    if (q < 0 || static_cast<std::size_t>(q) >= parts.size()) {
        engine::Log::warning("texts: no menu part description at position ", q, " (", parts.size(),
                             " read)");
        label->text.clear();
        return;
    }
    label->text = parts[static_cast<std::size_t>(q)];
}

bool InfoMenuParts::Read(std::string_view resourcePath, JasonMenuParts& out, std::string& error) {
    // The located file serves only to name the source in parse errors, relative to the resource
    // root; the content comes from loadText.
    const auto file = engine::Resources::locate(resourcePath, engine::Resources::textExtensions());
    const std::optional<std::string> text = engine::Resources::loadText(resourcePath);
    if (!file || !text) {
        error = "menu part descriptions \"" + std::string(resourcePath) + "\": no text resource";
        return false;
    }
    const std::string name = std::filesystem::relative(*file, engine::Resources::root()).string();
    engine::LoadResult<engine::JsonDocument> parsed = engine::parseJson(name, *text);
    if (!parsed) {
        error = parsed.error();
        return false;
    }
    const engine::JsonDocument& document = parsed.value();
    engine::JsonReader reader(document);
    engine::JsonRecord record(reader, document.root, "",
                              "an object with an \"InfoMenuParts\" array");
    // Filled separately and moved into out only after the last check, so a failed read leaves the
    // caller's record as it was.
    JasonMenuParts read;
    if (const nlohmann::json* parts = record.array("InfoMenuParts")) {
        // Sized up front so that text i lands at position i.
        read.InfoMenuParts.resize(parts->size());
        for (std::size_t i = 0; i < parts->size(); ++i)
            reader.text((*parts)[i], "InfoMenuParts[" + std::to_string(i) + "]",
                        read.InfoMenuParts[i]);
    }
    record.noOthers({"InfoMenuParts"});
    if (!reader.ok()) {
        error = reader.error();
        return false;
    }
    out = std::move(read);
    return true;
}
