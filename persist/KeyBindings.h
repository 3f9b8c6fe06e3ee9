#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// What the player does in a game with keys or a gamepad. The options files
// store one key and one button per action in this order ("Game.Options.Keys",
// "Game.Options.PadButtons"): never reorder them.
enum KeyAction {
    kAimLeft,
    kAimRight,
    kShootAction,
    kPauseAction,
    kBackAction,
    kMenuAction,
    kKeyActions
};

// The player's keys: one rebindable key per action, a fixed second key for
// shooting (Space) and pausing (Pause), and a gamepad button per action.
// No two actions share a key.
struct KeyBindings {
    std::array<int, kKeyActions> keys = DefaultKeys();
    std::array<int, kKeyActions> buttons = DefaultButtons();

    static std::array<int, kKeyActions> DefaultKeys();
    static std::array<int, kKeyActions> DefaultButtons();
    // The fixed second key of an action, or 0.
    static int SecondKey(int action);
    // Keys that work windows and cannot be bound: Tab, Enter, F3, F5.
    static bool Reserved(int key);

    // The action of a key or gamepad code, or -1.
    int ActionFor(int key) const;
    // Binds the key (or, for a gamepad code, the button); false, and nothing
    // changes, when another action has it or it is reserved.
    bool Bind(int action, int key);
    // Whole sets as stored; a damaged set gives false and is not taken.
    bool TakeKeys(const std::vector<int>& stored);
    bool TakeButtons(const std::vector<int>& stored);

    bool operator==(const KeyBindings&) const = default;
};

// "Aim left", "Shoot", ...
const char* KeyActionName(int action);
// "Left", "Space", "P", "F7", "Pad A", ...; "?" for codes without a name.
std::string KeyName(int key);
// The code of a name KeyName gives (any case), or 0.
int KeyFromName(std::string_view name);

} // namespace pelloria
