/*
 * Finds, loads and lists the players' photographs kept in the photo folder. LoadPlayerPhoto and
 * ListPlayerPhotos both check a name with IsPlainPhotoName before joining it to the folder, and
 * both decode it through DecodePhoto. DecodePhoto picks the JPEG or BMP decoder from the name.
 * LoadPlayerPhoto then shrinks or stretches the decoded image with box averaging into a new bitmap
 * and draws a one-pixel frame in the border colour over its edge. Listing decodes every candidate
 * in full and keeps only the names that decode.
 */
#include "screens/PlayerPhoto.h"

#include "packnames/AssetNames.h"
#include "persist/Players.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/JpegCodec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pelloria {

namespace {

// This is the byte limit handed to ReadFileBytes, 16 MiB. Any read result other than kOk counts as
// no photo.
constexpr std::uintmax_t kLargestPhotoFile = 16u << 20;

// This is a search anywhere in the upper-cased name, not only at its end, so "A.JPG" and "b.jpeg"
// both go to the JPEG decoder. Every other name goes to the BMP decoder.
bool NamesJpeg(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find(".JPG") != std::string::npos || upper.find(".JPEG") != std::string::npos;
}

// The error_code overload of is_regular_file reports a missing folder or file as false instead of
// throwing. Such a name simply does not load.
bool DecodePhoto(std::string_view name, RgbImage& image) {
    const std::filesystem::path path = std::filesystem::path(assetnames::kPhotoFolder) / name;
    std::error_code error;
    std::vector<std::uint8_t> bytes;
    if (!std::filesystem::is_regular_file(path, error) ||
        ReadFileBytes(path, bytes, kLargestPhotoFile) != FileRead::kOk) {
        return false;
    }
    return NamesJpeg(name) ? DecodeJpeg(bytes, image) : DecodeBmp(bytes, image);
}

// Each target pixel is the average of the source pixels it covers (at
// least one), so that large photos shrink without shimmering.
RgbImage ScaleImage(const RgbImage& source, int width, int height) {
    RgbImage target;
    target.width = width;
    target.height = height;
    target.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = ty * source.height / height;
        const int y1 = std::max(y0 + 1, (ty + 1) * source.height / height);
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = tx * source.width / width;
            const int x1 = std::max(x0 + 1, (tx + 1) * source.width / width);
            int sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row = source.Row(sy);
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += row[sx * 3 + c];
                    }
                }
            }
            const int count = (y1 - y0) * (x1 - x0);
            for (int c = 0; c < 3; ++c) {
                target.Row(ty)[tx * 3 + c] = static_cast<std::uint8_t>(sum[c] / count);
            }
        }
    }
    return target;
}

} // namespace

// The size must be at least 3 by 3 so that at least one photo pixel is left inside the frame.
std::unique_ptr<OBitmap> LoadPlayerPhoto(std::string_view name, int width, int height) {
    RgbImage image;
    if (!IsPlainPhotoName(name) || width < 3 || height < 3 || !DecodePhoto(name, image)) {
        return nullptr;
    }
    auto photo = std::make_unique<OBitmap>(width, height, nullptr, kPhotoBorderColour);
    photo->Label("player photographs");
    photo->CopyFromImage(ScaleImage(image, width, height));
    // The frame is drawn after the copy, so it overwrites the outer ring of the scaled photo.
    for (int x = 0; x < width; ++x) {
        photo->SetPixel(x, 0, kPhotoBorderColour);
        photo->SetPixel(x, height - 1, kPhotoBorderColour);
    }
    for (int y = 0; y < height; ++y) {
        photo->SetPixel(0, y, kPhotoBorderColour);
        photo->SetPixel(width - 1, y, kPhotoBorderColour);
    }
    return photo;
}

// A missing folder or a failed step sets the error, which ends the loop quietly and gives an empty
// or partial list. Each image is decoded only to test it and is then dropped.
std::vector<std::string> ListPlayerPhotos() {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(assetnames::kPhotoFolder, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        RgbImage image;
        if (IsPlainPhotoName(name) && DecodePhoto(name, image)) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified, so the names are sorted by std::string comparison, which is
    // byte-wise.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pelloria
