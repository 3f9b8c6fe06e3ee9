#pragma once

// The game's modes and skill levels, shared by the rules, the board, the
// stored files and the result server. They stay plain numbered enums: the
// options, the recordings, the score categories and the submitted results
// all store these numbers, so they must never change.

namespace pelloria {

// "Game.Options.GameType".
enum GameMode : int {
    kStrategy = 0, // rows come after a number of misses
    kArcade = 1,   // rows come with time
    kSniper = 2,   // the score is the shots needed to clear the board
    kMarathon = 3, // black balls, and a harder level after each cleared board
    kVersus = 4,   // Strategy's rules against a computer player
    kPuzzle = 5,   // designed levels from a level pack, cleared within a shot budget
};

// "Game.Options.Level": "Easy Ride", "Novice", "Expert", "Master".
enum SkillLevel : int { kEasyRide = 0, kNovice = 1, kExpert = 2, kMaster = 3 };

} // namespace pelloria
