/*
 * Keeps the player's keys. It checks and applies single rebindings and whole stored sets, and
 * turns key codes into names and back. Bind and TakeKeys both pass every code through Reserved and
 * Bindable, and each refuses a code another action already holds, including another action's fixed
 * second key. Keyboard codes go to keys and gamepad codes go to buttons, told apart by IsPadCode.
 * KeyName and KeyFromName share the kNames table, so a name KeyName gives reads back as the same
 * code.
 */
#include "persist/KeyBindings.h"

#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cctype>

namespace pelloria {

namespace {

struct Named {
    int key;
    const char* name;
};
// The named keys. Bindable accepts these codes, and KeyName and KeyFromName look them up here in
// both directions.
constexpr Named kNames[] = {
    {kKeyBackspace, TrNoopC("key", "Backspace")},
    {kKeyTab, TrNoopC("key", "Tab")},
    {kKeyReturn, TrNoopC("key", "Enter")},
    {kKeyShift, TrNoopC("key", "Shift")},
    {kKeyControl, TrNoopC("key", "Ctrl")},
    {kKeyAlt, TrNoopC("key", "Alt")},
    {kKeyPause, TrNoopC("key", "Pause")},
    {kKeyEscape, TrNoopC("key", "Escape")},
    {kKeySpace, TrNoopC("key", "Space")},
    {kKeyPageUp, TrNoopC("key", "PageUp")},
    {kKeyPageDown, TrNoopC("key", "PageDown")},
    {kKeyEnd, TrNoopC("key", "End")},
    {kKeyHome, TrNoopC("key", "Home")},
    {kKeyLeft, TrNoopC("key", "Left")},
    {kKeyUp, TrNoopC("key", "Up")},
    {kKeyRight, TrNoopC("key", "Right")},
    {kKeyDown, TrNoopC("key", "Down")},
    {kKeyInsert, TrNoopC("key", "Insert")},
    {kKeyDelete, TrNoopC("key", "Delete")},
    {kPadA, TrNoopC("key", "Pad A")},
    {kPadB, TrNoopC("key", "Pad B")},
    {kPadX, TrNoopC("key", "Pad X")},
    {kPadY, TrNoopC("key", "Pad Y")},
    {kPadBack, TrNoopC("key", "Pad Back")},
    {kPadStart, TrNoopC("key", "Pad Start")},
    {kPadUp, TrNoopC("key", "Pad Up")},
    {kPadDown, TrNoopC("key", "Pad Down")},
    {kPadLeft, TrNoopC("key", "Pad Left")},
    {kPadRight, TrNoopC("key", "Pad Right")},
};

// Indexed by KeyAction, so its order must follow that enum's.
constexpr const char* kActionNames[kKeyActions] = {
    TrNoopC("key action", "Aim left"), TrNoopC("key action", "Aim right"),
    TrNoopC("key action", "Shoot"),    TrNoopC("key action", "Pause"),
    TrNoopC("key action", "Back"),     TrNoopC("key action", "Menu")};

// Equal but for case and spaces ("Pad A", "pada").
bool SameText(std::string_view a, std::string_view b) {
    // Drops spaces and lowercases the rest, so "Pad A" and "PAD a" both become "pada". The cast to
    // unsigned char keeps tolower defined for bytes above 127.
    auto squeeze = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c != ' ') {
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        return out;
    };
    return squeeze(a) == squeeze(b);
}

// A key a player may bind: letters, digits, function keys, the named ones.
bool Bindable(int key) {
    // Takes F1 to F12 as twelve consecutive codes from kKeyF1.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ||
        (key >= kKeyF1 && key <= kKeyF1 + 11)) {
        return true;
    }
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [key](const Named& named) { return named.key == key; });
}

// Compares every pair, which is enough for six entries.
template <typename Codes> bool Distinct(const Codes& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            if (codes[i] == codes[j]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::array<int, kKeyActions> KeyBindings::DefaultKeys() {
    return {kKeyLeft, kKeyRight, kKeyUp, 'P', kKeyEscape, 'M'};
}

std::array<int, kKeyActions> KeyBindings::DefaultButtons() {
    return {kPadLeft, kPadRight, kPadA, kPadBack, kPadB, kPadStart};
}

int KeyBindings::SecondKey(int action) {
    // Only Shoot (Space) and Pause (the Pause key) have one; every other action gives 0.
    return action == kShootAction ? kKeySpace : action == kPauseAction ? kKeyPause : 0;
}

// Shift, Ctrl and Alt are in kNames, so Bindable alone would accept them; this check refuses them
// first.
bool KeyBindings::Reserved(int key) {
    return key == kKeyTab || key == kKeyReturn || key == kKeyF3 || key == kKeyF5 ||
           key == kKeyShift || key == kKeyControl || key == kKeyAlt;
}

int KeyBindings::ActionFor(int key) const {
    for (int action = 0; action < kKeyActions; ++action) {
        // Without the check on 0, ActionFor(0) would answer Aim left, because the second key of
        // that action is 0.
        if (key != 0 &&
            (keys[action] == key || buttons[action] == key || SecondKey(action) == key)) {
            return action;
        }
    }
    return -1;
}

bool KeyBindings::Bind(int action, int key) {
    // An action out of range, a reserved key or an unbindable key is refused before anyone's
    // ownership is looked at.
    if (action < 0 || action >= kKeyActions || Reserved(key) || !Bindable(key)) {
        return false;
    }
    const int owner = ActionFor(key);
    // Rebinding an action to a code it already holds passes here and writes the same value again.
    if (owner >= 0 && owner != action) {
        return false;
    }
    // Bind(kShootAction, Space) finds Shoot as the owner through SecondKey, and is refused here
    // rather than copying Space into keys.
    if (owner == action && SecondKey(action) == key) {
        return false; // already its fixed key
    }
    (IsPadCode(key) ? buttons : keys)[action] = key;
    return true;
}

bool KeyBindings::TakeKeys(const std::vector<int>& stored) {
    if (stored.size() != kKeyActions) {
        return false;
    }
    // The set is built in taken, so keys changes only when every entry passes.
    std::array<int, kKeyActions> taken{};
    for (int action = 0; action < kKeyActions; ++action) {
        const int key = stored[action];
        // A gamepad code cannot be stored as a key.
        if (IsPadCode(key) || Reserved(key) || !Bindable(key)) {
            return false;
        }
        for (int other = 0; other < kKeyActions; ++other) {
            // Only another action's second key is refused; an action's own second key passes this
            // loop.
            if (other != action && SecondKey(other) == key) {
                return false;
            }
        }
        taken[action] = key;
    }
    if (!Distinct(taken)) {
        return false;
    }
    keys = taken;
    return true;
}

bool KeyBindings::TakeButtons(const std::vector<int>& stored) {
    if (stored.size() != kKeyActions) {
        return false;
    }
    std::array<int, kKeyActions> taken{};
    for (int action = 0; action < kKeyActions; ++action) {
        // Buttons are only checked for being gamepad codes and for being distinct.
        if (!IsPadCode(stored[action])) {
            return false;
        }
        taken[action] = stored[action];
    }
    if (!Distinct(taken)) {
        return false;
    }
    buttons = taken;
    return true;
}

const char* KeyActionName(int action) {
    return action >= 0 && action < kKeyActions ? kActionNames[action] : "?";
}

std::string KeyName(int key) {
    for (const Named& named : kNames) {
        if (named.key == key) {
            return named.name;
        }
    }
    // Letters and digits are their own character codes, so 'A' gives "A".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= kKeyF1 && key <= kKeyF1 + 11) {
        // kKeyF1 + 6 gives "F7".
        return "F" + std::to_string(key - kKeyF1 + 1);
    }
    return "?";
}

int KeyFromName(std::string_view name) {
    for (const Named& named : kNames) {
        // Named keys are tried first, and case and spaces are ignored, so "pada" gives kPadA.
        if (SameText(named.name, name)) {
            return named.key;
        }
    }
    // "p" gives 'P'. A lone "F" also ends here and gives 'F'.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    // Accepts "F" with one or two digits: "f10" gives kKeyF1 + 9, while "F0", "F13" and "Fx" give
    // 0.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return 0;
            }
            number = number * 10 + (c - '0');
        }
        return number >= 1 && number <= 12 ? kKeyF1 + number - 1 : 0;
    }
    return 0;
}

} // namespace pelloria
