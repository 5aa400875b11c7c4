/*
 * Pins how a message, a name with at most one argument, finds the operations it calls. Components
 * bind member functions to names in their constructors, and a send goes through an object's
 * components and calls the operations whose parameter suits the argument. Every operation writes a
 * line into one global list, which has to be cleared before a send is judged, while warnings are
 * captured separately. The first tests cover which components are reached; the later ones cover
 * which argument converts to which parameter, what is logged when none suits, and how a check
 * answers the same question without calling.
 */
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/LogCapture.h"

#include <any>
#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A payload that does not convert to or from a number, so one message name can carry either
// without confusion.
struct Blow {
    int amount = 0;
};

// Lines stand in call order, so comparing with an expected list checks the order of the components
// as well as the values.
std::vector<std::string> gCalls;

class Target : public Component {
public:
    // Binding in the constructor means the operations are in place before the first message can
    // arrive. The tag tells two Targets on one object apart.
    explicit Target(std::string n) : name_(std::move(n)) {
        onMessage("Damage", &Target::Damage);
        onMessage("Open", &Target::Open);
        onMessage("Label", &Target::Label);
    }
    void Damage(Blow b) { gCalls.push_back(name_ + ":damage:" + std::to_string(b.amount)); }
    void Open() { gCalls.push_back(name_ + ":open"); }
    void Label(const std::string& s) { gCalls.push_back(name_ + ":label:" + s); }

private:
    std::string name_;
};

// Shares the name Damage with Target but takes an int, so the argument's type decides which of
// them is called.
class IntOnly : public Component {
public:
    IntOnly() { onMessage("Damage", &IntOnly::Damage); }
    void Damage(int v) { gCalls.push_back("int:" + std::to_string(v)); }
};

} // namespace

TEST(Messages, ReachEveryComponentWithTheOperationInComponentOrder) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("enemy");
    o.addComponent<Target>("first");
    o.addComponent<IntOnly>();
    o.addComponent<Target>("second");
    // IntOnly sits between the two Targets and has a Damage too, but a Blow does not suit its int.
    // It is passed over and the send carries on to the second Target.
    o.sendMessage("Damage", Blow{7});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first:damage:7", "second:damage:7"}));
    gCalls.clear();
    o.sendMessage("Damage", 3); // only the operation taking an int
    EXPECT_EQ(gCalls, (std::vector<std::string>{"int:3"}));
}

TEST(Messages, OperationWithoutArgumentAcceptsAnyMessageOfItsName) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("chest");
    o.addComponent<Target>("t");
    o.sendMessage("Open");
    // Open takes nothing, so the 5 is dropped and does not make the call unsuitable.
    o.sendMessage("Open", 5);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"t:open", "t:open"}));
}

TEST(Messages, UnknownNameIsNotAnErrorAndStringLiteralsArriveAsStrings) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("o");
    o.addComponent<Target>("t");
    o.sendMessage("NobodyListens", 1);
    o.sendMessage("Label", "gate");
    // Here the argument is already wrapped, as when its type is known only at run time; it reaches
    // the same operation as the literal.
    o.sendMessageAny("Label", std::any(std::string("any")));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"t:label:gate", "t:label:any"}));
}

TEST(Messages, DisabledComponentsStillReceive) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("o");
    // Switching a component off stops its frame hooks, but a send does not look at that state.
    o.addComponent<Target>("t").setEnabled(false);
    o.sendMessage("Open");
    EXPECT_EQ(gCalls.size(), 1u);
}

// ---- what an argument reaches ------------------------------------------------------------------

namespace {

enum class Element { fire, ice, electricity };
// Has no table of names, unlike Element; its values serve as arguments of the wrong enum.
enum class Unnamed { a, b };

} // namespace

// The names stand in the order of the enumerators, so index 2 is electricity in both; a new
// element needs its name at the same place. The specialisation has to be declared before anything
// uses the names of Element, or the general template would be instantiated first.
template <>
struct engine::EnumNames<Element> {
    static constexpr std::array<std::string_view, 3> names = {"fire", "ice", "electricity"};
};

namespace {

// Has no operations of its own: it is passed as an argument.
class Enemy : public Component {};

// Has one operation per kind of parameter, each under its own name, so a send tries exactly one
// conversion.
class Probe : public Component {
public:
    Probe() {
        onMessage("Int", &Probe::Int);
        onMessage("Float", &Probe::Float);
        onMessage("Bool", &Probe::Bool);
        // The message name need not match the member's. A member called Element would hide the
        // enum inside this class.
        onMessage("Element", &Probe::TakeElement);
        onMessage("Text", &Probe::Text);
        onMessage("View", &Probe::View);
        onMessage("Object", &Probe::Object);
        onMessage("MaybeObject", &Probe::MaybeObject);
        onMessage("Enemy", &Probe::TakeEnemy);
        onMessage("AnyComponent", &Probe::AnyComponent);
        onMessage("EnemyRef", &Probe::EnemyRef);
        onMessage("Answer", &Probe::Answer);
        onMessage("Peek", &Probe::Peek);
    }
    void Int(int v) { gCalls.push_back("int:" + std::to_string(v)); }
    void Float(float v) {
        char b[32];
        // %g drops trailing zeros, so 3 is written as float:3, where std::to_string would give
        // 3.000000.
        std::snprintf(b, sizeof b, "float:%g", v);
        gCalls.push_back(b);
    }
    void Bool(bool v) { gCalls.push_back(v ? "bool:true" : "bool:false"); }
    void TakeElement(Element e) { gCalls.push_back("element:" + std::string(enumName(e))); }
    void Text(const std::string& s) { gCalls.push_back("text:" + s); }
    // The text is copied during the call, because a view is valid just as long as the sender's
    // characters are.
    void View(std::string_view s) { gCalls.push_back("view:" + std::string(s)); }
    // A reference cannot be empty, so a null object does not suit this one, while the pointer
    // version below accepts it and records null.
    void Object(GameObject& o) { gCalls.push_back("object:" + o.name()); }
    void MaybeObject(GameObject* o) { gCalls.push_back("maybe:" + (o ? o->name() : "null")); }
    void TakeEnemy(const Enemy& e) { gCalls.push_back("enemy:" + e.gameObject().name()); }
    // Takes the base class, so a component of any derived class suits it.
    void AnyComponent(Component& c) { gCalls.push_back("component:" + c.gameObject().name()); }
    void EnemyRef(Ref<Enemy> e) { gCalls.push_back(e ? "enemyref:set" : "enemyref:null"); }
    // Operations that answer, or that only look, are operations all the same.
    bool Answer(int v) { return gCalls.push_back("answer:" + std::to_string(v)), true; }
    // Takes no argument, so the 6 sent to it in the table is dropped.
    void Peek() const { gCalls.push_back("peek"); }
};

} // namespace

TEST(MessageArguments, ReachOperationsTheySuitAndWarnWhenTheySuitNone) {
    World world;
    // The objects passed as arguments live in this outer world, so the references captured by the
    // table stay valid while each case builds and drops a world of its own.
    GameObject& knight = world.createObject("knight");
    Enemy& enemy = knight.addComponent<Enemy>();
    Probe& otherComponent = knight.addComponent<Probe>();
    // A null that still carries the type GameObject*, which a bare nullptr would not.
    GameObject* none = nullptr;

    struct Case {
        const char* what;
        // The receiver is a parameter because every case gets a new one.
        std::function<void(GameObject&)> send;
        std::string called; // empty: nothing called, and a warning
    };
    // Numbers convert when nothing is lost: 2.0 arrives as 2, but 2.5 does not suit an int, 1LL <<
    // 40 is beyond a 32-bit int and 1e300 is beyond a float. A bool takes 0 and 1 but not 2. An
    // enum takes a value or a name from its table, but not another enum, even though Unnamed::b
    // has the value 1. Text is not parsed, so "3" does not suit an int, and an object does not
    // stand in for its component.
    const std::vector<Case> cases = {
        {"int to int", [](GameObject& o) { o.sendMessage("Int", 3); }, "int:3"},
        {"whole float to int", [](GameObject& o) { o.sendMessage("Int", 2.0f); }, "int:2"},
        {"fractional float to int", [](GameObject& o) { o.sendMessage("Int", 2.5f); }, ""},
        {"bool to int", [](GameObject& o) { o.sendMessage("Int", true); }, "int:1"},
        {"enum to int", [](GameObject& o) { o.sendMessage("Int", Element::ice); }, "int:1"},
        {"long beyond int", [](GameObject& o) { o.sendMessage("Int", 1LL << 40); }, ""},
        {"none to int", [](GameObject& o) { o.sendMessage("Int"); }, ""},
        {"string to int", [](GameObject& o) { o.sendMessage("Int", "3"); }, ""},
        {"int to float", [](GameObject& o) { o.sendMessage("Float", 3); }, "float:3"},
        {"double to float", [](GameObject& o) { o.sendMessage("Float", 0.25); }, "float:0.25"},
        {"float beyond float", [](GameObject& o) { o.sendMessage("Float", 1e300); }, ""},
        {"none to float", [](GameObject& o) { o.sendMessage("Float"); }, ""},
        {"int 1 to bool", [](GameObject& o) { o.sendMessage("Bool", 1); }, "bool:true"},
        {"float 0 to bool", [](GameObject& o) { o.sendMessage("Bool", 0.0f); }, "bool:false"},
        {"int 2 to bool", [](GameObject& o) { o.sendMessage("Bool", 2); }, ""},
        {"int to enum", [](GameObject& o) { o.sendMessage("Element", 2); }, "element:electricity"},
        {"int beyond enum", [](GameObject& o) { o.sendMessage("Element", 99); }, ""},
        {"name to enum", [](GameObject& o) { o.sendMessage("Element", "ice"); }, "element:ice"},
        {"unknown name to enum", [](GameObject& o) { o.sendMessage("Element", "lava"); }, ""},
        {"other enum to enum", [](GameObject& o) { o.sendMessage("Element", Unnamed::b); }, ""},
        {"enum to enum", [](GameObject& o) { o.sendMessage("Element", Element::fire); },
         "element:fire"},
        {"literal to string", [](GameObject& o) { o.sendMessage("Text", "gate"); }, "text:gate"},
        {"view to string", [](GameObject& o) { o.sendMessage("Text", std::string_view("door")); },
         "text:door"},
        {"literal to view", [](GameObject& o) { o.sendMessage("View", "hall"); }, "view:hall"},
        {"int to string", [](GameObject& o) { o.sendMessage("Text", 4); }, ""},
        {"object to object", [&](GameObject& o) { o.sendMessage("Object", knight); },
         "object:knight"},
        {"pointer to object", [&](GameObject& o) { o.sendMessage("Object", &knight); },
         "object:knight"},
        {"ref to pointer", [&](GameObject& o) { o.sendMessage("MaybeObject", Ref(knight)); },
         "maybe:knight"},
        {"null to pointer", [&](GameObject& o) { o.sendMessage("MaybeObject", none); },
         "maybe:null"},
        {"null to object", [&](GameObject& o) { o.sendMessage("Object", none); }, ""},
        {"component to its class", [&](GameObject& o) { o.sendMessage("Enemy", enemy); },
         "enemy:knight"},
        {"component to a base class", [&](GameObject& o) { o.sendMessage("AnyComponent", &enemy); },
         "component:knight"},
        {"component to another class",
         [&](GameObject& o) { o.sendMessage("Enemy", otherComponent); }, ""},
        {"component ref to ref", [&](GameObject& o) { o.sendMessage("EnemyRef", Ref(enemy)); },
         "enemyref:set"},
        {"object to component", [&](GameObject& o) { o.sendMessage("Enemy", knight); }, ""},
        {"int to an operation that answers", [](GameObject& o) { o.sendMessage("Answer", 6); },
         "answer:6"},
        {"int to a const operation", [](GameObject& o) { o.sendMessage("Peek", 6); }, "peek"},
        {"int to object", [](GameObject& o) { o.sendMessage("Object", 1); }, ""},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        // A miss is told once per object and operation, so with one shared receiver the second
        // unsuitable argument for Int would log nothing and its case would fail.
        World scratch;
        GameObject& o = scratch.createObject("probe");
        o.addComponent<Probe>();
        // Capturing starts after the setup, so the lines counted below come from the two sends
        // alone.
        testsupport::LogCapture log;
        c.send(o);
        c.send(o); // the second miss is not told again
        if (c.called.empty()) {
            // The streamed text is evaluated only on failure, when the list has an entry for
            // front() to read.
            EXPECT_TRUE(gCalls.empty()) << c.what << ": " << gCalls.front();
            // Has to stop the test on a wrong count, since the next check reads the first line.
            ASSERT_EQ(log.lines.size(), 1u) << c.what;
            EXPECT_NE(log.lines[0].text.find("\"probe\""), std::string::npos) << log.lines[0].text;
        } else {
            // Both sends call, so the expected line appears twice.
            EXPECT_EQ(gCalls, (std::vector<std::string>{c.called, c.called})) << c.what;
            EXPECT_TRUE(log.lines.empty()) << c.what << ": " << log.lines[0].text;
        }
    }
}

TEST(MessageArguments, AMissIsToldOncePerObjectAndOperation) {
    gCalls.clear();
    World world;
    GameObject& a = world.createObject("a");
    a.addComponent<Probe>();
    GameObject& b = world.createObject("b");
    b.addComponent<Probe>();
    testsupport::LogCapture log;
    // Three rounds repeat the same three misses: Int and Float on a, and Int on b. The same
    // operation on another object counts as a new miss, so three lines are logged, in the order of
    // the first round.
    for (int i = 0; i < 3; ++i) {
        a.sendMessage("Int", 0.5f);
        a.sendMessage("Float", "x");
        b.sendMessage("Int", 0.5f);
        a.sendMessage("Misspelt", 1); // nobody has it: not an error for a plain message
    }
    ASSERT_EQ(log.lines.size(), 3u);
    // The line names the object, the message, the argument with its value and the signature it
    // failed to suit.
    EXPECT_NE(
        log.lines[0].text.find("\"a\": message \"Int\" called nothing: the float 0.5 does not "
                               "suit Probe::Int(int)"),
        std::string::npos)
        << log.lines[0].text;
    EXPECT_NE(log.lines[2].text.find("\"b\""), std::string::npos);
    // Zero operations means that nobody has the name; an unsuitable argument also calls nothing
    // but counts the operations it met.
    EXPECT_EQ(a.sendMessage("Misspelt").operations, 0u);
    // An earlier miss silences later warnings, not the operation: a suitable argument still gets
    // through.
    EXPECT_EQ(a.sendMessage("Int", 1).called, 1u);
}

TEST(MessageArguments, CheckingTellsWithoutCalling) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("o");
    o.addComponent<Probe>();
    // The name is made a std::string explicitly, because std::any would hold a bare literal as a
    // const char*.
    const std::any five = 5, half = 0.5f, name = std::string("fire");
    std::string why;
    EXPECT_EQ(o.checkMessage("Float", MessageArgument::fromAny(five)).called, 1u);
    EXPECT_EQ(o.checkMessage("Element", MessageArgument::fromAny(name)).called, 1u);
    const MessageResult miss = o.checkMessage("Int", MessageArgument::fromAny(half), &why);
    // One operation has the name and none would be called, which is how a caller tells a bad
    // argument from a bad name.
    EXPECT_EQ(miss.operations, 1u);
    EXPECT_EQ(miss.called, 0u);
    // The reason comes without the object and message names that the logged warning puts in front
    // of it.
    EXPECT_EQ(why, "the float 0.5 does not suit Probe::Int(int)");
    EXPECT_EQ(o.checkMessage("Nobody", MessageArgument()).operations, 0u);
    // Covers all the checks above, including the two that found a suitable operation.
    EXPECT_TRUE(gCalls.empty());
}
