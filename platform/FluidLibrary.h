#pragma once

// FluidSynth, loaded when the music first plays rather than with the
// program: it brings the libraries of sound servers and sound files with it
// (about 4 MB of memory), which a game without music never needs.

#include <fluidsynth.h>

namespace pelloria {

// The functions the game calls, each under its own name.
#define PELLORIA_FLUID_FUNCTIONS(F)                                                                \
    F(new_fluid_settings)                                                                          \
    F(delete_fluid_settings)                                                                       \
    F(fluid_settings_setnum)                                                                       \
    F(fluid_settings_setint)                                                                       \
    F(fluid_settings_setstr)                                                                       \
    F(fluid_set_log_function)                                                                      \
    F(new_fluid_synth)                                                                             \
    F(delete_fluid_synth)                                                                          \
    F(fluid_synth_sfload)                                                                          \
    F(fluid_synth_set_gain)                                                                        \
    F(fluid_synth_pin_preset)                                                                      \
    F(fluid_synth_unpin_preset)                                                                    \
    F(fluid_synth_all_sounds_off)                                                                  \
    F(fluid_synth_program_reset)                                                                   \
    F(fluid_synth_write_float)                                                                     \
    F(new_fluid_player)                                                                            \
    F(delete_fluid_player)                                                                         \
    F(fluid_player_add_mem)                                                                        \
    F(fluid_player_play)                                                                           \
    F(fluid_player_stop)                                                                           \
    F(fluid_player_get_status)

struct FluidLibrary {
#define PELLORIA_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    PELLORIA_FLUID_FUNCTIONS(PELLORIA_FLUID_POINTER)
#undef PELLORIA_FLUID_POINTER

    // Loaded on the first call, which may be on any thread; nothing when the
    // library or a function of it is missing (then there is no music).
    static const FluidLibrary* Get();
};

} // namespace pelloria
