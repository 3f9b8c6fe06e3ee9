/*
 * Paints a small board into one bitmap that a sprite the host owns draws, plus an optional caption
 * strip beneath it. Show repaints only when the cells or the thinking flag change. Hide removes
 * the sprites and nulls their pointers, so later calls to Show do nothing and the destructor does
 * not remove the sprites a second time. PaintSmallBoard and PaintFramedBoard are free functions
 * that other small boards reuse, and CellX and CellY map cells to screen centres with the same
 * geometry.
 */
#include "game/VersusPanel.h"

#include "engine/OClip.h"
#include "engine/TextWatch.h"
#include "field/FieldGeometry.h"
#include "game/GameHost.h"
#include "game/PlayerCard.h"
#include "packnames/AssetNames.h"

#include <array>

namespace pelloria {

namespace {

// Colour ids index this table as 0xRRGGBB values; any id outside 0..7 is skipped when painting.
constexpr std::array<int, 8> kBallColours = {0xE8322E, 0xF7C21B, 0x35B548, 0x2F7DE1,
                                             0x9B4BD6, 0x1CC2C9, 0x2B2E38, 0xF4F6FC};
constexpr int kBackground = kSmallBoardBackground;
constexpr int kFrame = kSmallBoardFrame;
constexpr int kFrameThinking = 0xFFD75A;
constexpr int kPanelDepth = -20;
constexpr int kCaptionFont = assetnames::kNameFont; // as the player's name on the card
constexpr int kCaptionMargin = 4;

void FillRect(OBitmap& target, int left, int top, int width, int height, int colour) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            target.SetPixel(x, y, colour);
        }
    }
}

// A round-ish ball: the corners of its square are left out.
void PaintBall(OBitmap& target, int left, int top, int ball, int colour) {
    // The painted square is ball-1 pixels wide, leaving a one-pixel gap to the next ball, and its
    // four corner pixels at 0 and ball-2 are skipped; for ball 7 that is 36 - 4 = 32 pixels.
    for (int y = 0; y < ball - 1; ++y) {
        for (int x = 0; x < ball - 1; ++x) {
            const bool corner = (x == 0 || x == ball - 2) && (y == 0 || y == ball - 2);
            if (!corner) {
                target.SetPixel(left + x, top + y, colour);
            }
        }
    }
}

// Averages each of the three 8-bit channels on its own; for example, 0x000000 and 0xFF00FF give
// 0x7F007F, because (0 + 255) / 2 = 127. Bits above the third channel are dropped.
int Halfway(int colour, int to) {
    int mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        mixed |= ((((colour >> shift) & 0xFF) + ((to >> shift) & 0xFF)) / 2) << shift;
    }
    return mixed;
}

} // namespace

void PaintSmallBoard(OBitmap& target, const std::vector<int>& cells, int left, int top, int ball,
                     bool faded) {
    // Stops at kCells or at the vector's end, whichever comes first, so a short vector paints only
    // the cells it has; -1 and unknown ids leave the background showing.
    for (int cell = 0; cell < kCells && cell < static_cast<int>(cells.size()); ++cell) {
        const int colour = cells[cell];
        if (colour < 0 || colour >= static_cast<int>(kBallColours.size())) {
            continue;
        }
        const int row = cell / kColumns;
        const int column = cell % kColumns;
        const int shown = kBallColours[colour];
        // Odd rows shift right by half a ball so the rows interlock. Faded applies Halfway twice,
        // which leaves about a quarter of the ball's colour and three quarters of the background.
        PaintBall(target, left + column * ball + (row % 2 == 1 ? ball / 2 : 0), top + row * ball,
                  ball, faded ? Halfway(Halfway(shown, kBackground), kBackground) : shown);
    }
}

void PaintFramedBoard(OBitmap& target, const std::vector<int>& cells, int left, int top, int ball,
                      int frame, bool faded) {
    const int width = SmallBoardWidth(ball), height = SmallBoardHeight(ball);
    // The whole rectangle is filled with the frame colour and then with the background one pixel
    // in, leaving a one-pixel frame; the balls start two pixels in. At kBall 7 the rectangle is
    // 126 by 116.
    FillRect(target, left, top, width, height, frame);
    FillRect(target, left + 1, top + 1, width - 2, height - 2, kBackground);
    PaintSmallBoard(target, cells, left + 2, top + 2, ball, faded);
}

VersusPanel::VersusPanel(GameHost& host) : host_(host) {
    auto sprite = std::make_unique<OClip>();
    auto picture = std::make_unique<OBitmap>(kWidth, kHeight, nullptr, kBackground);
    picture->Label("the Versus panel");
    // A raw pointer is kept to the bitmap after ownership moves into the clip, so Show can repaint
    // it in place.
    picture_ = picture.get();
    sprite->AddFrame(std::move(picture));
    sprite->x = kLeft;
    sprite->y = kTop;
    sprite->z = kPanelDepth;
    sprite->moving = false;
    sprite_ = host_.AddSprite(std::move(sprite));
}

// Removes only the sprites that are still there, because Hide nulls them. The label is removed
// with the back because Caption always sets the two together.
VersusPanel::~VersusPanel() {
    if (sprite_) {
        host_.RemoveSprite(sprite_);
    }
    if (captionBack_) {
        host_.RemoveSprite(captionBack_);
        host_.RemoveSprite(captionLabel_);
    }
}

void VersusPanel::Hide() {
    host_.RemoveSprite(sprite_);
    sprite_ = nullptr;
    // With picture_ null, Show returns at once after Hide.
    picture_ = nullptr;
    if (captionBack_) {
        host_.RemoveSprite(captionBack_);
        host_.RemoveSprite(captionLabel_);
        captionBack_ = captionLabel_ = nullptr;
    }
}

void VersusPanel::Caption(const std::string& text) {
    // The old caption pair is removed before a new one is built, so only one caption is ever on
    // screen.
    if (captionBack_) {
        host_.RemoveSprite(captionBack_);
        host_.RemoveSprite(captionLabel_);
        captionBack_ = captionLabel_ = nullptr;
    }
    // The strip spans the player card's width, from two pixels under the panel (404 + 116 + 2 =
    // 522) down to the card's bottom.
    constexpr PixelRect kStrip{PlayerCard::kPlace.left, kTop + kHeight + 2,
                               PlayerCard::kPlace.right, PlayerCard::kPlace.bottom};
    auto back = std::make_unique<OClip>();
    auto picture = std::make_unique<OBitmap>(kStrip.right - kStrip.left, kStrip.bottom - kStrip.top,
                                             nullptr, kBackground);
    picture->Label("the Versus panel's caption");
    back->AddFrame(std::move(picture));
    back->x = kStrip.left;
    back->y = kStrip.top;
    back->z = kPanelDepth;
    back->moving = false;
    // The label is fitted to the strip's width less a margin on each side, then centred on the
    // card's centre and vertically in the strip.
    std::unique_ptr<OClip> label = FittedLabel(host_.NewLabel(text, kCaptionFont), text,
                                               kStrip.right - kStrip.left - 2 * kCaptionMargin);
    label->x = PlayerCard::kCentreX - label->width / 2;
    label->y = kStrip.top + (kStrip.bottom - kStrip.top - label->height) / 2;
    label->z = kPanelDepth - 1;
    label->moving = false;
    // TellShownText is told whether the label stays horizontally inside the strip.
    TellShownText(text, label->x >= kStrip.left && label->x + label->width <= kStrip.right,
                  "the computer's name under its board");
    captionBack_ = host_.AddSprite(std::move(back));
    captionLabel_ = host_.AddSprite(std::move(label));
    host_.SortByDepth();
}

void VersusPanel::Show(const std::vector<int>& cells, bool thinking) {
    // Skips the work when hidden or when neither the cells nor the flag have changed; comparing
    // with the stored copy avoids repainting the same board again.
    if (!picture_ || (cells == shown_ && thinking == thinkingShown_)) {
        return;
    }
    shown_ = cells;
    thinkingShown_ = thinking;
    PaintFramedBoard(*picture_, cells, 0, 0, kBall, thinking ? kFrameThinking : kFrame);
    // The bitmap is edited in place, so the sprite must be flagged for the host to draw it again.
    sprite_->needsRedraw = true;
}

int VersusPanel::CellX(int cell) {
    const int row = cell / kColumns;
    // Adds the two-pixel frame inset, the column pitch, the half-ball shift on odd rows and half a
    // ball to reach the centre. For example, cell 0 gives 622 + 2 + 3 = 627, and the first cell of
    // row 1 gives 630.
    return kLeft + 2 + (cell % kColumns) * kBall + (row % 2 == 1 ? kBall / 2 : 0) + kBall / 2;
}

// For example, row 0 gives 404 + 2 + 3 = 409, and each further row adds 7.
int VersusPanel::CellY(int cell) { return kTop + 2 + (cell / kColumns) * kBall + kBall / 2; }

} // namespace pelloria
