/*
 * Runs the game's board without a screen. It reads commands one line at a time, parses the words
 * after the command name as whole numbers, checks their count and range against a table, and calls
 * a member handler on a Field4. DriverGame supplies the settings the board asks the game for,
 * which the commands change. The field's view draws onto a BoardScreen. Without a window the
 * driver advances that screen in fixed 10 ms ticks until it settles, so shots, bursts, falls and
 * pushes finish as in play, and the cells the view reports bursting and falling are printed in
 * order. Watch rebuilds the screen and field around a window and keeps the current cells.
 */
#include "tools/board/BoardDriver.h"

#include "field/ABall.h"
#include "field/AimGuide.h"
#include "field/Field4.h"
#include "field/FieldVisual.h"
#include "field/PlainBallPicture.h"
#include "field/ShotEvaluation.h"
#include "field/ShownView.h"
#include "platform/Clock.h"
#include "platform/GameRandom.h"
#include "tools/board/BoardWatch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// The help text for the driver. The defaults it gives for colours, mode, level and Marathon level
// are the initial values of DriverGame's fields.
const char* const kBoardDriverHelp = R"(usage: pelloria-board < commands

Plays with the game's board without a screen: reads one command per line on
standard input and answers on standard output. The board starts empty; colour
slot k holds colour id k.

  seed S             the state of the game's random generator (1 at start)
  colours N          colours in play, 0..7 (6)
  mode M             game mode: 0 Strategy, 1 Arcade, 2 Sniper, 3 Marathon (0)
  level L            skill level 0..3 (0)
  marathon-level K   the Marathon level number, 0-based (0)
  board              then 16 lines of 17 characters: . empty, 0..6 a ball
  new                a new board: the start rows filled from the generator
  plan X Y           plans a shot from the launcher towards (X, Y): one line
                     "point x y z speed" per path point, then "target N"
  guide X Y          the aim guide towards (X, Y): one line "point x y" per
                     corner of its path (ball centres: the launcher, each wall
                     bounce, the approach, the cell), then "cell N"
  shoot X Y C        plans, attaches a ball of colour id C at the target cell
                     and bursts its group when it has 3 or more balls; the
                     loose balls fall after a burst, as in the game. Prints
                     "target N", "burst" and the burst cells in bursting order,
                     "fall" and the fallen cells in falling order, the board
  push N             pushes the rows down N rows and fills the new top rows;
                     "ok 1", or "ok 0" when the board overflowed, the board
  eval X Y C         the demonstration's score of a shot with ball C: "score S"
  findshot C         the demonstration's choice for ball C: "aim X Y"
  end                the end test: "over 0|1 won 0|1", the board
  print              "board" and its 16 lines
  springs V          the balls wobble on springs of strength V (0..8), or
                     stay still with -1 (the default)
  speed S            the game's speed index 0..8 (4)
  wait MS            lets MS milliseconds of the game pass
  watch              opens a window on the board; every later command plays
                     its animations there as the game would (the shot flies,
                     the groups burst, balls fall, rows slide and grow in),
                     and at the end of the commands the window stays until
                     Escape. Run it in the folder of the asset pack for the
                     game's pictures and sounds.

A malformed or unknown command answers one line "error: ..." and the driver
goes on.
)";

namespace {

// The game as the board sees it, set by the driver's commands.
class DriverGame : public FieldGame {
public:
    // A count of 0 gives 0 instead of a modulo by zero. Otherwise the colour comes from the game's
    // seedable generator, which is why "seed" makes "new" repeatable.
    int RandomColour(int n) override { return n == 0 ? 0 : GameRand() % n; }
    int NumberOfColours() const override { return colours; }
    void SetNumberOfColours(int count) override { colours = count; }
    int SlotColourId(int slot) const override { return slot; }
    // Derived from the colours in play and the skill level: 4 colours at level 1 give 6 - 4 = 2,
    // and level 0 subtracts 2 more.
    int ColoursRemoved() override { return 6 - colours - (level == 0 ? 2 : 0); }
    int LevelNumber() const override { return marathonLevel; }
    bool IsMarathon() const override { return mode == 3; }
    void ResetChain() override {}
    void AfterShot(bool) override {}
    std::string RecordName() const override { return "GameOrig"; }
    int LauncherColourId() const override { return launcher; }
    void KeepAliveFrame(int) override {}
    // The mode set by the "mode" command overrides the gameMode in the stored view settings, so
    // the view sees that mode.
    ViewSettings Settings() const override {
        ViewSettings settings = view;
        settings.gameMode = mode;
        return settings;
    }
    // Without a window there is no picture, so Shoot falls back to PlainBallPicture.
    const OClip* BallPicture(int slot) const override {
        return window ? window->BallPicture(slot) : nullptr;
    }
    ABall* LauncherBall() const override { return launcherBall; }
    // True exactly while launcherBall is set; Arrived clears it when the ball reaches its cell.
    bool ShotFlying() const override { return launcherBall != nullptr; }

    // Holds the wobble and speed settings that the "springs" and "speed" commands write.
    ViewSettings view;
    // Set only by Watch, to the window whose pictures BallPicture returns.
    const BoardWindow* window = nullptr;
    ABall* launcherBall = nullptr; // while a shot flies
    int colours = 6;
    int mode = 0;
    int level = 0;
    int marathonLevel = 0;
    int launcher = 0;
};

class Driver {
public:
    // The field is built first with no window; Watch may replace it later.
    Driver(std::istream& in, std::ostream& out) : in_(in), out_(out) {
        MakeField();
        field_->NewBoard(true);
    }

    ~Driver() {
        // The field must go before host_ because its view removes its sprites from that screen.
        // The reverse order of member declarations would do the same; the explicit resets keep the
        // order whatever the declarations are.
        field_.reset(); // the view takes its sprites off the screen
        host_.reset();
    }

    void Run() {
        std::string line;
        bool tooLong = false;
        // A line that was too long is refused as a whole; its kept first part is never parsed as a
        // command.
        while (ReadLine(line, tooLong)) {
            if (tooLong) {
                Error("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
                continue;
            }
            std::istringstream words(line);
            std::string command;
            // A blank line, or one of spaces only, is skipped with no answer.
            if (!(words >> command)) {
                continue;
            }
            std::vector<long long> args;
            std::string word;
            std::string fault;
            // Parsing stops at the first bad word. The value pushed with it is never used, because
            // the fault returns before Dispatch.
            while (fault.empty() && words >> word) {
                long long value = 0;
                fault = ParseNumber(word, value);
                args.push_back(value);
            }
            if (!fault.empty()) {
                Error(fault);
                continue;
            }
            Dispatch(command, args);
        }
        // Once the input ends, an open window keeps stepping until Step returns false, so the
        // player can watch until Escape.
        while (window_ && window_->Step()) {
        }
    }

private:
    // No command comes near this; a longer line is read to its end unkept.
    static constexpr std::size_t kMaxLineBytes = 4096;

    // One line without its line feed; false at the end of the input.
    bool ReadLine(std::string& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        std::streambuf* buffer = in_.rdbuf();
        bool any = false;
        // The stream buffer is read one byte at a time, so a line longer than the limit is
        // consumed to its line feed without being stored.
        for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
            any = true;
            if (c == '\n') {
                return true;
            }
            // Past 4096 bytes the characters are dropped and tooLong is set; the caller rejects
            // the whole line.
            if (line.size() < kMaxLineBytes) {
                line += static_cast<char>(c);
            } else {
                tooLong = true;
            }
        }
        // A last line with no line feed still counts; false only when no byte at all was read.
        return any;
    }

    // A whole word as a decimal number; the reason when it is not one.
    static std::string ParseNumber(std::string_view word, long long& value) {
        // from_chars accepts no '+', so a '+' directly before a digit is skipped: "+3" parses as
        // 3. A lone "+" or "+x" keeps its sign and fails as not a number.
        const bool plus = word.size() > 1 && word[0] == '+' && word[1] >= '0' && word[1] <= '9';
        const std::string_view digits = plus ? word.substr(1) : word;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // A word that overflows long long is reported as out of range. The message quotes at most
        // 40 characters of the word.
        if (error == std::errc::result_out_of_range) {
            return "number out of range: " + std::string(word.substr(0, 40));
        }
        // "2x" parses the 2 but stops before the end, so partial numbers are refused as well as
        // non-numbers.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return "'" + std::string(word.substr(0, 40)) + "' is not a number";
        }
        return {};
    }

    using Handler = void (Driver::*)(const std::vector<int>&);
    struct Command {
        Handler handler;
        std::size_t arguments;
        // Every argument of a command must lie within the same range.
        long long low, high; // range of every argument
    };

    void Dispatch(const std::string& name, const std::vector<long long>& raw) {
        // push may shift the rows by at most the board's height. findshot takes a colour id from 0
        // to 6. Coordinates are bounded at ±100000, so the cast to int below cannot overflow for
        // them.
        static const std::map<std::string, Command> commands = {
            {"seed", {&Driver::Seed, 1, 0, 0xFFFFFFFFll}},
            {"colours", {&Driver::Colours, 1, 0, 7}},
            {"mode", {&Driver::Mode, 1, 0, 3}},
            {"level", {&Driver::Level, 1, 0, 3}},
            {"marathon-level", {&Driver::MarathonLevel, 1, 0, 1000}},
            {"board", {&Driver::ReadBoard, 0, 0, 0}},
            {"new", {&Driver::New, 0, 0, 0}},
            {"plan", {&Driver::Plan, 2, -100000, 100000}},
            {"guide", {&Driver::Guide, 2, -100000, 100000}},
            {"shoot", {&Driver::Shoot, 3, -100000, 100000}},
            {"push", {&Driver::Push, 1, 0, kRows}},
            {"eval", {&Driver::Eval, 3, -100000, 100000}},
            {"findshot", {&Driver::FindShotCommand, 1, 0, 6}},
            {"end", {&Driver::End, 0, 0, 0}},
            {"print", {&Driver::Print, 0, 0, 0}},
            {"springs", {&Driver::Springs, 1, -1, 8}},
            {"speed", {&Driver::Speed, 1, 0, 8}},
            {"wait", {&Driver::Wait, 1, 0, 3600000}},
            {"watch", {&Driver::Watch, 0, 0, 0}},
        };
        auto found = commands.find(name);
        if (found == commands.end()) {
            Error("unknown command '" + name + "'");
            return;
        }
        const Command& command = found->second;
        // The count is checked before the range, so "plan 1" reports the wrong count and not a
        // value.
        if (raw.size() != command.arguments) {
            Error(name + " takes " + std::to_string(command.arguments) + " argument(s)");
            return;
        }
        std::vector<int> args;
        for (long long value : raw) {
            if (value < command.low || value > command.high) {
                Error(name + ": " + std::to_string(value) + " is out of range");
                return;
            }
            args.push_back(static_cast<int>(value));
        }
        // The seed is taken from the raw long long because its range goes up to 0xFFFFFFFF, more
        // than int holds; the Seed handler itself does nothing.
        if (raw.size() == 1 && name == "seed") {
            GameSrand(static_cast<unsigned>(raw[0]));
            return;
        }
        (this->*command.handler)(args);
    }

    void Error(const std::string& message) { out_ << "error: " << message << "\n"; }

    bool ValidColour(int colour) {
        // kBlackBall is the highest colour id accepted, 6 as the error message says.
        if (colour < 0 || colour > kBlackBall) {
            Error("colour id " + std::to_string(colour) + " is not 0..6");
            return false;
        }
        return true;
    }

    void Seed(const std::vector<int>&) {}
    void Colours(const std::vector<int>& a) { game_.colours = a[0]; }
    void Mode(const std::vector<int>& a) { game_.mode = a[0]; }
    void Level(const std::vector<int>& a) { game_.level = a[0]; }
    void MarathonLevel(const std::vector<int>& a) { game_.marathonLevel = a[0]; }

    void ReadBoard(const std::vector<int>&) {
        std::vector<int> cells;
        std::string fault;
        std::string line;
        bool tooLong = false;
        // All 16 rows are read even after a fault, so that the rest of a bad board is not run as
        // commands. Only the end of the input stops the reading early.
        for (int row = 0; row < kRows; ++row) {
            if (!ReadLine(line, tooLong)) {
                fault = "the board ends after " + std::to_string(row) + " rows";
                break;
            }
            // A carriage return at the end of a row is dropped, so boards with CRLF line endings
            // are accepted.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // Only the first fault is kept for the message. A row of 5000 zeros is too long and
            // fails as "row 0 is not 17 characters".
            if ((tooLong || line.size() != kColumns) && fault.empty()) {
                fault = "board row " + std::to_string(row) + " is not 17 characters";
            }
            for (char c : line) {
                if (c == '.') {
                    cells.push_back(kEmpty);
                } else if (c >= '0' && c <= '6') {
                    cells.push_back(c - '0');
                } else if (fault.empty()) {
                    fault = std::string("board row ") + std::to_string(row) + " holds '" + c + "'";
                }
            }
        }
        // The board is replaced only when every row is valid, so cells then holds exactly 16 × 17
        // values.
        if (!fault.empty()) {
            Error(fault + "; the board is unchanged");
            return;
        }
        SetBoard(cells);
    }

    // A board at rest: every ball in its cell.
    void SetBoard(const std::vector<int>& cells) {
        // Every cell is written below and a sprite made for each ball, so the view shows the board
        // at rest with no animation.
        field_->NewBoard(true);
        for (int i = 0; i < kCells; ++i) {
            field_->Cells()[i] = cells[i];
            if (cells[i] != kEmpty) {
                view_->CreateSprite(i, cells[i]);
            }
        }
    }

    void New(const std::vector<int>&) {
        field_->NewBoard(false);
        // Runs until the new rows have finished appearing, so the next command sees a settled
        // board.
        PlayOut();
    }

    // The board's game screen, and the board on it with its view.
    void MakeField() {
        // The screen is tied to the window when one exists; this is why Watch must rebuild it.
        host_ = std::make_unique<BoardScreen>(window_ ? &window_->Window() : nullptr);
        // Each tick of the screen advances the field by the elapsed milliseconds before the
        // sprites move.
        host_->beforeTick = [this](int elapsedMs) { field_->Update(elapsedMs); };
        host_->onArrived = [this](OClip* sprite) { Arrived(sprite); };
        field_ = std::make_unique<Field4>(&game_, [this](Field& field) {
            auto visual = std::make_unique<FieldVisual>(field, *host_);
            // The observer records burst and fall cells in the order the view shows them; Shoot
            // clears the lists and prints them.
            visual->SetObserver([this](FieldVisual::Shown what, int cell) {
                if (what == FieldVisual::Shown::kBurst) {
                    burst_.push_back(cell);
                } else if (what == FieldVisual::Shown::kFall) {
                    fallen_.push_back(cell);
                }
            });
            auto view = std::make_unique<ShownView>(field, std::move(visual));
            // view_ keeps a plain pointer to the view handed to the field, which the field's
            // lifetime bounds.
            view_ = view.get();
            return view;
        });
    }

    // One frame of 10 ms, in the window when there is one.
    bool Frame() {
        if (window_) {
            return window_->Step();
        }
        // Without a window, time is simulated in steps of exactly 10 ms, so the output does not
        // depend on the speed of the machine.
        host_->Tick(kFrameMs);
        return true;
    }

    bool Settled() const {
        // Not settled while the view is busy or a shot is still flying.
        if (view_->State() != ViewState::kIdle || game_.launcherBall) {
            return false;
        }
        // Balls still falling are sprites on the screen, not cells on the board, so the sprites
        // are checked too.
        return std::ranges::none_of(host_->Sprites(), [](OClip* sprite) {
            const auto* ball = dynamic_cast<const ABall*>(sprite);
            return ball && ball->state == ABall::kFalling;
        });
    }

    // Runs frames, as the game does, until every animation has ended.
    void PlayOut() {
        // Capped at 1,000,000 frames, 10,000 s of simulated time, so an animation that never
        // settles cannot hang the driver.
        for (int frame = 0; frame < kMostFrames && !Settled() && Frame(); ++frame) {
        }
    }

    void Wait(const std::vector<int>& a) {
        const std::uint32_t start = TimeMs();
        for (int played = 0; played < a[0] && Frame();) {
            // Without a window each frame counts 10 ms, so "wait 25" runs 3 frames (0, 10, 20,
            // then 30 stops). With a window the count is real time since the start.
            played = window_ ? static_cast<int>(TimeMs() - start) : played + kFrameMs;
        }
    }

    void Springs(const std::vector<int>& a) {
        // -1 turns the wobble off with strength 0; from 0 to 8 it is on with that strength.
        game_.view.vibrationOn = a[0] >= 0;
        game_.view.vibrationVolume = std::max(a[0], 0);
    }
    void Speed(const std::vector<int>& a) { game_.view.fastSpeed = a[0]; }

    void Watch(const std::vector<int>&) {
        if (window_) {
            return;
        }
        // A failed window is dropped, and the driver goes on without a screen.
        window_ = std::make_unique<BoardWindow>();
        if (!window_->Created()) {
            window_.reset();
            Error("no window can be opened here");
            return;
        }
        game_.window = window_.get();
        // The cells are copied before the field is destroyed. Only they carry over to the field
        // rebuilt around the window.
        const std::vector<int> cells = field_->Cells();
        // The field is destroyed before host_ so its view can still take its sprites off that
        // screen.
        field_.reset();
        host_.reset();
        MakeField();
        SetBoard(cells);
        window_->Show(*host_);
    }

    // The shot ball has reached its cell: it joins the board there.
    void Arrived(OClip* sprite) {
        // Only the shot ball counts; other sprites reaching their places are ignored.
        if (sprite != game_.launcherBall) {
            return;
        }
        ABall* ball = game_.launcherBall;
        // Cleared first so that ShotFlying and Settled see the flight as over once the ball joins
        // the board.
        game_.launcherBall = nullptr;
        field_->Attach(field_->targetCell, ball->colour, ball);
        // A group of 3 or more matching balls from the landing cell bursts, and the observer
        // records the cells.
        field_->BurstFrom(field_->targetCell, 3);
    }

    void PrintPath(const ShotPath& path) {
        char text[200];
        for (const PathPoint& p : path) {
            std::snprintf(text, sizeof text, "point %.6f %.6f %.6f %.6f\n", p.x, p.y, p.z, p.speed);
            out_ << text;
        }
    }

    void Plan(const std::vector<int>& a) {
        ShotPath path;
        // The shot leaves from the launcher's centre at y 543 and depth 0; Shoot uses the same
        // start.
        field_->PlanShot(a[0], a[1], kLauncherX + kBallSize / 2, 543.0, 0.0, path);
        PrintPath(path);
        out_ << "target " << field_->targetCell << "\n";
    }

    void Guide(const std::vector<int>& a) {
        // The guide is planned on the current field, so its cell should match what plan gives for
        // the same aim.
        const AimGuide guide = PlanAimGuide(*field_, a[0], a[1]);
        char text[100];
        for (const GuidePoint& p : guide.corners) {
            std::snprintf(text, sizeof text, "point %.6f %.6f\n", p.x, p.y);
            out_ << text;
        }
        out_ << "cell " << guide.cell << "\n";
    }

    void Shoot(const std::vector<int>& a) {
        // Shoot's range of ±100000 lets any colour through, so it is checked here against 0..6.
        if (!ValidColour(a[2])) {
            return;
        }
        ShotPath path;
        field_->PlanShot(a[0], a[1], kLauncherX + kBallSize / 2, 543.0, 0.0, path);
        out_ << "target " << field_->targetCell << "\n";
        // Without the repeated last point the ball would not rest on its final place before it
        // arrives.
        path.push_back(path.back()); // a last step at its place, as the game does
        const OClip* picture = game_.BallPicture(a[2]);
        // Drawn with the window's ball picture when watching, or a plain picture otherwise.
        auto owned = std::make_unique<ABall>(picture ? *picture : PlainBallPicture(a[2]), a[2]);
        ABall* ball = owned.get();
        ball->x = kLauncherX;
        ball->y = kLauncherY;
        ball->z = FieldVisual::kBallDepth;
        ball->ShowFrame(ABall::kFullFrame);
        ball->path = path;
        // The screen takes ownership of the ball; the plain pointer stays valid as long as the
        // ball is on the screen.
        host_->AddSprite(std::move(owned));
        host_->SortByDepth();
        game_.launcherBall = ball;
        burst_.clear();
        fallen_.clear();
        // Plays the flight, the attach-and-burst in Arrived, and any falls until everything is
        // still.
        PlayOut();
        PrintCells("burst", burst_);
        PrintCells("fall", fallen_);
        Print({});
    }

    void Push(const std::vector<int>& a) {
        // False when balls are pushed past the bottom, which "ok 0" reports.
        const bool fits = field_->PushRowsDown(a[0]);
        // When no ball slides, the new rows are filled here at once; otherwise they come in with
        // the slide.
        if (view_->State() != ViewState::kMoving) {
            field_->FillNewRows(); // no ball to slide: the new rows come at once
        }
        PlayOut();
        out_ << "ok " << (fits ? 1 : 0) << "\n";
        Print({});
    }

    void Eval(const std::vector<int>& a) {
        if (!ValidColour(a[2])) {
            return;
        }
        // The shot is scored with colour C in the launcher, which the evaluation reads through
        // LauncherColourId.
        game_.launcher = a[2];
        out_ << "score " << EvaluateShot(*field_, game_, a[0], a[1]) << "\n";
    }

    void FindShotCommand(const std::vector<int>& a) {
        // Dispatch has already limited the colour to 0..6, so no ValidColour check is needed.
        game_.launcher = a[0];
        const CellPoint aim = FindShot(*field_, game_);
        out_ << "aim " << aim.x << " " << aim.y << "\n";
    }

    void End(const std::vector<int>&) {
        bool won = false;
        const bool over = field_->EndTest(won);
        // The booleans print as 0 and 1 because the stream has no boolalpha.
        out_ << "over " << over << " won " << won << "\n";
        Print({});
    }

    void PrintCells(const char* label, const std::vector<int>& cells) {
        out_ << label;
        for (int cell : cells) {
            out_ << " " << cell;
        }
        out_ << "\n";
    }

    void Print(const std::vector<int>&) {
        out_ << "board\n";
        for (int row = 0; row < kRows; ++row) {
            std::string line;
            for (int column = 0; column < kColumns; ++column) {
                // Cells are stored row by row, 17 per row; a ball prints as the digit of its
                // colour id.
                const int value = field_->Cells()[row * kColumns + column];
                line += value == kEmpty ? '.' : static_cast<char>('0' + value);
            }
            out_ << line << "\n";
        }
    }

    std::istream& in_;
    std::ostream& out_;
    static constexpr int kFrameMs = 10;
    static constexpr int kMostFrames = 1000000;

    DriverGame game_;
    std::unique_ptr<BoardWindow> window_;
    std::unique_ptr<BoardScreen> host_; // the game screen, shown only when watching
    // Points into the view the field owns; it is set by the factory in MakeField and replaced with
    // each new field.
    ShownView* view_ = nullptr;
    // The cells the view reported bursting and falling during the latest shot, in order.
    std::vector<int> burst_, fallen_;
    std::unique_ptr<Field4> field_;
};

} // namespace

int RunBoardDriver(std::istream& in, std::ostream& out) {
    // The status is 0 whatever errors were printed; errors appear only in the output.
    Driver(in, out).Run();
    return 0;
}

} // namespace pelloria
