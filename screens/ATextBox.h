#pragma once

#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "screens/AScrollText.h"

#include <memory>
#include <string_view>

namespace pelloria {

// A marked-up text in a rectangle of a window object, scrolled by an up and
// a down button and by a thumb dragged along its track, either by whole
// lines or by pixels. The window object owns every sprite; the box moves them.
class ATextBox {
public:
    enum ScrollMode { kByLines, kByPixels };

    struct Sprites {
        OClip* background = nullptr; // may be null
        OClipButton* up = nullptr;   // may be null
        OClipButton* down = nullptr; // may be null
        OClip* thumb = nullptr;      // may be null
        OClip* track = nullptr;      // may be null
        // Where the thumb travels; when empty, along the track sprite.
        PixelRect trackArea;
    };

    // The same parts on their way to the host, which owns them from then on.
    struct OwnedSprites {
        std::unique_ptr<OClip> background;
        std::unique_ptr<OClipButton> up;
        std::unique_ptr<OClipButton> down;
        std::unique_ptr<OClip> thumb;
        std::unique_ptr<OClip> track;
        PixelRect trackArea;
    };

    // Adds the sprites (placed by the caller) and the text to `host`.
    ATextBox(OEngine& host, OwnedSprites sprites, const PixelRect& area, const TextStyle* style,
             std::string_view text, ScrollMode mode = kByPixels, int align = kAlignJustify,
             int shadowColour = 0x000000);

    // Clamped to 0 .. MaxPosition; moves the thumb and draws the text again.
    void SetPosition(int position);
    int Position() const { return position_; }
    // The last position that still fills the box.
    int MaxPosition() const;
    // A button's or the wheel's step: lines, or pixels of about two lines.
    void Step(int steps);
    void SetText(std::string_view text, int align = kAlignJustify);

    // Window input: true when the box took it.
    bool OnControlClick(OClipControl* control);
    bool OnLButtonDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnLButtonUp(int x, int y);

    AScrollText& Text() { return *text_; }
    const Sprites& Parts() const { return sprites_; }
    bool Dragging() const { return dragging_; }

    int pixelStep = 40;
    int lineStep = 2;

private:
    bool HasTrackArea() const;
    int TrackTop() const;
    int TrackLength() const;
    void PlaceThumb();
    void DragThumbTo(int y);

    OEngine& host_;
    Sprites sprites_;
    AScrollText* text_; // owned by the host
    ScrollMode mode_;
    int position_ = 0;
    bool dragging_ = false;
    int dragOffset_ = 0;
};

} // namespace pelloria
