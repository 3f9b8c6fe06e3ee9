#pragma once

#include "engine/OBitmap.h"

#include <string>
#include <vector>

// The computer's board in small in the right-hand panel: one picture,
// repainted only when the board changes.

namespace pelloria {

class GameHost;
class OClip;

// The size of a small board of `ball` pixels a ball, with its frame.
constexpr int SmallBoardWidth(int ball) { return 17 * ball + ball / 2 + 4; }
constexpr int SmallBoardHeight(int ball) { return 16 * ball + 4; }

class VersusPanel {
public:
    static constexpr int kBall = 7;   // pixels a ball, and the grid's pitch
    static constexpr int kLeft = 622; // over the player's photograph, inside its frame
    static constexpr int kTop = 404;
    static constexpr int kWidth = SmallBoardWidth(kBall);
    static constexpr int kHeight = SmallBoardHeight(kBall);

    explicit VersusPanel(GameHost& host);
    ~VersusPanel();
    VersusPanel(const VersusPanel&) = delete;
    VersusPanel& operator=(const VersusPanel&) = delete;

    // Paints `cells` (272 colour ids or -1); `thinking` lights the frame.
    void Show(const std::vector<int>& cells, bool thinking);
    // Who plays the small board (the computer's strength), written under it
    // over the player's name.
    void Caption(const std::string& text);
    const OClip* CaptionLabel() const { return captionLabel_; }
    // Takes the board and its caption off the screen for good (a match of more than two shows
    // its boards otherwise).
    void Hide();
    // The screen position of a cell's centre, where attacks leave from.
    static int CellX(int cell);
    static int CellY(int cell);

private:
    GameHost& host_;
    OClip* sprite_ = nullptr;
    OClip* captionBack_ = nullptr;
    OClip* captionLabel_ = nullptr;
    OBitmap* picture_ = nullptr;
    std::vector<int> shown_;
    bool thinkingShown_ = false;
};

// Paints a small board into `target` at (left, top), `ball` pixels a ball; `faded`, its balls
// half sunk into the background (a board out of the match).
void PaintSmallBoard(OBitmap& target, const std::vector<int>& cells, int left, int top, int ball,
                     bool faded = false);
// The same, framed in `frame` over the panel's background: SmallBoardWidth x SmallBoardHeight.
void PaintFramedBoard(OBitmap& target, const std::vector<int>& cells, int left, int top, int ball,
                      int frame, bool faded = false);
// The panel's colours, for other small boards drawn alike.
inline constexpr int kSmallBoardBackground = 0x10203A;
inline constexpr int kSmallBoardFrame = 0x6F86B0;

} // namespace pelloria
