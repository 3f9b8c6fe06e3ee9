/*
 * Checks that the PELLORIA_LOG variable, read again by ReloadLogSettings, decides for each
 * category and level whether a message is shown.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelloria {
namespace {

TEST(Log, LevelsByCategoryFromTheEnvironment) {
    struct Case {
        const char* setting;
        const char* category;
        LogLevel level;
        bool shown;
    };
    // With nothing set, warnings show and info does not; a named category's level wins over "*"
    // for that category; words that are not a category=level pair with a known level are ignored.
    const Case cases[] = {
        {"", "audio", LogLevel::kWarning, true},
        {"", "audio", LogLevel::kInfo, false},
        {"debug", "engine", LogLevel::kDebug, true},
        {"audio=debug", "audio", LogLevel::kDebug, true},
        {"audio=debug", "persist", LogLevel::kInfo, false},
        {"audio=error,*=info", "audio", LogLevel::kWarning, false},
        {"audio=error,*=info", "persist", LogLevel::kInfo, true},
        {"nonsense,audio=loud", "audio", LogLevel::kWarning, true}, // unknown words change nothing
    };
    for (const Case& c : cases) {
        // Each change is followed by ReloadLogSettings so that LogEnabled sees the new value.
        setenv("PELLORIA_LOG", c.setting, 1);
        ReloadLogSettings();
        EXPECT_EQ(LogEnabled(c.category, c.level), c.shown) << c.setting << " " << c.category;
    }
    // Unset and reloaded so later tests see the default levels again.
    unsetenv("PELLORIA_LOG");
    ReloadLogSettings();
}

} // namespace
} // namespace pelloria
