// Scene loading checks the operations that buttons and animation events name against the
// operations the target's components registered: a call that could never happen is a content
// error of the scene, told with the file and the place.

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiComponents.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;
using namespace scenetest;

namespace {

// A door that opens, takes blows and can be told which way to swing.
class Gate : public Component {
public:
    // Registering in the constructor makes the operations known as soon as the component exists.
    // The method pointer carries the parameter type, which is what arguments are checked against
    // and what messages show, as in Gate::Damage(int).
    Gate() {
        onMessage("Open", &Gate::Open);
        onMessage("Damage", &Gate::Damage);
        onMessage("Swing", &Gate::Swing);
    }
    void Open() { journal.push_back("open"); }
    void Damage(int amount) { journal.push_back("damage " + std::to_string(amount)); }
    // The cast drops the decimals that std::to_string would print for a float, so 90 degrees reads
    // "swing 90".
    void Swing(float degrees) { journal.push_back("swing " + std::to_string(int(degrees))); }
};

// The %s is a plain marker that knight() replaces; the text is never used as a printf format. The
// events belong to "attack", which is the state the messages name.
const char* kKnight = R"({"states": [{"name": "idle", "length": 1.0, "loop": true},
  {"name": "attack", "length": 1.0, "events": [%s]}]})";

std::string knight(const std::string& events) {
    std::string text = kKnight;
    return text.replace(text.find("%s"), 2, events);
}

// The bindings must be a whole JSON array, brackets included, since they become the value of
// onClick. Door and Menu are both roots, so targets are written "/Door" and "/Menu", while the
// button itself is reported as Menu/Play.
std::string buttonScene(const std::string& bindings) {
    return R"({"objects": [{"name": "Door", "components": [{"type": "Gate"}]},
      {"name": "Menu", "children": [{"name": "Play", "components": [
        {"type": "Button", "fields": {"onClick": )" +
           bindings + "}}]}]}]}";
}

// The Animator sits on the same object as the Gate component, whose operations its events are
// checked against. The object is nested under Hall so that the expected place, Hall/Gate, shows
// the full path.
const char* kAnimatedGate = R"({"objects": [{"name": "Hall", "children": [{"name": "Gate",
  "components": [{"type": "Gate"},
                 {"type": "Animator", "fields": {"controller": "Knight"}}]}]}]})";

struct Case {
    const char* name;
    // Path below the content folder, then the text to write there. Leaving Knight.json out makes
    // the missing controller case.
    std::map<std::string, std::string> files;
    std::vector<std::string> expected; // parts of the message; none: the scene loads
};

// The table fixes which arguments suit. A whole number passes between int and float in both
// directions: 2.0 suits Damage(int) and 90 suits Swing(float). 1.5 does not suit an int, nor does
// a string, and an operation with a parameter needs an argument. Open takes none, yet an event
// that gives it an int still loads. Where a good binding precedes the bad one, the message must
// carry the bad one's index, [1].
const Case kCases[] = {
    {"ButtonsThatReachTheirOperationsLoad",
     {{"Scenes/Room.json", buttonScene(R"([{"target": "/Door", "operation": "Open"},
                       {"target": "/Door", "operation": "Damage", "argument": 2.0},
                       {"target": "/Door", "operation": "Swing", "argument": 90}])")}},
     {}},
    {"ButtonWithAMisspeltOperation",
     {{"Scenes/Room.json", buttonScene(R"([{"target": "/Door", "operation": "Opne"}])")}},
     {"Scenes/Room.json:", "Menu/Play: component \"Button\": field \"onClick\": [0]: ",
      "no component of \"/Door\" has the operation \"Opne\""}},
    {"ButtonWhoseArgumentTheOperationCannotTake",
     {{"Scenes/Room.json", buttonScene(R"([{"target": "/Door", "operation": "Open"},
                       {"target": "/Door", "operation": "Damage", "argument": "hard"}])")}},
     {"field \"onClick\": [1]: \"Damage\": the string \"hard\" does not suit Gate::Damage(int)"}},
    {"ButtonWithoutTheArgumentTheOperationNeeds",
     {{"Scenes/Room.json", buttonScene(R"([{"target": "/Door", "operation": "Damage"}])")}},
     {"[0]: \"Damage\": no argument does not suit Gate::Damage(int)"}},
    {"ButtonOnAnObjectWithoutTheOperation",
     {{"Scenes/Room.json", buttonScene(R"([{"target": "/Menu", "operation": "Open"}])")}},
     {"no component of \"/Menu\" has the operation \"Open\""}},
    {"EventsThatReachTheirOperationsLoad",
     {{"Scenes/Room.json", kAnimatedGate},
      {"Animations/Knight.json", knight(R"({"time": 0.2, "function": "Damage", "float": 3.0},
                 {"time": 0.4, "function": "Swing", "int": 45},
                 {"time": 0.6, "function": "Open", "int": 1})")}},
     {}},
    {"EventWithAMisspeltOperation",
     {{"Scenes/Room.json", kAnimatedGate},
      {"Animations/Knight.json", knight(R"({"time": 0.4, "function": "Damag", "int": 3})")}},
     {"Scenes/Room.json:", "Hall/Gate: component \"Animator\": field \"controller\": ",
      "Animations/Knight.json: state \"attack\": event \"Damag\" at 0.4 s: no component of "
      "\"Gate\" has that operation"}},
    {"EventWhoseArgumentTheOperationCannotTake",
     {{"Scenes/Room.json", kAnimatedGate},
      {"Animations/Knight.json", knight(R"({"time": 0.5, "function": "Damage", "float": 1.5})")}},
     {"event \"Damage\" at 0.5 s: the float 1.5 does not suit Gate::Damage(int)"}},
    {"EventWithoutTheArgumentTheOperationNeeds",
     {{"Scenes/Room.json", kAnimatedGate},
      {"Animations/Knight.json", knight(R"({"time": 0.5, "function": "Swing"})")}},
     {"event \"Swing\" at 0.5 s: no argument does not suit Gate::Swing(float)"}},
    {"AnimatorWithAMissingController",
     {{"Scenes/Room.json", kAnimatedGate}},
     {"field \"controller\": no usable controller \"Knight\""}},
};

// GoogleTest finds this through the namespace of Case, so it has to stay beside the struct;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SceneCallChecks : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(SceneCallChecks, TellTheFileAndPlaceOfACallThatCouldNeverHappen) {
    const Case& c = GetParam();
    journal.clear();
    TempContent content;
    for (const auto& [file, text] : c.files)
        content.write(file, text);
    // Cases write different controllers under the one name "Knight", so a cached one from an
    // earlier case would hide this case's file or its absence.
    AnimatorController::clearCache();
    SceneWorld w;
    AnimationSystem::install(w.world);
    // The scene names component types by string, so they are registered before it is loaded.
    w.registry.add<Gate>("Gate");
    registerUiComponents(w.registry);
    registerAnimComponents(w.registry);

    auto result = SceneLoader::loadAdditive(w.world, w.prefabs, "Room");
    // Cleared again before the assertions, which may return early, so that a controller from this
    // temporary folder does not reach a later test.
    AnimatorController::clearCache();

    if (c.expected.empty()) {
        ASSERT_TRUE(result) << result.error();
        return;
    }
    ASSERT_FALSE(result);
    // The parts are searched for separately, so their order in the message is not checked.
    for (const std::string& part : c.expected)
        EXPECT_NE(result.error().find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << result.error();
    // The world was empty before the load, so zero shows that a failed load leaves no half-built
    // objects.
    EXPECT_EQ(w.world.objectCount(), 0u);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Content, SceneCallChecks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's tests run under the prefix Content/, so this plain test does not share a suite with
// them.
TEST(SceneCallChecks, ACheckedButtonStillCallsWithTheConvertedArgument) {
    journal.clear();
    TempContent content;
    content.write("Scenes/Room.json",
                  buttonScene(R"([{"target": "/Door", "operation": "Damage", "argument": 2.0},
                                  {"target": "/Door", "operation": "Swing", "argument": 90}])"));
    SceneWorld w;
    w.registry.add<Gate>("Gate");
    registerUiComponents(w.registry);
    auto result = SceneLoader::loadAdditive(w.world, w.prefabs, "Room");
    ASSERT_TRUE(result) << result.error();
    // The loaded roots come in file order: Door is 0 and Menu is 1.
    GameObject* play = result.value()[1]->findChild("Play");
    ASSERT_TRUE(play);
    play->getComponent<Button>()->click();
    // The journal is read right after the click, so both calls run inside it, in the order
    // authored. The 2.0 has become the int 2, and the 90 went through a float.
    EXPECT_EQ(journal, (std::vector<std::string>{"damage 2", "swing 90"}));
}
