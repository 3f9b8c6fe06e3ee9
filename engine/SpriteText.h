#pragma once

#include "engine/OClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// The picture of a character in a sprite font: digits 0..9, letters 10..35
// (lower case shows as upper case), "-" 36, "?" 37, the accented capitals and
// signs from 38 (packnames/AssetNames.h); -1 for anything else.
int SpriteFontPicture(char32_t c);

// A line of text drawn with a sprite font: one sprite whose layers are the
// font's letter pictures side by side. Layer 0 is a blank of the line's size,
// so that the window objects redraw the whole line when it changes.
class SpriteText : public OClip {
public:
    // `font` stays owned by the caller and must outlive the text.
    explicit SpriteText(const OClip* font);

    // Each letter as wide as its picture.
    void SetText(std::string_view text);
    // Each character in a cell `cellWidth` wide; a blank leaves its cell
    // empty and "?" sits `questionShift` pixels further left.
    void SetCells(std::string_view text, int cellWidth, int questionShift);
    const std::string& Text() const { return text_; }
    // Still text: no frames to step, and layer 0 stays the line's blank.
    void Animate(int elapsedMs) override;
    bool IsBusy() const override { return lifetime > 0 || IsMoving(); }

private:
    const OBitmap* Letter(char32_t c) const;
    void Rebuild(std::string_view text, int cellWidth, int questionShift);

    const OClip* font_;
    std::string text_;
    std::vector<std::unique_ptr<OBitmap>> letters_;
    std::unique_ptr<OBitmap> blank_;
};

// An antialiased line of system text in `style`'s face, size and text
// colour, on a transparent background.
std::unique_ptr<OBitmap> TextPicture(std::string_view text, const TextStyle& style);

// Loads a sprite file; a missing one leaves the clip empty and is named in
// `missing` when that is still empty.
template <typename Clip>
std::unique_ptr<Clip> LoadClip(const std::string& path, std::string& missing) {
    auto clip = std::make_unique<Clip>();
    if (!clip->Load(path) && missing.empty()) {
        missing = path;
    }
    return clip;
}

} // namespace pelloria
