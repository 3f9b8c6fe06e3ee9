#include "field/Field.h"

#include "persist/ConfigTree.h"
#include "platform/GameRandom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pelloria {

namespace {

const TurnEvent kRowMark{TurnEvent::Kind::kRowMark, -1, 0};

// Eight flags of 0 or 1 as eight bits, the first the lowest.
std::uint32_t PackEight(const std::uint8_t* flags) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, flags, sizeof eight);
        // Each flag's byte is multiplied into its own bit of the top byte, without carries.
        return static_cast<std::uint32_t>((eight * 0x0102040810204080u) >> 56);
    }
    std::uint32_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        bits |= std::uint32_t{flags[k]} << k;
    }
    return bits;
}

// A row's 17 flags of 0 or 1 as bits, column 0 the lowest.
std::uint32_t PackRow(const std::uint8_t* flags) {
    static_assert(kColumns == 17);
    return PackEight(flags) | PackEight(flags + 8) << 8 | std::uint32_t{flags[16]} << 16;
}

// A board's flags of 0 or 1, a byte per cell (with 8 to spare to read past the last), as bits.
using CellFlags = std::array<std::uint8_t, kCells + 8>;
std::array<std::uint32_t, kRows> PackRows(const CellFlags& flags) {
    std::array<std::uint32_t, kRows> rows{};
    for (int row = 0; row < kRows; ++row) {
        rows[static_cast<std::size_t>(row)] = PackRow(flags.data() + row * kColumns);
    }
    return rows;
}

} // namespace

Field::Field(FieldGame* game, const ViewFactory& makeView) : game_(game), view_(makeView(*this)) {}

Field::~Field() = default;

void Field::NewBoard(bool restoring) {
    rowsAdded = 0;
    rowsSlid = false;
    ClearBoard();
    view_->ResetView(restoring);
    cells_.assign(kCells, kEmpty);
    if (!restoring) {
        FillStartRows();
    }
}

void Field::LayOutBoard(const std::vector<int>& cells) {
    NewBoard(true);
    view_->ResetView(false);
    std::vector<TurnEvent> appear;
    for (int cell = 0; cell < kCells && cell < static_cast<int>(cells.size()); ++cell) {
        const int colour = cells[static_cast<std::size_t>(cell)];
        if (colour != kEmpty) {
            cells_[static_cast<std::size_t>(cell)] = colour;
            appear.push_back({TurnEvent::Kind::kAppear, cell, colour});
        }
    }
    QueueBoardAppearing(std::move(appear));
}

// The order the balls of a new board appear in only shows, but it is drawn
// from the game's generator as the board is made, and the later numbers of
// that generator (the computer player's aim, the next game's seed) follow
// from these draws. A board that only tries shots shows nothing and draws none.
void Field::QueueBoardAppearing(std::vector<TurnEvent> appear) {
    if (!game_ || appear.empty()) {
        return;
    }
    GameShuffle(appear.begin(), appear.end());
    view_->QueuePiece(ViewState::kBoardAppearing, std::move(appear));
}

void Field::ClearBoard() {
    view_->RemoveAllSprites();
    cells_.clear();
}

void Field::Update(int elapsedMs) { view_->Update(elapsedMs); }

// The burst and what it cuts loose are decided, and counted, as the ball
// lands; the view shows them one after the other, and the turn goes on
// (AfterShot) once it has: a pause while they show still costs the waiting
// ball before the colours are pruned.
bool Field::BurstFrom(int cell, int minimum) {
    if (!HasBoard() || cell < 0 || cell >= kCells) {
        return false;
    }
    ResetChain();
    const int count = BurstGroup(cell, minimum);
    if (count < minimum || count < 2) {
        view_->ClearGroup(); // nothing bursts, so nothing is left to show
        return false;
    }
    std::vector<TurnEvent> burst;
    for (const int ball : view_->GroupList()) { // in search order
        CountBurst();
        burst.push_back({TurnEvent::Kind::kBurst, ball, 0, ScoreNow()});
    }
    view_->QueuePiece(ViewState::kBursting, std::move(burst));
    ResetChain();
    std::vector<TurnEvent> falls = TakeLoose(true);
    if (!falls.empty()) {
        view_->QueuePiece(ViewState::kFalling, std::move(falls));
    }
    return true;
}

int Field::BurstGroup(int cell, int minimum) {
    if (!HasBoard() || cell < 0 || cell >= kCells) {
        return 0;
    }
    view_->ClearGroup();
    const int count = MarkGroup(cell % kColumns, cell / kColumns, -1, false);
    if (count == 1) {
        cells_[cell] -= kMarkOffset;
        return count;
    }
    // The group's own cells are the only ones marked: the rest of the board is left alone.
    for (const int ball : view_->GroupList()) {
        cells_[ball] = count >= minimum ? kEmpty : cells_[ball] - kMarkOffset;
    }
    return count;
}

Field::RowBits Field::FilledCells() const {
    CellFlags filled{};
    // A whole board is read with a count the compiler knows, which lets it take several at once.
    const std::size_t count =
        HasBoard() ? std::size_t{kCells} : std::min<std::size_t>(kCells, cells_.size());
    if (count == kCells) {
        for (std::size_t i = 0; i < kCells; ++i) {
            filled[i] = cells_[i] != kEmpty;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            filled[i] = cells_[i] != kEmpty;
        }
    }
    return PackRows(filled);
}

bool Field::RemoveLoose(const std::function<void(int)>& onLoose) {
    if (!HasBoard()) {
        return false;
    }
    // A ball still marked by a search stays where it is, and holds nothing up.
    CellFlags isBall{};
    int marked = 0;
    for (int i = 0; i < kCells; ++i) { // no branch: the compiler can take several at a time
        const int value = cells_[static_cast<std::size_t>(i)];
        isBall[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((value != kEmpty) & (value < kMarkOffset));
        marked |= value >= kMarkOffset;
    }
    const RowBits balls = PackRows(isBall);
    for (int i = 0; marked != 0 && i < kCells; ++i) {
        if (cells_[static_cast<std::size_t>(i)] >= kMarkOffset) {
            cells_[static_cast<std::size_t>(i)] -= kMarkOffset;
        }
    }
    const RowBits hanging = HangingBalls(balls);
    bool anyLoose = false;
    for (int row = kRows - 1; row >= 0; --row) {
        const auto r = static_cast<std::size_t>(row);
        for (std::uint32_t loose = balls[r] & ~hanging[r]; loose != 0;) {
            const int column = std::bit_width(loose) - 1;
            loose &= ~(1u << column);
            const int cell = row * kColumns + column;
            onLoose(cell);
            cells_[static_cast<std::size_t>(cell)] = kEmpty;
            anyLoose = true;
        }
    }
    return anyLoose;
}

std::vector<TurnEvent> Field::TakeLoose(bool scoring) {
    std::vector<TurnEvent> falls;
    RemoveLoose([&](int cell) {
        const int colour = cells_[cell]; // before the cell is emptied
        CountFall(colour == kBlackBall, scoring);
        falls.push_back({TurnEvent::Kind::kFall, cell, colour, ScoreNow()});
    });
    return falls;
}

bool Field::DropLoose() {
    ResetChain();
    std::vector<TurnEvent> falls = TakeLoose(false);
    if (falls.empty()) {
        FallsDone();
        return false;
    }
    view_->QueuePiece(ViewState::kFalling, std::move(falls));
    return true;
}

int Field::NearestEmptyCell(int x, int y) const {
    // 64-bit: a contact point far off the board must not overflow.
    long long best = 2000000; // nothing at or past this is taken
    int nearest = 0;
    const int count = std::min(kCells, static_cast<int>(cells_.size()));
    const auto lookAt = [&](int row) {
        const long long dy = static_cast<long long>(CellCorner(row * kColumns).y) - y;
        if (dy * dy > best) {
            return; // no cell of the row comes nearer than the best so far
        }
        for (int i = row * kColumns; i < (row + 1) * kColumns && i < count; ++i) {
            if (cells_[i] != kEmpty) {
                continue;
            }
            const long long dx = static_cast<long long>(CellCorner(i).x) - x;
            const long long distance = dx * dx + dy * dy;
            // A tie goes to the lower cell, whichever row was looked at first.
            if (distance < best || (distance == best && i < nearest)) {
                best = distance;
                nearest = i;
            }
        }
    };
    // The row nearest to y first: its cells leave most other rows out of reach.
    const int rows = (count + kColumns - 1) / kColumns;
    const long long near = (static_cast<long long>(y) - kFieldTop + kBallSize / 2) / kBallSize;
    const int first = static_cast<int>(std::clamp(near, 0LL, std::max(rows - 1, 0) * 1LL));
    if (rows > 0) {
        lookAt(first);
    }
    for (int row = 0; row < rows; ++row) {
        if (row != first) {
            lookAt(row);
        }
    }
    return nearest;
}

bool Field::IsEmpty(int cell) const {
    return cell >= 0 && cell < static_cast<int>(cells_.size()) && cells_[cell] == kEmpty;
}

void Field::Attach(int cell, int colourId, ABall* ball) {
    if (HasBoard() && cell >= 0 && cell < kCells) {
        cells_[cell] = colourId;
    }
    view_->AttachSprite(cell, ball);
}

bool Field::PushRowsDown(int rows) {
    // Rows pushed twice before the first ones are filled (a colour removed and
    // the misses used up by one shot) are all filled together.
    rowsAdded += rows;
    if (!HasBoard()) {
        return false;
    }
    std::vector<TurnEvent> slide = view_->WaitingSlide();
    bool fits = true;
    for (int step = 0; step < rows; ++step) {
        slide.push_back(kRowMark);
        for (int i = kCells - 1; i >= 0; --i) {
            if (cells_[i] != kEmpty) {
                if (i + kColumns < kCells) {
                    cells_[i + kColumns] = cells_[i];
                } else {
                    fits = false; // lost over the bottom
                }
                slide.push_back({TurnEvent::Kind::kMove, i, 0});
                rowsSlid = true;
                cells_[i] = kEmpty;
            }
            if (i % kColumns == 0) {
                slide.push_back(kRowMark);
            }
        }
    }
    for (int i = kCells - kColumns; i < kCells; ++i) {
        fits = fits && cells_[i] == kEmpty;
    }
    QueueSlide(std::move(slide));
    return fits;
}

// The pushes of one step slide as one: their moves share one list, shuffled
// whole again at each push, each row's run on its own. The order only shows,
// but it draws from the game's generator, and the colours drawn after it
// follow from these draws. A board that only tries shots draws nothing.
void Field::QueueSlide(std::vector<TurnEvent> slide) {
    if (!game_ || slide.empty()) {
        return;
    }
    auto run = slide.begin();
    for (auto it = slide.begin(); it != slide.end(); ++it) {
        if (it->kind == TurnEvent::Kind::kRowMark) {
            GameShuffle(run, it);
            run = it + 1;
        }
    }
    GameShuffle(run, slide.end());
    view_->QueuePiece(ViewState::kMoving, std::move(slide));
}

// The colour is drawn even for a ball that then turns black: Marathon
// recordings hold both draws, in this order.
int Field::NewBallColour() {
    int colour = game_->SlotColourId(game_->RandomColour(game_->NumberOfColours()));
    if (game_->IsMarathon() && RollBlack()) {
        colour = kBlackBall;
    }
    return colour;
}

bool Field::FillRows(const std::function<int()>& drawColour) {
    if (rowsAdded == 0 || !HasBoard()) {
        return false;
    }
    const int cellsToFill = std::min(kColumns * rowsAdded, kCells);
    std::vector<TurnEvent> appear;
    for (int i = 0; i < cellsToFill; ++i) {
        const int colour = drawColour(); // drawn for every cell, filled or not
        if (cells_[i] == kEmpty) {
            cells_[i] = colour;
            appear.push_back({TurnEvent::Kind::kAppear, i, colour});
        }
    }
    rowsAdded = 0;
    rowsSlid = false;
    view_->QueuePiece(ViewState::kNewRowsAppearing, std::move(appear));
    return true;
}

void Field::FillNewRows() {
    if (game_) {
        FillRows([this] { return NewBallColour(); });
    }
}

void Field::FillPushedRows() {
    if (rowsSlid) {
        FillNewRows();
    }
}

// At most the threshold, not below it: the chance is one in a hundred more
// than the sum says, and every recorded Marathon board was drawn so.
bool Field::RollBlack() {
    const int threshold = 2 * game_->ColoursRemoved() + 2 * game_->LevelNumber() + 1;
    return game_->RandomColour(100) <= threshold;
}

int Field::ColoursPresent(std::vector<int>& colours, int enough) const {
    constexpr int kSeenRange = 64; // colour ids below it are ticked off, others looked up
    std::array<bool, kSeenRange> seen{};
    for (int value : colours) {
        if (value >= 0 && value < kSeenRange) {
            seen[value] = true;
        }
    }
    for (int value : cells_) {
        if (value == kEmpty || value == kBlackBall) {
            continue;
        }
        const bool small = value >= 0 && value < kSeenRange;
        if (small ? seen[value]
                  : std::find(colours.begin(), colours.end(), value) != colours.end()) {
            continue;
        }
        if (small) {
            seen[value] = true;
        }
        colours.push_back(value);
        if (static_cast<int>(colours.size()) >= enough) {
            break;
        }
    }
    return static_cast<int>(colours.size());
}

bool Field::EndTest(bool& won) {
    won = true;
    if (!HasBoard()) {
        return false;
    }
    int coloured = 0;
    int black = 0;
    for (int i = 0; i < kColumns; ++i) {
        coloured += cells_[i] != kEmpty && cells_[i] != kBlackBall;
        black += cells_[i] == kBlackBall;
    }
    // Black balls never burst, so a top row holding only black balls counts
    // as cleared: what hangs from it falls, or a Marathon level could not end.
    if (coloured == 0) {
        if (black > 0) {
            for (int i = kCells - 1; i >= 0; --i) {
                if (cells_[i] >= kMarkOffset) {
                    cells_[i] -= kMarkOffset;
                } else if (cells_[i] != kEmpty) {
                    if (game_) {
                        game_->AddDropBonus(); // every ball that drops here, black or not
                    }
                    view_->DropSprite(i);
                    cells_[i] = kEmpty;
                }
            }
        }
        if (game_) {
            game_->SetNumberOfColours(0);
        }
        return true;
    }
    for (int i = kCells - kColumns; i < kCells; ++i) {
        if (cells_[i] != kEmpty) {
            won = false;
            return true;
        }
    }
    return false;
}

bool Field::RemoveRandomBall() {
    std::vector<int> occupied;
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        if (cells_[i] != kEmpty) {
            occupied.push_back(i);
        }
    }
    if (occupied.empty()) {
        return false;
    }
    // A whole shuffle to pick one ball, as always: the next game's colours
    // come from the same generator and follow from how many draws this takes.
    GameShuffle(occupied.begin(), occupied.end());
    view_->ExplodeSprite(occupied.front());
    cells_[occupied.front()] = kEmpty;
    return true;
}

void Field::SaveCells(ConfigTree& tree) const {
    std::vector<std::int32_t> stored;
    for (int value : cells_) {
        int slot = kEmpty;
        for (int k = 0; value != kEmpty && k <= kBlackBall; ++k) {
            if (game_->SlotColourId(k) == value) {
                slot = k;
                break;
            }
        }
        // A ball in no slot is saved as empty rather than left out, which
        // would shift every later cell of the board.
        stored.push_back(slot);
    }
    tree.SetIntArray(game_->RecordName() + ".Field", stored);
}

bool Field::LoadCells(ConfigTree& tree) {
    const std::vector<std::int32_t> stored = tree.GetIntArray(game_->RecordName() + ".Field");
    if (stored.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.size() && i < cells_.size(); ++i) {
        const int slot = stored[i];
        if (slot < kEmpty || slot > kBlackBall) {
            return true; // the cells read so far stay, as they always did
        }
        if (slot == kEmpty) {
            cells_[i] = kEmpty;
        } else {
            cells_[i] = game_->SlotColourId(slot);
            view_->CreateSprite(static_cast<int>(i), slot);
        }
    }
    return true;
}

void Field::AnimationEnded(ViewState finished) {
    switch (finished) {
    case ViewState::kMoving: FillPushedRows(); break; // rows the rules left unfilled
    case ViewState::kNewRowsAppearing: SettleNewRows(); break;
    case ViewState::kBursting:
    case ViewState::kFalling: FallsDone(); break;
    default: break;
    }
}

void Field::ResetChain() {
    if (game_) {
        game_->ResetChain();
    }
}

int Field::ScoreNow() const { return game_ ? game_->Score() : 0; }

void Field::CountBurst() {
    if (game_) {
        game_->BallBurst();
        game_->AddBurst();
    }
}

void Field::CountFall(bool black, bool scoring) {
    if (!game_) {
        return;
    }
    if (black) {
        game_->AddDropBonus();
    }
    game_->BallFell();
    if (scoring) {
        game_->AddFall();
    }
}

// What new rows cut loose falls without scoring.
void Field::SettleNewRows() { DropLoose(); }

void Field::FallsDone() {
    if (game_) {
        game_->AfterShot(true);
        FillPushedRows();
    }
}

} // namespace pelloria
