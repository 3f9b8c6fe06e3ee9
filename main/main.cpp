// Pelloria's entry point: reads the command line, checks every file it
// names before anything is touched, and runs the game on screen or on the
// headless runner's virtual clock.

#include "engine/DebugLog.h"
#include "game/DailyChallenge.h"
#include "game/SeedSource.h"
#include "main/ClickScript.h"
#include "main/CommandLine.h"
#include "main/GameApp.h"
#include "main/GameFolders.h"
#include "main/GameStats.h"
#include "main/HeadlessRunner.h"
#include "main/VerifyRecording.h"
#include "main/VersusRunner.h"
#ifdef PELLORIA_ONLINE
#include "main/OnlinePlayer.h"
#endif
#include "platform/AudioDevice.h"
#include "platform/FolderLock.h"
#include "platform/PlatformWindow.h"
#include "platform/Translate.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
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

// A folder, a pipe or a device named for a file: opening a pipe would wait
// for a writer for ever. Empty when `path` is a plain file or not there (the
// readers say so themselves).
std::string NotAPlainFile(const char* option, const std::filesystem::path& path) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::regular ||
        type == std::filesystem::file_type::not_found) {
        return {};
    }
    return Format(Tr("%s: '%s' is not a plain file"), option, path.string().c_str());
}

// Checks the files named on the command line; empty when all is well.
std::string CheckFiles(RunOptions& run, ClickScript& script) {
    std::error_code error;
    if (run.dataDir && !std::filesystem::is_directory(*run.dataDir, error)) {
        return Format(Tr("--data: '%s' is not a folder"), run.dataDir->c_str());
    }
    const std::pair<const char*, const std::optional<std::filesystem::path>*> named[] = {
        {"--clicks", &run.clicks}, {"--replay", &run.replay}, {"--statdump", &run.statdump}};
    for (const auto& [option, path] : named) {
        if (*path) {
            if (std::string problem = NotAPlainFile(option, **path); !problem.empty()) {
                return problem;
            }
        }
    }
    if (run.clicks) {
        std::string problem;
        if (!LoadClickScript(*run.clicks, script, problem)) {
            return Format(Tr("--clicks: %s"), problem.c_str());
        }
    }
    if (run.replay) {
        std::ifstream file(*run.replay, std::ios::binary);
        if (!file) {
            return Format(Tr("--replay: cannot read '%s'"), run.replay->c_str());
        }
        run.replay = Absolute(*run.replay);
    }
    if (run.statdump) {
        run.statdump = Absolute(*run.statdump);
        std::ofstream probe(*run.statdump, std::ios::app);
        if (!probe) {
            return Format(Tr("--statdump: cannot write '%s'"), run.statdump->c_str());
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Pictures (a panel is half a megabyte) get pages of their own, given
    // back when they go: the allocator would otherwise raise the threshold
    // at the first one freed and keep later ones in its heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Until a player's options say otherwise, the desktop's language.
    SetLanguage(DefaultLocaleFolder(FolderCluesOfThisProcess(std::nullopt)), "");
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
    if (run.versus) {
        // Only the rules and the players: no window, no pack, no saved files.
        return RunVersusMatches(*ParseContestant((*run.versus)[0]),
                                *ParseContestant((*run.versus)[1]), run.games, run.seed,
                                run.statdump);
    }
    if (run.online && run.headless) {
#ifdef PELLORIA_ONLINE
        // Only the rules, the players and the network: no window and no pack; the one file kept
        // in the player's folder is the match's record.
        const FoundFolders found = FindGameFolders(FolderCluesOfThisProcess(run.dataDir));
        if (!found.problem.empty()) {
            std::fprintf(
                stderr, "pelloria: %s\n",
                Format(Tr("the match's record will not be kept: %s"), found.problem.c_str())
                    .c_str());
        }
        return PlayOnline({*run.online, *run.match, *ParseContestant(run.as.value_or("expert")),
                           run.player.value_or("Player"),
                           run.statdump ? std::optional(Absolute(*run.statdump)) : std::nullopt,
                           run.players.value_or(2),
                           found.problem.empty() ? std::optional(found.folders.saveRoot / "save")
                                                 : std::nullopt});
#else
        return Refuse(Tr("this build has no online Versus"));
#endif
    }
    if (run.verify) {
        // Only the rules: no window, no pack, no saved files.
        if (std::string problem = NotAPlainFile("--verify", *run.verify); !problem.empty()) {
            return Refuse(problem);
        }
        return VerifyRecording(*run.verify, run.statdump ? std::optional(Absolute(*run.statdump))
                                                         : std::nullopt);
    }
    ClickScript script;
    if (const std::string problem = CheckFiles(run, script); !problem.empty()) {
        return Refuse(problem);
    }
    // Like the paths of the command line, the frames folder and the test gamepad's commands are
    // taken from where the program started.
    for (const char* name : {"PELLORIA_FRAMES_DIR", "PELLORIA_VIRTUAL_PAD"}) {
        if (const char* path = std::getenv(name); path && *path) {
            setenv(name, Absolute(path).c_str(), 1);
        }
    }
    const FoundFolders found = FindGameFolders(FolderCluesOfThisProcess(run.dataDir));
    if (!found.problem.empty()) {
        return Refuse(found.problem);
    }
    // One copy of the game per save folder: a second one would overwrite the first one's
    // players and scores with its own when it ends.
    FolderLock saveLock;
    const std::filesystem::path saveFolder = found.folders.saveRoot / "save";
    if (saveLock.Take(saveFolder) == FolderLock::Result::kHeldElsewhere) {
        const std::string message = Format(Tr("Pelloria is already running with the saved games "
                                              "in '%s'. Go on playing there, or close it first."),
                                           saveFolder.string().c_str());
        if (run.headless) {
            std::fprintf(stderr, "pelloria: %s\n", message.c_str());
        } else {
            // The running game comes back, also when it was hidden with no
            // taskbar to bring it back from.
            FolderLock::ShowHolder(saveFolder);
            PlatformWindow::MessageBox("Pelloria", message);
        }
        return 1;
    }
    // The pack is read by paths relative to its folder; what is written goes by absolute paths.
    std::error_code error;
    std::filesystem::current_path(found.folders.data, error);
    if (error) {
        return Refuse(Format(Tr("cannot enter '%s'"), found.folders.data.c_str()));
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
    if (!found.notice.empty()) {
        app.notices.push_back(found.notice);
    }
    if (!run.headless) {
        // A recording named on the command line (or opened from the desktop) is watched in
        // the window at the game's pace, then the game closes.
        std::optional<HeadlessRunner> watcher;
        if (run.replay) {
            watcher.emplace(app, ClickScript{}, run.statdump, false);
            watcher->WatchRecording(*run.replay, false);
            app.onScreenReady = [&watcher](GameScreen& screen) { watcher->Attach(screen); };
        } else if (run.statdump && !run.online) {
            app.onScreenReady = [&run](GameScreen& screen) {
                WriteStatsFromWindow(screen, *run.statdump);
            };
        }
        // A player gets a board of their own at each launch; scripted clicks
        // and the real-window tests, which know the first board's colours,
        // keep the fixed start.
        const char* fixed = std::getenv("PELLORIA_FIXED_SEED");
        if (!run.clicks && (!fixed || !*fixed || *fixed == '0')) {
            DrawOfflineSeedsWith(SystemEntropySeed);
        }
        if (!app.Create()) {
            return 1;
        }
        app.Window().ShowAndUpdate();
        return watcher ? watcher->RunInWindow() : app.Run();
    }
    if (run.daily && run.mode) {
        // The scripted game is a fresh one: it takes the day's seed.
        OfferGameSeed(DailyGameSeed(*ParseDay(*run.daily), *run.mode));
    }
    HeadlessRunner runner(app, std::move(script), run.statdump);
    app.scripted = run.clicks.has_value() || run.replay.has_value();
    const char* resumes = std::getenv("PELLORIA_SCRIPT_RESUMES");
    app.scriptResumes = run.clicks && resumes && *resumes && *resumes != '0';
    if (run.replay) {
        runner.WatchRecording(*run.replay, run.timedemo);
    }
    app.onScreenReady = [&runner](GameScreen& screen) { runner.Attach(screen); };
    if (!app.Create()) {
        return 1;
    }
    return runner.Run();
}
