#pragma once
// The command line of the `dungeon` program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;   // -1: until the player quits (windowed) or 600 frames (headless)
    std::string scene; // empty: the loading scene, build index 0
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;    // empty: the user's data folder
    std::string contentDir; // empty: the content folder next to the program, or the build's
    std::string language;   // overrides the system language
    std::string screenshot; // write the last frame to this PNG file
    std::string logLevel = "info";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool bloom = true;
    // Keep stepping the world while the window is minimised or in the background; by default
    // the game pauses there, as a phone does with an app it sends to the background.
    bool runInBackground = false;
    // The built-in bot plays (headless only) until `until` happens or `maxMinutes` of game time
    // have passed; empty `until`: play for the whole time.
    bool autoplay = false;
    std::string until; // "quest1", "cycle2" or "arena1"
    double maxMinutes = 60;
    bool listComponents = false;
    bool checkContent = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<Options> options;
    const Options* operator->() const { return &*options; }
    std::string error; // set when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();
std::string versionText();
// What the program prints for a mistake on the command line: the mistake and where help is, not
// the whole usage, so the mistake stays in view.
std::string mistakeText(const std::string& error);
// The candidates a mistyped name was probably meant to be (same letters in another case, or a
// few letters off), closest first; empty when none is close.
std::vector<std::string> closeNames(const std::string& name,
                                    const std::vector<std::string>& candidates);

} // namespace app
