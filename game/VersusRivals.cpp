/*
 * Draws the other players' small boards into one shared bitmap, laid out in a two-column grid,
 * with separate label sprites for each board's name, sent count, received count and optional mark.
 * The constructor measures line heights to size each tile, then paints and labels every rival.
 * Show stores the server's state and repaints only on changed cells and relabels only on changed
 * counts, while SetMark does both. Labels are removed and rebuilt on every relabel, and the
 * destructor removes whatever labels remain.
 */
#include "game/VersusRivals.h"

#include "engine/OClip.h"
#include "engine/SpriteText.h"
#include "engine/TextWatch.h"
#include "game/GameHost.h"
#include "game/PlayerCard.h"
#include "game/VersusPanel.h"
#include "platform/Translate.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kPerRow = 2;
constexpr int kDepth = -20;
constexpr int kGap = 2;         // between a board and its texts
constexpr int kNamePoints = 9;  // as large as two rows of boards leave room for
constexpr int kCountPoints = 8; // still 14 pixels high on a handheld's screen
constexpr int kMarkPoints = 14; // over the board
constexpr int kLineOverlap = 2; // a line's picture has room over and under its letters
constexpr int kMargin = 3;      // a text's room at each side of its column
constexpr int kNameColour = 0xFFFFFF;
constexpr int kCountColour = 0xC8D6F0;
constexpr int kOutColour = 0xFF7A7A;
constexpr int kAwayColour = 0xFFD75A;
constexpr int kOutFrame = 0x8A3A4A;

// For example, (798 - 582) / 2 = 108 pixels a column.
int ColumnWidth() { return (VersusRivals::kPlace.right - VersusRivals::kPlace.left) / kPerRow; }

TextStyle LineStyle(int points, int colour) {
    TextStyle style;
    style.textColour = colour;
    style.flags = TextStyle::kBold;
    style.points = points;
    return style;
}

// How high a line of text stands at `points`.
int LineHeight(int points) { return TextPicture("Ag", LineStyle(points, 0))->Height(); }

} // namespace

VersusRivals::VersusRivals(GameHost& host, std::vector<std::string> names) : host_(host) {
    for (std::string& name : names) {
        // Names past kMost are dropped, so at most four rivals are kept.
        if (Count() == kMost) {
            break;
        }
        rivals_.push_back({std::move(name), {}, Mark::kPlaying, {}});
    }
    // One row of two has room for larger balls.
    ball_ = Count() <= kPerRow ? 5 : 4;
    nameHeight_ = LineHeight(kNamePoints);
    countHeight_ = LineHeight(kCountPoints);
    // Each line after the board overlaps the next by kLineOverlap, as Relabel stacks them. For
    // example, at ball 4 with a 14-pixel name line and 12-pixel count lines, the tile is 68 + 2 +
    // 14 + 24 - 4 = 104 pixels.
    tileHeight_ =
        SmallBoardHeight(ball_) + kGap + nameHeight_ + 2 * countHeight_ - 2 * kLineOverlap;
    const int width = kPlace.right - kPlace.left, height = kPlace.bottom - kPlace.top;
    auto sprite = std::make_unique<OClip>();
    auto picture = std::make_unique<OBitmap>(width, height, nullptr, kSmallBoardBackground);
    picture->Label("the other players' boards");
    picture_ = picture.get();
    sprite->AddFrame(std::move(picture));
    sprite->x = kPlace.left;
    sprite->y = kPlace.top;
    sprite->z = kDepth;
    sprite->moving = false;
    sprite_ = host_.AddSprite(std::move(sprite));
    for (int at = 0; at < Count(); ++at) {
        Paint(at);
        Relabel(at);
    }
    host_.SortByDepth();
}

VersusRivals::~VersusRivals() {
    host_.RemoveSprite(sprite_);
    for (const Rival& rival : rivals_) {
        for (OClip* label : rival.labels) {
            if (label) {
                host_.RemoveSprite(label);
            }
        }
    }
}

PixelRect VersusRivals::BoardPlace(int at) const {
    // The row count rounds up, so three rivals take two rows; the block of tiles is centred
    // vertically in kPlace.
    const int rows = (Count() + kPerRow - 1) / kPerRow;
    const int top = kPlace.top + (kPlace.bottom - kPlace.top - rows * tileHeight_) / 2;
    const int column = at % kPerRow, row = at / kPerRow;
    const int width = SmallBoardWidth(ball_);
    // Centres the board in its column; for example, at ball 4 the board is 74 pixels wide, so a
    // board in column 1 starts at 582 + 108 + 17 = 707.
    const int left = kPlace.left + column * ColumnWidth() + (ColumnWidth() - width) / 2;
    const int y = top + row * tileHeight_;
    return {left, y, left + width, y + SmallBoardHeight(ball_)};
}

std::vector<const OClip*> VersusRivals::Labels(int at) const {
    const Rival& rival = rivals_[static_cast<std::size_t>(at)];
    std::vector<const OClip*> labels;
    // Empty slots are skipped; the mark slot stays empty while the rival is playing.
    for (const OClip* label : rival.labels) {
        if (label) {
            labels.push_back(label);
        }
    }
    return labels;
}

void VersusRivals::Show(int at, const VersusSideState& state) {
    if (at < 0 || at >= Count()) {
        return;
    }
    Rival& rival = rivals_[static_cast<std::size_t>(at)];
    // Both changes are detected before the stored state is overwritten, since the comparisons need
    // the old values.
    const bool counts = state.sent != rival.state.sent || state.received != rival.state.received;
    const bool cells = state.cells != rival.state.cells;
    rival.state = state;
    if (cells) {
        Paint(at);
    }
    if (counts) {
        Relabel(at);
    }
}

void VersusRivals::SetMark(int at, Mark mark) {
    if (at < 0 || at >= Count()) {
        return;
    }
    Rival& rival = rivals_[static_cast<std::size_t>(at)];
    // Out is for good: coming back after is no news.
    if (rival.mark == mark || rival.mark == Mark::kOut) {
        return;
    }
    rival.mark = mark;
    Paint(at);
    Relabel(at);
}

void VersusRivals::Paint(int at) {
    const Rival& rival = rivals_[static_cast<std::size_t>(at)];
    const PixelRect place = BoardPlace(at);
    const bool out = rival.mark == Mark::kOut;
    // An out rival gets the out frame and faded balls; an away rival gets the away frame.
    const int frame = out ? kOutFrame : rival.mark == Mark::kAway ? kAwayColour : kSmallBoardFrame;
    // Positions are made relative to kPlace's corner because the shared bitmap starts there.
    PaintFramedBoard(*picture_, rival.state.cells, place.left - kPlace.left, place.top - kPlace.top,
                     ball_, frame, out);
    sprite_->needsRedraw = true;
}

OClip* VersusRivals::AddText(const std::string& text, int points, int colour, int centreX, int y,
                             int widest, const char* where) {
    auto label = std::make_unique<OClip>();
    label->AddFrame(TextPicture(text, LineStyle(points, colour)));
    // Only a label wider than its column is fitted.
    if (label->width > widest) {
        // A long name is cut short rather than written too small to read.
        label = FittedLabel(std::move(label), text, widest);
    }
    label->x = centreX - label->width / 2;
    label->y = y;
    label->z = kDepth - 1;
    label->moving = false;
    // TellShownText is told whether the fitted label now fits.
    TellShownText(text, label->width <= widest, where);
    return host_.AddSprite(std::move(label));
}

void VersusRivals::Relabel(int at) {
    Rival& rival = rivals_[static_cast<std::size_t>(at)];
    // All old labels go first and the mark slot is refilled only when marked, so clearing a mark
    // removes its text.
    for (OClip*& label : rival.labels) {
        if (label) {
            host_.RemoveSprite(label);
            label = nullptr;
        }
    }
    const PixelRect board = BoardPlace(at);
    const int centre = (board.left + board.right) / 2;
    const int widest = ColumnWidth() - 2 * kMargin;
    int y = board.bottom + kGap;
    rival.labels[0] =
        AddText(rival.name, kNamePoints, kNameColour, centre, y, widest, "another player's name");
    // Each line starts kLineOverlap pixels up into the one above, matching the tile height the
    // constructor reserved.
    y += nameHeight_ - kLineOverlap;
    rival.labels[1] = AddText(Format(Tr("sent %d"), rival.state.sent), kCountPoints, kCountColour,
                              centre, y, widest, "the balls another player sent");
    y += countHeight_ - kLineOverlap;
    rival.labels[2] = AddText(Format(Tr("received %d"), rival.state.received), kCountPoints,
                              kCountColour, centre, y, widest, "the balls another player received");
    if (rival.mark != Mark::kPlaying) {
        const bool out = rival.mark == Mark::kOut;
        const std::string mark = out ? Tr("out") : Tr("away");
        // The mark may be as wide as the board; it is built at y 0 and then centred over the board
        // once its height is known.
        OClip* label = AddText(mark, kMarkPoints, out ? kOutColour : kAwayColour, centre, 0,
                               board.right - board.left, "a player out or away");
        label->y = (board.top + board.bottom - label->height) / 2;
        rival.labels[3] = label;
    }
    host_.SortByDepth();
}

} // namespace pelloria
