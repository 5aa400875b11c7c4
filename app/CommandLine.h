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
    bool listComponents = false;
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

} // namespace app
