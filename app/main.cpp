/*
 * Turns the command line into one action and an exit code: 2 when parsing fails, 0 after printing
 * help or version text, otherwise whatever the content check or the game returns. Help wins over
 * version, and both win over the content check.
 */
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/GameApp.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.options) {
        std::fputs(app::mistakeText(parsed.error).c_str(), stderr);
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(app::versionText().c_str());
        return 0;
    }
    if (options.checkContent) return app::checkContent(options, DUNGEON_CONTENT_DIR, std::cout);
    app::GameApp game(options, DUNGEON_CONTENT_DIR);
    return game.run();
}
