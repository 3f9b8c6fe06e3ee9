#pragma once

// The Windows virtual-key codes and modifier bits that the window's messages
// carry, for the keys the game and its edit fields use. Letters and digits
// are their upper-case characters ('A', '0').

namespace pelloria {

inline constexpr int kKeyBackspace = 0x08;
inline constexpr int kKeyTab = 0x09;
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyShift = 0x10;
inline constexpr int kKeyControl = 0x11;
inline constexpr int kKeyAlt = 0x12;
inline constexpr int kKeyPause = 0x13;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeySpace = 0x20;
inline constexpr int kKeyPageUp = 0x21;
inline constexpr int kKeyPageDown = 0x22;
inline constexpr int kKeyEnd = 0x23;
inline constexpr int kKeyHome = 0x24;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKeyDown = 0x28;
inline constexpr int kKeyInsert = 0x2D;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyNumpad0 = 0x60; // then 1..9 up to 0x69
inline constexpr int kKeyF1 = 0x70;      // then F2..F12 up to 0x7B
inline constexpr int kKeyF3 = 0x72;
inline constexpr int kKeyF4 = 0x73;
inline constexpr int kKeyF5 = 0x74;

// The modifier bits of a key or character message.
inline constexpr int kModShift = 1;
inline constexpr int kModCtrl = 2;
inline constexpr int kModAlt = 4;

} // namespace pelloria

namespace pelloria {

// Gamepad buttons arrive as key messages with these codes: the base plus
// SDL's game controller button number. The left stick turns into the pad's
// arrows.
inline constexpr int kPadBase = 0x400;
inline constexpr int kPadA = kPadBase + 0;
inline constexpr int kPadB = kPadBase + 1;
inline constexpr int kPadX = kPadBase + 2;
inline constexpr int kPadY = kPadBase + 3;
inline constexpr int kPadBack = kPadBase + 4;
inline constexpr int kPadStart = kPadBase + 6;
inline constexpr int kPadUp = kPadBase + 11;
inline constexpr int kPadDown = kPadBase + 12;
inline constexpr int kPadLeft = kPadBase + 13;
inline constexpr int kPadRight = kPadBase + 14;
inline constexpr int kPadLast = kPadBase + 20;

constexpr bool IsPadCode(int key) { return key >= kPadBase && key <= kPadLast; }

// A pad button as the key a window object's navigation knows: A Enter,
// B Escape, the arrows arrows; other codes unchanged.
constexpr int PadAsKey(int key) {
    switch (key) {
    case kPadA: return kKeyReturn;
    case kPadB: return kKeyEscape;
    case kPadUp: return kKeyUp;
    case kPadDown: return kKeyDown;
    case kPadLeft: return kKeyLeft;
    case kPadRight: return kKeyRight;
    default: return key;
    }
}

} // namespace pelloria
