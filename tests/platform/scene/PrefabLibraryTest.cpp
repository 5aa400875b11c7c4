/*
 * Builds objects from a prefab file into a test world and checks their pose, the order in which
 * they come alive, reuse of the parsed file and cleanup after a failure. The fixture writes the
 * Chest prefab before each test; instantiate() reads it on first use, keeps it and makes the
 * objects from it. The probe components write their creation, enabling and updates to a shared
 * journal, whose exact sequence is what several tests compare.
 */
#include "platform/resources/Resources.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scenetest;

namespace {

// The root points at its child and the child back at its parent, so neither path can be resolved
// until both objects exist. The position 9, 9, 9 differs from the poses the tests pass in, which
// shows whether the authored or the given one was used.
constexpr const char* kChest = R"({
  "name": "Chest",
  "transform": {"position": [9, 9, 9]},
  "components": [{"type": "TestProbe", "fields": {"label": "chest", "target": "Lid"}}],
  "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]},
                "components": [{"type": "TestProbe", "fields": {"label": "lid", "partner": ".."}}]}]
})";

class Prefabs : public ::testing::Test {
protected:
    // The journal is shared by all tests, so lines from an earlier one have to go first.
    void SetUp() override {
        journal.clear();
        content.write("Prefabs/Props/Chest.json", kChest);
    }
    TempContent content;
    SceneWorld w;
};

} // namespace

TEST_F(Prefabs, InstantiateUnderAParentAtAWorldPoseWithEveryComponentCreatedFirst) {
    GameObject& room = w.world.createObject("Room");
    // The room is moved and turned so that a pose wrongly taken as local would land somewhere
    // other than 12, 0, 3.
    room.transform().setLocalPosition({10, 0, 0});
    room.transform().setLocalEulerAngles({0, 90, 0});

    auto chest = w.prefabs.instantiate("Props/Chest", &room, {12, 0, 3}, Quat::euler(0, 180, 0));
    ASSERT_TRUE(chest) << chest.error();
    GameObject* root = chest.value();
    EXPECT_EQ(root->parent(), &room);
    EXPECT_TRUE(nearlyEqual(root->transform().position(), {12, 0, 3}));
    // A yaw of 180 degrees turns forward from 0, 0, 1 to 0, 0, -1, whatever the room's own 90. The
    // lid sits straight above the root, so that turn leaves it at 12, 1, 3.
    EXPECT_TRUE(nearlyEqual(root->transform().forward(), {0, 0, -1}));
    GameObject* lid = root->findChild("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_TRUE(nearlyEqual(lid->transform().position(), {12, 1, 3}));
    // Both components are created, with their references resolved, before either is enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"create chest ->Lid", "create lid =>chest",
                                                 "enable chest", "enable lid"}));
}

TEST_F(Prefabs, WithoutAPoseTheRootKeepsItsAuthoredPlaceUnderTheParent) {
    GameObject& room = w.world.createObject("Room");
    room.transform().setLocalPosition({1, 0, 0});
    auto chest = w.prefabs.instantiate("Props/Chest", &room);
    ASSERT_TRUE(chest);
    EXPECT_TRUE(nearlyEqual(chest.value()->transform().localPosition(), {9, 9, 9}));
    // The authored 9, 9, 9 is local to the room at 1, 0, 0, hence 10, 9, 9 in the world.
    EXPECT_TRUE(nearlyEqual(chest.value()->transform().position(), {10, 9, 9}));
}

TEST_F(Prefabs, ReadOnceThenBuiltFromTheKeptCopy) {
    ASSERT_TRUE(w.prefabs.instantiate("Props/Chest"));
    EXPECT_TRUE(w.prefabs.isLoaded("Props/Chest"));
    // With the file gone, the second instance can come only from the kept copy.
    content.remove("Prefabs/Props/Chest.json");
    auto second = w.prefabs.instantiate("Props/Chest");
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(w.world.roots().size(), 2u);
    // Each instance resolves its own paths.
    auto* probe = second.value()->getComponent<TestProbe>();
    EXPECT_EQ(probe->target.get(), second.value()->findChild("Lid"));

    // Clearing drops that copy, so the next call needs the file again and fails.
    w.prefabs.clear();
    EXPECT_FALSE(w.prefabs.instantiate("Props/Chest"));
}

TEST_F(Prefabs, AFailedInstanceLeavesTheParentAsItWas) {
    // The expected position, 2:81, counts the spaces that indent the second line of this text, so
    // re-indenting it changes the column.
    content.write("Prefabs/Broken.json",
                  R"({"name": "Broken", "children": [{"name": "Ok"}, {"name": "Bad",
                      "components": [{"type": "TestProbe", "fields": {"target": "/Broken/None"}}]}]})");
    GameObject& room = w.world.createObject("Room");
    LogCapture log(engine::LogLevel::error);
    auto broken = w.prefabs.instantiate("Broken", &room, {}, {});
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("Prefabs/Broken.json:2:81: Broken/Bad: component \"TestProbe\": "
                                  "field \"target\": no object at \"/Broken/None\""),
              std::string::npos)
        << broken.error();
    // One fault gives one error line, although it is also returned to the caller.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(room.childCount(), 0u);
    // The path fails to resolve before the probe reports its creation, so nothing came alive. The
    // valid child "Ok" is discarded along with the rest.
    EXPECT_TRUE(journal.empty());
}

TEST_F(Prefabs, InstantiatedFromAComponentDuringAFrame) {
    // A component spawning in its update: the spawn comes alive at once and runs from the next
    // frame on.
    class Spawner : public Component {
    public:
        void update() override {
            if (done) return;
            // Set before spawning, so the later frames in this test do not spawn again.
            done = true;
            auto r = world().system<PrefabLibrary>()->instantiate("Props/Chest", &gameObject(),
                                                                  {0, 0, 0}, Quat{});
            ok = r.ok();
            // Comes after the create and enable lines in the journal, which shows that both happen
            // inside instantiate().
            journal.push_back("spawned");
        }
        bool done = false;
        bool ok = false;
    };
    auto& spawner = w.world.createObject("Spawner").addComponent<Spawner>();
    w.world.step(0.01f);
    EXPECT_TRUE(spawner.ok);
    // No "update chest" appears: objects spawned during a frame are not updated in that same
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"create chest ->Lid", "create lid =>chest",
                                                 "enable chest", "enable lid", "spawned"}));
    journal.clear();
    w.world.step(0.01f);
    // The spawner writes nothing on this frame, so the first line is the chest's first update.
    EXPECT_EQ(journal.front(), "update chest");
}
