// Bitmap and JPEG files (the player photographs) from anywhere.

#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelloria::RgbImage image;
    pelloria::DecodeBmp(std::span(data, size), image);
    pelloria::DecodeJpeg(std::span(data, size), image);
    return 0;
}
