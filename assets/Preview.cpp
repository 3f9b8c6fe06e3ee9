/*
 * Renders an 800 x 600 mock-up of the game screen from a pack's clip files and one player photo,
 * then writes it as a PNG. Each picture is loaded with Load and placed with Put, which sets the
 * clip's position and frame before drawing it. A missing backdrop makes the whole call return
 * false; the indicators, title, score digits, buttons and photo are each drawn only when their
 * files load.
 */
#include "assets/Preview.h"

#include "engine/OClip.h"
#include "packnames/AssetNames.h"
#include "platform/PngCodec.h"

#include <memory>

namespace pelloria::assets {

namespace {

namespace fs = std::filesystem;
using namespace assetnames;

// Gives null when the clip fails to load, so callers can test the result directly.
std::unique_ptr<OClip> Load(const fs::path& pack, const std::string& name) {
    auto clip = std::make_unique<OClip>();
    return clip->Load(pack / name) ? std::move(clip) : nullptr;
}

// The default sequence of -1 is passed on to SetFrame as it stands.
void Put(OBitmap& screen, OClip& clip, double x, double y, int frame, int sequence = -1) {
    clip.x = x;
    clip.y = y;
    clip.SetFrame(frame, sequence);
    clip.DrawInto(screen);
}

} // namespace

bool WriteGameScreenPreview(const fs::path& pack, const fs::path& png) {
    OBitmap screen(800, 600, nullptr, 0x55CFFD);
    auto backdrop = Load(pack, kBackdropFile);
    if (!backdrop) {
        return false;
    }
    Put(screen, *backdrop, 0, 0, 0);
    std::unique_ptr<OClip> balls[kBallColours];
    for (int id = 0; id < kBallColours; ++id) {
        balls[id] = Load(pack, FileName(kBallFile, id));
    }
    // Nine rows of a board in play, a few black balls among them.
    std::uint32_t seed = 5;
    // A linear congruential generator with the fixed seed 5 gives the same board each run: bits
    // from 16 up, modulo 6, pick colours 0..5, and about one cell in 41 becomes id 6. Odd rows
    // shift by 16, half a 32-pixel cell, for the hexagonal stagger; cell 20 is row 1, column 3, at
    // x = 96 + 9 + 16 = 121, y = 41.
    for (int cell = 0; cell < 9 * 17; ++cell) {
        seed = seed * 214013u + 2531011u;
        int id = static_cast<int>((seed >> 16) % 6);
        if ((seed >> 8) % 41 == 0) {
            id = 6;
        }
        const int row = cell / 17;
        Put(screen, *balls[id], (cell % 17) * 32 + 9 + (row % 2) * 16, row * 32 + 9, 14, 0);
    }
    Put(screen, *balls[2], 272, 527, 14, 0); // the launcher
    Put(screen, *balls[4], 15, 561, 14, 0);  // the waiting ball
    if (auto slot = Load(pack, FileName(kGeneralFile, kIndicatorSlot)),
        small = Load(pack, FileName(kGeneralFile, kIndicatorBall));
        slot && small) {
        // Five sockets 42 pixels apart; the first three hold a small ball, 2 pixels inside its
        // socket.
        for (int i = 0; i < 5; ++i) {
            Put(screen, *slot, 55 + 42 * i, 559, 0);
            if (i < 3) {
                Put(screen, *small, 57 + 42 * i, 561, 14, 0);
            }
        }
    }
    if (auto title = Load(pack, FileName(kGeneralFile, kStrategyTitle))) {
        Put(screen, *title, 398, 537, 0);
    }
    if (auto digits = Load(pack, FileName(kGeneralFile, kScoreDigits))) {
        const int score = 128450;
        int value = score;
        // Digits are right-aligned from the units, which land at x = 579 + 8 * 22 = 755; 128450
        // draws six digits. The i == 0 test still draws a single 0 for a zero score.
        for (int i = 0; i < 9 && (value > 0 || i == 0); ++i, value /= 10) {
            Put(screen, *digits, 579 + (8 - i) * 22, 556, value % 10);
        }
    }
    const int buttons[][3] = {{0, 577, 51},  {1, 649, 51},  {2, 706, 90},  {3, 705, 175},
                              {4, 652, 236}, {5, 624, 166}, {6, 579, 142}, {7, 694, 24},
                              {8, 661, -1},  {9, 727, 10},  {10, 760, -1}};
    // Each row is a button number and its x, y; button 3 uses sequence 2.
    for (const auto& [number, x, y] : buttons) {
        if (auto button = Load(pack, FileName(kButtonFile, number))) {
            Put(screen, *button, x, y, 0, number == 3 ? 2 : 0); // one highlighted
        }
    }
    OBitmap photo;
    if (photo.LoadJpegFile(pack / kPhotoFolder / "28.jpg")) {
        // The large card is 108 x 124: every second pixel of the 216 x 248 painting.
        OBitmap card(108, 124);
        for (int y = 0; y < 124; ++y) {
            for (int x = 0; x < 108; ++x) {
                card.SetPixel(x, y, photo.PixelAt(2 * x, 2 * y));
            }
        }
        screen.CopyFrom(card, 631, 408);
    }
    return screen.WritePng(png);
}

} // namespace pelloria::assets
