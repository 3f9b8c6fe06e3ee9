/*
 * Lays a sprite file's frames out on a grid and writes it as a PNG, one row per sequence or a
 * single row of all images when there are none. Each cell is as large as the largest image. Frames
 * are drawn keyed over a grey checkerboard, with an "s<row>" label in a 40-pixel left margin.
 */
#include "assets/ContactSheet.h"

#include "engine/OBitmap.h"
#include "engine/TextStyleScope.h"
#include "platform/PngCodec.h"

#include <algorithm>

namespace pelloria::assets {

namespace {

constexpr int kPad = 6;
constexpr int kLabel = 40;

// The mask is copied only when its byte count equals width times height; otherwise the picture is
// drawn without a mask.
std::unique_ptr<OBitmap> PictureOf(const ClpImage& image) {
    auto picture = std::make_unique<OBitmap>(image.pixels.width, image.pixels.height);
    picture->CopyFromImage(image.pixels);
    if (image.mask.size() == static_cast<std::size_t>(image.pixels.width) * image.pixels.height) {
        picture->CreateMask();
        std::copy(image.mask.begin(), image.mask.end(), picture->Mask());
    }
    return picture;
}

} // namespace

bool WriteContactSheet(const ClpFile& file, const std::filesystem::path& png) {
    std::vector<std::vector<ClpFrame>> rows = file.sequences;
    if (rows.empty()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < file.images.size(); ++i) {
            // Builds one frame for each image index so that the layout below treats both cases
            // alike.
            rows.back().push_back({0, 0, static_cast<int>(i), kClpKeyFromCorner, 0, 0, 0});
        }
    }
    int cellW = 1, cellH = 1;
    std::size_t columns = 1;
    for (const ClpImage& image : file.images) {
        cellW = std::max(cellW, image.pixels.width);
        cellH = std::max(cellH, image.pixels.height);
    }
    for (const auto& row : rows) {
        columns = std::max(columns, row.size());
    }
    // For example, three 32 x 32 images without sequences give one row, width 40 + 3 * 38 + 6 =
    // 160 and height 38 + 6 = 44. Both sides are capped at 8000 pixels.
    const int width = std::min(8000, kLabel + static_cast<int>(columns) * (cellW + kPad) + kPad);
    const int height = std::min(8000, static_cast<int>(rows.size()) * (cellH + kPad) + kPad);
    OBitmap sheet(width, height, nullptr, 0xFFFFFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alternating 8-pixel squares make masked-out parts of the frames stand apart from
            // their drawn pixels.
            sheet.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xC8C8C8 : 0xF0F0F0);
        }
    }
    TextStyleScope labels;
    labels.Style().points = 8;
    labels.Style().backgroundColour = 0xFFFFFF;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = kPad + static_cast<int>(r) * (cellH + kPad);
        sheet.DrawText("s" + std::to_string(r), 4, top);
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const ClpFrame& frame = rows[r][c];
            // A frame naming an image index outside the file leaves its cell empty.
            if (frame.image < 0 || frame.image >= static_cast<int>(file.images.size())) {
                continue;
            }
            auto picture = PictureOf(file.images[static_cast<std::size_t>(frame.image)]);
            sheet.DrawKeyed(picture.get(), kLabel + static_cast<int>(c) * (cellW + kPad), top);
        }
    }
    return sheet.WritePng(png);
}

} // namespace pelloria::assets
