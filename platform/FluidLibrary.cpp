/*
 * Loads FluidSynth on demand with dlopen and fills a FluidLibrary with one pointer per function
 * listed in PELLORIA_FLUID_FUNCTIONS, or gives null when the library or any function is missing.
 */
#include "platform/FluidLibrary.h"

#include "platform/Log.h"

#include <dlfcn.h>

#include <string>

namespace pelloria {

namespace {

const FluidLibrary* Load() {
    void* library = nullptr;
    // The versioned name is tried first, then the unversioned one.
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"}) {
        // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps them out of the global
        // namespace.
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) {
            break;
        }
    }
    if (!library) {
        Log("audio", LogLevel::kWarning,
            std::string("no FluidSynth (") + dlerror() + "): no music");
        return nullptr;
    }
    // Kept for the rest of the run: the synthesizer's threads may outlive any owner.
    auto* fluid = new FluidLibrary;
    bool complete = true;
// Expands once per listed name, casting the symbol to that function's pointer type; a single
// missing symbol turns complete false.
#define PELLORIA_FLUID_FIND(name)                                                                  \
    fluid->name = reinterpret_cast<decltype(fluid->name)>(dlsym(library, #name));                  \
    complete = complete && fluid->name != nullptr;
    PELLORIA_FLUID_FUNCTIONS(PELLORIA_FLUID_FIND)
#undef PELLORIA_FLUID_FIND
    if (!complete) {
        Log("audio", LogLevel::kWarning, "FluidSynth lacks a function the game calls: no music");
        return nullptr;
    }
    return fluid;
}

} // namespace

const FluidLibrary* FluidLibrary::Get() {
    // Initialised once, thread-safely, on the first call, so a failed load is not retried and
    // every call gets the same pointer or null.
    static const FluidLibrary* const fluid = Load();
    return fluid;
}

} // namespace pelloria
