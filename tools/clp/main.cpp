/*
 * Hands the arguments after the program name to RunClpTool and returns its status.
 */
#include "tools/clp/ClpTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return pelloria::RunClpTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr);
}
