/*
 * Checks KeyBindings, which maps keyboard keys and pad buttons to actions and refuses a key that
 * another action holds or that is reserved. It also checks the KeyName and KeyFromName pair that
 * turns codes into names and back. Bind reports whether the key was taken, and each refused case
 * runs on a copy that is then compared with the original.
 */
#include "persist/KeyBindings.h"

#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

TEST(KeyBindings, TwoActionsNeverShareAKey) {
    KeyBindings keys;
    // The default bindings; ActionFor gives -1 for a key bound to nothing, as seen below.
    EXPECT_EQ(keys.ActionFor(kKeyUp), kShootAction);
    EXPECT_EQ(keys.ActionFor(kKeySpace), kShootAction); // the fixed second key
    EXPECT_EQ(keys.ActionFor(kKeyPause), kPauseAction);
    EXPECT_EQ(keys.ActionFor(kPadA), kShootAction);

    const struct {
        int action, key;
        bool taken;
    } cases[] = {
        {kShootAction, kKeyLeft, false},                                // aims left already
        {kAimLeft, kKeySpace, false},                                   // Space always shoots
        {kMenuAction, kKeyPause, false},                                // Pause always pauses
        {kShootAction, kKeyReturn, false},                              // works the windows
        {kShootAction, kKeyTab, false},    {kShootAction, 0x5B, false}, // a code without a name
        {kShootAction, 'S', true},         {kAimLeft, 'A', true},
        {kBackAction, kPadA, false}, // the button shoots
        {kBackAction, kPadY, true},
    };
    // Each case works on a copy so one case's binding cannot affect the next.
    for (const auto& c : cases) {
        KeyBindings changed = keys;
        EXPECT_EQ(changed.Bind(c.action, c.key), c.taken) << KeyName(c.key);
        if (c.taken) {
            EXPECT_EQ(changed.ActionFor(c.key), c.action);
        } else {
            EXPECT_EQ(changed, keys) << "a refused key changes nothing: " << KeyName(c.key);
        }
    }
    // Once moved away, the old key is free for another action.
    ASSERT_TRUE(keys.Bind(kShootAction, 'S'));
    EXPECT_EQ(keys.ActionFor(kKeyUp), -1);
    EXPECT_TRUE(keys.Bind(kMenuAction, kKeyUp));
}

TEST(KeyBindings, NamesGoBothWays) {
    for (int key : {kKeyLeft, kKeySpace, kKeyEscape, int('P'), int('7'), kKeyF1 + 11, kPadA,
                    kPadStart, kPadLeft}) {
        // Every named key must come back unchanged from its own name.
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    // Lookups ignore letter case.
    EXPECT_EQ(KeyFromName("pada"), kPadA);
    EXPECT_EQ(KeyFromName("p"), 'P');
    // Unknown names give 0, as does a function key past the twelfth.
    EXPECT_EQ(KeyFromName("F13"), 0);
    EXPECT_EQ(KeyFromName("Nothing"), 0);
    EXPECT_EQ(KeyName(0x5B), "?");
}

} // namespace
} // namespace pelloria
