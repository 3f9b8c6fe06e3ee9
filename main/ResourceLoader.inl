#pragma once

#include "assets/AssetNames.h"

namespace pelloria {

template <std::size_t N>
void LoadTable(std::array<std::unique_ptr<OClip>, N>& table, const char* pattern,
               bool stepEveryTick) {
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = RequireClip(assetnames::FileName(pattern, static_cast<int>(i)));
        if (stepEveryTick) {
            StepEveryTick(*table[i]);
        }
    }
}

} // namespace pelloria
