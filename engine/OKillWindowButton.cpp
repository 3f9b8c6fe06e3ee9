/*
 * A window object with particle bursts, delayed-action buttons, ambient sparkles and a shared
 * sideways drift, which can shed its panel pixels after closing. `Close` records a panel drop
 * (this window plus a deadline) in the shared context; `Open` and the destructor withdraw it, and
 * `Open` restores the pixels first. Buttons with ids at or above `kBurstButtonId` burst on press,
 * hide on click and run `OnButtonCommand` once `kPendingMs` has passed in `Tick`; lower ids act at
 * once. `Tick` runs the pending button, the ambient and drift timers, and then the base tick.
 */
#include "engine/OKillWindowButton.h"

#include "engine/EngineContext.h"
#include "engine/OSoundPlayer.h"
#include "engine/ParticleEffects.h"
#include "platform/Clock.h"

namespace pelloria {

namespace {

constexpr int kButtonSound = 5;
constexpr int kSparkleColour = 7;
// The same transparency is used for both button bursts and sparkles.
constexpr int kParticleTransparency = 50;

ParticleEffects* ParticlesOf(const EngineContext* context) {
    // A window without a main window has no particles; every caller checks for null.
    return context ? context->particles : nullptr;
}

} // namespace

// Withdrawn here so that `panelDrops` never holds a pointer to a destroyed window.
OKillWindowButton::~OKillWindowButton() { ForgetPanelDrop(); }

void OKillWindowButton::ForgetPanelDrop() {
    if (EngineContext* shared = Context()) {
        // Removes every entry for this window. Since `Close` withdraws before adding, there is at
        // most one entry.
        std::erase_if(shared->panelDrops,
                      [this](const EngineContext::PanelDrop& drop) { return drop.window == this; });
    }
}

void OKillWindowButton::DropPanels() {
    ForgetPanelDrop();
    for (OClip* sprite : Sprites()) {
        // Only panel sprites are affected, and those already dropped are skipped.
        if (sprite->panel && !sprite->PixelsDropped()) {
            sprite->DropPixels();
        }
    }
}

void OKillWindowButton::RestorePanels() {
    ForgetPanelDrop();
    for (OClip* sprite : Sprites()) {
        // Unlike dropping, restoring goes to every sprite, not only the panels.
        sprite->RestorePixels();
    }
}

void OKillWindowButton::Open(OEngine** activeSlot) {
    // Timed from before the panels are restored, so the report includes that time.
    const auto start = std::chrono::steady_clock::now();
    if (dropsPanels) {
        RestorePanels();
    }
    if (ParticleEffects* particles = ParticlesOf(Context())) {
        particles->ClearParticles();
    }
    // The active window gets one 100 ms tick (k capped at 5 frames) and a full draw. That way the
    // screen a see-through window copies in `OEngine::Open` shows it after that tick.
    if (activeSlot && *activeSlot) {
        (*activeSlot)->Tick(100);
        (*activeSlot)->Draw();
    }
    OEngine::Open(activeSlot);
    ReportOpening(start);
}

void OKillWindowButton::Close(int result) {
    if (ParticleEffects* particles = ParticlesOf(Context())) {
        particles->ClearParticles();
    }
    // Each slot is nulled so a later `Close` does not remove the same sprite twice.
    for (OClip*& sprite : extraSprites) {
        if (sprite) {
            RemoveSprite(sprite);
            sprite = nullptr;
        }
    }
    OEngine::Close(result);
    EngineContext* shared = Context();
    if (dropsPanels && shared) {
        ForgetPanelDrop();
        // The deadline is the current time plus `kKeepPanelsMs`.
        shared->panelDrops.push_back({this, TimeMs() + static_cast<std::uint32_t>(kKeepPanelsMs)});
    }
}

OClipControl* OKillWindowButton::OnLButtonDown(int mx, int my) {
    OClipControl* control = OEngine::OnLButtonDown(mx, my);
    if (control && control->id >= kBurstButtonId) {
        if (ParticleEffects* particles = ParticlesOf(Context())) {
            // Ids below 20 subtract 10, the rest subtract 20: id 13 gives colour 3 and id 27 gives
            // colour 7.
            const int colour = control->id < 20 ? control->id - 10 : control->id - 20;
            // The position is (width−32)/2 plus the control's x. A 96-wide control at x 100 gives
            // 132.
            particles->Explode(this, (control->width - 32) / 2 + static_cast<int>(control->x),
                               (control->height - 32) / 2 + static_cast<int>(control->y), colour,
                               kButtonParticles, kParticleTransparency, 0, 0);
        }
    }
    return control;
}

void OKillWindowButton::OnControlClick(OClipControl* control) {
    if (control->id < kBurstButtonId) {
        OnButtonCommand(control);
        return;
    }
    // While one burst is pending, clicks on other burst buttons are ignored.
    if (!pending) {
        // The button bursts, and acts once the burst has been seen.
        pendingButton = control;
        pending = true;
        pendingTimer = 0;
        control->visible = false;
        OSoundPlayer::Instance().Play(kButtonSound, true);
    }
}

void OKillWindowButton::TickAmbient(EngineContext& shared, int elapsedMs) {
    AmbientClock& clock = shared.ambient;
    auto random = [&shared] { return shared.DecorationRandom(); };
    clock.rateTimer += elapsedMs;
    if (clock.rateTimer >= clock.rateThreshold) {
        clock.rateTimer = 0;
        // The shared rate becomes 1, 5, 9 or 13, and the next change comes 4000–8000 ms later.
        clock.rate = 4 * (random() % 4) + 1;
        clock.rateThreshold = 4000 + random() % 4001;
    }
    // -1 follows the shared rate; any other value is used, at least 1.
    const int rate = AmbientRate() == -1 ? clock.rate : std::max(1, AmbientRate());
    clock.sparkleTimer += elapsedMs;
    if (clock.sparkleTimer < clock.sparkleThreshold) {
        return;
    }
    clock.sparkleTimer = 0;
    // The gap is divided by the rate. At rate 5 the next sparkle comes after 400–800 ms.
    clock.sparkleThreshold = (2000 + random() % 2001) / rate;
    ParticleEffects* particles = shared.particles;
    // The guard keeps both modulo divisors positive. The sparkle lands at x in [AmbientLeft,
    // width) and y in [0, AmbientHeight).
    if (particles && width > AmbientLeft() && AmbientHeight() > 0) {
        particles->Explode(this, AmbientLeft() + random() % (width - AmbientLeft()),
                           random() % AmbientHeight(), kSparkleColour, kSparkleParticles,
                           kParticleTransparency, 0, 0);
    }
}

void OKillWindowButton::TickDrift(EngineContext& shared, int elapsedMs) {
    driftTimer += elapsedMs;
    // Checked every tick once more than 100 ms has gathered. One check in ten picks a drift of
    // 0–0.99 with a random sign.
    if (driftTimer <= 100) {
        return;
    }
    driftTimer = 0;
    if (shared.DecorationRandom() % 10 == 0) {
        const double drift = (shared.DecorationRandom() % 100) / 100.0;
        shared.horizontalDrift = shared.DecorationRandom() % 2 == 0 ? drift : -drift;
    }
}

bool OKillWindowButton::IsBusy() const {
    const EngineContext* shared = Context();
    // Ambient sparkles keep the window busy whenever particles exist, so the frame loop never
    // idles then.
    return pending || (ambientBalls && shared && shared->particles) || OEngine::IsBusy();
}

void OKillWindowButton::Tick(int elapsedMs) {
    if (pending) {
        pendingTimer += elapsedMs;
        if (pendingTimer > kPendingMs) {
            OClipControl* button = pendingButton;
            // Cleared before the command runs, so that the command may start a new burst. The
            // button is shown again on frame 0,0.
            pending = false;
            pendingButton = nullptr;
            button->visible = true;
            button->SetFrame(0, 0);
            OnButtonCommand(button);
        }
    }
    if (EngineContext* shared = Context()) {
        if (ambientBalls) {
            TickAmbient(*shared, elapsedMs);
        }
        TickDrift(*shared, elapsedMs);
    }
    OEngine::Tick(elapsedMs);
}

} // namespace pelloria
