// A small scene in a real window, for the end-to-end test and for timing
// the engine: bouncing balls, a button that bursts and opens a dialog, and
// the dialog's own button that closes it.
//
//   pelloria-scene [--sprites N] [--seconds S] [--idle] [--mode M]
//
// --seconds ends the program after S seconds (for timing runs); --idle shows
// a still screen; --mode picks the draw mode (3, dirty rectangles, unless
// given).

#include "engine/ClpFile.h"
#include "engine/OKillWindowButton.h"
#include "engine/OMainWindow.h"
#include "field/SmallBalls.h"
#include "platform/Clock.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace pelloria;

// Colours are 0xRRGGBB; Ball and Box write them into pixel bytes low byte first, that is blue,
// green, red.
constexpr int kScreenColour = 0x204060;
constexpr int kDialogColour = 0xD8E0E8;
constexpr int kOpenButtonColour = 0x30C050;
constexpr int kCloseButtonColour = 0xE04040;

// A shaded ball of `size` pixels with an antialiased mask.
ClpImage Ball(int size, int colour) {
    ClpImage image;
    image.recordWidth = image.pixels.width = size;
    image.recordHeight = image.pixels.height = size;
    // r is the radius and d the distance of a pixel's centre from the ball's centre.
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            // Shading falls off with distance from a light point up and left of centre, at 0.7 r
            // on both axes, and never drops below 0.35; a pixel at that point gets full colour.
            const double light =
                std::max(0.35, 1.0 - std::hypot(x + 0.5 - r * 0.7, y + 0.5 - r * 0.7) / size);
            for (int shift : {0, 8, 16}) {
                image.pixels.pixels.push_back(
                    static_cast<std::uint8_t>(((colour >> shift) & 0xFF) * light));
            }
            // The mask is 0 within r - 1 of the centre, 255 from r outward, and ramps across the
            // last pixel: with size 32 and r = 16, a pixel centre at d = 15.5 gets (15.5 - 16 + 1)
            // * 255 = 127.
            image.mask.push_back(
                static_cast<std::uint8_t>(std::clamp((d - r + 1) * 255, 0.0, 255.0)));
        }
    }
    return image;
}

// A flat rectangle of one colour; no mask bytes are written, so the mask stays empty.
ClpImage Box(int width, int height, int colour) {
    ClpImage image;
    image.recordWidth = image.pixels.width = width;
    image.recordHeight = image.pixels.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.pixels.insert(image.pixels.pixels.end(),
                                   {static_cast<std::uint8_t>(colour),
                                    static_cast<std::uint8_t>(colour >> 8),
                                    static_cast<std::uint8_t>(colour >> 16)});
    }
    return image;
}

// A button of three looks: normal, pressed (darker), highlighted (lighter).
template <typename Clip> void LoadButton(Clip& clip, int width, int height, int colour) {
    ClpFile file;
    // darker halves each channel, and the 0x7F mask drops the bit each byte would take from the
    // one above, so 0x30C050 becomes 0x186028. lighter sets bit 6 of each channel, so 0x30C050
    // becomes 0x70C050.
    const int darker = (colour >> 1) & 0x7F7F7F;
    const int lighter = colour | 0x404040;
    // Each look gets its own image and a one-entry sequence that points at the image just added,
    // so sequence k shows look k in the order normal, pressed, highlighted.
    for (int look : {colour, darker, lighter}) {
        file.images.push_back(Box(width, height, look));
        file.sequences.push_back(
            {{0, 0, static_cast<int>(file.images.size()) - 1, 0xFF00FF, 0, 0, 0}});
    }
    // The file is serialised with WriteClp and read back, so the looks reach the clip only through
    // the .clp format.
    clip.LoadFromMemory(WriteClp(file));
}

class Dialog : public OKillWindowButton {
public:
    // The dialog is 300 by 200 at (250, 200), centred on the 800 by 600 scene: (800 - 300) / 2 =
    // 250 and (600 - 200) / 2 = 200.
    explicit Dialog(OMainWindow* window) : OKillWindowButton(window, 250, 200, 300, 200) {
        backgroundColour = kDialogColour;
        auto close = std::make_unique<OClipButton>();
        LoadButton(*close, 100, 40, kCloseButtonColour);
        // Centred across the dialog, (300 - 100) / 2 = 100, with its bottom edge at 140 + 40 =
        // 180.
        close->x = 100, close->y = 140;
        close->id = 11;
        AddControl(std::move(close));
    }
    // Any button of the dialog closes it with result 1; the control pointer is ignored.
    void OnButtonCommand(OClipControl*) override { Close(1); }
};

class Scene : public OKillWindowButton {
public:
    Scene(OMainWindow* window, int sprites, bool idle, int mode)
        : OKillWindowButton(window, 0, 0, 800, 600), dialog_(window) {
        backgroundColour = kScreenColour;
        drawMode = mode;
        ambientBalls = false;
        ClpFile balls;
        for (int colour : {0xFF4040, 0xFFC020, 0x40E060, 0x4080FF, 0xC060FF, 0xFFFFFF}) {
            balls.images.push_back(Ball(32, colour));
        }
        // All six ball colours are frames of one sheet loaded once; each sprite copies the sheet
        // and shows frame i % 6.
        ballSheet_.LoadFromMemory(WriteClp(balls));
        for (int i = 0; i < sprites; ++i) {
            auto ball = std::make_unique<OClip>();
            ball->CopyFrom(ballSheet_);
            ball->SetFrame(i % 6, -1);
            ball->stopped = true;
            // For example, i = 3 starts at (131, 179) with speeds 2.2 across and 0.7 down.
            ball->x = 20 + (i * 37) % 700;
            ball->y = 20 + (i * 53) % 500;
            ball->vx = idle ? 0 : 1.0 + (i % 5) * 0.4;
            ball->vy = idle ? 0 : 0.7 + (i % 3) * 0.5;
            AddSprite(std::move(ball));
        }
        auto open = std::make_unique<OClipButton>();
        LoadButton(*open, 120, 40, kOpenButtonColour);
        open->x = 600, open->y = 500;
        open->id = 12;
        AddControl(std::move(open));
    }

    void Tick(int elapsed) override {
        for (OClip* sprite : Sprites()) {
            // Only sprites with id 0 and width 32, the balls added above, bounce; any other sprite
            // is left alone. A ball past 0 to 768 across or 0 to 568 down has that speed reversed
            // before the base Tick runs.
            if (sprite->id == 0 && sprite->width == 32) {
                if (sprite->x < 0 || sprite->x > 800 - 32) {
                    sprite->vx = -sprite->vx;
                }
                if (sprite->y < 0 || sprite->y > 600 - 32) {
                    sprite->vy = -sprite->vy;
                }
            }
        }
        OKillWindowButton::Tick(elapsed);
    }
    void OnButtonCommand(OClipControl*) override {
        // Any button of the scene opens the dialog, passing the context's active-window slot.
        dialog_.Open(&MainWindow()->Context().activeWindow);
    }

private:
    OClip ballSheet_;
    // Built in the constructor's initialiser list with the same window, so it lives as long as the
    // scene and each open reuses it.
    Dialog dialog_;
};

} // namespace

int main(int argc, char** argv) {
    int sprites = 12;
    int seconds = 0;
    bool idle = false;
    int mode = OEngine::kDirtyRectangles;
    // Unknown arguments and a flag missing its value are ignored; atoi turns a non-number into 0.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sprites") && i + 1 < argc) {
            sprites = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) {
            mode = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--idle")) {
            idle = true;
        }
    }
    OMainWindow window;
    // Without a window the program exits with status 1.
    if (!window.Create("Pelloria scene", 800, 600)) {
        return 1;
    }
    SmallBalls particles;
    ClpFile sparks;
    sparks.sequences.emplace_back();
    // Builds fifteen spark pictures of 2 to 16 pixels and one sequence whose entry k shows image
    // k; every slot of Pictures then points at this one clip.
    for (int size = 1; size <= 15; ++size) {
        sparks.images.push_back(Ball(size + 1, 0xFFE080));
        sparks.sequences[0].push_back({0, 0, size - 1, 0, 0, 0, 0});
    }
    OClip sparkPicture;
    sparkPicture.LoadFromMemory(WriteClp(sparks));
    SmallBalls::Pictures pictures{};
    pictures.fill(&sparkPicture);
    particles.SetPictures(pictures);
    window.Context().particles = &particles;

    // When idle, the scene gets no balls at all, whatever --sprites says.
    Scene scene(&window, idle ? 0 : sprites, idle, mode);
    scene.Open(&window.Context().activeWindow);
    window.ShowAndUpdate();
    if (seconds > 0) {
        // The subtraction is unsigned and then cast to int, so the deadline test still holds when
        // the millisecond clock wraps; the loop also ends as soon as Step returns false.
        const std::uint32_t end = TimeMs() + static_cast<std::uint32_t>(seconds) * 1000;
        while (window.Step() && static_cast<int>(end - TimeMs()) > 0) {
        }
    } else {
        // Without --seconds the window's own loop runs until it returns.
        window.Run();
    }
    return 0;
}
