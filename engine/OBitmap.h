#pragma once

#include "platform/Image.h"
#include "platform/PixelRect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// A drawing position truncated toward zero and held within +-2^30: far
// beyond any picture, and with room to add a picture's size without
// overflow. Not a number is far away too.
inline int PixelPosition(double position) {
    constexpr double kFar = 1 << 30;
    if (std::isnan(position)) {
        return -(1 << 30);
    }
    return static_cast<int>(std::clamp(position, -kFar, kFar));
}

// 24-bit pixels in which one or more pictures live side by side, left to
// right: the pictures of one sprite file share one sheet.
struct PixelSheet {
    PixelSheet(int width, int height);
    ~PixelSheet();
    PixelSheet(const PixelSheet&) = delete;
    PixelSheet& operator=(const PixelSheet&) = delete;
    // Bytes of pixels in every sheet alive now, and of transparency masks,
    // for the memory report.
    static std::size_t LiveBytes();
    static std::size_t LiveMaskBytes();
    // The sheets alive now by what they hold, largest first: one line per
    // label, with how many sheets and how many bytes.
    struct Holding {
        std::string label;
        int sheets = 0;
        std::size_t bytes = 0;
        std::size_t maskBytes = 0; // the transparency masks of its pictures
        int width = 0;             // of the largest
        int height = 0;
    };
    static std::vector<Holding> Inventory();
    std::string label; // what the sheet holds (a sprite file, a window's picture)
    std::atomic<std::size_t> maskBytes{0};
    int width;
    int height;
    int stride; // bytes per row
    int nextFreeX = 0;
    std::vector<std::uint8_t> pixels; // rows from the top; blue, green, red
};

// One style for all text, one pen and one brush, shared by every picture.
struct TextStyle {
    enum Flags { kBold = 1, kItalic = 2, kUnderline = 4 };
    int textColour = 0x000000;
    int backgroundColour = 0xFFFFFF;
    int flags = 0;
    int charSet = 0;
    int points = 12;
    std::string faceName = "Arial";
};
struct PenStyle {
    enum Style { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kNull = 5 };
    int colour = 0x000000;
    int style = kSolid;
    int width = 1;
};
struct BrushStyle {
    int colour = 0xFFFFFF;
    int hatch = 0; // 0 solid
};
// The style text is measured and drawn in; TextStyleScope changes it.
const TextStyle& SharedTextStyle();
PenStyle& SharedPenStyle();
BrushStyle& SharedBrushStyle();

// A picture: a rectangle of a pixel sheet (its own or shared), with a fill
// colour, a colour key, an optional transparency mask (0 opaque .. 255
// transparent) and a transparency offset added to the mask when drawn.
class OBitmap {
public:
    OBitmap() = default;
    // A picture of the given size in `sheet` (at its next free x) or in a
    // sheet of its own, filled with `fillColour` unless that is -1.
    OBitmap(int width, int height, std::shared_ptr<PixelSheet> sheet = nullptr,
            int fillColour = -1);
    // A picture of the given size without pixels: wholly see-through, it
    // only gives a sprite its size (a line of sprite letters).
    static std::unique_ptr<OBitmap> SeeThrough(int width, int height);
    // A picture sharing the source's pixels, mask, key and offsets.
    OBitmap(const OBitmap& source);
    OBitmap& operator=(const OBitmap&) = delete;
    virtual ~OBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasPixels() const { return sheet_ != nullptr && width_ > 0 && height_ > 0; }
    const std::shared_ptr<PixelSheet>& Sheet() const { return sheet_; }
    int OriginX() const { return originX_; }
    // Lets go of the pixels and the mask (a closed dialog's panel): nothing
    // is drawn from it until TakePixels gives it those of the same picture
    // loaded again.
    void DropPixels() {
        sheet_.reset();
        mask_.reset();
    }
    void TakePixels(const OBitmap& loaded);
    // Names what the picture's sheet holds, in the memory report.
    void Label(std::string_view label) {
        if (sheet_) {
            sheet_->label = label;
        }
    }

    // Fills the rectangle (clipped), or the whole picture, with the fill colour.
    void Fill(const PixelRect* rect = nullptr);
    // -1 takes the colour the top-left pixel has now.
    void SetColourKey(int key);
    bool IsTransparentAt(int x, int y) const;
    void DrawKeyed(const OBitmap* source, int x, int y, const PixelRect* rect = nullptr);
    void DrawSubPixel(const OBitmap* source, double x, double y, const PixelRect* rect = nullptr);
    // Paints this picture's fill colour wherever the source is not fully
    // transparent (erasing a sprite's old place).
    void DrawSilhouette(const OBitmap* source, int x, int y, const PixelRect* rect = nullptr);
    // Copies pixels as they are, whatever the source's key, mask or offset.
    void CopyFrom(const OBitmap& source, int x, int y, const PixelRect* rect = nullptr);

    // The top-left pixel; rows are Stride() bytes apart, from the top.
    std::uint8_t* PixelPointer();
    const std::uint8_t* PixelPointer() const;
    int Stride() const { return sheet_ ? sheet_->stride : 0; }
    int PixelAt(int x, int y) const; // 0xRRGGBB
    void SetPixel(int x, int y, int colour);

    // The mask, rows from the top, or null; CreateMask makes an opaque one.
    std::uint8_t* Mask() { return mask_ ? mask_->data() : nullptr; }
    const std::uint8_t* Mask() const { return mask_ ? mask_->data() : nullptr; }
    void CreateMask();

    bool DrawText(std::string_view text, int x, int y);
    bool TextExtent(std::string_view text, int& width, int& height) const;
    bool DrawLine(int x1, int y1, int x2, int y2);

    // Replaces the picture with the file's (a picture of its own).
    bool LoadFromBitmapFile(const std::filesystem::path& path, bool keyFromCorner,
                            std::string* error = nullptr);
    bool LoadJpegFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Keeps its place when the size matches, else becomes a picture of its own.
    bool LoadJpeg(std::span<const std::uint8_t> stream, std::string* error = nullptr);
    void CopyFromImage(const RgbImage& image);
    RgbImage ToImage() const;
    // Writes the picture as an opaque PNG (debugging, previews, tests).
    bool WritePng(const std::filesystem::path& path) const;

    int xOffset = 0;
    int yOffset = 0;
    bool error = false;
    int fillColour = 0xFFFFFF;
    int transparencyOffset = 0;
    int frameAction = 0;
    int actionArg1 = 0;
    int actionArg2 = 0;
    int colourKey = -1;

private:
    void Recreate(int width, int height);
    std::uint8_t* RowAt(int y) { return sheet_->pixels.data() + y * sheet_->stride + originX_ * 3; }
    const std::uint8_t* RowAt(int y) const {
        return sheet_->pixels.data() + y * sheet_->stride + originX_ * 3;
    }

    int width_ = 0;
    int height_ = 0;
    int originX_ = 0;
    std::shared_ptr<std::vector<std::uint8_t>> mask_;
    std::shared_ptr<PixelSheet> sheet_;

    friend class PictureDrawer;
};

} // namespace pelloria
