#include "engine/OKillWindowButton.h"

#include "engine/OSoundPlayer.h"
#include "engine/ParticleEffects.h"

#include <random>

namespace pelloria {

namespace {

constexpr int kButtonSound = 5;
constexpr int kSparkleColour = 7;
constexpr int kParticleTransparency = 50;

// Decoration only: its own generator, so that the game's sequence (which
// replays and tests rely on) is left alone.
int Random() {
    static std::minstd_rand generator{20261212};
    return static_cast<int>(generator() % 32768);
}

// Shared by every dialog, as one background rhythm.
struct AmbientClock {
    int rate = 1;
    int rateTimer = 0;
    int rateThreshold = 0;
    int sparkleTimer = 0;
    int sparkleThreshold = 0;
};

AmbientClock& Ambient() {
    static AmbientClock clock;
    return clock;
}

} // namespace

void OKillWindowButton::Open(OEngine** activeSlot) {
    if (ParticleEffects* particles = Particles()) {
        particles->ClearParticles();
    }
    if (activeSlot && *activeSlot) {
        (*activeSlot)->Tick(100);
        (*activeSlot)->Draw();
    }
    OEngine::Open(activeSlot);
}

void OKillWindowButton::Close(int result) {
    if (ParticleEffects* particles = Particles()) {
        particles->ClearParticles();
    }
    for (OClip*& sprite : extraSprites) {
        if (sprite) {
            RemoveSprite(sprite, true);
            sprite = nullptr;
        }
    }
    OEngine::Close(result);
}

OClipControl* OKillWindowButton::OnLButtonDown(int mx, int my) {
    OClipControl* control = OEngine::OnLButtonDown(mx, my);
    if (control && control->id >= kBurstButtonId) {
        if (ParticleEffects* particles = Particles()) {
            const int colour = control->id < 20 ? control->id - 10 : control->id - 20;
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
    if (!pending) {
        // The button bursts, and acts once the burst has been seen.
        pendingButton = control;
        pending = true;
        pendingTimer = 0;
        control->visible = false;
        OSoundPlayer::Instance().Play(kButtonSound, true);
    }
}

void OKillWindowButton::TickAmbient(int elapsedMs) {
    AmbientClock& clock = Ambient();
    clock.rateTimer += elapsedMs;
    if (clock.rateTimer >= clock.rateThreshold) {
        clock.rateTimer = 0;
        clock.rate = 4 * (Random() % 4) + 1;
        clock.rateThreshold = 4000 + Random() % 4001;
    }
    const int rate = AmbientRate() == -1 ? clock.rate : std::max(1, AmbientRate());
    clock.sparkleTimer += elapsedMs;
    if (clock.sparkleTimer < clock.sparkleThreshold) {
        return;
    }
    clock.sparkleTimer = 0;
    clock.sparkleThreshold = (2000 + Random() % 2001) / rate;
    ParticleEffects* particles = Particles();
    if (particles && width > AmbientLeft() && AmbientHeight() > 0) {
        particles->Explode(this, AmbientLeft() + Random() % (width - AmbientLeft()),
                           Random() % AmbientHeight(), kSparkleColour, kSparkleParticles,
                           kParticleTransparency, 0, 0);
    }
}

void OKillWindowButton::TickDrift(int elapsedMs) {
    driftTimer += elapsedMs;
    if (driftTimer <= 100) {
        return;
    }
    driftTimer = 0;
    if (Random() % 10 == 0) {
        const double drift = (Random() % 100) / 100.0;
        HorizontalDrift() = Random() % 2 == 0 ? drift : -drift;
    }
}

void OKillWindowButton::Tick(int elapsedMs) {
    if (pending) {
        pendingTimer += elapsedMs;
        if (pendingTimer > kPendingMs) {
            OClipControl* button = pendingButton;
            pending = false;
            pendingButton = nullptr;
            button->visible = true;
            button->SetFrame(0, 0);
            OnButtonCommand(button);
        }
    }
    if (ambientBalls) {
        TickAmbient(elapsedMs);
    }
    TickDrift(elapsedMs);
    OEngine::Tick(elapsedMs);
}

} // namespace pelloria
