#pragma once

namespace pelloria {

// Why a file is not offered as a replay.
enum class ReplayRefusal {
    kNone,          // it plays
    kUnreadable,    // missing or unreadable
    kTooLarge,      // larger than any recording the game makes
    kNewerVersion,  // made by a newer version of the game
    kNotARecording, // no header the game knows, or of another mode's file
    kNothingToPlay, // a header followed by nothing but zero bytes
};

} // namespace pelloria
