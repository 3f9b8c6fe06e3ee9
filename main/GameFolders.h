#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pelloria {

// Where the game reads its pack and where it writes.
struct GameFolders {
    std::filesystem::path data;     // clp/, wav/, music/ and PHOTO/
    std::filesystem::path saveRoot; // holds save/
    std::filesystem::path report;   // the folder of Report.html
};

// What the folders are worked out from.
struct FolderClues {
    std::filesystem::path program;                   // the running executable
    std::optional<std::filesystem::path> dataOption; // --data
    std::string home;                                // $HOME
    std::string dataHome;                            // $XDG_DATA_HOME
    std::string stateHome;                           // $XDG_STATE_HOME
};

// The clues of this process: its executable, its environment and `dataOption`.
FolderClues FolderCluesOfThisProcess(std::optional<std::filesystem::path> dataOption);

struct FoundFolders {
    GameFolders folders;
    std::string problem; // one line for standard error; empty when the folders are there
    // For the player, when the saved files are not where they would be looked
    // for (beside a pack that may not be written to); empty otherwise.
    std::string notice;
};

// The pack comes from --data, else from data/ beside the build's bin/, else
// from the installed share/pelloria/. The saved files stay beside a pack the
// player may write to; an installed pack is never written to, and then each
// user gets $XDG_DATA_HOME/pelloria and $XDG_STATE_HOME/pelloria, created
// private (0700) when missing.
FoundFolders FindGameFolders(const FolderClues& clues);

// The catalogues of the pack the program would find without --data, for the
// messages before the command line is read.
std::filesystem::path DefaultLocaleFolder(const FolderClues& clues);

} // namespace pelloria
