#pragma once

#include "field/FieldGeometry.h"
#include "game/RecordingFormat.h"
#include "game/TurnModel.h"
#include "platform/GameRandom.h"

#include <cstdint>
#include <vector>

// A game played to its end on the rules and recorded as the game records it:
// the colours its seed gives, each click before it is shot. Shared by the
// tests and the result server's load benchmark.

namespace pelloria::testing {

struct PlayedRecording {
    std::vector<std::uint8_t> bytes;
    int shown = 0; // the total the game showed
    bool ended = false;
};

// A Strategy game on Easy Ride whose clicks come from a generator of their
// own. With `mostShots` 0, only the board and the first balls.
inline PlayedRecording RecordStrategyGame(std::uint32_t seed,
                                          int version = RecordingVersionFor(kStrategy),
                                          int mostShots = 3000, GameSeed origin = {}) {
    PlayedRecording game;
    origin.seed = seed;
    AppendHeader(game.bytes, {kEasyRide, kStrategy, version, false, origin});
    GameRandomState colours(seed);
    TurnModel::Hooks hooks;
    hooks.randomColour = [&](int n) {
        const int value = n == 0 ? 0 : colours.Next() % n;
        AppendColour(game.bytes, static_cast<std::uint16_t>(value));
        return value;
    };
    TurnModel model(kStrategy, kEasyRide, hooks);
    model.Start(0, 0, 0);
    GameRandomState aim(seed ^ 0x9E3779B9u);
    model.Settle();
    for (int shot = 0; shot < mostShots && !model.Ended(); ++shot) {
        ClickRecord click{kFieldLeft + 20 + aim.Next() % 520, kFieldTop + 20 + aim.Next() % 200};
        // Mostly at the lowest ball of the launcher's colour, so that the game scores.
        const auto& cells = model.Board().Cells();
        const bool aimed = aim.Next() % 4 != 0;
        for (int cell = static_cast<int>(cells.size()) - 1; aimed && cell >= 0; --cell) {
            if (cells[static_cast<std::size_t>(cell)] == model.Launcher()) {
                const CellPoint at = NominalPosition(cell % kColumns, cell / kColumns);
                click = {at.x + kBallSize / 2, at.y + kBallSize / 2};
                break;
            }
        }
        AppendClick(game.bytes, click);
        model.Shoot(click.x, click.y);
        model.Settle();
    }
    game.ended = model.Ended();
    game.shown = model.Score() + model.Bonus();
    return game;
}

} // namespace pelloria::testing
