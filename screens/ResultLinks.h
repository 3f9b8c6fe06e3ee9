#pragma once

#include "persist/ProfileStore.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the result and top-10 windows need from the game around them, and
// the score rows they read.

namespace pelloria {

// The game that just ended.
struct FinishedGame {
    int score = 0; // for Sniper the shots
    int bonus = 0;
    int colours = 0;        // colours left on the board; 0: cleared
    bool guideUsed = false; // played with the aim guide: no row in the top 10
};

// The game screen connects these; the windows never see the screen itself.
struct ResultLinks {
    ProfileStore* store = nullptr; // options, players, current player, score table
    // The game's Start (false, 0, 0, 0) once a result window has closed.
    std::function<void()> startNewGame;
    // Opens the clear dialog over the top-10 window for the category it
    // shows (it closes back to it).
    std::function<void(bool onlyMine, int category)> openClearDialog;
    // The date of a new row; the local date when not set.
    std::function<std::string()> today;
    // Opens an address in the browser; OpenUrlInBrowser when not set.
    std::function<bool(const std::string&)> openUrl;
    // The folder of the game's saved files (its save/ folder beneath): the
    // top-10 window sends the last finished game's recording from there,
    // and keeps the ones the server could not be reached for. Empty: the
    // best row goes the old way, as a line the server cannot check.
    std::filesystem::path gameFolder;
};

// The table keeps the highest rows first, so fewer shots must store more:
// every Sniper row in players' tables was stored against this base.
inline constexpr int kSniperBase = 10000000; // Sniper rows store this - shots
inline constexpr int kTop10Rows = 10;

// The name typed in the result window: what follows the padded profile name.
std::string TypedName(const ScoreRow& row);
// The profile name of a row: its first 100 characters without trailing blanks.
std::string ProfileName(const ScoreRow& row);
// What the table shows of a stored value: a mode that counts shots shows them.
int ShownValue(int storedValue, int gameMode);
int StoredValue(int shownValue, int gameMode);
// Rows of `category` from the best, at most `limit`; with `onlyPlayer` set
// only that player's.
std::vector<const ScoreRow*> BestRows(const ScoreTable& table, int category,
                                      const std::string* onlyPlayer, int limit);
// The player's best row of the category, or null.
const ScoreRow* BestRowOf(const ScoreTable& table, int category, const std::string& player);
// "day-month-years since 1900" of the local date.
std::string TodayScoreDate();
// The row line the score table takes.
std::string ScoreLine(const std::string& date, const std::string& playerField, int category,
                      int value);

} // namespace pelloria
