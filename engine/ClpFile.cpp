/*
 * Parses and writes the sprite format declared in ClpFile.h. ReadClp checks the magic and reads
 * four header fields, then hands one Reader cursor to ReadImage for each image and then to
 * ReadSequences, so each step starts where the previous one stopped. A pixel allowance,
 * kClpMaxPixels less the shared sheet, is carried through every image. WriteClp lays out the same
 * fields in the same order, recomputing the sheet and each type. ReadClpFile and WriteClpFile wrap
 * the two with whole-file reading and writing.
 */
#include "engine/ClpFile.h"

#include "platform/AtomicFile.h"
#include "platform/Des.h"
#include "platform/FileBytes.h"
#include "platform/JpegCodec.h"

#include <cstring>

namespace pelloria {

namespace {

// 256 << 20 is 268,435,456 bytes (256 MiB); larger files are refused before they are parsed.
constexpr std::uintmax_t kMaxClpFileSize = 256u << 20;

// Reads little-endian fields and refuses to run past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Bytes still unread; at_ stays within the span as long as Take is never given more than this.
    std::size_t Left() const { return bytes_.size() - at_; }
    bool Int(std::int32_t& value) {
        if (Left() < 4) {
            return false;
        }
        std::uint32_t raw = 0;
        // Least significant byte first: the bytes 01 02 00 00 give 0x00000201, which is 513.
        for (int i = 3; i >= 0; --i) {
            raw = raw << 8 | bytes_[at_ + i];
        }
        at_ += 4;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    // Does not check the count itself; every caller compares it with Left() first.
    std::span<const std::uint8_t> Take(std::size_t count) {
        auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Stores the message when the caller asked for one and returns false, so that failures read as
// `return Fail(...)`.
bool Fail(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
    return false;
}

// `pixelsLeft` is what the file may still decode; it shrinks by each image.
bool ReadImage(Reader& in, ClpImage& image, std::int64_t& pixelsLeft, std::string* error) {
    std::int32_t width = 0, height = 0, type = 0;
    if (!in.Int(width) || !in.Int(height) || !in.Int(type)) {
        return Fail(error, "an image record is cut short");
    }
    if (!IsAcceptableImageSize(width, height)) {
        return Fail(error, "an image size is out of range");
    }
    image.recordWidth = width;
    image.recordHeight = height;
    image.type = type;
    // The area comes from the record's size, which the mask below also uses even when the JPEG
    // decodes to another size.
    const std::size_t area = static_cast<std::size_t>(width) * height;
    if (ClpTypeIsJpeg(type)) {
        // `plain` is the deciphered stream's length and `stored` is the number of enciphered bytes
        // that follow in the file.
        std::int32_t plain = 0, stored = 0;
        if (!in.Int(plain) || !in.Int(stored) || stored < 0 ||
            static_cast<std::size_t>(stored) > in.Left()) {
            return Fail(error, "a JPEG image is cut short");
        }
        auto cipher = in.Take(static_cast<std::size_t>(stored));
        std::vector<std::uint8_t> stream(static_cast<std::size_t>(stored) + 10);
        const int length = DesCbcDecrypt(cipher.data(), stored, stream.data(),
                                         static_cast<int>(stream.size()), kClpKey);
        // The last block's count can claim more bytes than were deciphered.
        if (length <= 0 || length != plain || length > stored - stored % 8) {
            return Fail(error, "a JPEG image does not decipher");
        }
        std::string reason;
        // The remaining allowance goes to the decoder as a limit, and whatever it decoded is then
        // charged against it.
        if (!DecodeJpeg(std::span(stream.data(), static_cast<std::size_t>(plain)), image.pixels,
                        &reason, pixelsLeft)) {
            return Fail(error, "a JPEG image does not decode: " + reason);
        }
        pixelsLeft -= std::int64_t{image.pixels.width} * image.pixels.height;
    } else {
        // Raw records are charged before their bytes are read: a 100 x 50 record costs 5,000
        // pixels and needs 15,000 bytes of RGB.
        if (static_cast<std::int64_t>(area) > pixelsLeft) {
            return Fail(error, "the file's images have more pixels than allowed");
        }
        pixelsLeft -= static_cast<std::int64_t>(area);
        if (area * 3 > in.Left()) {
            return Fail(error, "raw image pixels are cut short");
        }
        auto pixels = in.Take(area * 3);
        image.pixels.width = width;
        image.pixels.height = height;
        image.pixels.pixels.assign(pixels.begin(), pixels.end());
    }
    // Types 4 to 6 and the masked JPEG type carry one mask byte per record pixel after the
    // picture.
    if (ClpTypeHasMask(type)) {
        if (area > in.Left()) {
            return Fail(error, "a mask is cut short");
        }
        auto mask = in.Take(area);
        image.mask.assign(mask.begin(), mask.end());
    }
    return true;
}

// Each sequence is a frame count followed by that many 28-byte records, and each frame's image
// must index one of the images already read.
bool ReadSequences(Reader& in, int sequenceCount, int imageCount, ClpFile& file,
                   std::string* error) {
    // Every sequence needs at least its 4-byte frame count.
    if (static_cast<std::size_t>(sequenceCount) * 4 > in.Left()) {
        return Fail(error, "the file cannot hold its sequence count");
    }
    file.sequences.resize(static_cast<std::size_t>(sequenceCount));
    for (auto& sequence : file.sequences) {
        std::int32_t frames = 0;
        if (!in.Int(frames) || frames < 0 ||
            static_cast<std::size_t>(frames) * kClpFrameRecordSize > in.Left()) {
            return Fail(error, "the file cannot hold a sequence's frame count");
        }
        // Once frames x 28 bytes are known to fit, the seven field reads below cannot run short,
        // so their results go unchecked.
        sequence.resize(static_cast<std::size_t>(frames));
        for (ClpFrame& frame : sequence) {
            std::int32_t key = 0;
            in.Int(frame.x), in.Int(frame.y), in.Int(frame.image), in.Int(key);
            in.Int(frame.action), in.Int(frame.arg1), in.Int(frame.arg2);
            frame.key = static_cast<std::uint32_t>(key);
            // Only the image index is checked; positions, keys, actions and arguments are kept as
            // read.
            if (frame.image < 0 || frame.image >= imageCount) {
                return Fail(error, "a frame names an image the file does not have");
            }
        }
    }
    return true;
}

// Little-endian, the inverse of Reader::Int.
void Put(std::vector<std::uint8_t>& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    }
}

} // namespace

// Types 5 and 6 are also read as masked, though WriteClp writes every masked raw image as type 4.
bool ClpTypeHasMask(std::int32_t type) {
    return (type >= 4 && type <= 6) || type == kClpJpegMasked;
}
bool ClpTypeIsJpeg(std::int32_t type) { return type == kClpJpeg || type == kClpJpegMasked; }

bool ReadClp(std::span<const std::uint8_t> bytes, ClpFile& file, std::string* error) {
    // The file is reset first; on failure it keeps whatever was read before the failing step.
    file = ClpFile{};
    // 28 bytes cover the magic and the four header fields, so the unchecked header reads below
    // cannot run short.
    if (bytes.size() < kClpHeaderSize) {
        return Fail(error, "the header is cut short");
    }
    if (std::memcmp(bytes.data(), kClpMagic, sizeof kClpMagic) != 0) {
        return Fail(error, "not a sprite file (the magic differs)");
    }
    Reader in(bytes.subspan(sizeof kClpMagic));
    std::int32_t imageCount = 0, sequenceCount = 0, sheet = 0, reserved = 0;
    in.Int(imageCount), in.Int(sequenceCount), in.Int(sheet), in.Int(reserved);
    if (imageCount < 0 || imageCount > kClpMaxImages) {
        return Fail(error, "image count " + std::to_string(imageCount) + " is out of range");
    }
    const auto sheetBits = static_cast<std::uint32_t>(sheet);
    // The high 16 bits are the width and the low 16 the height: 0x03200258 is 800 x 600.
    file.sheetWidth = static_cast<int>(sheetBits >> 16);
    file.sheetHeight = static_cast<int>(sheetBits & 0xFFFF);
    if (sheet != 0 && !IsAcceptableImageSize(file.sheetWidth, file.sheetHeight)) {
        return Fail(error, "the shared sheet size is out of range");
    }
    // The sheet is charged first: an 800 x 600 sheet leaves 7,680,000 - 480,000 = 7,200,000 pixels
    // for the images themselves.
    std::int64_t pixelsLeft = kClpMaxPixels - std::int64_t{file.sheetWidth} * file.sheetHeight;
    if (pixelsLeft < 0) {
        return Fail(error, "the shared sheet has more pixels than allowed");
    }
    // Every image record needs at least its 12 bytes.
    if (static_cast<std::size_t>(imageCount) * 12 > in.Left()) {
        return Fail(error, "the file cannot hold its image count");
    }
    file.images.resize(static_cast<std::size_t>(imageCount));
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        // ReadImage's reason is prefixed with the image's index, as in "image 3: a mask is cut
        // short".
        if (!ReadImage(in, file.images[i], pixelsLeft, error)) {
            if (error) {
                *error = "image " + std::to_string(i) + ": " + *error;
            }
            return false;
        }
    }
    // A zero or negative sequence count reads as no sequences; bytes left after the last record
    // are not checked.
    return sequenceCount <= 0 || ReadSequences(in, sequenceCount, imageCount, file, error);
}

bool ReadClpFile(const std::filesystem::path& path, ClpFile& file, std::string* error) {
    std::vector<std::uint8_t> bytes;
    // A file over kMaxClpFileSize is refused here and never reaches the parser.
    switch (ReadFileBytes(path, bytes, kMaxClpFileSize)) {
    case FileRead::kUnreadable: return Fail(error, "cannot be opened");
    case FileRead::kTooLarge: return Fail(error, "too large for a sprite file");
    case FileRead::kOk: break;
    }
    return ReadClp(bytes, file, error);
}

std::vector<std::uint8_t> WriteClp(const ClpFile& file, bool shareSheet, int jpegQuality) {
    // The sheet places the images side by side: 100 x 50 and 200 x 80 make 300 x 80.
    int sheetWidth = 0;
    int sheetHeight = 0;
    for (const ClpImage& image : file.images) {
        sheetWidth += image.pixels.width;
        sheetHeight = std::max(sheetHeight, image.pixels.height);
    }
    // An empty file, a sheet that was not asked for, or one too large is written as 0 x 0, which
    // means no shared sheet.
    if (!shareSheet || file.images.empty() || !IsAcceptableImageSize(sheetWidth, sheetHeight)) {
        sheetWidth = sheetHeight = 0;
    }
    std::vector<std::uint8_t> out(kClpMagic, kClpMagic + sizeof kClpMagic);
    Put(out, static_cast<std::int32_t>(file.images.size()));
    Put(out, static_cast<std::int32_t>(file.sequences.size()));
    Put(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(sheetWidth) << 16 |
                                       static_cast<std::uint32_t>(sheetHeight)));
    Put(out, 0);
    for (const ClpImage& image : file.images) {
        const bool masked = !image.mask.empty();
        const bool jpeg = ClpTypeIsJpeg(image.type);
        Put(out, image.pixels.width);
        Put(out, image.pixels.height);
        // The written type follows only from whether there is a mask and whether the image is
        // JPEG, so types 5 and 6 come out as 4.
        Put(out, jpeg ? (masked ? kClpJpegMasked : kClpJpeg) : (masked ? kClpRawMasked : kClpRaw));
        if (jpeg) {
            const std::vector<std::uint8_t> stream = EncodeJpeg(image.pixels, jpegQuality);
            const int plain = static_cast<int>(stream.size());
            // Eight extra bytes leave room for the last block's filler.
            std::vector<std::uint8_t> stored(stream.size() + 8);
            // Zero filler: the same picture always gives the same file.
            const int length = DesCbcEncrypt(stream.data(), plain, stored.data(),
                                             static_cast<int>(stored.size()), kClpKey, true);
            Put(out, plain);
            // The plain length and then the enciphered length, the pair that ReadImage checks
            // against each other.
            Put(out, length);
            out.insert(out.end(), stored.begin(), stored.begin() + length);
        } else {
            out.insert(out.end(), image.pixels.pixels.begin(), image.pixels.pixels.end());
        }
        // The mask follows either kind of picture; an empty mask adds nothing.
        out.insert(out.end(), image.mask.begin(), image.mask.end());
    }
    for (const auto& sequence : file.sequences) {
        // Each sequence is written as its count followed by seven fields per frame, the 28 bytes
        // that ReadSequences expects.
        Put(out, static_cast<std::int32_t>(sequence.size()));
        for (const ClpFrame& frame : sequence) {
            for (std::int32_t field :
                 {frame.x, frame.y, frame.image, static_cast<std::int32_t>(frame.key), frame.action,
                  frame.arg1, frame.arg2}) {
                Put(out, field);
            }
        }
    }
    return out;
}

bool WriteClpFile(const std::filesystem::path& path, const ClpFile& file, bool shareSheet,
                  int jpegQuality) {
    const std::vector<std::uint8_t> bytes = WriteClp(file, shareSheet, jpegQuality);
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace pelloria
