// The order of one frame, which every game component relies on: physics steps, then every
// update, then the routines, then every late update, then what was destroyed goes; and starts
// that switch on more objects chain within the frame.

#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes each call it gets, and each step of the routine it runs, into the journal.
class Stage : public Component {
public:
    Stage(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void start() override { log("start"); }
    void fixedUpdate() override { log("fixed"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDestroy() override { log("destroy"); }

    Routine EveryFrame() {
        while (true) {
            co_await WaitFrame{};
            log("routine");
        }
    }
    Routine After(float seconds) {
        co_await WaitSeconds{seconds};
        log("timed");
    }
    void log(const char* what) { journal_->push_back(tag_ + ":" + what); }

private:
    Journal* journal_;
    std::string tag_;
};

// Switches the next object of the chain on from its start().
class Link : public Component {
public:
    Link(Journal* journal, GameObject* next, int index)
        : journal_(journal), next_(next), index_(index) {}
    void start() override {
        journal_->push_back("start " + std::to_string(index_));
        if (next_) next_->setActive(true);
    }
    void update() override { journal_->push_back("update " + std::to_string(index_)); }

private:
    Journal* journal_;
    GameObject* next_;
    int index_;
};

// In its update, adds a component to another object and starts a routine.
class Spawner : public Component {
public:
    Spawner(Journal* journal, GameObject* target) : journal_(journal), target_(target) {}
    void update() override {
        if (done_) return;
        done_ = true;
        auto& late = target_->addComponent<Stage>(journal_, "new");
        late.startRoutine(late.EveryFrame());
    }

private:
    Journal* journal_;
    GameObject* target_;
    bool done_ = false;
};

} // namespace

TEST(FrameOrder, UpdatesThenRoutinesThenLateUpdatesThenDestruction) {
    Journal j;
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    Stage& sa = a.addComponent<Stage>(&j, "a");
    Stage& sb = b.addComponent<Stage>(&j, "b");
    world.step(0.001f); // both start
    sa.startRoutine(sa.EveryFrame());
    sb.startRoutine(sb.EveryFrame());
    sb.startRoutine(sb.After(0.02f));
    world.destroy(b);
    j.clear();

    world.step(0.03f); // one physics step, and the timed routine comes due
    EXPECT_EQ(j, (Journal{"a:fixed", "b:fixed", "a:update", "b:update", "a:routine", "b:routine",
                          "b:timed", "a:late", "b:late", "b:destroy"}));
    j.clear();
    world.step(0.001f);
    EXPECT_EQ(j, (Journal{"a:update", "a:routine", "a:late"}));
}

TEST(FrameOrder, StartsThatSwitchOnMoreObjectsChainBeforeTheFirstUpdate) {
    Journal j;
    World world;
    constexpr int kLinks = 10;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kLinks; ++i) {
        objects.push_back(&world.createObject("link " + std::to_string(i)));
        if (i > 0) objects.back()->setActive(false);
    }
    for (int i = 0; i < kLinks; ++i)
        objects[i]->addComponent<Link>(&j, i + 1 < kLinks ? objects[i + 1] : nullptr, i);
    world.step(0.01f);
    Journal expected;
    for (int i = 0; i < kLinks; ++i)
        expected.push_back("start " + std::to_string(i));
    for (int i = 0; i < kLinks; ++i)
        expected.push_back("update " + std::to_string(i));
    EXPECT_EQ(j, expected);
}

TEST(FrameOrder, WhatAnUpdateAddsWaitsForTheNextFrame) {
    Journal j;
    World world;
    GameObject& target = world.createObject("target");
    world.createObject("spawner").addComponent<Spawner>(&j, &target);
    world.step(0.005f); // frames shorter than a physics step
    // Enabled now, but not yet started: no late update and no routine step this frame.
    EXPECT_EQ(j, Journal{});
    world.step(0.005f);
    EXPECT_EQ(j, (Journal{"new:start", "new:update", "new:routine", "new:late"}));
}
