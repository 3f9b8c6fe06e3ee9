#pragma once

#include "field/Field4.h"
#include "field/HeadlessFieldView.h"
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
    void ResetChain() override { ++chainResets; }
    void AfterShot(bool hit) override { afterShots.push_back(hit); }
    std::string RecordName() const override { return "GameOrig"; }
    void Start(bool restoring, int, int, int) override { starts.push_back(restoring); }
    int LauncherColourId() const override { return launcher; }
    void KeepAliveFrame(int elapsed) override { frames.push_back(elapsed); }

    std::vector<int> script;
    std::vector<int> draws;
    std::vector<bool> afterShots, starts;
    std::vector<int> frames;
    std::vector<int> slots{0, 1, 2, 3, 4, 5, 6};
    int colours = 6, removed = 0, levelNumber = 0, launcher = 0, chainResets = 0;
    bool marathon = false;
};

// A game's field on a headless view, with an empty board.
struct TestField {
    RecordingGame game;
    HeadlessFieldView* view = nullptr;
    Field4 field{&game, [this](Field& f) {
                     auto made = std::make_unique<HeadlessFieldView>(f);
                     view = made.get();
                     return made;
                 }};

    TestField() { field.NewBoard(true); }

    // Rows from the top: '.' empty, '0'..'6' a ball; missing rows are empty.
    void Set(const std::vector<std::string>& rows) {
        field.Cells().assign(kCells, kEmpty);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < kColumns && c < static_cast<int>(rows[r].size()); ++c) {
                char ch = rows[r][c];
                field.Cells()[r * kColumns + c] = ch == '.' ? kEmpty : ch - '0';
            }
        }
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
