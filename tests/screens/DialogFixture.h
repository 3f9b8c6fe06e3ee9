#pragma once

// Dialogs opened over a plain screen in a headless main window, with the
// generated pack as the current folder, and a way to click their controls.

#include "engine/PictureFixture.h"
#include "engine/WindowHarness.h"

#include <filesystem>
#include <string>

namespace pelloria::testing {

// Runs in the pack's folder from before the dialogs are made to the end.
struct InPackFolder {
    InPackFolder() : output(TestOutputFolder()), saved(std::filesystem::current_path()) {
        std::filesystem::current_path(PELLORIA_PACK_DIR);
    }
    ~InPackFolder() { std::filesystem::current_path(saved); }
    std::filesystem::path output;
    std::filesystem::path saved;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_.backgroundColour = 0x2A4F7A;
        screen_.Open(&harness_.ActiveWindow());
    }

    void Show(OEngine& dialog) {
        dialog.CenterInMainWindow();
        dialog.Open(&harness_.ActiveWindow());
        harness_.Frame();
    }
    // A whole click on the control: press, release, and the half second a
    // bursting button takes before it acts.
    void ClickOn(OEngine& dialog, const OClip* control, int frames = 60) {
        ASSERT_NE(control, nullptr);
        const int cx = dialog.x + static_cast<int>(control->x) + control->width / 2;
        const int cy = dialog.y + static_cast<int>(control->y) + control->height / 2;
        harness_.MouseMove(cx, cy);
        harness_.Click(cx, cy);
        harness_.Frames(frames);
    }
    OEngine* Active() { return harness_.ActiveWindow(); }
    // The screen as the player sees it, once the letters have come to rest.
    void WriteScreen(const std::string& name) {
        harness_.Frames(150);
        harness_.window.Screen().WritePng(output_ / (name + ".png"));
    }

    InPackFolder folder_;
    const std::filesystem::path& output_ = folder_.output;
    WindowHarness harness_;
    OEngine screen_{&harness_.window, 0, 0, 800, 600};
};

} // namespace pelloria::testing
