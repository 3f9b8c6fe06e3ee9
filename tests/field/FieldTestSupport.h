#pragma once

#include "engine/OEngine.h"
#include "field/ABall.h"
#include "field/Field4.h"
#include "field/FieldVisual.h"
#include "field/ShownView.h"
#include "persist/GameMode.h"
#include "platform/GameRandom.h"

#include <string>
#include <vector>

namespace pelloria::testing {

// A game that records what the field asks of it. Random colours come from a
// script when one is given, else from the game's generator.
class RecordingGame : public FieldGame {
public:
    int RandomColour(int n) override {
        draws.push_back(n);
        log.push_back("draw");
        if (!script.empty()) {
            int value = script.front();
            script.erase(script.begin());
            return value;
        }
        return n == 0 ? 0 : GameRand() % n;
    }
    int NumberOfColours() const override { return colours; }
    void SetNumberOfColours(int count) override { colours = count; }
    int SlotColourId(int slot) const override { return slots[slot]; }
    int ColoursRemoved() override { return removed; }
    int LevelNumber() const override { return levelNumber; }
    bool IsMarathon() const override { return marathon; }
    void ResetChain() override {
        ++chainResets;
        log.push_back("chain");
    }
    void AfterShot(bool hit) override {
        afterShots.push_back(hit);
        log.push_back("after shot");
    }
    std::string RecordName() const override { return "GameOrig"; }
    int LauncherColourId() const override { return launcher; }
    void KeepAliveFrame(int elapsed) override { frames.push_back(elapsed); }
    ViewSettings Settings() const override { return settings; }
    ABall* LauncherBall() const override { return launcherBall; }
    bool ShotFlying() const override { return flying; }
    void AddBurst() override { burstScores += settings.gameMode != kSniper; }
    void AddFall() override { fallScores += settings.gameMode != kSniper; }
    void AddDropBonus() override { blackBonus += 10; }
    void BlackBallFalls(ABall* ball) override { ballsInMotion.push_back(ball); }

    std::vector<int> script;
    std::vector<int> draws;
    std::vector<std::string> log; // what the field asked, in order
    std::vector<bool> afterShots;
    std::vector<int> frames;
    std::vector<int> slots{0, 1, 2, 3, 4, 5, 6};
    int colours = 6, removed = 0, levelNumber = 0, launcher = 0, chainResets = 0;
    bool marathon = false;
    ViewSettings settings;
    ABall* launcherBall = nullptr;
    bool flying = false;
    int burstScores = 0, fallScores = 0, blackBonus = 0;
    std::vector<ABall*> ballsInMotion;
};

// The game screen, never shown: it tells which sprites arrived or ended.
class RecordingHost : public OEngine {
public:
    explicit RecordingHost(OMainWindow* window = nullptr) : OEngine(window, 0, 0, 800, 600) {}
    void OnSpriteArrived(OClip* sprite) override { arrived.push_back(sprite); }
    std::vector<OClip*> arrived;
};

// The view with its sounds written down instead of played.
class RecordingView : public FieldVisual {
public:
    using FieldVisual::FieldVisual;
    std::vector<int> sounds;

protected:
    void PlaySound(int number) override { sounds.push_back(number); }
};

// A game's field and its view on a screen that is never shown, with an
// empty board. What the view shows is recorded in showing order.
struct TestField {
    RecordingGame game;
    RecordingHost host;
    RecordingView* view = nullptr;
    Field4 field{&game, [this](Field& f) {
                     auto made = std::make_unique<RecordingView>(f, host);
                     view = made.get();
                     made->SetObserver(
                         [this](FieldVisual::Shown what, int cell) { Record(what, cell); });
                     return std::make_unique<ShownView>(f, std::move(made));
                 }};
    std::vector<int> burst, fallen, dropped, created, exploded, appeared, moved;
    int updates = 0; // calls of Update so far

    // With a main window the view reaches the particles and the decoration's generator.
    explicit TestField(OMainWindow* window = nullptr) : host(window) { field.NewBoard(true); }

    // In the order of FieldVisual::Shown.
    void Record(FieldVisual::Shown what, int cell) {
        std::vector<int>* lists[] = {&appeared, &burst,    &fallen, &dropped,
                                     &created,  &exploded, &moved};
        lists[static_cast<int>(what)]->push_back(cell);
        const char* names[] = {"appear", "burst", "fall", "drop", "create", "explode", "move"};
        game.log.push_back(std::string(names[static_cast<int>(what)]));
    }

    // One frame of the game: the view's update, then the screen's tick.
    void Frame(int ms = 10) {
        field.Update(ms);
        host.Tick(ms);
        ++updates;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Plays frames until the view is idle; answers how many it took.
    int FinishAnimations(int most = 100000) {
        const int start = updates;
        while (field.View().State() != ViewState::kIdle && updates - start < most) {
            Frame();
        }
        return updates - start;
    }

    // A new board: rows from the top, '.' empty, '0'..'6' a ball with its
    // sprite at rest in its cell; missing rows are empty.
    void Set(const std::vector<std::string>& rows) {
        field.NewBoard(true);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < kColumns && c < static_cast<int>(rows[r].size()); ++c) {
                const char ch = rows[r][c];
                if (ch != '.') {
                    field.Cells()[r * kColumns + c] = ch - '0';
                    field.View().CreateSprite(r * kColumns + c, ch - '0');
                }
            }
        }
        created.clear();
    }

    std::vector<std::string> Rows(int count = kRows) const {
        std::vector<std::string> rows;
        for (int r = 0; r < count; ++r) {
            std::string line;
            for (int c = 0; c < kColumns; ++c) {
                int value = field.Cells()[r * kColumns + c];
                line += value == kEmpty ? '.' : static_cast<char>('0' + value);
            }
            rows.push_back(line);
        }
        return rows;
    }
};

inline int CellAt(int column, int row) { return row * kColumns + column; }

} // namespace pelloria::testing
