/*
 * Picks where the computer shoots. Options tries evenly spread angles on a copy of the board,
 * keeps one shot per resting cell and scores it with Judge. Search takes the best, or for a
 * strength with follow-ups it looks a second shot ahead with the waiting ball, and Choose then
 * shifts the angle by the strength's aim error. The demonstration hands the board to FindShot with
 * a LauncherOnly game. AimAt and AngleOf convert between aiming points and angles, with 0 degrees
 * pointing right and 90 straight up.
 */
#include "game/ComputerPlayer.h"

#include "field/ShotEvaluation.h"
#include "field/ShotTrial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pelloria {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Shots flatter than this hit a wall below the field's floor.
constexpr double kLowestAngle = 13.0;
constexpr double kAimLine = 300.0; // aiming points lie on this line or on a wall
constexpr int kDemoThinkMs = 600;  // the demonstration's pace at the default speed

// Indexed by the Contestant's value; the demonstration has its own entry.
const std::array<Strength, 4> kStrengths = {{
    {6, 0, 9.0, 2200},  // "Easy Ride": a handful of angles, a shaky hand, slow
    {24, 0, 2.5, 1500}, // "Novice"
    {96, 0, 0.6, 1000}, // "Expert": a fine sweep one shot ahead
    {120, 8, 0.0, 650}, // "Master": the best shots searched again with the waiting ball
}};
const Strength kDemoStrength = {kCandidates, 0, 0.0, kDemoThinkMs};

// How good the board left by a shot is for the side that shot; higher is better.
double Judge(const FieldRash& after, const ShotTrial& trial, const VersusSide& side) {
    // Clearing the board outranks every other result.
    if (trial.burst > 0 && CountBalls(after) == 0) {
        return 1e6; // cleared
    }
    double score = 0;
    if (trial.burst > 0) {
        // Falls are worth more than bursts, and each fall past two adds 24: 3 burst and 4 fallen
        // give 30 + 64 + 48 = 142.
        score += 10.0 * trial.burst + 16.0 * trial.fallen + 24.0 * std::max(0, trial.fallen - 2);
    } else {
        // A shot that bursts nothing scores by the size of the group it joins, minus a miss's
        // cost.
        score += 7.0 * (trial.group - 1);
        score -= side.MissesLeft() <= 1 ? 45.0 : 12.0; // a row is coming, or a miss is spent
    }
    int lowest = 0;
    const std::vector<int>& cells = after.Cells();
    // The scan runs from the last cell back, so the first filled cell found is in the lowest row.
    for (int i = kCells - 1; i >= 0; --i) {
        if (cells[i] != kEmpty) {
            lowest = i / kColumns;
            break;
        }
    }
    // Rows past seven cost quadratically: a lowest ball in row 10 costs 9·9 = 81.
    const int depth = std::max(0, lowest - 7);
    score -= 9.0 * depth * depth;
    if (trial.burst == 0) {
        // A shot that bursts nothing also loses a little for each row lower it rests.
        score -= 1.5 * (trial.cell / kColumns);
    }
    return score;
}

struct Option {
    CellPoint point;
    double angle = 0;
    int cell = 0;
    double score = -1e18;
};

// Every distinct resting cell reachable from the given angles, judged for a
// ball of `colour`; the first angle found for a cell is kept.
std::vector<Option> Options(const FieldRash& board, int colour, const VersusSide& side,
                            int angles) {
    std::vector<Option> options;
    std::vector<char> seen(kCells, 0);
    FieldRash copy;
    copy.CopyCells(board);
    for (int i = 0; i < angles; ++i) {
        // Angles are spread evenly between 13 and 167 degrees, each at the middle of its share.
        // With 6 angles the step is about 25.7 and the first angle about 25.8.
        const double angle =
            kLowestAngle + (180.0 - 2 * kLowestAngle) * (i + 0.5) / static_cast<double>(angles);
        const CellPoint point = AimAt(angle);
        const int cell = ShotTarget(copy, point.x, point.y);
        // The target is read from the unchanged copy, so cells are compared before any trial runs.
        if (seen[cell]) {
            continue;
        }
        seen[cell] = 1;
        const ShotTrial trial = TryShot(copy, colour, point.x, point.y);
        options.push_back({point, angle, cell, Judge(copy, trial, side)});
        // TryShot changes the copy, so it is restored before the next angle.
        copy.CopyCells(board);
    }
    return options;
}

// What the demonstration's search needs of a game, for a board without one.
class LauncherOnly : public FieldGame {
public:
    explicit LauncherOnly(int colour) : colour_(colour) {}
    // Only LauncherColourId carries a value; every other member answers zero, empty or does
    // nothing.
    int RandomColour(int) override { return 0; }
    int NumberOfColours() const override { return 0; }
    void SetNumberOfColours(int) override {}
    int SlotColourId(int slot) const override { return slot; }
    int ColoursRemoved() override { return 0; }
    int LevelNumber() const override { return 0; }
    bool IsMarathon() const override { return false; }
    void ResetChain() override {}
    void AfterShot(bool) override {}
    std::string RecordName() const override { return {}; }
    int LauncherColourId() const override { return colour_; }
    void KeepAliveFrame(int) override {}

private:
    int colour_;
};

} // namespace

const Strength& StrengthOf(Contestant contestant) {
    // kDemo is the one contestant outside kStrengths; any other indexes the table by its value.
    return contestant == Contestant::kDemo ? kDemoStrength
                                           : kStrengths[static_cast<int>(contestant)];
}

std::optional<Contestant> ParseContestant(std::string_view text) {
    // Each row accepts a lower-case word, a digit and a display name, and the row's index is
    // returned as the Contestant.
    static constexpr std::array<std::array<std::string_view, 3>, 5> kNames = {{
        {"easy", "0", "Easy Ride"},
        {"novice", "1", "Novice"},
        {"expert", "2", "Expert"},
        {"master", "3", "Master"},
        {"demo", "demo", "demo"},
    }};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        for (std::string_view name : kNames[i]) {
            if (text == name) {
                return static_cast<Contestant>(i);
            }
        }
    }
    return std::nullopt;
}

std::string_view ContestantName(Contestant contestant) {
    static constexpr std::array<std::string_view, 5> kNames = {"easy", "novice", "expert", "master",
                                                               "demo"};
    return kNames[static_cast<int>(contestant)];
}

CellPoint AimAt(double degrees) {
    const double radians = degrees * kPi / 180.0;
    const double dx = std::cos(radians);
    const double dy = -std::sin(radians);
    // Reach runs to the aim line at y = 300, and a side wall half a ball in from the field's edge
    // shortens it when nearer. At 90 degrees dx is near zero and only the line counts.
    double reach = (kAimLine - kShotFromY) / dy;
    if (dx > 1e-9) {
        reach = std::min(reach, (kFieldRight - kBallSize / 2 - kShotFromX) / dx);
    } else if (dx < -1e-9) {
        reach = std::min(reach, (kFieldLeft + kBallSize / 2 - kShotFromX) / dx);
    }
    return {static_cast<int>(std::lround(kShotFromX + dx * reach)),
            static_cast<int>(std::lround(kShotFromY + dy * reach))};
}

double AngleOf(CellPoint point) {
    // Reverses AimAt: y is flipped, so points above the shot origin give angles between 0 and 180.
    return std::atan2(kShotFromY - point.y, point.x - kShotFromX) * 180.0 / kPi;
}

ComputerPlayer::ComputerPlayer(Contestant contestant, std::uint32_t seed)
    : contestant_(contestant), random_(seed) {}

int ComputerPlayer::ThinkMs() const { return StrengthOf(contestant_).thinkMs; }

CellPoint ComputerPlayer::Choose(const VersusSide& side) {
    if (contestant_ == Contestant::kDemo) {
        return Demonstrate(side);
    }
    const CellPoint chosen = Search(side);
    const double error = StrengthOf(contestant_).aimError;
    if (error <= 0) {
        return chosen;
    }
    // Two draws make small errors likelier than large ones.
    const double spread = (random_.Next() + random_.Next()) / double(kGameRandMax) - 1.0;
    const double angle =
        std::clamp(AngleOf(chosen) + error * spread, kLowestAngle, 180.0 - kLowestAngle);
    return AimAt(angle);
}

CellPoint ComputerPlayer::Search(const VersusSide& side) {
    const Strength& strength = StrengthOf(contestant_);
    std::vector<Option> options = Options(side.Board(), side.Launcher(), side, strength.angles);
    if (options.empty()) {
        // With no options at all, the shot goes straight up.
        return AimAt(90.0);
    }
    // The sort is stable, so among equal scores the option found first stays first.
    std::stable_sort(options.begin(), options.end(),
                     [](const Option& a, const Option& b) { return a.score > b.score; });
    // No look-ahead for a strength without follow-ups, when no ball is waiting, or when the best
    // shot clears the board.
    if (strength.followUps == 0 || side.Waiting() == kEmpty || options.front().score >= 1e6) {
        return options.front().point;
    }
    const int searched = std::min<int>(strength.followUps, static_cast<int>(options.size()));
    Option best = options.front();
    double bestTotal = -1e18;
    FieldRash after;
    for (int i = 0; i < searched; ++i) {
        after.CopyCells(side.Board());
        TryShot(after, side.Launcher(), options[i].point.x, options[i].point.y);
        const std::vector<Option> seconds = Options(after, side.Waiting(), side, strength.angles);
        // The best second score, or 0 with no second options; seconds is unsorted, hence the loop.
        double next = seconds.empty() ? 0.0 : seconds.front().score;
        for (const Option& second : seconds) {
            next = std::max(next, second.score);
        }
        // The second shot weighs 0.8 of the first: 100 now and 50 next make 140.
        const double total = options[i].score + 0.8 * next;
        if (total > bestTotal) {
            bestTotal = total;
            best = options[i];
        }
    }
    return best.point;
}

CellPoint ComputerPlayer::Demonstrate(const VersusSide& side) {
    FieldRash board;
    board.CopyCells(side.Board());
    LauncherOnly game(side.Launcher());
    // FindShot is given a random source that always returns 0.
    return FindShot(board, game, [] { return 0u; });
}

} // namespace pelloria
