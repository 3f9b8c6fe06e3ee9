/*
 * Carries out the window object's work. It owns its sprites through `sprites_`, and `controls_`
 * holds plain pointers into that same list, so every removal goes through `ReleaseSprite` to keep
 * both lists and the canvas's changed areas in step. `Tick` moves and animates each sprite,
 * destroys those whose lifetime reached zero, and then draws in one of three modes, unless the
 * draw is skipped or deferred. Mouse and key input is shifted into window coordinates and passed
 * to the visible or focused controls. `Open` and `Close` stack window objects through a shared
 * active slot: opening records the window under it, and closing hands the slot, the key focus and
 * a redraw back to that window.
 */
#include "engine/OEngine.h"

#include "engine/DebugLog.h"
#include "engine/OMainWindow.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace pelloria {

namespace {

// Caps a paste: only the first 100 bytes of the clipboard are fed in, each one as a separate
// `OnChar`.
constexpr std::size_t kMostPasted = 100;

// Gives -1, 0 or 1. A NaN fails both comparisons and so gives 0.
double Sign(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }

} // namespace

OEngine::OEngine(OMainWindow* mainWindow, int left, int top, int w, int h)
    : width(w), height(h), x(left), y(top), mainWindow_(mainWindow) {}

void OEngine::ReportOpening(std::chrono::steady_clock::time_point start) const {
    // PELLORIA_PICTURE_REPORT: the report lists the pictures at every
    // opening, when a dialog's pictures come on top of the screen's, and
    // how long the opening took.
    static const bool report = [] {
        const char* value = std::getenv("PELLORIA_PICTURE_REPORT");
        // On when the variable is set, not empty and does not start with '0'. It is read once per
        // process, so changing it later has no effect.
        return value && *value && *value != '0';
    }();
    if (report) {
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        // Microseconds are divided by 1000.0 to give milliseconds with a fraction. For example
        // 2350 µs becomes "2.350000 ms", because `std::to_string` prints six decimals.
        DebugLog::Instance().WritePictures(PictureLabel("opened ") + " in " +
                                           std::to_string(took.count() / 1000.0) + " ms");
    }
}

std::string OEngine::PictureLabel(std::string_view what) const {
    int status = 0;
    // `typeid(*this)` gives the dynamic class, so a subclass's own name appears. On failure the
    // status is non-zero and the mangled name is used instead; `free` of the null result does
    // nothing.
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string label = std::string(what) + (status == 0 ? name : typeid(*this).name());
    std::free(name);
    return label;
}

EngineContext* OEngine::Context() const { return mainWindow_ ? &mainWindow_->Context() : nullptr; }

OEngine::~OEngine() = default;

void OEngine::RemoveControl(OClipControl* control) {
    // No separate control removal is needed: `ReleaseSprite` also filters `controls_`.
    RemoveSprite(control); // also takes it out of the controls
}

void OEngine::RemoveSprite(OClip* sprite) {
    // Destroyed here, once it is out of the lists.
    ReleaseSprite(sprite);
}

// Linear search by address. The sprite's area is marked changed before it leaves, so that
// dirty-rectangle drawing erases where it was. A pointer that is not held leaves everything
// untouched.
std::unique_ptr<OClip> OEngine::ReleaseSprite(OClip* sprite) {
    auto found =
        std::find_if(sprites_.begin(), sprites_.end(),
                     [sprite](const std::unique_ptr<OClip>& kept) { return kept.get() == sprite; });
    if (found == sprites_.end()) {
        return nullptr;
    }
    canvas_.MarkSpriteChanged(*sprite);
    std::unique_ptr<OClip> released = std::move(*found);
    sprites_.erase(found);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), sprite), controls_.end());
    return released;
}

void OEngine::Clear() {
    // The controls go first because they point into `sprites_`, which destroys the objects.
    controls_.clear();
    sprites_.clear();
}

void OEngine::RemoveFinished() {
    // The index advances only past kept sprites, since erasing moves the next one into slot i.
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
    // A refused control is deleted when `control` goes out of scope here. Unlike `AddSprite`,
    // `drawn.visible` is left as it was.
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

// `k` is the number of frames to move. Without a path, the velocities are added k times over. With
// a path, the sprite steps toward the first point at that point's speed.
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
    // A near-vertical or near-horizontal line avoids dividing by a tiny dx. The other component
    // gets a token 1e-05, which is never signed.
    if (std::fabs(dx) < 1e-05) {
        sx = 1e-05, sy = Sign(dy) * target.speed;
    } else if (std::fabs(dy) < 1e-05) {
        sx = Sign(dx) * target.speed, sy = 1e-05;
    } else {
        // The speed is split along the direction. For dx=3, dy=4 and speed 5: t=4/3,
        // sx=sqrt(25/(25/9))=3 and sy=4, a step of exactly 5.
        const double t = std::fabs(dy / dx);
        sx = Sign(dx) * std::sqrt(target.speed * target.speed / (t * t + 1));
        sy = Sign(dy) * std::fabs(sx) * t;
    }
    sx *= k;
    sy *= k;
    // Squared lengths are compared. If the step reaches or passes the point, the sprite snaps onto
    // it instead of overshooting; with k=1 the 3,4 example arrives.
    if (dx * dx + dy * dy <= sx * sx + sy * sy) {
        sprite.x = target.x;
        sprite.y = target.y;
        sprite.path.pop_front();
        if (sprite.path.empty()) {
            sprite.OnArrived(target);
            OnSpriteArrived(&sprite);
            // Zeroed after both arrival callbacks, so a velocity set inside them does not survive.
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
    // Integer division, so k counts whole frames, capped at 5. With an interval of 10: 25 ms gives
    // 2, 8 ms gives 0 (no movement this tick), and 80 ms gives 5.
    const double k = std::min(5.0, static_cast<double>(elapsedMs / interval));
    for (std::size_t i = 0; i < sprites_.size();) {
        OClip* sprite = sprites_[i].get();
        if (sprite->moving) {
            MoveSprite(*sprite, k);
        }
        sprite->Animate(elapsedMs);
        // A finished sprite gets `OnSpriteRemoved` and `OnFinished` while still alive, and is only
        // then destroyed. The index is not advanced.
        if (sprite->lifetime == 0) {
            OnSpriteRemoved(sprite);
            sprite->OnFinished();
            RemoveSprite(sprite);
        } else {
            ++i;
        }
    }
    // Consumed once. `Open` sets it on the window under, and `Close` sets it on itself.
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
    // Any value other than 2 or 3, including 1, means a full redraw.
    switch (drawMode) {
    case kEraseAndDraw: DrawMoved(); break;
    case kDirtyRectangles: DrawChanged(); break;
    default: Draw(); break;
    }
}

bool OEngine::IsBusy() const {
    // A deferred draw counts as busy, so the loop keeps ticking until that draw happens.
    if (skipNextDraw || drawDeferred_ || canvas_.HasChanges()) {
        return true;
    }
    return std::any_of(sprites_.begin(), sprites_.end(),
                       [this](const std::unique_ptr<OClip>& sprite) {
                           return sprite->IsBusy() || SpriteCanvas::HasChanged(*sprite);
                       });
}

int OEngine::NextDeadlineMs() const {
    // With no sprites, the result stays `kNoDeadline`.
    int deadline = kNoDeadline;
    for (const auto& sprite : sprites_) {
        deadline = std::min(deadline, sprite->NextDeadlineMs());
    }
    return deadline;
}

SpriteCanvas::Target OEngine::CanvasTarget() const {
    // Dereferences `picture_`, so each caller checks it first.
    return {*picture_, backgroundColour, underneath_.get()};
}

void OEngine::Draw() {
    if (!picture_) {
        return;
    }
    // Repaints every sprite and then shows the whole picture at x,y.
    SpriteCanvas::DrawAll(CanvasTarget(), sprites_);
    if (blitAfterDraw && mainWindow_) {
        mainWindow_->Blit(*picture_, x, y);
    }
}

void OEngine::DrawMoved() {
    if (picture_) {
        SpriteCanvas::DrawMoved(CanvasTarget(), sprites_,
                                [this](const PixelRect& part) { BlitRect(part); });
    }
}

void OEngine::DrawChanged() {
    if (!picture_) {
        return;
    }
    // Only the rectangles that changed since the last picture are redrawn and shown.
    canvas_.DrawChanged(CanvasTarget(), sprites_,
                        [this](const PixelRect& part) { BlitRect(part); });
    // PELLORIA_CHECK_DIRTY: every picture drawn from changed rectangles must
    // be what drawing everything gives; the first that is not stops the program.
    static const bool check = [] {
        const char* value = std::getenv("PELLORIA_CHECK_DIRTY");
        return value && *value && *value != '0';
    }();
    if (check && !SpriteCanvas::MatchesFullDrawing(CanvasTarget(), sprites_)) {
        std::abort();
    }
}

void OEngine::BlitRect(const PixelRect& rect) {
    if (!blitAfterDraw || !mainWindow_ || !picture_) {
        return;
    }
    // The rectangle is clipped to the window's own area. For example {-5,10,30,20} with width 20
    // becomes {0,10,20,20}; an empty result shows nothing.
    PixelRect clipped{std::max(0, rect.left), std::max(0, rect.top), std::min(width, rect.right),
                      std::min(height, rect.bottom)};
    if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
        mainWindow_->Blit(*picture_, x, y, &clipped);
    }
}

OClipControl* OEngine::OnMouseMove(int mx, int my) {
    OClipControl* hit = nullptr;
    for (OClipControl* control : controls_) {
        // Every visible control is tested, so each one updates its hover state. The last hit in
        // list order is returned.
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
        // As with hovering, all visible controls are tested and the last hit wins.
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
    // Tab moves the focus to the next control in list order, wrapping around. With no focused
    // control it does nothing.
    if (key == kKeyTab) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i]->focused) {
                controls_[i]->SetFocus(false);
                const std::size_t next = (i + 1) % controls_.size();
                controls_[next]->SetFocus(true);
                // The ++ then skips the successor, so the focus moves on only once. With 3
                // controls and focus on index 2, next is 0 and i becomes 3, which ends the loop.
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
                    // Converted through unsigned char so that bytes above 127 arrive positive. The
                    // modifiers are dropped, so a control sees plain characters.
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
    // A fresh start for the keyboard focus ring each time the window opens.
    keyFocus_.Reset();
    // Covering the whole window, it draws straight into the screen: no
    // picture of its own to copy there (the game screen's 1.4 MB). The
    // drawing below paints all of it; until then the screen stays as it is,
    // for what a see-through window object keeps of it.
    picture_ =
        mainWindow_ && blitAfterDraw ? mainWindow_->ScreenPicture(x, y, width, height) : nullptr;
    if (picture_) {
        // A screen-backed picture still takes the window's background colour as its fill.
        picture_->fillColour = backgroundColour;
    } else {
        picture_ = std::make_unique<OBitmap>(width, height, nullptr, backgroundColour);
        picture_->Label(PictureLabel("the picture of "));
    }
    // A window opened from the keys or a pad takes the focus along: its ring
    // leaves the window under it (and the picture of it kept behind this
    // one), and comes back there when this one closes.
    OEngine* opener = activeSlot && *activeSlot != this ? *activeSlot : nullptr;
    const bool keysInUse = opener && opener->keyFocus_.Focused();
    // `OnCovered` runs whether or not the keys were in use.
    const bool moved = opener && opener->OnCovered();
    if (keysInUse) {
        opener->keyFocus_.Withdraw();
    }
    if (moved || keysInUse) {
        // Redrawn so the withdrawn ring, or whatever `OnCovered` settled, is on screen before it
        // is covered.
        opener->Draw();
    }
    if (activeSlot) {
        activeSlot_ = activeSlot;
        windowUnder_ = *activeSlot;
        *activeSlot = this;
        if (windowUnder_) {
            // Its next tick draws nothing over this window.
            windowUnder_->skipNextDraw = true;
        }
        if (seeThrough && windowUnder_ && mainWindow_) {
            underneath_ = std::make_unique<OBitmap>(width, height, nullptr, backgroundColour);
            const PixelRect area{x, y, x + width, y + height};
            // Copies the screen area at x,y, in main-window coordinates, into 0,0 of the copy.
            underneath_->CopyFrom(mainWindow_->Screen(), 0, 0, &area);
            underneath_->Label(PictureLabel("what lies under "));
        }
    }
    if (keysInUse) {
        // The focus enters here only when the opener had the keys.
        keyFocus_.Enter(FirstKeyFocus());
    }
    // Sorted before the first draw. The hover test afterwards lights any control already under the
    // cursor.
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
    // Only a window that opened over another hands the slot back.
    if (windowUnder_ && activeSlot_) {
        OEngine* under = windowUnder_;
        *activeSlot_ = under;
        under->keyFocus_.Restore();
        under->Draw();
        if (mainWindow_) {
            int cursorX = 0, cursorY = 0;
            mainWindow_->GetCursorClientPos(cursorX, cursorY);
            under->OnMouseMove(cursorX, cursorY);
        }
        // The links are cleared before `OnChildClosed`, so that callback sees this window already
        // detached.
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
        // A new picture is made only when one exists: the new size, colour 0xFFFFFF, and the old
        // contents gone.
        picture_ = std::make_unique<OBitmap>(width, height, nullptr, 0xFFFFFF);
    }
}

void OEngine::CenterInMainWindow() {
    const int mainWidth = mainWindow_ ? mainWindow_->width : 800;
    const int mainHeight = mainWindow_ ? mainWindow_->height : 600;
    // Integer centring. With a main width of 800 and a width of 300, left is 250. A window wider
    // than the main window gets a negative left.
    SetRect((mainWidth - width) / 2, (mainHeight - height) / 2, width, height);
}

void OEngine::SortByDepth() {
    const auto deeperFirst = [](const std::unique_ptr<OClip>& a, const std::unique_ptr<OClip>& b) {
        // Larger z sorts first, so it is drawn first. The stable sort keeps insertion order among
        // equal z.
        return a->z > b->z;
    };
    // Called every frame, and the list is nearly always in order already:
    // a stable sort would still take a buffer and move every sprite.
    if (!std::is_sorted(sprites_.begin(), sprites_.end(), deeperFirst)) {
        std::stable_sort(sprites_.begin(), sprites_.end(), deeperFirst);
    }
}

void OEngine::SetVisible(OClip* sprite, bool visible) {
    if (sprite) {
        // A null sprite is ignored.
        sprite->visible = visible;
    }
}

} // namespace pelloria
