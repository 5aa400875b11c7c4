/*
 * Passes argument lists straight to the command-line parser and compares the result with the
 * expected settings or error text. An accepted line yields options; a refused one leaves them
 * empty and fills the error, which is why options are checked before their fields are read. The
 * last test covers the matcher that finds scene names close to a mistyped one. No program is
 * started and the tests share no state, so their order does not matter.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using app::parseCommandLine;

TEST(CommandLine, HeadlessRunWithEveryValueOption) {
    // The seed is joined to its option by an equals sign while the others take a separate
    // argument; both spellings must work.
    auto r = parseCommandLine({"--headless", "--frames", "100", "--scene", "TestScene", "--seed=42",
                               "--data-dir", "/tmp/d", "--language", "Russian"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 100);
    EXPECT_EQ(r.options->scene, "TestScene");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_TRUE(r.options->seedGiven);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->language, "Russian");
}

TEST(CommandLine, HeadlessDefaultsToAFiniteRun) {
    auto r = parseCommandLine({"--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->frames, 600);
    // Without --headless the frame count is -1 rather than 600, so the finite default belongs to
    // headless runs alone.
    EXPECT_EQ(parseCommandLine({})->frames, -1);
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // "ten" is no number, whereas "-3" and "0" are numbers out of range, yet they share one
    // message. A flag given a value is reported whole, as an unknown option.
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "option --frames needs a value"},
             {{"--frames", "ten"}, "bad value \"ten\" for option --frames"},
             {{"--frames", "-3"}, "bad value \"-3\" for option --frames"},
             {{"--width", "0"}, "bad value \"0\" for option --width"},
             {{"--log-level", "loud"}, "bad value \"loud\" for option --log-level"},
             {{"--fly"}, "unknown option \"--fly\""},
             {{"--headless=yes"}, "unknown option \"--headless=yes\""},
             {{"--headless", "--screenshot", "a.png"},
              "--screenshot needs a window to draw in; it cannot be used with --headless"},
         }) {
        auto r = parseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(CommandLine, RunInBackgroundIsAFlag) {
    EXPECT_FALSE(parseCommandLine({})->runInBackground);
    EXPECT_TRUE(parseCommandLine({"--run-in-background"})->runInBackground);
}

TEST(CommandLine, CloseNamesForAMistypedScene) {
    const std::vector<std::string> scenes = {"Loading", "GameScene", "Ondrak", "Showcase"};
    struct Case {
        std::string typed;
        std::vector<std::string> close;
    };
    for (const Case& c : std::vector<Case>{
             {"showcase", {"Showcase"}},   // only the case differs
             {"Showcse", {"Showcase"}},    // a letter missing
             {"GameScnee", {"GameScene"}}, // two letters swapped
             {"Ondrack", {"Ondrak"}},      // a letter too many
             {"Ondra", {"Ondrak"}},        // short names allow one slip
             {"Arena", {}},                // nothing like it
             {"G", {}},                    // a letter is not a guess
         }) {
        // The whole list is compared, so an extra suggestion fails a row just as a missing one
        // does.
        EXPECT_EQ(app::closeNames(c.typed, scenes), c.close) << c.typed;
    }
}
