/*
 * Renders the launcher icon at eight square sizes and saves each one as a PNG inside a hicolor
 * theme tree under the given folder, creating the folders as needed. Each sprite is converted from
 * blue-green-red bytes plus a mask to RGBA first.
 */
#include "assets/IconArt.h"

#include "assets/BallArt.h"
#include "platform/PngCodec.h"

namespace pelloria::assets {

namespace {

// Each size gets its own folder: for example, 48 gives hicolor/48x48/apps/<name>.png.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The sprite image (blue, green, red and a mask of 255 - alpha) as RGBA.
RgbaImage ToRgba(const ClpImage& image) {
    RgbaImage rgba;
    rgba.width = image.pixels.width;
    rgba.height = image.pixels.height;
    const std::size_t count = static_cast<std::size_t>(rgba.width) * rgba.height;
    rgba.pixels.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        // The bytes are reordered to red, green, blue, and the mask is inverted into alpha, so a
        // mask of 0 gives a fully opaque 255.
        const std::uint8_t* bgr = &image.pixels.pixels[i * 3];
        rgba.pixels.insert(rgba.pixels.end(), {bgr[2], bgr[1], bgr[0],
                                               static_cast<std::uint8_t>(255 - image.mask[i])});
    }
    return rgba;
}

} // namespace

std::vector<std::string> WriteIcons(const std::filesystem::path& folder, const std::string& name,
                                    std::string* error) {
    std::vector<std::string> written;
    for (int size : kIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path file =
            std::filesystem::path("hicolor") / (side + "x" + side) / "apps" / (name + ".png");
        std::error_code code;
        std::filesystem::create_directories((folder / file).parent_path(), code);
        // The first failure stops the loop. Sizes already saved stay on disk, although the empty
        // list is returned.
        if (code || !WritePng(folder / file, ToRgba(IconImage(size)))) {
            if (error) {
                *error = "cannot write " + (folder / file).string();
            }
            return {};
        }
        written.push_back(file.string());
    }
    return written;
}

} // namespace pelloria::assets
