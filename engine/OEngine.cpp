#include "engine/OEngine.h"

#include "engine/OMainWindow.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelloria {

namespace {

constexpr std::size_t kMostPasted = 100;

double Sign(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }

bool Intersects(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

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

PixelRect CachedRect(const OClip& sprite) {
    const auto& d = sprite.drawn;
    const int left = FirstPixel(d.x, sprite.subPixel);
    const int top = FirstPixel(d.y, sprite.subPixel);
    return {left, top, left + d.width, top + d.height};
}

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

} // namespace

OEngine::OEngine(OMainWindow* mainWindow, int left, int top, int w, int h)
    : width(w), height(h), x(left), y(top), mainWindow_(mainWindow) {}

EngineContext* OEngine::Context() const { return mainWindow_ ? &mainWindow_->Context() : nullptr; }

OEngine::~OEngine() = default;

void OEngine::RemoveControl(OClipControl* control) {
    RemoveSprite(control); // also takes it out of the controls
}

void OEngine::RemoveSprite(OClip* sprite) {
    // Destroyed here, once it is out of the lists.
    ReleaseSprite(sprite);
}

std::unique_ptr<OClip> OEngine::ReleaseSprite(OClip* sprite) {
    auto found =
        std::find_if(sprites_.begin(), sprites_.end(),
                     [sprite](const std::unique_ptr<OClip>& kept) { return kept.get() == sprite; });
    if (found == sprites_.end()) {
        return nullptr;
    }
    MarkSpriteDirty(*sprite);
    std::unique_ptr<OClip> released = std::move(*found);
    sprites_.erase(found);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), sprite), controls_.end());
    return released;
}

void OEngine::Clear() {
    controls_.clear();
    sprites_.clear();
}

void OEngine::RemoveFinished() {
    for (std::size_t i = 0; i < sprites_.size();) {
        if (sprites_[i]->lifetime == 0) {
            sprites_[i]->lifetime = -1;
            RemoveSprite(sprites_[i].get());
        } else {
            ++i;
        }
    }
}

OClipControl* OEngine::AddControl(std::unique_ptr<OClipControl> control) {
    if (!control || (!control->HasFrames() && control->SubClips().empty())) {
        return nullptr;
    }
    OClipControl* added = control.get();
    sprites_.push_back(std::move(control));
    controls_.push_back(added);
    return added;
}

OClip* OEngine::AddSprite(std::unique_ptr<OClip> sprite) {
    if (!sprite || (!sprite->HasFrames() && sprite->SubClips().empty())) {
        return nullptr;
    }
    sprite->drawn.visible = false; // nothing old to erase at its first draw
    sprites_.push_back(std::move(sprite));
    return sprites_.back().get();
}

void OEngine::MoveSprite(OClip& sprite, double k) {
    if (sprite.path.empty()) {
        sprite.x += sprite.vx * k;
        sprite.y += sprite.vy * k;
        sprite.z += sprite.vz * k;
        return;
    }
    const PathPoint target = sprite.path.front();
    const double dx = target.x - sprite.x;
    const double dy = target.y - sprite.y;
    double sx, sy;
    if (std::fabs(dx) < 1e-05) {
        sx = 1e-05, sy = Sign(dy) * target.speed;
    } else if (std::fabs(dy) < 1e-05) {
        sx = Sign(dx) * target.speed, sy = 1e-05;
    } else {
        const double t = std::fabs(dy / dx);
        sx = Sign(dx) * std::sqrt(target.speed * target.speed / (t * t + 1));
        sy = Sign(dy) * std::fabs(sx) * t;
    }
    sx *= k;
    sy *= k;
    if (dx * dx + dy * dy <= sx * sx + sy * sy) {
        sprite.x = target.x;
        sprite.y = target.y;
        sprite.path.pop_front();
        if (sprite.path.empty()) {
            sprite.OnArrived(target);
            OnSpriteArrived(&sprite);
            sprite.vx = sprite.vy = 0;
        } else {
            sprite.OnWaypoint(target);
            OnSpriteWaypoint(&sprite);
        }
    } else {
        sprite.x += sx;
        sprite.y += sy;
    }
}

void OEngine::Tick(int elapsedMs) {
    const int interval = mainWindow_ ? std::max(1, mainWindow_->frameInterval) : 10;
    const double k = std::min(5.0, static_cast<double>(elapsedMs / interval));
    for (std::size_t i = 0; i < sprites_.size();) {
        OClip* sprite = sprites_[i].get();
        if (sprite->moving) {
            MoveSprite(*sprite, k);
        }
        sprite->Animate(elapsedMs);
        if (sprite->lifetime == 0) {
            OnSpriteRemoved(sprite);
            sprite->OnFinished();
            RemoveSprite(sprite);
        } else {
            ++i;
        }
    }
    if (skipNextDraw) {
        skipNextDraw = false;
        return;
    }
    // Drawing more often than the screen is shown would never be seen; what
    // changed meanwhile is still drawn next time, from what was drawn last.
    drawDeferred_ = mainWindow_ && !mainWindow_->ShowsNextFrame();
    if (drawDeferred_) {
        return;
    }
    switch (drawMode) {
    case kEraseAndDraw: DrawMoved(); break;
    case kDirtyRectangles:
        DrawDirty();
        CheckDirtyDrawing();
        break;
    default: Draw(); break;
    }
}

bool OEngine::IsBusy() const {
    if (skipNextDraw || drawDeferred_ || !dirty_.empty()) {
        return true;
    }
    return std::any_of(sprites_.begin(), sprites_.end(),
                       [this](const std::unique_ptr<OClip>& sprite) {
                           return sprite->IsBusy() || HasChanged(*sprite);
                       });
}

int OEngine::NextDeadlineMs() const {
    int deadline = kNoDeadline;
    for (const auto& sprite : sprites_) {
        deadline = std::min(deadline, sprite->NextDeadlineMs());
    }
    return deadline;
}

void OEngine::DrawSprite(OClip& sprite, const PixelRect* clip) {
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
                picture_->DrawSubPixel(layer, left, top);
            } else {
                picture_->DrawKeyed(layer, PixelPosition(left), PixelPosition(top));
            }
            continue;
        }
        // The part of the layer inside the clip, in the layer's own pixels;
        // the drawers place that part's top-left at the given point.
        const int ix = FirstPixel(left, sprite.subPixel);
        const int iy = FirstPixel(top, sprite.subPixel);
        const PixelRect part{std::max(0, clip->left - ix), std::max(0, clip->top - iy),
                             std::min(layer->Width(), clip->right - ix),
                             std::min(layer->Height(), clip->bottom - iy)};
        if (IsEmpty(part)) {
            continue;
        }
        if (sprite.subPixel) {
            picture_->DrawSubPixel(layer, left + part.left, top + part.top, &part);
        } else {
            picture_->DrawKeyed(layer, PixelPosition(left) + part.left,
                                PixelPosition(top) + part.top, &part);
        }
    }
}

void OEngine::Draw() {
    if (!picture_) {
        return;
    }
    ClearPicture(nullptr);
    for (const auto& sprite : sprites_) {
        UpdateCache(*sprite);
        sprite->needsRedraw = false;
        DrawSprite(*sprite, nullptr);
    }
    if (blitAfterDraw && mainWindow_) {
        mainWindow_->Blit(*picture_, x, y);
    }
}

// PELLORIA_CHECK_DIRTY: every picture drawn from changed rectangles must be
// what drawing everything gives; the first that is not stops the program.
void OEngine::CheckDirtyDrawing() {
    static const bool enabled = [] {
        const char* check = std::getenv("PELLORIA_CHECK_DIRTY");
        return check && *check && *check != '0';
    }();
    if (!enabled || !picture_) {
        return;
    }
    OBitmap drawn(width, height, nullptr, 0);
    drawn.CopyFrom(*picture_, 0, 0);
    const bool blit = blitAfterDraw;
    blitAfterDraw = false;
    Draw();
    blitAfterDraw = blit;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* a =
            drawn.PixelPointer() + static_cast<std::ptrdiff_t>(row) * drawn.Stride();
        const std::uint8_t* b =
            picture_->PixelPointer() + static_cast<std::ptrdiff_t>(row) * picture_->Stride();
        if (std::memcmp(a, b, static_cast<std::size_t>(width) * 3) == 0) {
            continue;
        }
        int column = 0;
        while (drawn.PixelAt(column, row) == picture_->PixelAt(column, row)) {
            ++column;
        }
        std::fprintf(stderr, "dirty check: (%d, %d) drawn %06X, whole picture %06X\n", column, row,
                     drawn.PixelAt(column, row), picture_->PixelAt(column, row));
        std::abort();
    }
}

void OEngine::ClearPicture(const PixelRect* rect) {
    if (underneath_) {
        picture_->CopyFrom(*underneath_, rect ? rect->left : 0, rect ? rect->top : 0, rect);
        return;
    }
    picture_->fillColour = backgroundColour;
    picture_->Fill(rect);
}

void OEngine::MarkDirty(const PixelRect& rect) {
    PixelRect merged = rect;
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        if (Intersects(*it, merged)) {
            merged = Union(merged, *it);
            it = dirty_.erase(it);
        } else {
            ++it;
        }
    }
    if (!IsEmpty(merged)) {
        dirty_.push_back(merged);
    }
}

void OEngine::MarkSpriteDirty(OClip& sprite) {
    const PixelRect now = CurrentRect(sprite);
    const PixelRect cached = CachedRect(sprite);
    MarkDirty(Union(now, IsEmpty(cached) ? now : cached));
}

bool OEngine::HasChanged(const OClip& sprite) const {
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
    const bool changed = moved || (layer ? layer->Width() : 0) + extra != d.width ||
                         (layer ? layer->Height() : 0) + extra != d.height ||
                         sprite.FrameKey() != d.frameKey || sprite.visible != d.visible ||
                         sprite.stateNumber != d.stateNumber || sprite.needsRedraw;
    return changed;
}

void OEngine::BlitRect(const PixelRect& rect) {
    if (!blitAfterDraw || !mainWindow_ || !picture_) {
        return;
    }
    PixelRect clipped{std::max(0, rect.left), std::max(0, rect.top), std::min(width, rect.right),
                      std::min(height, rect.bottom)};
    if (!IsEmpty(clipped)) {
        mainWindow_->Blit(*picture_, x, y, &clipped);
    }
}

void OEngine::DrawMoved() {
    if (!picture_) {
        return;
    }
    picture_->fillColour = backgroundColour;
    for (const auto& sprite : sprites_) {
        if (!sprite->visible || !HasChanged(*sprite)) {
            continue;
        }
        const PixelRect before = CachedRect(*sprite);
        const bool wasVisible = sprite->drawn.visible;
        // Erase the old place with the background, then draw at the new one.
        for (const OBitmap* layer : sprite->layers) {
            if (layer && wasVisible) {
                const OBitmap* first = sprite->Layer(0);
                const double oldX = sprite->drawn.x - (first ? first->xOffset : 0);
                const double oldY = sprite->drawn.y - (first ? first->yOffset : 0);
                picture_->DrawSilhouette(layer, PixelPosition(oldX + layer->xOffset),
                                         PixelPosition(oldY + layer->yOffset));
            }
        }
        DrawSprite(*sprite, nullptr);
        sprite->needsRedraw = false;
        UpdateCache(*sprite);
        const PixelRect after = CachedRect(*sprite);
        BlitRect(wasVisible ? Union(before, after) : after);
    }
}

void OEngine::DrawDirty() {
    if (!picture_) {
        return;
    }
    for (const auto& sprite : sprites_) {
        if (!HasChanged(*sprite)) {
            continue;
        }
        if (sprite->drawn.visible) {
            MarkDirty(CachedRect(*sprite));
        }
        sprite->needsRedraw = false;
        UpdateCache(*sprite);
        if (sprite->visible) {
            MarkDirty(CachedRect(*sprite));
        }
    }
    if (dirty_.empty()) {
        return;
    }
    // Each visible sprite's place once, not once for every changed rectangle.
    std::vector<std::pair<OClip*, PixelRect>> shown;
    shown.reserve(sprites_.size());
    for (const auto& sprite : sprites_) {
        if (sprite->visible) {
            shown.emplace_back(sprite.get(), CachedRect(*sprite));
        }
    }
    for (const PixelRect& rect : dirty_) {
        ClearPicture(&rect);
        for (const auto& [sprite, place] : shown) {
            if (Intersects(place, rect)) {
                DrawSprite(*sprite, &rect);
            }
        }
    }
    for (const PixelRect& rect : dirty_) {
        BlitRect(rect);
    }
    dirty_.clear();
}

OClipControl* OEngine::OnMouseMove(int mx, int my) {
    OClipControl* hit = nullptr;
    for (OClipControl* control : controls_) {
        if (control->visible && control->HoverTest(mx - x, my - y, mouseDown)) {
            hit = control;
        }
    }
    return hit;
}

OClipControl* OEngine::OnLButtonDown(int mx, int my) {
    mouseDown = true;
    OClipControl* hit = nullptr;
    for (OClipControl* control : controls_) {
        if (control->visible && control->PressTest(mx - x, my - y)) {
            hit = control;
        }
    }
    return hit;
}

OClipControl* OEngine::OnLButtonUp(int mx, int my) {
    mouseDown = false;
    OClipControl* clicked = nullptr;
    // The search stops at the first completed click; every control is disarmed.
    for (OClipControl* control : controls_) {
        if (!clicked && control->visible && control->ReleaseTest(mx - x, my - y) &&
            control->armed) {
            clicked = control;
        }
        control->armed = false;
    }
    if (clicked) {
        OnControlClick(clicked);
    }
    return clicked;
}

void OEngine::OnKeyDown(int key, int modifiers) {
    if (key == kKeyTab) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i]->focused) {
                controls_[i]->SetFocus(false);
                const std::size_t next = (i + 1) % controls_.size();
                controls_[next]->SetFocus(true);
                i = next == 0 ? controls_.size() : next; // carry on after the successor
            }
        }
        return;
    }
    const bool paste = (key == 'V' && (modifiers & kModCtrl)) ||
                       ((key == kKeyInsert || key == kKeyNumpad0) && (modifiers & kModShift));
    if (paste) {
        const std::string text = PlatformWindow::ClipboardText().substr(0, kMostPasted);
        for (char c : text) {
            for (OClipControl* control : controls_) {
                if (control->focused) {
                    control->OnChar(static_cast<unsigned char>(c), 0);
                }
            }
        }
        return;
    }
    for (OClipControl* control : controls_) {
        if (control->focused) {
            control->OnKeyDown(key, modifiers);
        }
    }
}

void OEngine::OnChar(int ch, int modifiers) {
    for (OClipControl* control : controls_) {
        if (control->focused) {
            control->OnChar(ch, modifiers);
        }
    }
}

void OEngine::Open(OEngine** activeSlot) {
    keyFocus_.Reset();
    picture_ = std::make_unique<OBitmap>(width, height, nullptr, backgroundColour);
    if (activeSlot) {
        activeSlot_ = activeSlot;
        windowUnder_ = *activeSlot;
        *activeSlot = this;
        if (windowUnder_) {
            windowUnder_->skipNextDraw = true;
        }
        if (seeThrough && windowUnder_ && mainWindow_) {
            underneath_ = std::make_unique<OBitmap>(width, height, nullptr, backgroundColour);
            const PixelRect area{x, y, x + width, y + height};
            underneath_->CopyFrom(mainWindow_->Screen(), 0, 0, &area);
        }
    }
    SortByDepth();
    Draw();
    if (mainWindow_) {
        int cursorX = 0, cursorY = 0;
        mainWindow_->GetCursorClientPos(cursorX, cursorY);
        OnMouseMove(cursorX, cursorY);
    }
}

void OEngine::Close(int result) {
    picture_.reset();
    underneath_.reset();
    if (windowUnder_ && activeSlot_) {
        OEngine* under = windowUnder_;
        *activeSlot_ = under;
        under->Draw();
        if (mainWindow_) {
            int cursorX = 0, cursorY = 0;
            mainWindow_->GetCursorClientPos(cursorX, cursorY);
            under->OnMouseMove(cursorX, cursorY);
        }
        windowUnder_ = nullptr;
        activeSlot_ = nullptr;
        under->OnChildClosed(this, result);
    }
    windowUnder_ = nullptr;
    activeSlot_ = nullptr;
    skipNextDraw = true;
}

void OEngine::SetRect(int left, int top, int w, int h) {
    x = left, y = top, width = w, height = h;
    if (picture_) {
        picture_ = std::make_unique<OBitmap>(width, height, nullptr, 0xFFFFFF);
    }
}

void OEngine::CenterInMainWindow() {
    const int mainWidth = mainWindow_ ? mainWindow_->width : 800;
    const int mainHeight = mainWindow_ ? mainWindow_->height : 600;
    SetRect((mainWidth - width) / 2, (mainHeight - height) / 2, width, height);
}

void OEngine::SortByDepth() {
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const std::unique_ptr<OClip>& a, const std::unique_ptr<OClip>& b) {
                         return a->z > b->z;
                     });
}

void OEngine::SetVisible(OClip* sprite, bool visible) {
    if (sprite) {
        sprite->visible = visible;
    }
}

} // namespace pelloria
