// The test programs' entry point: every test runs headless, on SDL's dummy
// drivers unless a test picks another.

#include <gtest/gtest.h>

#include <cstdlib>

// Read by AddressSanitizer and LeakSanitizer at start-up, when they are in.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// SDL keeps a per-thread error message for threads it did not create (the
// music thread) and never frees it; cairo keeps two gradient patterns of its
// own after ours are released.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:SDL_SetError\nleak:cairo_pattern_create_radial\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
