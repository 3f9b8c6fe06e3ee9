/*
 * Animates a Field's changes with sprites that the host engine owns, keeping in sprites_ one ball
 * pointer per cell, or null. Play takes a piece the rules have already decided, appends its events
 * to the group_, falls_, moves_ and appear_ queues, and sets state_. Animate then takes entries
 * from the queue that state_ names on its own timer, and returns to kIdle once that queue is
 * empty. Simulate runs fixed kStep steps that fly the shot and, with vibration on, move the
 * springs. It also caches the settings it reads in settings_, which Animate uses.
 */
#include "field/FieldVisual.h"

#include "engine/EngineContext.h"
#include "engine/OEngine.h"
#include "engine/OSoundPlayer.h"
#include "engine/ParticleEffects.h"
#include "field/ABall.h"
#include "field/Field.h"
#include "field/PlainBallPicture.h"
#include "field/ShotFlight.h"
#include "persist/ModeTable.h"
#include "platform/GameRandom.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kSoundSlide = 0; // balls appear or slide down
constexpr int kSoundBurst = 6;
constexpr int kAppearPerStep = 10;
constexpr int kMovesPerStep = 5;
// A sound plays whenever the entries still queued are a multiple of 8, for example at 16, 8 and 0
// left.
constexpr std::size_t kSoundEvery = 8; // entries left, while appearing or sliding
constexpr double kGlideSpeed = 5.0;
// A coloured ball falls 32 + 2 × int(Decoration() × 32) pixels. That is 32 at least, and 64 when
// there is no engine context, because Decoration() then answers 0.5.
constexpr int kFallBase = 32;
// Valid slots and colours are 0..7. CreateSprite and AppearStep reject anything else.
constexpr int kColours = 8; // colour ids a sprite may have
// A falling ball's tumble: radians and pixels per second.
constexpr double kLeastSpin = 5.0, kMoreSpin = 7.0;
constexpr double kMostDrift = 150.0;
constexpr double kLeastHop = 120.0, kMoreHop = 110.0;

// Counts calls of Update: true every (reload + 1) calls, at once after a reset.
bool Due(int& timer, int reload) {
    if (timer-- > 0) {
        return false;
    }
    timer = reload;
    return true;
}

} // namespace

FieldVisual::FieldVisual(const Field& field, OEngine& host) : field_(field), host_(host) {}

FieldVisual::~FieldVisual() { RemoveAllSprites(); }

FieldGame* FieldVisual::Game() const { return field_.Game(); }

ViewSettings FieldVisual::Settings() const { return Game() ? Game()->Settings() : ViewSettings{}; }

void FieldVisual::PlaySound(int number) { OSoundPlayer::Instance().Play(number, true); }

ABall* FieldVisual::Sprite(int cell) const {
    return cell >= 0 && cell < static_cast<int>(sprites_.size()) ? sprites_[cell] : nullptr;
}

// Falls back to the plain picture when the game has none, or gives a clip with neither frames nor
// sub-clips.
const OClip& FieldVisual::Picture(int slot) const {
    const OClip* picture = Game() ? Game()->BallPicture(slot) : nullptr;
    if (picture && (picture->HasFrames() || !picture->SubClips().empty())) {
        return *picture;
    }
    return PlainBallPicture(slot);
}

// Sizes sprites_ to kCells. AttachSprite, CreateSprite, AppearStep and MoveStep do nothing to a
// cell while sprites_ has any other size.
void FieldVisual::ResetView() {
    RemoveAllSprites();
    sprites_.assign(kCells, nullptr);
}

// Besides the sprites, this empties every queue, zeroes all four timers and goes idle, so a
// half-shown piece is dropped.
void FieldVisual::RemoveAllSprites() {
    for (ABall* ball : sprites_) {
        host_.RemoveSprite(ball);
    }
    sprites_.clear();
    group_.clear();
    moves_.clear();
    appear_.clear();
    falls_.clear();
    appearTimer_ = burstTimer_ = fallTimer_ = moveTimer_ = 0;
    state_ = ViewState::kIdle;
}

void FieldVisual::RemoveSprite(int cell) {
    ABall* ball = Sprite(cell);
    if (!ball) {
        return;
    }
    sprites_[cell] = nullptr;
    host_.RemoveSprite(ball);
}

void FieldVisual::RefreshSkins() {
    for (ABall* ball : sprites_) {
        if (ball) {
            ball->TakePicture(Picture(ball->colour));
        }
    }
}

// A null ball just clears the cell. Unlike CreateSprite, this places the ball but leaves its home
// point as it was.
void FieldVisual::AttachSprite(int cell, ABall* ball) {
    if (cell < 0 || cell >= kCells || sprites_.size() != kCells) {
        return;
    }
    if (sprites_[cell] != ball) {
        RemoveSprite(cell);
    }
    if (!ball) {
        return;
    }
    const CellPoint place = field_.CellPosition(cell);
    ball->x = place.x;
    ball->y = place.y;
    ball->z = kBallDepth;
    ball->ShowFrame(ABall::kFullFrame);
    ball->screen = &host_;
    sprites_[cell] = ball;
}

// Events are appended, so entries still queued from an earlier piece of the same kind are shown
// first. Only the timer of the given piece is zeroed, which makes its first step due at once. The
// default case covers both appearing states.
void FieldVisual::Play(ViewState piece, const std::vector<TurnEvent>& events) {
    state_ = piece;
    for (const TurnEvent& event : events) {
        switch (event.kind) {
        case TurnEvent::Kind::kBurst: group_.emplace_back(event.cell, event.score); break;
        case TurnEvent::Kind::kFall: falls_.emplace_back(event.cell, event.score); break;
        case TurnEvent::Kind::kMove: moves_.push_back(event.cell); break;
        case TurnEvent::Kind::kRowMark: moves_.push_back(-1); break;
        case TurnEvent::Kind::kAppear: appear_.emplace_back(event.cell, event.value); break;
        default: break;
        }
    }
    switch (piece) {
    case ViewState::kBursting:
        // With no previous burst, BurstStep takes the first burst ball as its own previous one, so
        // that ball kicks nothing.
        previousBurst_ = -1;
        burstTimer_ = 0;
        break;
    case ViewState::kFalling: fallTimer_ = 0; break;
    case ViewState::kMoving: moveTimer_ = 0; break;
    default: appearTimer_ = 0; break;
    }
}

void FieldVisual::StartDrop(int cell, ABall& ball, int drop) {
    ball.x = ball.homeX;
    ball.y = ball.homeY;
    ball.vx = ball.vy = 0;
    ball.screen = &host_;
    ball.StartFall(drop);
    Tumble(ball);
    // Once the cell forgets the ball, springs, kicks and slides no longer touch it.
    sprites_[cell] = nullptr; // the host ends it when it has fallen
}

// A falling ball turns; a coloured one also hops and drifts aside. The
// numbers come from the decoration's generator, never the game's.
void FieldVisual::Tumble(ABall& ball) {
    EngineContext* context = host_.Context();
    if (!context) {
        return;
    }
    // Each call draws a fresh number, so the spin's sign, the spin's size, the drift and the hop
    // are all drawn separately.
    const auto u = [context] { return context->DecorationRandom() / 32767.0; };
    const double spin = (u() < 0.5 ? -1 : 1) * (kLeastSpin + kMoreSpin * u());
    if (ball.colour == kBlackBall) {
        ball.Tumble(0, 0, spin, false); // it keeps its steady fall to the floor
        return;
    }
    // Drift goes either way, up to kMostDrift pixels per second. The hop is negative, that is
    // upward, and is at least kLeastHop.
    const double aside = (u() - 0.5) * 2 * kMostDrift;
    ball.Tumble(aside, -(kLeastHop + kMoreHop * u()), spin, true);
}

// Without an engine context every kick and fall takes the middle value 0.5.
double FieldVisual::Decoration() const {
    EngineContext* context = host_.Context();
    return context ? context->DecorationRandom() / 32768.0 : 0.5;
}

void FieldVisual::DropSprite(int cell) {
    ABall* ball = Sprite(cell);
    if (!ball) {
        return;
    }
    // The ball drops from its cell's y down to kFieldBottom. For example, a ball at y 455 drops 32
    // pixels.
    const int drop = kFieldBottom - field_.CellPosition(cell).y;
    if (Game()) {
        Game()->BlackBallFalls(ball);
    }
    ball->reportHost = &host_;
    StartDrop(cell, *ball, drop);
    Show(Shown::kDrop, cell);
}

void FieldVisual::CreateSprite(int cell, int slot) {
    if (slot < 0 || slot >= kColours || cell < 0 || cell >= kCells || sprites_.size() != kCells) {
        return;
    }
    RemoveSprite(cell);
    const int value = field_.Cells()[cell];
    auto owned =
        std::make_unique<ABall>(Picture(slot), value >= 0 && value < kColours ? value : slot);
    ABall* ball = owned.get();
    const CellPoint place = field_.CellPosition(cell);
    ball->x = place.x;
    ball->y = place.y;
    ball->z = kBallDepth;
    ball->visible = true;
    ball->ShowFrame(ABall::kFullFrame);
    ball->SetHomeHere();
    ball->screen = &host_;
    sprites_[cell] = host_.AddSprite(std::move(owned));
    Show(Shown::kCreate, cell);
}

// Particles start at the cell's place and the shatter starts at the ball's current, possibly
// wobbling, place. Without a context or particles nothing is shown.
void FieldVisual::Explode(int cell, const ABall& ball, ParticleMode mode) {
    EngineContext* context = host_.Context();
    if (ParticleEffects* particles = context ? context->particles : nullptr) {
        const CellPoint place = field_.CellPosition(cell);
        particles->Explode(&host_, place.x, place.y, ball.colour, mode, kExplosionTransparency, 0,
                           0);
        if (const OBitmap* picture = ball.Layer(0)) {
            particles->Shatter(&host_, *picture, ball.x, ball.y, 0, 0);
        }
    }
}

void FieldVisual::ExplodeSprite(int cell) {
    ABall* ball = Sprite(cell);
    if (!ball) {
        return;
    }
    Explode(cell, *ball, kFireworkParticles);
    RemoveSprite(cell);
    Show(Shown::kExplode, cell);
}

void FieldVisual::SetSpritesVisible(bool paused) {
    for (ABall* ball : sprites_) {
        if (ball) {
            ball->visible = !paused;
        }
    }
}

void FieldVisual::StopSprites() {
    for (ABall* ball : sprites_) {
        if (ball) {
            ball->x = ball->homeX;
            ball->y = ball->homeY;
            ball->vx = ball->vy = 0;
        }
    }
}

// ---- Update: the fixed simulation steps, then one animation step ----

// A clock mode's board moves at one speed for every player (the table of modes says why).
int FieldVisual::SpeedIndex(const ViewSettings& settings) const {
    // While watching, the player's speed is used unchanged; otherwise the mode table maps it.
    const int speed = std::clamp(settings.fastSpeed, 0, 8);
    return settings.watching ? speed : ModeOf(settings.gameMode).SpeedFor(speed);
}

bool FieldVisual::Fast() const {
    return state_ == ViewState::kMoving || state_ == ViewState::kNewRowsAppearing;
}

// Time is kept in seconds. While the board slides or new rows appear it runs speed + 1 times
// faster: 16 ms at speed 4 adds 0.08 s. The cap bounds the number of steps in one frame. The loop
// overshoots below zero, and that debt is carried into the next frame.
void FieldVisual::Simulate(int elapsedMs) {
    settings_ = Settings();
    const int speed = SpeedIndex(settings_);
    timeAccount_ += elapsedMs * 0.001 * (Fast() ? speed + 1 : 1);
    const Springs springs = SpringsFor(settings_, speed);
    timeAccount_ = std::min(timeAccount_, settings_.watching ? 0.05 : 0.25);
    while (timeAccount_ > 0) {
        timeAccount_ -= kStep;
        SimulationStep(settings_, speed, springs);
    }
}

// The board counts as busy while any ball still moves on its springs, even when no piece is being
// shown.
bool FieldVisual::IsBusy() const { return state_ != ViewState::kIdle || springsMoving_; }

void FieldVisual::SimulationStep(const ViewSettings& settings, int speedIndex,
                                 const Springs& springs) {
    // Reset each step, so after Simulate it tells only whether the last step moved a spring-driven
    // ball.
    springsMoving_ = false;
    FieldGame* game = Game();
    if (game && game->ShotFlying() && game->LauncherBall()) {
        FlyShot(*game->LauncherBall(), speedIndex);
    }
    if (settings.vibrationOn) {
        SpringStep(springs, game ? game->LauncherBall() : nullptr);
    }
}

void FieldVisual::FlyShot(ABall& ball, int speedIndex) {
    PathPoint reached;
    // An arrival stops the ball and tells the ball before the host. A waypoint tells both, and the
    // flight goes on.
    switch (FlightStep(ball.path, ball.x, ball.y, ShotSpeed(speedIndex), reached)) {
    case FlightStepResult::kArrived:
        ball.vx = ball.vy = 0;
        ball.OnArrived(reached);
        host_.OnSpriteArrived(&ball);
        break;
    case FlightStepResult::kWaypoint:
        ball.OnWaypoint(reached);
        host_.OnSpriteWaypoint(&ball);
        break;
    default: break;
    }
}

void FieldVisual::Animate() {
    const ViewSettings& settings = settings_;
    // kIdle and kInitial take no steps.
    switch (state_) {
    case ViewState::kBoardAppearing:
    case ViewState::kNewRowsAppearing:
        if (Due(appearTimer_, kAppearReload)) {
            AppearStep();
        }
        break;
    case ViewState::kBursting:
        if (Due(burstTimer_, kBurstReload)) {
            BurstStep(settings);
        }
        break;
    case ViewState::kMoving:
        if (Due(moveTimer_, kMoveReload)) {
            MoveStep(settings);
        }
        break;
    case ViewState::kFalling:
        if (Due(fallTimer_, kFallReload)) {
            FallStep(settings);
        }
        break;
    default: break;
    }
}

// Takes up to ten balls per call. An entry off the board or with a colour outside 0..7 is
// discarded and ends this call early.
void FieldVisual::AppearStep() {
    if (appear_.empty()) {
        state_ = ViewState::kIdle;
        return;
    }
    for (int taken = 0; taken < kAppearPerStep && !appear_.empty(); ++taken) {
        const auto [cell, colour] = appear_.front();
        appear_.pop_front();
        const bool onBoard = cell >= 0 && cell < kCells && sprites_.size() == kCells;
        const int value = onBoard ? colour : kEmpty;
        if (value < 0 || value >= kColours) {
            return; // the rest waits for the next step
        }
        RemoveSprite(cell);
        auto owned = std::make_unique<ABall>(Picture(value), value);
        ABall* ball = owned.get();
        const CellPoint place = field_.CellPosition(cell);
        ball->visible = true;
        ball->x = place.x;
        ball->y = place.y;
        ball->z = kBallDepth;
        ball->StartAppearing(ABall::kAnimationDelay);
        ball->SetHomeHere();
        ball->screen = &host_;
        sprites_[cell] = host_.AddSprite(std::move(owned));
        if (appear_.size() % kSoundEvery == 0) {
            PlaySound(kSoundSlide);
        }
        Show(Shown::kAppear, cell);
    }
}

// Takes one ball per call. Its score is shown even when the cell has no sprite. previousBurst_
// becomes this cell afterwards, so the next ball is kicked in the direction from this one to it.
void FieldVisual::BurstStep(const ViewSettings& settings) {
    if (group_.empty()) {
        state_ = ViewState::kIdle;
        return;
    }
    const auto [cell, score] = group_.front();
    group_.pop_front();
    ShowScore(score);
    if (previousBurst_ == -1) {
        previousBurst_ = cell;
    }
    if (ABall* ball = Sprite(cell)) {
        const double fromX = ball->x;
        const double fromY = ball->y;
        Explode(cell, *ball, kBallBurstParticles);
        RemoveSprite(cell);
        PlaySound(kSoundBurst);
        if (settings.vibrationOn) {
            Kick(cell, fromX, fromY, VibrationRow(settings.vibrationVolume).j);
        }
    }
    previousBurst_ = cell;
    Show(Shown::kBurst, cell);
}

// Separators don't count toward the five moves. The queue must list a lower ball before the ball
// above it: otherwise a ball sliding into cell + 17 overwrites a pointer that has not moved yet.
// The row marks, which the shuffle keeps in place, preserve that order.
void FieldVisual::MoveStep(const ViewSettings& settings) {
    if (moves_.empty()) {
        state_ = ViewState::kIdle;
        return;
    }
    for (int taken = 0; taken < kMovesPerStep && !moves_.empty();) {
        const int from = moves_.front();
        moves_.pop_front();
        if (from < 0 || from >= kCells || sprites_.size() != kCells) {
            continue; // a row separator
        }
        ++taken;
        ABall* ball = sprites_[from];
        sprites_[from] = nullptr;
        const int to = from + kColumns;
        if (to < kCells) {
            sprites_[to] = ball;
            if (ball) {
                const CellPoint place = field_.CellPosition(to);
                // With vibration on, only the home moves and the springs pull the ball there.
                // Otherwise the ball glides along a one-point path.
                if (settings.vibrationOn) {
                    ball->homeX = place.x;
                    ball->homeY = place.y;
                    ball->motion = ABall::kSprings;
                } else {
                    ball->vx = ball->vy = 0;
                    ball->path.assign(1, PathPoint{static_cast<double>(place.x),
                                                   static_cast<double>(place.y), 0, kGlideSpeed});
                    ball->moving = true;
                }
            }
        } else {
            // The cell was already cleared above, so only the host still held this ball.
            host_.RemoveSprite(ball); // slid off the bottom
        }
        if (moves_.size() % kSoundEvery == 0) {
            PlaySound(kSoundSlide);
        }
        Show(Shown::kMove, from);
    }
}

void FieldVisual::FallStep(const ViewSettings& /*settings*/) {
    if (falls_.empty()) {
        state_ = ViewState::kIdle;
        return;
    }
    // The score is shown even when the cell has no sprite to drop.
    const auto [cell, score] = falls_.front();
    falls_.pop_front();
    ShowScore(score);
    ABall* ball = Sprite(cell);
    if (!ball) {
        return;
    }
    int drop = 0;
    // A black ball drops to the floor and the game waits for it. Other balls take a short random
    // fall.
    if (ball->colour == kBlackBall) {
        drop = kFieldBottom - field_.CellPosition(cell).y;
        if (Game()) {
            Game()->BlackBallFalls(ball);
        }
        ball->reportHost = &host_;
    } else {
        drop = kFallBase + 2 * static_cast<int>(Decoration() * 32);
    }
    StartDrop(cell, *ball, drop);
    Show(Shown::kFall, cell);
}

} // namespace pelloria
