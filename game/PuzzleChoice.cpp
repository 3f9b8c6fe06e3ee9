/*
 * Picks the puzzle level to play from the packs found. When the stored choice no longer matches,
 * it falls back to the first readable pack and its first level.
 */
#include "game/PuzzleChoice.h"

#include <algorithm>

namespace pelloria {

std::optional<ChosenPuzzle> ChosenLevel(const std::vector<FoundPack>& packs,
                                        const PuzzleChoice& choice) {
    const auto readable = [](const FoundPack& found) {
        return found.error.empty() && !found.pack.levels.empty();
    };
    auto pack = std::find_if(packs.begin(), packs.end(), [&](const FoundPack& found) {
        return readable(found) && found.file.filename() == choice.packFile;
    });
    if (pack == packs.end()) {
        pack = std::find_if(packs.begin(), packs.end(), readable);
    }
    if (pack == packs.end()) {
        return std::nullopt;
    }
    const std::vector<Level>& levels = pack->pack.levels;
    const bool inPack = choice.index >= 0 && static_cast<std::size_t>(choice.index) < levels.size();
    // The stored index is kept only when its own pack was found and the index is in range. In a
    // fallback pack it restarts at 0: index 7 of a vanished pack becomes level 0 of the first
    // readable one. That level exists because readable packs are never empty.
    const int index = inPack && pack->file.filename() == choice.packFile ? choice.index : 0;
    return ChosenPuzzle{{pack->file.filename().string(), index},
                        {pack->pack.name, index, levels[static_cast<std::size_t>(index)]},
                        &pack->pack};
}

} // namespace pelloria
