#pragma once

#include <cstdio>
#include <string>

namespace pelloria {

// A numbered file of the pack, from its name pattern in packnames/AssetNames.h.
inline std::string PackFile(const char* pattern, int number) {
    char path[64];
    std::snprintf(path, sizeof path, pattern, number);
    return path;
}

} // namespace pelloria
