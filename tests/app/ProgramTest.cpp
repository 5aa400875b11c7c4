// The dungeon program as a player starts it: its exit code and what it prints, for mistakes on
// the command line, content and data folders it cannot use, and a machine with no display.

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::Outcome;

// Every test here starts the built program through this helper, passing arguments, environment
// settings and perhaps a signal, then judges the run by the returned exit code and by how often a
// phrase occurs in the output. Across the cases 0 is a finished run, 2 a mistake in what was
// typed, and 1 a well-formed request that could not be carried out. The signal stays 0 for runs
// that end by themselves.
Outcome runProgram(const std::vector<std::string>& args,
                   std::map<std::string, std::string> env = {}, int signal = 0) {
    return testsupport::runProgram(DUNGEON_PROGRAM, args, std::move(env), signal);
}

// GoogleTest builds a new fixture for each test, so folders are not shared between tests, but the
// cases looped over inside one test use the same one. data() only names a path; nothing in the
// fixture creates it.
class ProgramTest : public ::testing::Test {
protected:
    std::string data() const { return (dir / "data").string(); }
    testsupport::TempDir dir{"program"};
};

} // namespace

TEST_F(ProgramTest, CommandLineMistakesExitWithTwoAndOneLineOfHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string shot = (dir / "shot.png").string();
    for (const Case& c : std::vector<Case>{
             {{"--fly"}, "dungeon: unknown option \"--fly\"\n"},
             {{"--frames", "ten"}, "dungeon: bad value \"ten\" for option --frames\n"},
             {{"--headless", "--screenshot", shot, "--data-dir", data()},
              "--screenshot needs a window"},
         }) {
        SCOPED_TRACE(c.args[0]);
        Outcome run = runProgram(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.count(c.says), 1) << run.output;
        // Newlines are counted over the whole output, so an extra log line before the mistake is
        // reported would fail this too.
        EXPECT_EQ(run.count("\n"), 2) << run.output; // the mistake and where to find help
        EXPECT_EQ(run.count("dungeon --help"), 1) << run.output;
    }
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(ProgramTest, SceneNamesAreCheckedBeforeTheGameStarts) {
    // A small content folder of our own: one scene with a file, one the list names ahead of it.
    fs::path content = dir / "content";
    dir.write("content/Scenes/BuildList.json", R"({"scenes": ["Cellar", "Tower"]})");
    dir.write("content/Scenes/Cellar.json", R"({"objects": []})");
    struct Case {
        std::string scene;
        int code;
        std::string says;
    };
    // "celar" is one letter short of "Cellar" and earns a suggestion, while "Dungeon" is close to
    // neither name and gets the full list. "Tower" is a valid name, second in a list counted from
    // 0, hence build index 1 and exit code 1 instead of 2.
    for (const Case& c : std::vector<Case>{
             {"Cellar", 0, "headless run ended after 2 frames"},
             {"celar", 2, "there is no scene \"celar\"; did you mean \"Cellar\"?"},
             {"Dungeon", 2, "there is no scene \"Dungeon\" (the scenes are \"Cellar\", \"Tower\")"},
             {"Tower", 1,
              "scene \"Tower\" (build index 1) is in the build list but its file Scenes/Tower.json "
              "does not exist yet"},
         }) {
        SCOPED_TRACE(c.scene);
        Outcome run = runProgram({"--headless", "--frames", "2", "--scene", c.scene, "--content",
                                  content.string(), "--data-dir", data()});
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_EQ(run.count(c.says), 1) << run.output;
    }
}

TEST_F(ProgramTest, ADataFolderThatCannotBeUsedIsReportedOnce) {
    dir.write("taken", "a file where the folder should be");
    Outcome run =
        runProgram({"--headless", "--frames", "2", "--data-dir", (dir / "taken").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.count("Not a directory"), 1) << run.output;
}

TEST_F(ProgramTest, AWindowedStartWithNoDisplayFailsAtOncePointingToHeadless) {
    // Blanking these variables keeps a desktop session, or a video driver chosen for the test run,
    // from giving the program a window.
    Outcome run = runProgram({"--frames", "3", "--data-dir", data()},
                             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.count("no display"), 1) << run.output;
    EXPECT_EQ(run.count("--headless"), 1) << run.output;
    EXPECT_EQ(run.count("scene: loaded"), 0) << run.output; // nothing was loaded first
    EXPECT_EQ(run.count("window 1280x720"), 0) << run.output;
}

TEST_F(ProgramTest, AScreenshotRunReportsTheFramesItRan) {
    const std::string shot = (dir / "shot.png").string();
    // A screenshot is refused with --headless, so SDL's offscreen driver supplies the window
    // without a display.
    Outcome run = runProgram({"--scene", "Showcase", "--frames", "4", "--width", "160", "--height",
                              "90", "--screenshot", shot, "--data-dir", data()},
                             {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.code, 0) << run.output;
    // The comma ends the number: "frames: 40," would not match.
    EXPECT_EQ(run.count("frames: 4,"), 1) << run.output;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ProgramTest, SigtermEndsAHeadlessRunAsAQuitDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        // The frame count must outlast the signal: even at 10000 frames a second it would take
        // nearly three hours.
        Outcome run = runProgram({"--headless", "--scene", "Showcase", "--frames", "100000000",
                                  "--log-level", "info", "--data-dir", data()},
                                 {{"SDL_AUDIODRIVER", "dummy"}}, signal);
        EXPECT_EQ(run.code, 0) << signal << run.output;
        EXPECT_EQ(run.count("headless run ended after"), 1) << run.output;
    }
}
