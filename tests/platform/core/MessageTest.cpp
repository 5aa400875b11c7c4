#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Blow {
    int amount = 0;
};

std::vector<std::string> gCalls;

class Target : public Component {
public:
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
    o.sendMessageAny("Label", std::any(std::string("any")));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"t:label:gate", "t:label:any"}));
}

TEST(Messages, DisabledComponentsStillReceive) {
    gCalls.clear();
    World world;
    GameObject& o = world.createObject("o");
    o.addComponent<Target>("t").setEnabled(false);
    o.sendMessage("Open");
    EXPECT_EQ(gCalls.size(), 1u);
}
