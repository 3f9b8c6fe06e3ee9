/*
 * Checks how the text answer to a desktop animations query maps to reduced motion: "false" means
 * reduce, "true" means don't, a trailing newline is optional, and any other text means unknown.
 */
#include "platform/DesktopMotion.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

TEST(DesktopMotion, TheAnimationsSwitchOffMeansReducedMotion) {
    const struct {
        const char* answer;
        std::optional<bool> reduces;
    } cases[] = {
        {"false\n", true},
        {"true\n", false},
        {"true", false},
        {"", std::nullopt},
        {"No such schema “org.gnome.desktop.interface”\n", std::nullopt},
        {"falsey\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReducesMotionFromAnimationsSetting(c.answer), c.reduces) << c.answer;
    }
}

} // namespace
} // namespace pelloria
