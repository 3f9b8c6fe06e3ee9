// Pelloria's entry point: reads the command line, checks every file it
// names before anything is touched, and runs the game on screen or on the
// headless runner's virtual clock.

#include "engine/DebugLog.h"
#include "main/ClickScript.h"
#include "main/CommandLine.h"
#include "main/GameApp.h"
#include "main/GameFolders.h"
#include "main/GameStats.h"
#include "main/HeadlessRunner.h"
#include "platform/AudioDevice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace pelloria;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "pelloria: %s\n", message.c_str());
    return 2;
}

// Paths on the command line are taken from where the program was started.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

// Checks the files named on the command line; empty when all is well.
std::string CheckFiles(RunOptions& run, ClickScript& script) {
    std::error_code error;
    if (run.dataDir && !std::filesystem::is_directory(*run.dataDir, error)) {
        return "--data: '" + run.dataDir->string() + "' is not a folder";
    }
    if (run.clicks) {
        std::string problem;
        if (!LoadClickScript(*run.clicks, script, problem)) {
            return "--clicks: " + problem;
        }
    }
    if (run.replay) {
        std::ifstream file(*run.replay, std::ios::binary);
        if (!file) {
            return "--replay: cannot read '" + run.replay->string() + "'";
        }
        run.replay = Absolute(*run.replay);
    }
    if (run.statdump) {
        run.statdump = Absolute(*run.statdump);
        std::ofstream probe(*run.statdump, std::ios::app);
        if (!probe) {
            return "--statdump: cannot write '" + run.statdump->string() + "'";
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        return Refuse(parsed.error);
    }
    RunOptions& run = parsed.options;
    if (run.help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    ClickScript script;
    if (const std::string problem = CheckFiles(run, script); !problem.empty()) {
        return Refuse(problem);
    }
    // Like the paths of the command line, the frames folder is taken from where the program
    // started.
    if (const char* frames = std::getenv("PELLORIA_FRAMES_DIR"); frames && *frames) {
        setenv("PELLORIA_FRAMES_DIR", Absolute(frames).c_str(), 1);
    }
    const FoundFolders found = FindGameFolders(FolderCluesOfThisProcess(run.dataDir));
    if (!found.problem.empty()) {
        return Refuse(found.problem);
    }
    // The pack is read by paths relative to its folder; what is written goes by absolute paths.
    std::error_code error;
    std::filesystem::current_path(found.folders.data, error);
    if (error) {
        return Refuse("cannot enter '" + found.folders.data.string() + "'");
    }
    DebugLog::PlaceReport(found.folders.report / "Report.html");
    DebugLog::Instance(); // the report is begun when the game starts

    if (run.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
        AudioDevice::Instance().OpenAsync();
    }
    GameApp app(run, found.folders.saveRoot);
    if (!run.headless) {
        if (run.statdump) {
            app.onScreenReady = [&run](AMainWindow& screen) {
                WriteStatsFromWindow(screen, *run.statdump);
            };
        }
        if (!app.Create()) {
            return 1;
        }
        app.Window().ShowAndUpdate();
        return app.Run();
    }
    HeadlessRunner runner(app, std::move(script), run.statdump);
    app.scripted = run.clicks.has_value() || run.replay.has_value();
    if (run.replay) {
        runner.WatchRecording(*run.replay, run.timedemo);
    }
    app.onScreenReady = [&runner](AMainWindow& screen) { runner.Attach(screen); };
    if (!app.Create()) {
        return 1;
    }
    return runner.Run();
}
