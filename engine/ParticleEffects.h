#pragma once

// The particle effects as the engine sees them. The particle manager lives
// with the board (it draws ball pictures) and registers itself here, so that
// the main window and the dialogs can start and clear explosions.

namespace pelloria {

class OEngine;

class ParticleEffects {
public:
    virtual ~ParticleEffects() = default;
    virtual void Explode(OEngine* host, int x, int y, int colour, int mode, int transparency,
                         double vx0, double vy0) = 0;
    virtual void ClearParticles() = 0;
    virtual void Animate(int elapsedMs) = 0;
};

// The registered manager, or null.
ParticleEffects* Particles();
void SetParticles(ParticleEffects* particles);

// The horizontal drift that particles add to their velocity, changed now and
// then by the dialogs.
double& HorizontalDrift();

} // namespace pelloria
