/*
 * Works out, on a POSIX system, the folder of the game's pack and the folders for saved files and
 * the report. The clues come from /proc/self/exe and the environment. FindGameFolders looks for
 * the pack in --data, then data/ beside the build, then the installed share/pelloria, and
 * canonicalises the result. The saved files stay in a pack folder that is not installed and can be
 * written. Otherwise they go under the XDG data and state bases, created owner-only.
 */
#include "main/GameFolders.h"
#include "platform/Translate.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelloria {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGameName = "pelloria";

// A folder counts as a pack when it has a clp/ directory; any error counts as no.
bool HoldsPack(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "clp", error);
}

// If canonicalisation fails, the purely lexical form is used, so a result always comes back.
fs::path Canonical(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// For example, /usr/bin/pelloria gives /usr/share/pelloria.
fs::path InstalledPack(const FolderClues& clues) {
    return clues.program.parent_path().parent_path() / "share" / kGameName;
}

// For example, /home/a/build/bin/pelloria gives /home/a/build/data.
fs::path BuildPack(const FolderClues& clues) {
    return clues.program.parent_path().parent_path() / "data";
}

// Writing needs write and search permission on the folder and on an existing save/. When save/ is
// absent, only the folder is checked.
bool Writable(const fs::path& folder) {
    std::error_code error;
    const fs::path save = folder / "save";
    if (fs::exists(save, error) && ::access(save.c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A base folder from the environment: an absolute $XDG_... or the default under the home.
std::optional<fs::path> UserBase(const std::string& fromEnvironment, const std::string& home,
                                 const fs::path& underHome) {
    // A relative XDG value is ignored, so the home default is used. For example, HOME=/home/a with
    // no XDG_DATA_HOME gives /home/a/.local/share.
    if (!fromEnvironment.empty() && fs::path(fromEnvironment).is_absolute()) {
        return fs::path(fromEnvironment);
    }
    if (home.empty() || !fs::path(home).is_absolute()) {
        return std::nullopt;
    }
    return fs::path(home) / underHome;
}

// Creates every missing part of `folder` readable by its owner alone.
std::string CreatePrivate(const fs::path& folder) {
    fs::path built;
    // Each part is built one step at a time, so every missing parent is made with the same mode.
    // Parts that already exist keep their own modes.
    for (const fs::path& part : folder) {
        built /= part;
        struct stat status {};
        if (::stat(built.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                return Format(Tr("'%s' is not a folder"), built.c_str());
            }
            continue;
        }
        // EEXIST is accepted, so a folder made by another process after the stat does not fail.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            return Format(Tr("cannot create '%s': %s"), built.c_str(), std::strerror(errno));
        }
    }
    return {};
}

std::string HomeOfThisUser() {
    // An empty HOME is treated as unset, and the password entry is used instead.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

FolderClues FolderCluesOfThisProcess(std::optional<fs::path> dataOption) {
    FolderClues clues;
    std::error_code error;
    // If the link cannot be read, program is left empty.
    clues.program = fs::read_symlink("/proc/self/exe", error);
    clues.dataOption = std::move(dataOption);
    clues.home = HomeOfThisUser();
    clues.dataHome = Environment("XDG_DATA_HOME");
    clues.stateHome = Environment("XDG_STATE_HOME");
    return clues;
}

FoundFolders FindGameFolders(const FolderClues& clues) {
    FoundFolders found;
    GameFolders& folders = found.folders;
    if (clues.dataOption) {
        folders.data = *clues.dataOption;
    } else if (HoldsPack(BuildPack(clues))) {
        folders.data = BuildPack(clues);
    } else if (HoldsPack(InstalledPack(clues))) {
        folders.data = InstalledPack(clues);
    } else {
        found.problem =
            Format(Tr("the game's files are in neither '%s' nor '%s'; name them with --data DIR"),
                   BuildPack(clues).c_str(), InstalledPack(clues).c_str());
        return found;
    }
    // Canonicalising lets the installed-pack test match a path written with links or "..".
    folders.data = Canonical(folders.data);
    // Also an installed pack named with --data by a program from elsewhere.
    const bool installed =
        folders.data == Canonical(InstalledPack(clues)) ||
        (folders.data.filename() == kGameName && folders.data.parent_path().filename() == "share");
    if (!installed && Writable(folders.data)) {
        // All three folders are the pack itself.
        folders.saveRoot = folders.report = folders.data;
        return found;
    }
    const auto dataBase = UserBase(clues.dataHome, clues.home, fs::path(".local") / "share");
    const auto stateBase = UserBase(clues.stateHome, clues.home, fs::path(".local") / "state");
    // Both bases are needed: the saved files go under one and the report under the other.
    if (!dataBase || !stateBase) {
        found.problem = Tr("no home folder to keep the saved files in (set HOME or XDG_DATA_HOME)");
        return found;
    }
    folders.saveRoot = *dataBase / kGameName;
    folders.report = *stateBase / kGameName;
    // The player is told only when a pack that is not installed could not be written; an installed
    // pack is expected to move the saves.
    if (!installed) {
        found.notice = "The games cannot be saved in '" + (folders.data / "save").string() +
                       "' (it may not be written to): they are saved in '" +
                       (folders.saveRoot / "save").string() + "' instead.";
    }
    // The first folder that cannot be made stops the search with its problem.
    for (const fs::path& folder : {folders.saveRoot / "save", folders.report}) {
        if (std::string problem = CreatePrivate(folder); !problem.empty()) {
            found.problem = Format(Tr("saved files: %s"), problem.c_str());
            return found;
        }
    }
    return found;
}

std::filesystem::path DefaultLocaleFolder(const FolderClues& clues) {
    const fs::path built = BuildPack(clues) / "locale";
    std::error_code error;
    // Only the build's folder is checked; otherwise the installed path is returned without
    // checking it.
    return fs::is_directory(built, error) ? built : InstalledPack(clues) / "locale";
}

} // namespace pelloria
