/*
 * Keeps one registered particle manager, null until SetParticles sets it, and a shared horizontal
 * drift starting at zero.
 */
#include "engine/ParticleEffects.h"

namespace pelloria {

namespace {
ParticleEffects* registered = nullptr;
}

ParticleEffects* Particles() { return registered; }

void SetParticles(ParticleEffects* particles) { registered = particles; }

double& HorizontalDrift() {
    static double drift = 0.0;
    return drift;
}

} // namespace pelloria
