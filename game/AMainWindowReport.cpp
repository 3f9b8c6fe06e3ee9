/*
 * Builds a snapshot of the game screen's current game for outside readers. Report copies the
 * game's counters, turn state, board cells and launcher colour into a GameReport. It asks
 * PlaybackOf whether a recording drives the game, and adds a VersusReport when the game is a
 * GameVersus. Board, VersusOutcome and ApplySkins pass through to the current game when there is
 * one, and NewGameScreen makes an AMainWindow as the GameScreen.
 */
#include "game/AMainWindow.h"

#include "field/ABall.h"
#include "game/GamePuzzleSaved.h"
#include "game/GameSaved.h"
#include "game/GameSavedTime.h"
#include "game/GameVersus.h"
#include "game/GameVersusSaved.h"

namespace pelloria {

namespace {

// The recording a watched game plays; null for a game played or demonstrated.
const ReplayPlayback* PlaybackOf(const Game& game) {
    // The kinds are tried in this order; the first cast that matches supplies the playback, and
    // GameSaved is tried last.
    if (const auto* timed = dynamic_cast<const GameSavedTime*>(&game)) {
        return &timed->Playback();
    }
    if (const auto* versus = dynamic_cast<const GameVersusSaved*>(&game)) {
        return &versus->Playback();
    }
    if (const auto* puzzle = dynamic_cast<const GamePuzzleSaved*>(&game)) {
        return &puzzle->Playback();
    }
    const auto* saved = dynamic_cast<const GameSaved*>(&game);
    return saved ? &saved->Playback() : nullptr;
}

VersusReport ReportOf(const GameVersus& versus) {
    VersusReport report;
    // Assigning through the base reference copies only the VersusCounters part of the report;
    // computer is filled in after.
    static_cast<VersusCounters&>(report) = versus.Counters();
    report.computer = versus.Computer() != nullptr;
    return report;
}

} // namespace

std::optional<GameReport> AMainWindow::Report() const {
    if (!game_) {
        return std::nullopt;
    }
    Game& game = *game_;
    GameReport report;
    // The game's address serves as the id, so reports taken from the same running game carry the
    // same id.
    report.id = &game;
    report.mode = game.Mode();
    report.level = game.Level();
    report.levelNumber = game.LevelNumber();
    report.score = game.Score();
    report.bonus = game.Bonus();
    report.shots = game.ShotsFired();
    report.missesLeft = game.MissesLeft();
    report.missesAllowed = game.MissesAllowed();
    report.colours = game.NumberOfColours();
    report.coloursRemoved = game.ColoursRemoved();
    report.bursts = game.BallsBurst();
    report.falls = game.BallsFallen();
    report.rowsPushed = game.RowsPushed();
    report.guideUsed = game.GuideUsed();
    report.seed = game.Seed();
    report.board = game.Board().Cells();
    // The state is read once, so at most one of the three flags below is true.
    const TurnState state = game.State();
    report.settling = state == TurnState::kSettle;
    report.celebrating = state == TurnState::kCelebration;
    report.finished = state == TurnState::kFinished;
    report.viewIdle = game.Board().View().State() == ViewState::kIdle;
    report.paused = game.Paused();
    // With no ball in the launcher, launcherColour keeps its default.
    if (const ABall* launcher = game.LauncherBall()) {
        report.launcherColour = launcher->colour;
    }
    if (const ReplayPlayback* playback = PlaybackOf(game)) {
        report.watchesRecording = true;
        // A recording counts as over both when it has ended and when a restart is waiting.
        report.recordingOver = playback->RestartPending() || playback->Ended();
    }
    if (const auto* versus = dynamic_cast<const GameVersus*>(&game)) {
        report.versus = ReportOf(*versus);
    }
    return report;
}

// Null when no game is running.
const Field* AMainWindow::Board() const { return game_ ? &game_->Board() : nullptr; }

// Empty for any game that is not a GameVersus.
std::optional<VersusResult> AMainWindow::VersusOutcome() const {
    if (const auto* versus = dynamic_cast<const GameVersus*>(game_.get())) {
        return versus->Result();
    }
    return std::nullopt;
}

void AMainWindow::ApplySkins() {
    if (game_) {
        game_->ApplySkins();
    }
}

std::unique_ptr<GameScreen> NewGameScreen(OMainWindow* mainWindow, const GameResources& resources,
                                          Options& options, ConfigTree& savedGames,
                                          std::filesystem::path gameFolder) {
    return std::make_unique<AMainWindow>(mainWindow, resources, options, savedGames,
                                         std::move(gameFolder));
}

} // namespace pelloria
