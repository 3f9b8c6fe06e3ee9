/*
 * Redraws a picture from a list of sprites, either all at once or only where something changed.
 * Each sprite carries a cache (drawn) of where and how it was last drawn: UpdateCache fills it,
 * HasChanged compares the sprite against it, and CachedRect turns it into pixels. DrawChanged
 * gathers the old and new places of changed sprites into changed_, merged where they overlap, then
 * restores each rectangle and redraws the sprites over it in list order. DrawMoved instead erases
 * and redraws each changed sprite on its own, and MatchesFullDrawing checks a drawing against a
 * full redraw.
 */
#include "engine/SpriteCanvas.h"

#include "engine/OBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace pelloria {

namespace {

// The first pixel a sprite's picture covers, as the drawers place it: a
// sub-pixel picture from the pixel below its position, a plain one where
// its position is cut to a whole number.
int FirstPixel(double position, bool subPixel) {
    return subPixel ? PixelPosition(std::floor(position)) : PixelPosition(position);
}

// Layer 0's rectangle where the sprite is now (plus one pixel when sub-pixel).
PixelRect CurrentRect(const OClip& sprite) {
    const OBitmap* layer = sprite.Layer(0);
    const int extra = sprite.subPixel ? 1 : 0;
    const int left = FirstPixel(sprite.x + (layer ? layer->xOffset : 0), sprite.subPixel);
    const int top = FirstPixel(sprite.y + (layer ? layer->yOffset : 0), sprite.subPixel);
    const int w = (layer ? layer->Width() : 0) + extra;
    const int h = (layer ? layer->Height() : 0) + extra;
    return {left, top, left + w, top + h};
}

// Where the sprite was last drawn; the cached width and height already include the sub-pixel extra
// pixel.
PixelRect CachedRect(const OClip& sprite) {
    const auto& d = sprite.drawn;
    const int left = FirstPixel(d.x, sprite.subPixel);
    const int top = FirstPixel(d.y, sprite.subPixel);
    return {left, top, left + d.width, top + d.height};
}

// Stores the same quantities that CurrentRect and HasChanged compute, so it must run after
// HasChanged has compared, or the change goes unseen.
void UpdateCache(OClip& sprite) {
    const OBitmap* layer = sprite.Layer(0);
    const int extra = sprite.subPixel ? 1 : 0;
    sprite.drawn.x = sprite.x + (layer ? layer->xOffset : 0);
    sprite.drawn.y = sprite.y + (layer ? layer->yOffset : 0);
    sprite.drawn.width = (layer ? layer->Width() : 0) + extra;
    sprite.drawn.height = (layer ? layer->Height() : 0) + extra;
    sprite.drawn.visible = sprite.visible;
    sprite.drawn.frameKey = sprite.FrameKey();
    sprite.drawn.stateNumber = sprite.stateNumber;
}

// With a null rect the whole picture is restored: copied from the picture underneath at the same
// place, else filled with the background colour.
void Clear(const SpriteCanvas::Target& target, const PixelRect* rect) {
    if (target.underneath) {
        target.picture.CopyFrom(*target.underneath, rect ? rect->left : 0, rect ? rect->top : 0,
                                rect);
        return;
    }
    target.picture.fillColour = target.backgroundColour;
    target.picture.Fill(rect);
}

// Hidden sprites draw nothing; each layer with pixels goes at the sprite's position plus that
// layer's offset, in list order.
void DrawSprite(OBitmap& picture, const OClip& sprite, const PixelRect* clip) {
    if (!sprite.visible) {
        return;
    }
    for (const OBitmap* layer : sprite.layers) {
        if (!layer || !layer->HasPixels()) {
            continue;
        }
        const double left = sprite.x + layer->xOffset;
        const double top = sprite.y + layer->yOffset;
        if (!clip) {
            if (sprite.subPixel) {
                picture.DrawSubPixel(layer, left, top);
            } else {
                picture.DrawKeyed(layer, PixelPosition(left), PixelPosition(top));
            }
            continue;
        }
        // The part of the layer inside the clip, in the layer's own pixels;
        // the drawers place that part's top-left at the given point.
        const int ix = FirstPixel(left, sprite.subPixel);
        const int iy = FirstPixel(top, sprite.subPixel);
        // For a plain layer first covering (10, 20), 30 x 30, and a clip from (15, 25) to (100,
        // 40), part runs from (5, 5) to (30, 20) and is drawn at (15, 25).
        const PixelRect part{std::max(0, clip->left - ix), std::max(0, clip->top - iy),
                             std::min(layer->Width(), clip->right - ix),
                             std::min(layer->Height(), clip->bottom - iy)};
        if (IsEmpty(part)) {
            continue;
        }
        if (sprite.subPixel) {
            picture.DrawSubPixel(layer, left + part.left, top + part.top, &part);
        } else {
            picture.DrawKeyed(layer, PixelPosition(left) + part.left, PixelPosition(top) + part.top,
                              &part);
        }
    }
}

} // namespace

// Later sprites cover earlier ones; each cache is refreshed and needsRedraw cleared, so the next
// HasChanged finds nothing. Rectangles already in changed_ stay there.
void SpriteCanvas::DrawAll(const Target& target, Sprites sprites) {
    Clear(target, nullptr);
    for (const auto& sprite : sprites) {
        UpdateCache(*sprite);
        sprite->needsRedraw = false;
        DrawSprite(target.picture, *sprite, nullptr);
    }
}

// Copies the picture as it stands, redraws everything, and compares each row over three bytes a
// pixel; the first differing row prints its first differing pixel and returns false. The picture
// and caches keep the full redraw.
bool SpriteCanvas::MatchesFullDrawing(const Target& target, Sprites sprites) {
    OBitmap& picture = target.picture;
    const int width = picture.Width();
    const int height = picture.Height();
    OBitmap drawn(width, height, nullptr, 0);
    drawn.CopyFrom(picture, 0, 0);
    DrawAll(target, sprites);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* a =
            drawn.PixelPointer() + static_cast<std::ptrdiff_t>(row) * drawn.Stride();
        const std::uint8_t* b =
            picture.PixelPointer() + static_cast<std::ptrdiff_t>(row) * picture.Stride();
        if (std::memcmp(a, b, static_cast<std::size_t>(width) * 3) == 0) {
            continue;
        }
        int column = 0;
        while (drawn.PixelAt(column, row) == picture.PixelAt(column, row)) {
            ++column;
        }
        std::fprintf(stderr, "dirty check: (%d, %d) drawn %06X, whole picture %06X\n", column, row,
                     drawn.PixelAt(column, row), picture.PixelAt(column, row));
        return false;
    }
    return true;
}

// Each listed rectangle that meets the new one is removed and folded into one union, added unless
// empty. With (0, 0)-(10, 10) listed, marking (5, 5)-(20, 20) leaves only (0, 0)-(20, 20).
void SpriteCanvas::MarkChanged(const PixelRect& rect) {
    PixelRect merged = rect;
    for (auto it = changed_.begin(); it != changed_.end();) {
        if (Intersects(*it, merged)) {
            merged = Union(merged, *it);
            it = changed_.erase(it);
        } else {
            ++it;
        }
    }
    if (!IsEmpty(merged)) {
        changed_.push_back(merged);
    }
}

// A sprite whose cached rectangle is empty marks only where it is now.
void SpriteCanvas::MarkSpriteChanged(const OClip& sprite) {
    const PixelRect now = CurrentRect(sprite);
    const PixelRect cached = CachedRect(sprite);
    MarkChanged(Union(now, IsEmpty(cached) ? now : cached));
}

bool SpriteCanvas::HasChanged(const OClip& sprite) {
    if (!sprite.visible && !sprite.drawn.visible) {
        // Hidden then and now: nothing on the screen changes, wherever it
        // went meanwhile (a paused board's balls). Shown again, it counts
        // as changed and is drawn where it is then.
        return false;
    }
    const OBitmap* layer = sprite.Layer(0);
    const double left = sprite.x + (layer ? layer->xOffset : 0);
    const double top = sprite.y + (layer ? layer->yOffset : 0);
    const int extra = sprite.subPixel ? 1 : 0;
    const auto& d = sprite.drawn;
    // A plain picture changes when it would cover other pixels; a sub-pixel
    // one already with a visible fraction of a pixel.
    const bool moved =
        sprite.subPixel
            ? std::fabs(left - d.x) >= 0.003 || std::fabs(top - d.y) >= 0.003
            : PixelPosition(left) != PixelPosition(d.x) || PixelPosition(top) != PixelPosition(d.y);
    // Besides a move (for a sub-pixel sprite 0.002 pixels is none, 0.003 is one), a new size,
    // frame, visibility or state number, or needsRedraw, counts as a change.
    const bool changed = moved || (layer ? layer->Width() : 0) + extra != d.width ||
                         (layer ? layer->Height() : 0) + extra != d.height ||
                         sprite.FrameKey() != d.frameKey || sprite.visible != d.visible ||
                         sprite.stateNumber != d.stateNumber || sprite.needsRedraw;
    return changed;
}

// Only visible changed sprites are handled: each layer's silhouette at the old place is filled
// with the background colour, the sprite is drawn at its new place, and shown gets both places'
// union.
void SpriteCanvas::DrawMoved(const Target& target, Sprites sprites, const Shown& shown) {
    OBitmap& picture = target.picture;
    picture.fillColour = target.backgroundColour;
    for (const auto& sprite : sprites) {
        if (!sprite->visible || !HasChanged(*sprite)) {
            continue;
        }
        const PixelRect before = CachedRect(*sprite);
        const bool wasVisible = sprite->drawn.visible;
        // Erase the old place with the background, then draw at the new one.
        for (const OBitmap* layer : sprite->layers) {
            if (layer && wasVisible) {
                const OBitmap* first = sprite->Layer(0);
                // The cache holds layer 0's top-left, so its offset comes off to give the sprite's
                // old position and each layer's own offset goes back on.
                const double oldX = sprite->drawn.x - (first ? first->xOffset : 0);
                const double oldY = sprite->drawn.y - (first ? first->yOffset : 0);
                picture.DrawSilhouette(layer, PixelPosition(oldX + layer->xOffset),
                                       PixelPosition(oldY + layer->yOffset));
            }
        }
        DrawSprite(picture, *sprite, nullptr);
        sprite->needsRedraw = false;
        UpdateCache(*sprite);
        const PixelRect after = CachedRect(*sprite);
        shown(wasVisible ? Union(before, after) : after);
    }
}

// Marks a changed sprite's old place if it was shown and its new place if it is shown, refreshing
// the cache between the two; rectangles marked earlier join them.
void SpriteCanvas::DrawChanged(const Target& target, Sprites sprites, const Shown& shown) {
    for (const auto& sprite : sprites) {
        if (!HasChanged(*sprite)) {
            continue;
        }
        if (sprite->drawn.visible) {
            MarkChanged(CachedRect(*sprite));
        }
        sprite->needsRedraw = false;
        UpdateCache(*sprite);
        if (sprite->visible) {
            MarkChanged(CachedRect(*sprite));
        }
    }
    if (changed_.empty()) {
        return;
    }
    // Each visible sprite's place once, not once for every changed rectangle.
    std::vector<std::pair<OClip*, PixelRect>> places;
    places.reserve(sprites.size());
    for (const auto& sprite : sprites) {
        if (sprite->visible) {
            places.emplace_back(sprite.get(), CachedRect(*sprite));
        }
    }
    // Clearing first, then drawing sprites in list order clipped to the rectangle, keeps the
    // stacking that DrawAll gives.
    for (const PixelRect& rect : changed_) {
        Clear(target, &rect);
        for (const auto& [sprite, place] : places) {
            if (Intersects(place, rect)) {
                DrawSprite(target.picture, *sprite, &rect);
            }
        }
    }
    // Reported only once every rectangle is drawn; the list then starts empty for the next pass.
    for (const PixelRect& rect : changed_) {
        shown(rect);
    }
    changed_.clear();
}

} // namespace pelloria
