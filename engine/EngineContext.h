#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace pelloria {

class OEngine;
class ParticleEffects;

// The rhythm of the background sparkles, one for every dialog.
struct AmbientClock {
    int rate = 1;
    int rateTimer = 0;
    int rateThreshold = 0;
    int sparkleTimer = 0;
    int sparkleThreshold = 0;
};

// What the window objects of one main window share: which of them is active,
// the particle manager that bursts their buttons and sparkles behind them,
// the sparkles' rhythm, and the drift that carries particles sideways. The
// main window owns it; window objects reach it through their main window.
struct EngineContext {
    OEngine* activeWindow = nullptr;
    ParticleEffects* particles = nullptr; // the game's manager, not owned; may be null
    double horizontalDrift = 0.0;         // changed now and then by the dialogs
    AmbientClock ambient;
    // Window objects closed lately, and when (the clock's milliseconds) their
    // panels go unless they open again first.
    struct PanelDrop {
        OEngine* window;
        std::uint32_t at;
    };
    std::vector<PanelDrop> panelDrops;

    // Decoration only: a generator of its own, so that the game's sequence
    // (which replays and tests rely on) is left alone.
    int DecorationRandom() { return static_cast<int>(decoration_() % 32768); }

private:
    std::minstd_rand decoration_{20261212};
};

} // namespace pelloria
