/*
 * Checks how FindGameFolders chooses the data, save and report folders from its clues: where the
 * program lives, an optional --data folder, the home folder and the XDG data and state values.
 * Each test builds its own scratch tree in SetUp, changes single fields of the clues that
 * Installed() returns, and calls FindGameFolders. It then checks the folders it returns, its
 * notice or problem text, and what was made on disk. A pack beside a build keeps every folder
 * inside the pack, while an installed or unwritable pack sends the writing into the home.
 */
#include "main/GameFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a build tree (build/bin, build/data) and an installed
// tree (usr/bin, usr/share/pelloria), each holding a pack, and an empty home.
class GameFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder distinct for each test and each
        // concurrent run, so parallel runs of the suite neither share nor delete each other's
        // trees.
        root_ = fs::temp_directory_path() /
                ("pelloria-folders-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run with the same pid and test name left behind, so every
        // test starts from exactly the tree built below.
        fs::remove_all(root_);
        for (const fs::path& pack : {BuildData(), InstalledData()}) {
            // A clp folder is made inside each data folder as its pack contents, and
            // create_directories makes root_, build and usr/share along the way; the bin folders
            // named in the clues are never created.
            fs::create_directories(pack / "clp");
        }
        fs::create_directories(Home());
    }
    void TearDown() override {
        // Some tests lower permissions below the root; adding owner rights to the root first lets
        // remove_all go into it.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    fs::path BuildData() const { return root_ / "build" / "data"; }
    fs::path InstalledData() const { return root_ / "usr" / "share" / "pelloria"; }
    fs::path Home() const { return root_ / "home"; }

    // The installed program under usr/bin, with no --data option, the scratch home and empty XDG
    // data and state values; tests change single fields of a copy.
    FolderClues Installed() const {
        return {root_ / "usr" / "bin" / "pelloria", std::nullopt, Home().string(), "", ""};
    }

    // The permission bits alone, compared with owner_all to check that folders made in the home
    // are open to their owner only.
    static fs::perms Mode(const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::mask;
    }

    fs::path root_;
};

TEST_F(GameFoldersTest, TheBuildKeepsEverythingBesideItsPack) {
    FolderClues clues = Installed();
    clues.program = root_ / "build" / "bin" / "pelloria";
    const FoundFolders found = FindGameFolders(clues);
    // With the program in build/bin beside build/data, save and report stay in the data folder,
    // and nothing is written into the home.
    ASSERT_EQ(found.problem, "");
    EXPECT_EQ(found.folders.data, BuildData());
    EXPECT_EQ(found.folders.saveRoot, BuildData());
    EXPECT_EQ(found.folders.report, BuildData());
    EXPECT_TRUE(fs::is_empty(Home()));
}

TEST_F(GameFoldersTest, AnInstalledPackSendsTheWritingToTheUsersHome) {
    // Whether found beside the program or named with --data, by the installed program or one
    // from a build, and even when it could be written.
    const fs::path buildProgram = root_ / "build" / "bin" / "pelloria";
    const struct {
        fs::path program;
        std::optional<fs::path> option;
    } cases[] = {{Installed().program, std::nullopt},
                 {Installed().program, InstalledData()},
                 {buildProgram, InstalledData()}};
    for (const auto& c : cases) {
        FolderClues clues = Installed();
        clues.program = c.program;
        clues.dataOption = c.option;
        const FoundFolders found = FindGameFolders(clues);
        ASSERT_EQ(found.problem, "");
        EXPECT_EQ(found.folders.data, InstalledData());
        EXPECT_EQ(found.folders.saveRoot, Home() / ".local/share/pelloria");
        EXPECT_EQ(found.folders.report, Home() / ".local/state/pelloria");
        // Every folder the search makes, from .local down to the save folder, gets owner-only
        // rights.
        for (const char* made : {".local", ".local/share", ".local/share/pelloria",
                                 ".local/share/pelloria/save", ".local/state/pelloria"}) {
            EXPECT_EQ(Mode(Home() / made), fs::perms::owner_all) << made;
        }
        // The installed pack still holds only its clp entry, so nothing was written into it, even
        // when it was writable.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(InstalledData()), {}), 1);
    }
}

// An absolute XDG value replaces the home default; a relative one is treated as if empty, and no
// folder is made under the working directory for it.
TEST_F(GameFoldersTest, TheXdgFoldersAreHonouredWhenAbsolute) {
    const struct {
        std::string dataHome, stateHome;
        fs::path saveRoot, report;
    } cases[] = {
        {(root_ / "d").string(), (root_ / "s").string(), root_ / "d/pelloria",
         root_ / "s/pelloria"},
        {"relative/d", "", Home() / ".local/share/pelloria", Home() / ".local/state/pelloria"},
    };
    for (const auto& c : cases) {
        FolderClues clues = Installed();
        clues.dataHome = c.dataHome;
        clues.stateHome = c.stateHome;
        const FoundFolders found = FindGameFolders(clues);
        ASSERT_EQ(found.problem, "") << c.dataHome;
        EXPECT_EQ(found.folders.saveRoot, c.saveRoot);
        EXPECT_EQ(found.folders.report, c.report);
        // The save folder is made under the chosen save root in both cases.
        EXPECT_TRUE(fs::is_directory(c.saveRoot / "save"));
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST_F(GameFoldersTest, AFolderThatCannotBeWrittenKeepsItsSavesInTheHome) {
    // A root process can write into a read-only folder, so the fallback to the home could not be
    // seen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    // Read and enter only: the pack can be read but nothing can be written into it.
    fs::permissions(BuildData(), fs::perms::owner_read | fs::perms::owner_exec);
    FolderClues clues = Installed();
    clues.dataOption = BuildData();
    const FoundFolders found = FindGameFolders(clues);
    // Permissions are restored before any ASSERT can return early, so TearDown can still remove
    // the tree.
    fs::permissions(BuildData(), fs::perms::owner_all);
    ASSERT_EQ(found.problem, "");
    EXPECT_EQ(found.folders.data, BuildData());
    EXPECT_EQ(found.folders.saveRoot, Home() / ".local/share/pelloria");
    // The notice tells the player the home save folder the saves now go to.
    EXPECT_NE(found.notice.find("saved in '" + (Home() / ".local/share/pelloria/save").string()),
              std::string::npos)
        << found.notice;
}

// A save "folder" that cannot hold files (here a plain file, which stops
// root as well) moves the saves into the home, and the player is told where.
TEST_F(GameFoldersTest, ASaveFolderThatCannotBeUsedIsToldToThePlayer) {
    std::ofstream(BuildData() / "save") << "not a folder";
    fs::permissions(BuildData() / "save", fs::perms::owner_read | fs::perms::owner_write);
    FolderClues clues = Installed();
    clues.dataOption = BuildData();
    const FoundFolders found = FindGameFolders(clues);
    ASSERT_EQ(found.problem, "");
    EXPECT_EQ(found.folders.saveRoot, Home() / ".local/share/pelloria");
    // The notice names both the unusable path in the pack and the save folder in the home.
    EXPECT_NE(found.notice.find((BuildData() / "save").string()), std::string::npos)
        << found.notice;
    EXPECT_NE(found.notice.find((Home() / ".local/share/pelloria/save").string()),
              std::string::npos)
        << found.notice;
    // Where the saves are meant to go, nobody is told anything.
    EXPECT_EQ(FindGameFolders(Installed()).notice, "");
}

// Each case must fail with a problem text holding its phrase: no pack beside a program under
// elsewhere/bin with no --data, an empty home, and a plain file at .local so the home folders
// cannot be made.
TEST_F(GameFoldersTest, WhatCannotBeFoundOrMadeIsSaid) {
    FolderClues nowhere = Installed();
    nowhere.program = root_ / "elsewhere" / "bin" / "pelloria";
    FolderClues homeless = Installed();
    homeless.home = "";
    FolderClues blocked = Installed();
    // The file sits in the one home all three cases share, so it is in place for each of them;
    // only the blocked case is expected to report it.
    std::ofstream(Home() / ".local") << "a file where a folder should be";
    const struct {
        FolderClues clues;
        std::string_view says;
    } cases[] = {
        {nowhere, "name them with --data DIR"},
        {homeless, "no home folder"},
        {blocked, "is not a folder"},
    };
    for (const auto& c : cases) {
        const std::string problem = FindGameFolders(c.clues).problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}

} // namespace
} // namespace pelloria
