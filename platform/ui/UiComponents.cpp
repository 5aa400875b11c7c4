#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

template <class T>
void addGraphicFields(ComponentTypeBuilder<T>& b) {
    b.template field<&Graphic::color>("Colour (tint) of the widget: [r, g, b, a] or \"#RRGGBBAA\".")
        .template field<&Graphic::raycastTarget>("Whether the widget takes pointer presses.");
}

bool readBindings(Button& button, const Json& j, BindContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array of {target, operation, argument}", false;
    button.onClick.clear();
    button.onClick.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!b.is_object() || !b.contains("operation") || !b["operation"].is_string())
            return err = at + "a binding needs an \"operation\" name", false;
        for (auto& [key, value] : b.items())
            if (key != "target" && key != "operation" && key != "argument")
                return err = at + "unknown key \"" + key + "\"", false;
        ButtonBinding& binding = button.onClick[i];
        binding.operation = b["operation"].get<std::string>();
        if (b.contains("argument")) {
            const Json& a = b["argument"];
            if (a.is_boolean())
                binding.argument = a.get<bool>();
            else if (a.is_number_integer())
                binding.argument = a.get<int>();
            else if (a.is_number())
                binding.argument = a.get<float>();
            else if (a.is_string())
                binding.argument = a.get<std::string>();
            else
                return err = at + "an argument is a number, a boolean or a string", false;
        }
        std::string path = b.value("target", std::string("."));
        ButtonBinding* slot = &binding;
        ctx.later([slot, path, at, &ctx](std::string& e) {
            GameObject* o = ctx.resolveObject(path);
            if (!o) return e = at + "button target: no object at \"" + path + "\"", false;
            slot->target = o;
            // Every component of the load exists now: a binding that would call nothing (a
            // misspelt operation, an argument the operation cannot take) is a content error.
            std::string why;
            const MessageResult fit =
                o->checkMessage(slot->operation, MessageArgument::fromAny(slot->argument), &why);
            if (fit.operations == 0)
                return e = at + "no component of \"" + path + "\" has the operation \"" +
                           slot->operation + "\"",
                       false;
            if (fit.called == 0) return e = at + "\"" + slot->operation + "\": " + why, false;
            return true;
        });
    }
    return true;
}

} // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution,
               "Screen size in pixels the layout was authored for: [width, height].")
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
               "0 scales the interface with the screen width, 1 with its height.")
        .field("sortingOrder", &Canvas::sortingOrder, "Higher canvases draw over lower ones.");

    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin,
               "Lower-left anchor as fractions of the parent rect.")
        .field("anchorMax", &RectTransform::anchorMax,
               "Upper-right anchor as fractions of the parent rect.")
        .field("pivot", &RectTransform::pivot,
               "Point of the rect the position places, as fractions of its size.")
        .field("anchoredPosition", &RectTransform::anchoredPosition,
               "Position of the pivot from the anchors, in canvas units.")
        .field("sizeDelta", &RectTransform::sizeDelta,
               "Size added to the anchors' span; with equal anchors, the rect's size.");

    auto text = registry.add<Text>("Text");
    addGraphicFields(text);
    text.field("text", &Text::text, "The label's text (UTF-8).")
        .field("fontSize", &Text::fontSize, "Font size in canvas units when best fit is off.")
        .field("alignment", &Text::alignment, "Where the text sits in its rect.")
        .field("bestFit", &Text::bestFit, "Use the largest size from minSize to maxSize that fits.")
        .field("minSize", &Text::minSize, "Smallest size best fit may use.")
        .field("maxSize", &Text::maxSize, "Largest size best fit may use.")
        .field("wrap", &Text::wrap, "Wrap lines at the rect's width.")
        .field("lineSpacing", &Text::lineSpacing, "Line height as a multiple of the font's.");

    auto image = registry.add<Image>("Image");
    addGraphicFields(image);
    image
        .field("sprite", &Image::sprite,
               "Sprite resource name under Sprites/; empty draws the colour.")
        .field("type", &Image::type,
               "\"simple\" draws the whole sprite, \"filled\" the fill amount of it.")
        .field("fillMethod", &Image::fillMethod, "How a filled image fills.")
        .field("fillOrigin", &Image::fillOrigin,
               "Where filling starts (0 left/bottom, 1 right/top...).")
        .field("fillClockwise", &Image::fillClockwise, "Direction of a radial fill.")
        .field("preserveAspect", &Image::preserveAspect, "Keep the sprite's proportions.")
        .field("fillAmount",
               std::function<bool(Image&, const Json&, BindContext&, std::string&)>(
                   [](Image& i, const Json& j, BindContext&, std::string& err) {
                       if (!j.is_number()) return err = "expected a number from 0 to 1", false;
                       i.setFillAmount(j.get<float>());
                       return true;
                   }),
               "Part of a filled image shown, from 0 to 1.");

    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue, "Value at the start of the slider.")
        .field("maxValue", &Slider::maxValue, "Value at the end of the slider.")
        .field("wholeNumbers", &Slider::wholeNumbers, "Round the value to whole numbers.")
        .field("interactable", &Slider::interactable, "Whether the pointer can drag it.")
        .field("direction", &Slider::direction, "Which way the value grows.")
        .field("fillRect", &Slider::fillRect,
               "Path of the rect stretched from the start to the value.")
        .field("handleRect", &Slider::handleRect, "Path of the rect placed at the value.")
        .field("value",
               std::function<bool(Slider&, const Json&, BindContext&, std::string&)>(
                   [](Slider& s, const Json& j, BindContext&, std::string& err) {
                       if (!j.is_number()) return err = "expected a number", false;
                       s.setValueWithoutNotify(j.get<float>());
                       return true;
                   }),
               "Starting value; authored after minValue and maxValue so it is clamped to them.");

    registry.add<Toggle>("Toggle")
        .field("interactable", &Toggle::interactable, "Whether a click flips it.")
        .field("graphic", &Toggle::graphic, "Path of the check mark shown while on.")
        .field("isOn",
               std::function<bool(Toggle&, const Json&, BindContext&, std::string&)>(
                   [](Toggle& t, const Json& j, BindContext&, std::string& err) {
                       if (!j.is_boolean()) return err = "expected true or false", false;
                       t.setIsOnWithoutNotify(j.get<bool>());
                       return true;
                   }),
               "Starting state.");

    registry.add<Button>("Button")
        .field("interactable", &Button::interactable, "Whether clicks reach the bindings.")
        .field("onClick",
               std::function<bool(Button&, const Json&, BindContext&, std::string&)>(readBindings),
               "Operations a click calls: [{\"target\": path, \"operation\": name, \"argument\": "
               "value}].")
        .field(
            "targetGraphic", &Button::targetGraphic,
            "Path of the graphic the state colours tint; the button's own graphics when left out.")
        .field("normalColor", &Button::normalColor, "Tint of the button's graphics at rest.")
        .field("pressedColor", &Button::pressedColor, "Tint while pressed.")
        .field("disabledColor", &Button::disabledColor, "Tint while not interactable.");

    registry.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text, "Text shown in the world (UTF-8).")
        .field("color", &TextMesh::color, "Colour of the text.")
        .field("fontSize", &TextMesh::fontSize, "Font size in font pixels.")
        .field("characterSize", &TextMesh::characterSize, "Metres per ten font pixels.")
        .field("anchor", &TextMesh::anchor, "Which point of the text block sits on the object.");
}

} // namespace engine
