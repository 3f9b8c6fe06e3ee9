/*
 * Helps tests build small pictures from rows of letters and compare rendered bitmaps with them.
 * Palette maps each letter to a colour, and Picture turns equal-length rows into an OBitmap
 * through it. ExpectPicture builds the expected picture the same way and compares pixel by pixel.
 * On a mismatch it writes both pictures as PNGs into TestOutputFolder and prints the actual
 * picture back as letters.
 */
#pragma once

#include "engine/OBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pelloria::testing {

// Small pictures written as rows of letters, one letter per pixel.
inline const std::map<char, int>& Palette() {
    // A function-local static, built once on first use and shared by every later call.
    static const std::map<char, int> palette = {
        {'.', 0x000000}, {'W', 0xFFFFFF}, {'R', 0xFF0000},
        {'G', 0x00FF00}, {'B', 0x0000FF}, {'K', 0xFF00FF}, // the usual colour key
        {'r', 0x800000}, {'g', 0x008000}, {'b', 0x000080},
        {'y', 0x808000}, {'m', 0x800080}, {'h', 0x7F7F7F}, // half of white over black
    };
    return palette;
}

// Width comes from the first row, so every row must be at least that long; a letter missing from
// Palette makes at() throw std::out_of_range.
inline std::unique_ptr<OBitmap> Picture(const std::vector<std::string>& rows) {
    auto picture =
        std::make_unique<OBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            picture->SetPixel(x, y, Palette().at(rows[y][x]));
        }
    }
    return picture;
}

// Where tests leave pictures for people to look at.
inline std::filesystem::path TestOutputFolder() {
    std::filesystem::path folder = std::filesystem::current_path() / "test-output";
    // Does nothing when the folder already exists, so each call can run this.
    std::filesystem::create_directories(folder);
    return folder;
}

// Compares exactly; on a mismatch writes NAME-actual.png and NAME-expected.png.
inline void ExpectPicture(const OBitmap& actual, const std::vector<std::string>& expected,
                          const std::string& name) {
    auto want = Picture(expected);
    // A size mismatch starts same as false, so the pixel loops below never run.
    bool same = actual.Width() == want->Width() && actual.Height() == want->Height();
    for (int y = 0; same && y < want->Height(); ++y) {
        for (int x = 0; same && x < want->Width(); ++x) {
            // The loop conditions test same, so comparing stops at the first differing pixel.
            same = actual.PixelAt(x, y) == want->PixelAt(x, y);
        }
    }
    if (!same) {
        actual.WritePng(TestOutputFolder() / (name + "-actual.png"));
        want->WritePng(TestOutputFolder() / (name + "-expected.png"));
        std::string rows;
        for (int y = 0; y < actual.Height(); ++y) {
            for (int x = 0; x < actual.Width(); ++x) {
                // Turns each actual pixel back into its palette letter, or '?' when no palette
                // colour matches it.
                char letter = '?';
                for (const auto& [c, colour] : Palette()) {
                    letter = colour == actual.PixelAt(x, y) ? c : letter;
                }
                rows += letter;
            }
            rows += '\n';
        }
        // ADD_FAILURE is nonfatal, so the test goes on after reporting the difference.
        ADD_FAILURE() << name << " differs; pictures in " << TestOutputFolder() << "\n" << rows;
    }
}

} // namespace pelloria::testing
