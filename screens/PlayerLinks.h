#pragma once

#include "persist/ProfileStore.h"

#include <functional>
#include <string>

namespace pelloria {

// The questions the player windows ask through the question window.
enum PlayerQuestion { kQuestionNewGame = 0, kQuestionDeletePlayer = 1 };
// The question window's answers.
enum QuestionAnswer { kAnswerYes = 0, kAnswerNo = 1 };

// What the player windows need from the game around them; the game screen
// connects these.
struct PlayerLinks {
    ProfileStore* store = nullptr;
    // The game screen's test: a running game with a score, or a watched
    // demonstration or replay that has started.
    std::function<bool()> gameUnderWay;
    // Leaves a demonstration or replay being watched, restoring the
    // player's level and mode.
    std::function<void()> leaveWatching;
    // The incoming player starts a new game instead of resuming.
    std::function<void()> setNewPlayerFlag;
    // Opens the question window over the asking window; empty lines ask the
    // default question. Its answer comes back through the asker's OnAnswer.
    // Not set: nothing is asked and nothing done.
    std::function<void(int question, const std::string& first, const std::string& second)> ask;
};

} // namespace pelloria
