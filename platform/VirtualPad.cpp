#include "platform/VirtualPad.h"

#include "platform/FollowedFile.h"
#include "platform/Log.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace pelloria {

namespace {

// SDL looks at a virtual pad's state only when it polls its devices (every
// frame, or every millisecond while the game waits): a press and a release
// set before it looked would never be seen. So each command waits until SDL
// has seen the one before (for a game that stopped polling, not for ever),
// and a moment more, as a hand would.
constexpr auto kLongestWait = std::chrono::seconds(2);
constexpr auto kLook = std::chrono::milliseconds(2);
constexpr auto kHandTime = std::chrono::milliseconds(20);
// How often the file is looked at while it has nothing new.
constexpr auto kIdleLook = std::chrono::milliseconds(20);

} // namespace

std::optional<PadCommand> ParsePadCommand(const std::string& line) {
    std::istringstream words(line);
    std::string verb, name, extra;
    if (!(words >> verb >> name)) {
        return std::nullopt;
    }
    PadCommand command;
    if (verb == "press" || verb == "release") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            return std::nullopt;
        }
        command.index = button;
        command.value = verb == "press" ? 1 : 0;
    } else if (verb == "axis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        long value = 0;
        if (axis == SDL_CONTROLLER_AXIS_INVALID || !(words >> value) || value < -32768 ||
            value > 32767) {
            return std::nullopt;
        }
        command.kind = PadCommand::kAxis;
        command.index = axis;
        command.value = static_cast<int>(value);
    } else {
        return std::nullopt;
    }
    if (words >> extra) {
        return std::nullopt; // a word too many: better refused than half done
    }
    return command;
}

VirtualPad::~VirtualPad() {
    stop_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
    if (joystick_) {
        SDL_JoystickClose(joystick_);
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == instanceId_) {
                SDL_JoystickDetachVirtual(device);
                break;
            }
        }
    }
}

bool VirtualPad::Start(const std::filesystem::path& commands) {
    // The test drives the pad from outside, whether or not the window
    // manager gave the game the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Pelloria test pad";
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    if (device < 0) {
        Log("input", LogLevel::kWarning, std::string("no virtual gamepad: ") + SDL_GetError());
        return false;
    }
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) {
        Log("input", LogLevel::kWarning, std::string("no virtual gamepad: ") + SDL_GetError());
        SDL_JoystickDetachVirtual(device);
        return false;
    }
    instanceId_ = SDL_JoystickInstanceID(joystick_);
    reader_ = std::thread(&VirtualPad::Follow, this, commands);
    return true;
}

void VirtualPad::Apply(const PadCommand& command) {
    if (command.kind == PadCommand::kAxis) {
        SDL_JoystickSetVirtualAxis(joystick_, command.index, static_cast<Sint16>(command.value));
    } else {
        SDL_JoystickSetVirtualButton(joystick_, command.index, static_cast<Uint8>(command.value));
    }
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (!stop_ && !Seen(command) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kLook);
    }
    std::this_thread::sleep_for(kHandTime);
}

// Whether SDL's own state of the pad, which its polling updates, shows the command.
bool VirtualPad::Seen(const PadCommand& command) const {
    SDL_LockJoysticks();
    const int now = command.kind == PadCommand::kAxis
                        ? SDL_JoystickGetAxis(joystick_, command.index)
                        : SDL_JoystickGetButton(joystick_, command.index);
    SDL_UnlockJoysticks();
    return now == command.value;
}

void VirtualPad::Report(const std::filesystem::path& progress, int done) {
    if (std::FILE* file = std::fopen(progress.c_str(), "wb")) {
        std::fprintf(file, "%d\n", done);
        std::fclose(file);
    }
}

// Reads the file as it grows, as `tail -F` would; a line counts once it has its end.
// The number of lines done goes to FILE.done, for the test to wait on.
void VirtualPad::Follow(std::filesystem::path commands) {
    std::filesystem::path progress = commands;
    progress += ".done";
    int done = 0;
    FollowedFile file(commands);
    while (!stop_) {
        const FollowedFile::Lines read = file.Read();
        if (read.skipped > 0) {
            Log("input", LogLevel::kWarning,
                "virtual gamepad: a line longer than " +
                    std::to_string(FollowedFile::kLongestLine) + " bytes is skipped");
        }
        if (read.lines.empty()) {
            std::this_thread::sleep_for(kIdleLook);
            continue;
        }
        for (const std::string& line : read.lines) {
            if (stop_) {
                break;
            }
            if (const std::optional<PadCommand> command = ParsePadCommand(line)) {
                Apply(*command);
            } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
                Log("input", LogLevel::kWarning, "virtual gamepad: not a command: " + line);
            }
            Report(progress, ++done);
        }
    }
}

} // namespace pelloria
