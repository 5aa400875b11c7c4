#pragma once
// Descriptions of the hero's twelve characteristics for the upgrade page. On its first frame the
// component reads "RU/Знания/InfoMenuParts" (JSON, whatever the menu language); a control then
// calls SetInfo with the position of the characteristic it stands for, or 10 to clear the panel.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

class InfoMenuParts : public engine::Component {
public:
    // The file's record: {"InfoMenuParts": ["...", ...]}.
    struct JasonMenuParts {
        std::vector<std::string> InfoMenuParts;
    };

    static constexpr std::string_view kResourcePath = "RU/Знания/InfoMenuParts";
    // The argument that clears the panel instead of showing a description.
    static constexpr int kClear = 10;

    // The descriptions as read; empty until the first frame, or when the file is missing or
    // broken (the reason is logged).
    JasonMenuParts jasonMenuParts;
    // The label the descriptions show in.
    engine::Ref<engine::Text> infoMenuParts;

    InfoMenuParts();
    void start() override;

    // Shows description q; q equal to 10 shows the empty text. A position with no description
    // also empties the panel (and says so in the log) rather than leaving the last one up.
    void SetInfo(int q);

    // Reads the record from a text resource holding JSON. False with `error` naming the file
    // (and line and column) when it is missing or not the record.
    static bool Read(std::string_view resourcePath, JasonMenuParts& out, std::string& error);
};
