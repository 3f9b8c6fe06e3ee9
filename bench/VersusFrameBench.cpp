// What a frame of the Versus screen costs on the frame path: the game
// against Master on the virtual clock, the player shooting whenever it can,
// the computer thinking on its own thread. One iteration is one 10 ms frame:
// both sides' rules, the sprites moved and the screen drawn. The counters
// give the median and the 95th percentile of the frame thread's CPU time in
// the frames in which the
// player's board moves (a shot flying, balls bursting and falling, balls
// flying in), beside Strategy's for comparison.
// Run it from anywhere: it plays in the build's pack, in a scratch save folder.

#include "game/AMainWindow.h"
#include "game/Game.h"
#include "main/VirtualRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// The frame thread's own CPU time: the machine's other work does not count,
// nor does the computer's search on its thread, which is off the frame path.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_PlayingFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path start = fs::current_path();
    fs::current_path(PELLORIA_PACK_DIR);
    const ScratchSaves saves(fs::temp_directory_path() / "pelloria-frame-bench");
    RunOptions options;
    options.headless = true;
    options.mode = static_cast<int>(state.range(0));
    options.level = 3;
    options.player = "BENCH";
    GameApp app(options, saves.Folder());
    app.scripted = true;
    {
        VirtualRun run(app);
        if (!app.Create()) {
            state.SkipWithError("no window");
            return;
        }
        run.Pass(9000); // the intro
        auto& screen = static_cast<AMainWindow&>(*app.Screen());
        std::vector<double> busy;
        int shot = 0;
        for (auto _ : state) {
            if (run.Front() != &screen) {
                run.Front()->Close(0); // a result window: the next game
            }
            Game* game = screen.CurrentGame();
            if (game && game->State() == TurnState::kCelebration) {
                screen.CreateGame(AMainWindow::GameStart::kFresh);
            } else if (screen.ReadyToShoot()) {
                // Along the top, so that shots burst now and then and bring rows.
                const int x = 30 + (shot++ * 53) % 520;
                app.Window().OnMouseMove(x, 80);
                app.Window().OnLButtonDown(x, 80);
                app.Window().OnLButtonUp(x, 80);
            }
            game = screen.CurrentGame();
            const bool moving = game && game->Board().View().State() != ViewState::kIdle;
            const double before = ThreadCpuMs();
            run.Pass(10);
            const double ms = ThreadCpuMs() - before;
            if (moving) {
                busy.push_back(ms);
            }
        }
        state.counters["busy_frames"] = static_cast<double>(busy.size());
        state.counters["busy_median_ms"] = Percentile(busy, 0.5);
        state.counters["busy_p95_ms"] = Percentile(busy, 0.95);
        app.Window().OnDestroy();
    }
    fs::current_path(start);
}
// 4 Versus, 0 Strategy; 6000 frames are a minute of play.
BENCHMARK(BM_PlayingFrame)->Arg(4)->Arg(0)->Iterations(6000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pelloria
