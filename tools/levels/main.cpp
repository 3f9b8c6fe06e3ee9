/*
 * Turns off C stdio syncing, passes the arguments after the program name to RunLevelsTool, and
 * returns its status.
 */
#include "tools/levels/LevelsTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return pelloria::RunLevelsTool(args, std::cout, std::cerr);
}
