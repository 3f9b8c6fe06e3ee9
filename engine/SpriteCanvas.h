#pragma once

#include "engine/OClip.h"
#include "platform/PixelRect.h"

#include <functional>
#include <list>
#include <memory>
#include <span>

namespace pelloria {

class OBitmap;

// Draws a list of sprites into a picture, in one of three ways: everything
// afresh; each changed sprite erased with the background colour and drawn
// again; or only the rectangles that changed since the last drawing, each
// cleared and drawn with every sprite over it. Each sprite keeps the place
// it was drawn at; the canvas keeps the changed rectangles between
// pictures. A window object hands it its sprites and its picture, and shows
// the parts it reports.
class SpriteCanvas {
public:
    using Sprites = std::span<const std::unique_ptr<OClip>>;
    // A part of the picture that changed, to be shown.
    using Shown = std::function<void(const PixelRect& part)>;
    // The picture drawn into, and what shows where no sprite is: the picture
    // underneath when there is one, else the colour.
    struct Target {
        OBitmap& picture;
        int backgroundColour = 0;
        const OBitmap* underneath = nullptr;
    };

    // Everything afresh.
    static void DrawAll(const Target& target, Sprites sprites);
    // Each changed sprite erased with the background colour and drawn at its
    // new place; the part covering both is shown.
    static void DrawMoved(const Target& target, Sprites sprites, const Shown& shown);
    // The changed sprites' old and new places join the changed rectangles;
    // each is cleared, drawn with the sprites over it, and shown.
    void DrawChanged(const Target& target, Sprites sprites, const Shown& shown);
    // Whether the picture is what drawing everything gives (it then is); the
    // first pixel that differs goes to standard error.
    static bool MatchesFullDrawing(const Target& target, Sprites sprites);

    // A rectangle to draw again: it absorbs every listed one it overlaps.
    void MarkChanged(const PixelRect& rect);
    // The places a sprite covers, where it was drawn and where it is now.
    void MarkSpriteChanged(const OClip& sprite);
    bool HasChanges() const { return !changed_.empty(); }
    // Whether the sprite looks other than when it was drawn last.
    static bool HasChanged(const OClip& sprite);

private:
    std::list<PixelRect> changed_;
};

} // namespace pelloria
