#pragma once

#include "packnames/AssetNames.h"

#include <algorithm>

namespace pelloria {

template <std::size_t N>
void LoadTable(std::array<std::unique_ptr<OClip>, N>& table, const char* pattern,
               bool stepEveryTick, std::span<const int> dropped) {
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = RequireClip(assetnames::FileName(pattern, static_cast<int>(i)));
        if (stepEveryTick) {
            StepEveryTick(*table[i]);
        }
        if (std::find(dropped.begin(), dropped.end(), static_cast<int>(i)) != dropped.end()) {
            table[i]->DropPixels();
        }
    }
}

} // namespace pelloria
