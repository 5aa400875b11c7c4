/*
 * Describes the UI components to the registry: the name each type is authored under, its fields
 * and a help text for each field. Most fields are bound straight to a member. Those that need a
 * setter or a check bring their own reader, which returns false with a message in err when the
 * JSON does not fit. Button bindings are read in two steps, because their targets can be resolved
 * and checked only once the objects of the load exist.
 */
#include "platform/ui/UiComponents.h"

#include "platform/input/OnScreenJoystick.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SliderPercent.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// Adds the fields a widget inherits from Graphic, so T must derive from it. The builder's type
// depends on T, which is why the calls need the template keyword.
template <class T>
void addGraphicFields(ComponentTypeBuilder<T>& b) {
    b.template field<&Graphic::color>("Colour (tint) of the widget: [r, g, b, a] or \"#RRGGBBAA\".")
        .template field<&Graphic::raycastTarget>("Whether the widget takes pointer presses.");
}

// Reads the onClick array into the button, replacing the bindings it had. The shape of the JSON is
// checked at once, while targets and operations wait for the deferred step. The error returns use
// the comma operator: the message is assigned first, then false is returned. An empty array is
// valid and leaves the button without bindings.
bool readBindings(Button& button, const Json& j, BindContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array of {target, operation, argument}", false;
    button.onClick.clear();
    // Sized once, before the loop, because the deferred steps keep pointers to these elements.
    // Growing or replacing the list before they have run would leave those pointers dangling.
    button.onClick.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        // Prefixes each message with the position of the binding, counted from 0: the second one
        // reports as "[1]: ".
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!b.is_object() || !b.contains("operation") || !b["operation"].is_string())
            return err = at + "a binding needs an \"operation\" name", false;
        // A misspelt key such as "arg" is reported here instead of being silently ignored.
        for (auto& [key, value] : b.items())
            if (key != "target" && key != "operation" && key != "argument")
                return err = at + "unknown key \"" + key + "\"", false;
        ButtonBinding& binding = button.onClick[i];
        binding.operation = b["operation"].get<std::string>();
        if (b.contains("argument")) {
            const Json& a = b["argument"];
            // The integer test has to come before the general number test, which accepts integers
            // as well. So 3 is stored as an int and 3.5 as a float, and the operation is later
            // checked against that type. A null, array or object is refused.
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
        // The path and the prefix are copied because they are locals of this pass of the loop. The
        // context is held by reference, so it must outlive the deferred call, and so must the
        // button that owns the slot.
        ctx.later([slot, path, at, &ctx](std::string& e) {
            GameObject* o = ctx.resolveObject(path);
            if (!o) return e = at + "button target: no object at \"" + path + "\"", false;
            slot->target = o;
            // Every component of the load exists now: a binding that would call nothing (a
            // misspelt operation, an argument the operation cannot take) is a content error.
            std::string why;
            const MessageResult fit =
                o->checkMessage(slot->operation, MessageArgument::fromAny(slot->argument), &why);
            // Two failures are told apart: no component knows the operation's name, or the name
            // was found but nothing would accept the call, in which case the reason from
            // checkMessage is passed on.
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

// The strings are the names content is written with, so changing one breaks the files that use it,
// whereas a C++ member can be renamed freely as long as its string stays.
void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas")
        .field<&Canvas::referenceResolution>(
            "Screen size in pixels the layout was authored for: [width, height].")
        .field<&Canvas::screenMatchMode>(
            "\"expand\" keeps the whole reference rect on any screen, \"shrink\" covers the "
            "screen with it, \"matchWidthOrHeight\" blends by matchWidthOrHeight.")
        .field<&Canvas::matchWidthOrHeight>(
            "0 scales the interface with the screen width, 1 with its height.")
        .field<&Canvas::sortingOrder>("Higher canvases draw over lower ones.");

    // The anchors' span and sizeDelta add up per axis. In a parent 800 wide, anchors 0 and 1 with
    // a sizeDelta of -20 give a width of 780; with both anchors at 0.5 the span is 0 and a
    // sizeDelta of 100 gives 100.
    registry.add<RectTransform>("RectTransform")
        .field<&RectTransform::anchorMin>("Lower-left anchor as fractions of the parent rect.")
        .field<&RectTransform::anchorMax>("Upper-right anchor as fractions of the parent rect.")
        .field<&RectTransform::pivot>(
            "Point of the rect the position places, as fractions of its size.")
        .field<&RectTransform::anchoredPosition>(
            "Position of the pivot from the anchors, in canvas units.")
        .field<&RectTransform::sizeDelta>(
            "Size added to the anchors' span; with equal anchors, the rect's size.");

    // The builder is kept in a variable here, and for Image below, so that addGraphicFields can
    // add the shared fields before the type's own.
    auto text = registry.add<Text>("Text");
    addGraphicFields(text);
    text.field<&Text::text>("The label's text (UTF-8).")
        .field<&Text::fontSize>("Font size in canvas units when best fit is off.")
        .field<&Text::alignment>("Where the text sits in its rect.")
        .field<&Text::bestFit>("Use the largest size from minSize to maxSize that fits.")
        .field<&Text::minSize>("Smallest size best fit may use.")
        .field<&Text::maxSize>("Largest size best fit may use.")
        .field<&Text::wrap>("Wrap lines at the rect's width.")
        .field<&Text::lineSpacing>("Line height as a multiple of the font's.");

    auto image = registry.add<Image>("Image");
    addGraphicFields(image);
    image.field<&Image::sprite>("Sprite resource name under Sprites/; empty draws the colour.")
        .field<&Image::type>("\"simple\" draws the whole sprite, \"filled\" the fill amount of it.")
        .field<&Image::fillMethod>("How a filled image fills.")
        .field<&Image::fillOrigin>("Where filling starts (0 left/bottom, 1 right/top...).")
        .field<&Image::fillClockwise>("Direction of a radial fill.")
        .field<&Image::preserveAspect>("Keep the sprite's proportions.")
        .field("fillAmount",
               std::function<bool(Image&, const Json&, BindContext&, std::string&)>(
                   [](Image& i, const Json& j, BindContext&, std::string& err) {
                       // Whole numbers pass as well as fractions. The range is not checked here;
                       // the number goes to the setter as it is.
                       if (!j.is_number()) return err = "expected a number from 0 to 1", false;
                       i.setFillAmount(j.get<float>());
                       return true;
                   }),
               "Part of a filled image shown, from 0 to 1.");

    registry.add<FocusScope>("FocusScope")
        .field<&FocusScope::highlightColor>(
            "Colour the control that the arrows, the d-pad and Enter/A work on is drawn toward "
            "while the panel is shown; alpha is how far, 0 to 1.")
        .field<&FocusScope::keepFocus>(
            "When the focused control is hidden, the first shown control takes the focus at once "
            "(replies that change under the player's hand); false when left out.");

    registry.add<JoystickView>("JoystickView")
        .field<&JoystickView::stick>(
            "Path of the on-screen stick drawn here; the widget's rect becomes its touch area.")
        .field<&JoystickView::knob>("Path of the knob widget, moved with the finger.");

    // The content path may be missing because ScrollView::onCreate then takes the RectTransform of
    // child 0. Vertical anchors, pivot and position authored on the shown rows do not last: layout
    // overwrites them every frame and uses just their height, sizeDelta.y.
    registry.add<ScrollView>("ScrollView")
        .field<&ScrollView::content>(
            "Path of the rect holding the rows (stacked from the top); child 0 when left out.")
        .field<&ScrollView::spacing>("Canvas units between two rows.")
        .field<&ScrollView::wheelStep>("Canvas units one mouse-wheel step scrolls.")
        .field<&ScrollView::handle>(
            "Path of a scroll handle, placed down its parent's height; shown only while the rows "
            "do not all fit.");

    registry.add<Slider>("Slider")
        .field<&Slider::minValue>("Value at the start of the slider.")
        .field<&Slider::maxValue>("Value at the end of the slider.")
        .field<&Slider::wholeNumbers>("Round the value to whole numbers.")
        .field<&Slider::interactable>("Whether the pointer can drag it.")
        .field<&Slider::direction>("Which way the value grows.")
        .field<&Slider::fillRect>("Path of the rect stretched from the start to the value.")
        .field<&Slider::handleRect>("Path of the rect placed at the value.")
        .field("value",
               std::function<bool(Slider&, const Json&, BindContext&, std::string&)>(
                   [](Slider& s, const Json& j, BindContext&, std::string& err) {
                       // Strings are refused, even those that spell a number.
                       if (!j.is_number()) return err = "expected a number", false;
                       // Clamping uses the range as it stands at this moment. With the default
                       // range of 0 to 1, a value of 30 read before a maxValue of 100 would be
                       // stored as 1. Loading raises no onValueChanged, and a fill or handle not
                       // bound yet is skipped by updateVisuals and placed in onEnable.
                       s.setValueWithoutNotify(j.get<float>());
                       return true;
                   }),
               "Starting value; authored after minValue and maxValue so it is clamped to them.");

    // Needs a Text on the same object; without one, or without a slider, its lateUpdate writes
    // nothing.
    registry.add<SliderPercent>("SliderPercent")
        .field<&SliderPercent::slider>(
            "Path of the slider whose value the text label on this object shows as a percentage.");

    registry.add<Toggle>("Toggle")
        .field<&Toggle::interactable>("Whether a click flips it.")
        .field<&Toggle::graphic>("Path of the check mark shown while on.")
        .field("isOn",
               std::function<bool(Toggle&, const Json&, BindContext&, std::string&)>(
                   [](Toggle& t, const Json& j, BindContext&, std::string& err) {
                       // The numbers 0 and 1 are refused too, since just JSON booleans count.
                       if (!j.is_boolean()) return err = "expected true or false", false;
                       // Set without the event, so listeners do not take loading for a click. A
                       // toggle that leaves this field out starts on.
                       t.setIsOnWithoutNotify(j.get<bool>());
                       return true;
                   }),
               "Starting state.");

    registry.add<Button>("Button")
        .field<&Button::interactable>("Whether clicks reach the bindings.")
        .field("onClick",
               std::function<bool(Button&, const Json&, BindContext&, std::string&)>(readBindings),
               "Operations a click calls: [{\"target\": path, \"operation\": name, \"argument\": "
               "value}].")
        .field<&Button::targetGraphic>(
            "Path of the graphic the state colours tint; the button's own graphics when left out.")
        .field<&Button::normalColor>("Tint of the button's graphics at rest.")
        .field<&Button::pressedColor>("Tint while pressed.")
        .field<&Button::disabledColor>("Tint while not interactable.");

    // TextMesh is not a Graphic, so it registers its own colour and has no raycastTarget. Both
    // fontSize and characterSize scale the block: doubling one and halving the other keeps about
    // the same size in the world.
    registry.add<TextMesh>("TextMesh")
        .field<&TextMesh::text>("Text shown in the world (UTF-8).")
        .field<&TextMesh::color>("Colour of the text.")
        .field<&TextMesh::fontSize>("Font size in font pixels.")
        .field<&TextMesh::characterSize>("Metres per ten font pixels.")
        .field<&TextMesh::anchor>("Which point of the text block sits on the object.");
}

} // namespace engine
