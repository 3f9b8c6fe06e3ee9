// Scrolling a laid-out text: buttons, thumb and the clamp of the position.

#include "screens/ATextBox.h"

#include <algorithm>

namespace pelloria {

ATextBox::ATextBox(OEngine& host, OwnedSprites sprites, const PixelRect& area,
                   const TextStyle* style, std::string_view text, ScrollMode mode, int align,
                   int shadowColour)
    : host_(host), mode_(mode) {
    // The area takes effect only when its bottom is below its top. Then the track sprite is moved
    // to the area's top-left corner, and the area, not the sprite, bounds the thumb.
    sprites_.trackArea = sprites.trackArea;
    if (sprites.background) {
        sprites_.background = host_.AddSprite(std::move(sprites.background));
    }
    if (sprites.track) {
        if (HasTrackArea()) {
            sprites.track->x = sprites_.trackArea.left;
            sprites.track->y = sprites_.trackArea.top;
        }
        sprites_.track = host_.AddSprite(std::move(sprites.track));
    }
    if (sprites.thumb) {
        sprites_.thumb = host_.AddSprite(std::move(sprites.thumb));
    }
    if (sprites.up) {
        sprites_.up = host_.AddControl(std::move(sprites.up));
    }
    if (sprites.down) {
        sprites_.down = host_.AddControl(std::move(sprites.down));
    }
    // The text starts empty and undrawn; SetText below lays it out and draws it through
    // SetPosition.
    text_ = host_.AddSprite(std::make_unique<AScrollText>(
        style, area.left, area.top, area.right - area.left, area.bottom - area.top,
        std::string_view{}, align, false, shadowColour));
    // A scrolling box reports its text as fitting whatever its height; only the line widths are
    // checked.
    text_->scrolled = true;
    // A long text keeps its picture while its window is closed: drawing it
    // again at the opening would take longer than a frame (the help's, 20 ms).
    text_->panel = false;
    SetText(text, align);
}

void ATextBox::SetText(std::string_view text, int align) {
    text_->SetText(text, align, false);
    position_ = -1; // draws whatever the new position
    SetPosition(0);
}

int ATextBox::MaxPosition() const {
    const std::vector<AScrollString>& lines = text_->Lines();
    // In pixel mode the last position puts the text's bottom at the box's bottom: 500 pixels of
    // text in a 200 box give 300.
    if (mode_ == kByPixels) {
        return std::max(0, text_->TextHeight() - text_->BoxHeight());
    }
    int fitting = 0;
    int height = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        height += line->height;
        if (height > text_->BoxHeight()) {
            break;
        }
        ++fitting;
    }
    // A last line taller than the box counts as one fitting line, so the last position is then the
    // last line.
    return std::max(0, static_cast<int>(lines.size()) - std::max(1, fitting));
}

void ATextBox::SetPosition(int position) {
    // The position is clamped to the current text, and the same position is neither drawn nor
    // placed twice.
    position = std::clamp(position, 0, MaxPosition());
    if (position == position_) {
        return;
    }
    position_ = position;
    text_->scrollPosition = position;
    if (mode_ == kByPixels) {
        text_->DrawFromPixel(position);
    } else {
        text_->DrawFromLine(position);
    }
    // While the thumb is dragged it follows the mouse; it is placed from the position only when
    // the drag ends.
    if (!dragging_) {
        PlaceThumb();
    }
}

void ATextBox::Step(int steps) {
    // A step is one unit of the mode's step size, and SetPosition clamps the result.
    SetPosition(position_ + steps * (mode_ == kByPixels ? pixelStep : lineStep));
}

bool ATextBox::HasTrackArea() const { return sprites_.trackArea.bottom > sprites_.trackArea.top; }

int ATextBox::TrackTop() const {
    if (HasTrackArea()) {
        return sprites_.trackArea.top;
    }
    return sprites_.track ? static_cast<int>(sprites_.track->y) : 0;
}

int ATextBox::TrackLength() const {
    // Without a thumb, or without both a track sprite and a track area, the length is 0. Pressing
    // the thumb then starts no drag, and the thumb sits at the track's top.
    if (!sprites_.thumb || (!sprites_.track && !HasTrackArea())) {
        return 0;
    }
    const int track = HasTrackArea() ? sprites_.trackArea.bottom - sprites_.trackArea.top
                                     : sprites_.track->height;
    // The track length is the distance the thumb's top can travel: a 200-pixel track and a
    // 20-pixel thumb give 180.
    return std::max(0, track - sprites_.thumb->height);
}

void ATextBox::PlaceThumb() {
    if (!sprites_.thumb) {
        return;
    }
    const int largest = MaxPosition();
    // The thumb is placed in proportion, rounded down. Position 4 of 7 on a 180 track is 4 * 180 /
    // 7 = 102 pixels below the track's top.
    sprites_.thumb->y = TrackTop() + (largest > 0 ? position_ * TrackLength() / largest : 0);
    sprites_.thumb->needsRedraw = true;
}

bool ATextBox::OnControlClick(OClipControl* control) {
    if (control == nullptr) {
        return false;
    }
    if (control == sprites_.up || control == sprites_.down) {
        Step(control == sprites_.up ? -1 : 1);
        return true;
    }
    return false;
}

bool ATextBox::OnLButtonDown(int x, int y) {
    OClip* thumb = sprites_.thumb;
    // A press starts a drag only on a visible thumb whose track leaves room to move.
    if (!thumb || !thumb->visible || TrackLength() == 0 || x < thumb->x ||
        x >= thumb->x + thumb->width || y < thumb->y || y >= thumb->y + thumb->height) {
        return false;
    }
    dragging_ = true;
    // Keeps the point where the thumb was gripped, so the thumb does not jump to put its top under
    // the mouse.
    dragOffset_ = y - static_cast<int>(thumb->y);
    return true;
}

void ATextBox::DragThumbTo(int y) {
    // The thumb's top is kept between the track's top and the track's top plus the track length.
    const int top = std::clamp(y - dragOffset_, TrackTop(), TrackTop() + TrackLength());
    sprites_.thumb->y = top;
    sprites_.thumb->needsRedraw = true;
    // The position is rounded to the nearest one. A thumb 90 pixels down a 180 track with last
    // position 7 gives (630 + 90) / 180 = 4.
    const int length = TrackLength();
    // The text follows the thumb, by the same proportion that places it.
    SetPosition(length > 0 ? ((top - TrackTop()) * MaxPosition() + length / 2) / length : 0);
}

bool ATextBox::OnMouseMove(int, int y) {
    // Moves are ignored unless a drag started on the thumb; only the vertical coordinate is used.
    if (!dragging_) {
        return false;
    }
    DragThumbTo(y);
    return true;
}

bool ATextBox::OnLButtonUp(int, int y) {
    if (!dragging_) {
        return false;
    }
    DragThumbTo(y);
    dragging_ = false;
    // Snaps the thumb from where the mouse left it to the spot of the chosen position: from 90 to
    // 102 in the example above.
    PlaceThumb();
    return true;
}

} // namespace pelloria
