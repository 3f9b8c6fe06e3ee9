/*
 * Decodes and encodes JPEG through libjpeg's memory source and destination, swapping between
 * libjpeg's red-green-blue rows and the blue-green-red order RgbImage keeps. libjpeg's fatal
 * errors become a longjmp back to the setjmp point in DecodeInto, which destroys the decompressor
 * and reports the formatted message. A progress hook raises the same jump when scans pass the
 * limit. Decoding checks size and pixel count after the header and before allocating. It also
 * fills a temporary image, so the caller's image changes only on success.
 */
#include "platform/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace pelloria {

namespace {

// libjpeg reports fatal errors by calling error_exit; we jump back out.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's message into the manager before jumping, because after the jump only this
// stored text is left to report.
void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Drops warnings and trace output, so corrupt-data warnings never reach standard error.
void Silent(j_common_ptr, int) {}

// A progressive stream can repeat scans without end, each one a pass over
// the whole picture; real pictures have about ten.
constexpr int kMaxScans = 100;

// libjpeg calls this as decoding advances. input_scan_number counts the scans consumed, so the
// 101st scan of a progressive stream aborts through the same jump as a library error.
void LimitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        std::strcpy(reinterpret_cast<ErrorManager*>(info->err)->message, "too many JPEG scans");
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
    }
}

// Kept free of objects with destructors: longjmp may leave it at any point.
bool DecodeInto(const std::uint8_t* data, unsigned long size, std::int64_t maxPixels,
                RgbImage& image, ErrorManager& errors, const char*& refusal) {
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Silent;
    // A nonzero return means OnError or LimitScans jumped here, and the message they left becomes
    // the refusal.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        refusal = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, size);
    // Truncated or non-JPEG input makes this call error_exit, so it returns only with a readable
    // header.
    jpeg_read_header(&info, TRUE);
    if (!IsAcceptableImageSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        refusal = "JPEG size out of range";
        return false;
    }
    // Multiplied in 64 bits. An 8192 by 8192 picture passes the side check, and its product,
    // 67,108,864, is then compared with the caller's limit.
    if (std::int64_t{info.image_width} * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        refusal = "JPEG has more pixels than allowed";
        return false;
    }
    // Three bytes per pixel, matching the row stride that RgbImage::Row computes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    // The output dimensions are known only after jpeg_start_decompress. No scaling is requested,
    // so they equal the header size already checked.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    while (info.output_scanline < info.output_height) {
        // Each row is read straight into its place. A jump from corrupt data here leaves decoded
        // partly filled, and DecodeJpeg then discards it.
        JSAMPROW row = image.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(std::span<const std::uint8_t> stream, RgbImage& image, std::string* error,
                std::int64_t maxPixels) {
    if (stream.empty()) {
        if (error) {
            *error = "empty JPEG stream";
        }
        return false;
    }
    ErrorManager errors{};
    const char* refusal = nullptr;
    RgbImage decoded;
    if (!DecodeInto(stream.data(), static_cast<unsigned long>(stream.size()), maxPixels, decoded,
                    errors, refusal)) {
        if (error) {
            *error = refusal ? refusal : "JPEG does not decode";
        }
        return false;
    }
    // libjpeg gives red, green, blue; pictures keep blue, green, red.
    for (std::size_t i = 0; i + 2 < decoded.pixels.size(); i += 3) {
        std::swap(decoded.pixels[i], decoded.pixels[i + 2]);
    }
    image = std::move(decoded);
    return true;
}

std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality) {
    // A copy, so the caller's pixels stay in blue-green-red order while bytes 0 and 2 of each
    // pixel swap into the order libjpeg reads.
    std::vector<std::uint8_t> rgb(image.pixels);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        std::swap(rgb[i], rgb[i + 2]);
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer as it writes, leaving its address and length in buffer
    // and size after finishing.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Comes after in_color_space because jpeg_set_defaults reads it to choose the colour
    // transform. Quality then replaces the default tables, and TRUE keeps the values
    // baseline-compatible.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * image.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before destroying the compressor. The memory destination's buffer belongs to the
    // caller and is released with free.
    std::vector<std::uint8_t> stream(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return stream;
}

} // namespace pelloria
