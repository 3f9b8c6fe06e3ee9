#include "platform/PngCodec.h"

#include "platform/Image.h"

#include <png.h>

namespace pelloria {

bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&info, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::filesystem::path& path, RgbaImage& image, std::string* error) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&info, path.c_str())) {
        if (error) {
            *error = info.message;
        }
        return false;
    }
    if (!IsAcceptableImageSize(info.width, info.height)) {
        png_image_free(&info);
        if (error) {
            *error = "PNG size out of range";
        }
        return false;
    }
    info.format = PNG_FORMAT_RGBA;
    RgbaImage read;
    read.width = static_cast<int>(info.width);
    read.height = static_cast<int>(info.height);
    read.pixels.resize(PNG_IMAGE_SIZE(info));
    if (!png_image_finish_read(&info, nullptr, read.pixels.data(), 0, nullptr)) {
        if (error) {
            *error = info.message;
        }
        return false;
    }
    image = std::move(read);
    return true;
}

} // namespace pelloria
