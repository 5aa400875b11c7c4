#pragma once
// Captions of a menu: on its first frame the component reads "testXML" of the menu language and
// writes caption i into the label on the first child of its object's child i. Entries past the
// last caption, and entries without a label, keep what the scene gave them.

#include "platform/core/Component.h"

#include <string>
#include <vector>

class SetMenuParts : public engine::Component {
public:
    // Resource name of the captions, inside the language folder.
    static constexpr std::string_view kCaptions = "testXML";

    // The captions as read, by menu entry.
    std::vector<std::string> menuParts;

    void start() override;
};
