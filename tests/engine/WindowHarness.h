#pragma once

// A main window under SDL's dummy drivers with a clock the test moves by
// hand and synthetic input events, so that tests can open window objects,
// click, type, tick frames and read the picture.

#include "engine/ClpFile.h"
#include "engine/OMainWindow.h"
#include "platform/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pelloria::testing {

class WindowHarness {
public:
    WindowHarness() {
        SetClockForTesting([this] { return now; });
        window.idleWait = false;
        window.frugal = false;
        EXPECT_TRUE(window.Create("Pelloria test", 800, 600));
    }
    ~WindowHarness() { SetClockForTesting({}); }

    // The main window's slot of the active window object.
    OEngine*& ActiveWindow() { return window.Context().activeWindow; }

    // Handles every waiting event, then runs one frame `ms` later.
    void Frame(int ms = 10) {
        while (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            window.Step();
        }
        now += static_cast<std::uint32_t>(ms);
        window.Step();
    }
    void Frames(int count, int ms = 10) {
        for (int i = 0; i < count; ++i) {
            Frame(ms);
        }
    }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static void MouseMove(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x, event.motion.y = y;
        Push(event);
    }
    static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint8 clicks = 1) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button, event.button.x = x, event.button.y = y;
        event.button.clicks = clicks;
        Push(event);
    }
    static void Click(int x, int y) {
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        Button(SDL_MOUSEBUTTONUP, x, y);
    }
    static void Key(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        Push(event);
    }
    static void Type(const std::string& text) {
        for (char c : text) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            event.text.text[0] = c;
            Push(event);
        }
    }

    std::uint32_t now = 1000;
    OMainWindow window;
};

// A clip made in code: each sequence a list of solid w x h frames.
inline ClpImage SolidImage(int width, int height, int colour, bool masked = false) {
    ClpImage image;
    image.recordWidth = image.pixels.width = width;
    image.recordHeight = image.pixels.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.pixels.insert(image.pixels.pixels.end(),
                                   {static_cast<std::uint8_t>(colour),
                                    static_cast<std::uint8_t>(colour >> 8),
                                    static_cast<std::uint8_t>(colour >> 16)});
    }
    if (masked) {
        image.mask.assign(static_cast<std::size_t>(width) * height, 0);
    }
    return image;
}

// Loads `clip` with one solid image per look, each look a sequence of one frame.
template <typename Clip>
Clip* MakeClip(Clip* clip, int width, int height, const std::vector<int>& looks,
               bool masked = false) {
    ClpFile file;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        file.images.push_back(SolidImage(width, height, looks[i], masked));
        file.sequences.push_back({{0, 0, static_cast<int>(i), 0xFF00FF, 0, 0, 0}});
    }
    EXPECT_TRUE(clip->LoadFromMemory(WriteClp(file)));
    return clip;
}

// The same for a new clip, to hand to a window object.
template <typename Clip>
std::unique_ptr<Clip> NewClip(int width, int height, const std::vector<int>& looks,
                              bool masked = false) {
    auto clip = std::make_unique<Clip>();
    MakeClip(clip.get(), width, height, looks, masked);
    return clip;
}

} // namespace pelloria::testing
