/*
 * Connects the process's arguments, standard streams and exit status to run.
 */
#include "tools/dungeon-save/SaveTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starts past argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return savetool::run(args, std::cin, std::cout, std::cerr);
}
