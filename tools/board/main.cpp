/*
 * Any argument other than --help or -h exits with status 2; with no arguments the board driver
 * runs on standard input and output.
 */
#include "tools/board/BoardDriver.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << pelloria::kBoardDriverHelp;
            return 0;
        }
        std::cerr << "pelloria-board: unknown argument '" << argv[i] << "'; see --help\n";
        return 2;
    }
    return pelloria::RunBoardDriver(std::cin, std::cout);
}
