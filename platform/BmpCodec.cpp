/*
 * Reads Windows bitmap bytes into an RgbImage and writes an RgbImage back out as a 24-bit
 * bottom-up bitmap. DecodeBmp checks the headers in a fixed order before it touches the image:
 * signature, header size, dimensions, bit depth, compression, palette and pixel data extent. Only
 * then does it copy each pixel or look it up in the palette. The little-endian readers and Put32
 * serve both directions, and Fail turns every refusal into a false result with its reason.
 */
#include "platform/BmpCodec.h"

#include <cstdlib>

namespace pelloria {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionBitFields = 3;

// Reads four bytes little-endian. The top byte is widened to 32 bits before its shift because a
// byte of 128 or more, shifted 24 places as an int, would overflow.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool Fail(std::string* error, const char* message) {
    if (error) {
        *error = message;
    }
    return false;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

bool DecodeBmp(std::span<const std::uint8_t> file, RgbImage& image, std::string* error) {
    // Fourteen bytes of file header plus the smallest (40-byte) info header must be present before
    // any field below is read.
    if (file.size() < kFileHeaderSize + 40 || file[0] != 'B' || file[1] != 'M') {
        return Fail(error, "not a bitmap file");
    }
    const std::uint32_t dataOffset = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    if (headerSize < 40 || headerSize > file.size() - kFileHeaderSize) {
        return Fail(error, "unsupported or damaged bitmap header");
    }
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto signedHeight = static_cast<std::int32_t>(U32(file, 22));
    const std::uint16_t bits = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    std::uint32_t paletteCount = U32(file, 46);
    const bool topDown = signedHeight < 0;
    // The value is widened to long long before llabs, so a height of INT32_MIN gives 2147483648
    // instead of overflowing.
    const long long height = std::llabs(static_cast<long long>(signedHeight));
    if (!IsAcceptableImageSize(width, height)) {
        return Fail(error, "bitmap size out of range");
    }
    if (bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return Fail(error, "unsupported bit depth");
    }
    // A 32-bit bit-field file is accepted only when its red, green and blue masks are the plain
    // ones. These masks follow the 40-byte info header at offsets 54, 58 and 62, and plain masks
    // mean its pixels read exactly like uncompressed ones.
    const bool plainMasks = bits == 32 && compression == kCompressionBitFields &&
                            headerSize >= 52 && U32(file, 54) == 0xFF0000 &&
                            U32(file, 58) == 0xFF00 && U32(file, 62) == 0xFF;
    if (compression != kCompressionNone && !plainMasks) {
        return Fail(error, "compressed bitmaps are not supported");
    }
    const std::size_t paletteAt = kFileHeaderSize + headerSize;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        // A stored count of 0 means the full palette: 16 entries at 4 bits, 256 at 8.
        paletteCount = paletteCount == 0 ? most : paletteCount;
        if (paletteCount > most || paletteAt + 4ull * paletteCount > file.size()) {
            return Fail(error, "damaged palette");
        }
    }
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take (72 + 31) / 32 * 4 =
    // 12 bytes, 9 of data and 3 of padding.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // dataOffset is compared with the size first, so the subtraction after it cannot wrap.
    if (dataOffset > file.size() || stride * height > file.size() - dataOffset) {
        return Fail(error, "the pixel data is cut short");
    }
    image.width = width;
    image.height = static_cast<int>(height);
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
    for (int y = 0; y < image.height; ++y) {
        // Without a negative height, rows are stored bottom-up, so image row 0 comes from the
        // file's last row.
        const std::size_t fileRow = topDown ? y : image.height - 1 - y;
        const std::uint8_t* in = file.data() + dataOffset + fileRow * stride;
        std::uint8_t* out = image.Row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            if (bits >= 24) {
                // Both 24- and 32-bit pixels copy their first three bytes in file order; the
                // fourth byte of a 32-bit pixel is dropped.
                const std::uint8_t* pixel = in + x * (bits / 8);
                out[0] = pixel[0], out[1] = pixel[1], out[2] = pixel[2];
                continue;
            }
            // At 4 bits the even pixel is the high nibble, so pixels 0 and 1 both come from byte
            // 0.
            const unsigned index =
                bits == 8 ? in[x] : (x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F);
            if (index >= paletteCount) {
                return Fail(error, "a pixel names a colour the palette does not have");
            }
            // Palette entries are four bytes each, of which the first three are copied in file
            // order.
            const std::uint8_t* entry = file.data() + paletteAt + 4 * index;
            out[0] = entry[0], out[1] = entry[1], out[2] = entry[2];
        }
    }
    return true;
}

std::vector<std::uint8_t> EncodeBmp24(const RgbImage& image) {
    // The row padding matches the decoder's, and dataSize includes it.
    const std::uint32_t stride = ((image.width * 24 + 31) / 32) * 4;
    const std::uint32_t dataSize = stride * image.height;
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height);
    // One 32-bit write fills two 16-bit fields: 1 plane, then 24 bits per pixel.
    Put32(out, 1 | 24 << 16); // planes, bits
    Put32(out, kCompressionNone);
    Put32(out, dataSize);
    // These fill the two resolution fields, which DecodeBmp never reads.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means bottom-up rows, so the last image row is written
    // first, each row followed by zeros up to the stride.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* row = image.Row(y);
        out.insert(out.end(), row, row + image.width * 3);
        out.insert(out.end(), stride - image.width * 3, 0);
    }
    return out;
}

} // namespace pelloria
