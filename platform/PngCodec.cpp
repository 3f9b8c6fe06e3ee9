/*
 * Writes an RgbaImage to a PNG file in two ways and reads any PNG back as 8-bit RGBA. WritePng
 * uses libpng's simplified API with its default settings. WritePngQuickly drives the full write
 * API itself, with low compression and one fixed row filter. ReadPng checks the stored size before
 * it allocates anything, and it replaces the caller's image only after the whole read succeeds.
 */
#include "platform/PngCodec.h"

#include "platform/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace pelloria {

bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    // The simplified API needs a zeroed png_image with its version set before the first call.
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng take the rows as width * 4 bytes, from the RGBA format; a
    // nonzero result means success.
    return png_image_write_to_file(&info, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

bool WritePngQuickly(const std::filesystem::path& path, const RgbaImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only when the write struct exists, so a null from either skips
    // writing and goes straight to cleanup.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // On an error libpng longjmps back here, so setjmp returns nonzero; the block is then left
    // with written still false, and cleanup runs as usual.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Level 1 and a single Sub filter give up file size for encoding speed.
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            // Rows start width * 4 bytes apart, top row first; the size_t cast does the
            // multiplication in a type as wide as the buffer's size.
            png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // The fclose result counts too, since buffered bytes are flushed on close; the file is closed
    // on every path after it opened.
    return std::fclose(file) == 0 && written;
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
    // The size is checked before PNG_IMAGE_SIZE sets the buffer to width * height * 4 bytes.
    if (!IsAcceptableImageSize(info.width, info.height)) {
        png_image_free(&info);
        if (error) {
            *error = "PNG size out of range";
        }
        return false;
    }
    // Asking for RGBA makes libpng convert gray, palette and 16-bit images to 8-bit RGBA on the
    // way in.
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
    // Up to here `image` is untouched, so a failed read leaves the caller's picture as it was.
    image = std::move(read);
    return true;
}

} // namespace pelloria
