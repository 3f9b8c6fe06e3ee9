#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

struct _SDL_Joystick;

// A gamepad for tests from outside the program: a virtual game controller
// attached to SDL, whose buttons and stick follow the commands appended to a
// file, one a line:
//   press BUTTON      release BUTTON      axis AXIS VALUE
// with SDL's names for them ("a", "b", "x", "y", "start", "back", "dpleft",
// "dpright", ...; "leftx", "lefty", ...) and VALUE from -32768 to 32767. The
// game sees it as any gamepad plugged in while it runs, through the same
// events. Lines that do not read, or are longer than 4096 bytes, are skipped
// with a warning; a file deleted or replaced is followed under its name, the
// new one from its start. Each command
// waits until SDL has seen the one before; the number of lines done is
// written to FILE.done.

namespace pelloria {

struct PadCommand {
    enum Kind { kButton, kAxis };
    Kind kind = kButton;
    int index = 0; // SDL's game controller button or axis number
    int value = 0; // 1 pressed, 0 released; or the axis position
};

// One line of the command file; nothing for a blank line or one that does not read.
std::optional<PadCommand> ParsePadCommand(const std::string& line);

class VirtualPad {
public:
    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Attaches the pad (SDL's game controller system must be up) and follows
    // `commands`, which may not exist yet; false when SDL refuses the pad.
    bool Start(const std::filesystem::path& commands);

private:
    void Follow(std::filesystem::path commands);
    void Apply(const PadCommand& command);
    bool Seen(const PadCommand& command) const;
    static void Report(const std::filesystem::path& progress, int done);

    _SDL_Joystick* joystick_ = nullptr;
    int instanceId_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

} // namespace pelloria
