/*
 * Pictures are rectangles of shared 24-bit pixel sheets. The constructor puts a picture at a
 * sheet's next free x when it fits, or gives it a sheet of its own, and RowAt offsets every row by
 * the picture's origin so each pixel routine works on that rectangle alone. While they live,
 * sheets register in a mutex-guarded set and in byte counters, and masks from CreateMask count
 * themselves the same way through their deleter; Inventory and the live-byte queries report on
 * these. Loading reads a file with a size cap, decodes it to an RgbImage and copies it in,
 * recreating the picture alone when its size differs.
 */
#include "engine/OBitmap.h"

#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

namespace pelloria {

namespace {

// A picture file is far smaller than this; a huge one is not read.
constexpr std::uintmax_t kMaxPictureFileSize = 64u << 20;

// On failure the optional error text says whether the file was over the cap or could not be opened
// at all, and false is returned.
bool ReadPictureFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                     std::string* error) {
    const FileRead read = ReadFileBytes(path, bytes, kMaxPictureFileSize);
    if (read != FileRead::kOk && error) {
        *error = read == FileRead::kTooLarge ? "too large" : "cannot be opened";
    }
    return read == FileRead::kOk;
}

} // namespace

// A function-local static made on first use: one pen style that every picture's DrawLine reads.
PenStyle& SharedPenStyle() {
    static PenStyle style;
    return style;
}

BrushStyle& SharedBrushStyle() {
    static BrushStyle style;
    return style;
}

namespace {

// Atomic because sheets and masks are also made and freed on the loading thread, outside the set's
// mutex.
std::atomic<std::size_t> liveSheetBytes{0};
std::atomic<std::size_t> liveMaskBytes{0};

// Every sheet alive, for the inventory (sheets are made on the loading
// thread too).
struct LiveSheets {
    std::mutex mutex;
    std::unordered_set<const PixelSheet*> sheets;
};
LiveSheets& Live() {
    static LiveSheets live;
    return live;
}

// A mask that counts itself, and in its picture's sheet, while it lives.
std::shared_ptr<std::vector<std::uint8_t>> NewMask(std::size_t bytes,
                                                   const std::shared_ptr<PixelSheet>& sheet) {
    // The bytes are added to the global total and to the sheet's own count now, and the deleter
    // subtracts them again when the last owner lets go. The sheet is held weakly so a mask never
    // keeps its sheet alive; if the sheet is already gone, only the global total drops.
    liveMaskBytes += bytes;
    if (sheet) {
        sheet->maskBytes += bytes;
    }
    // Every byte starts at 255, fully transparent.
    return {new std::vector<std::uint8_t>(bytes, 255),
            [owner = std::weak_ptr<PixelSheet>(sheet)](std::vector<std::uint8_t>* mask) {
                liveMaskBytes -= mask->size();
                if (const auto sheet = owner.lock()) {
                    sheet->maskBytes -= mask->size();
                }
                delete mask;
            }};
}

} // namespace

// Negative sizes become zero and the pixels start zeroed. Example: 100 by 20 gives a stride of 300
// and 6000 bytes. The set is changed under the mutex because Inventory may be walking it from
// another thread.
PixelSheet::PixelSheet(int sheetWidth, int sheetHeight)
    : width(std::max(sheetWidth, 0)), height(std::max(sheetHeight, 0)), stride(width * 3),
      pixels(static_cast<std::size_t>(stride) * height, 0) {
    liveSheetBytes += pixels.size();
    std::lock_guard lock(Live().mutex);
    Live().sheets.insert(this);
}

PixelSheet::~PixelSheet() {
    liveSheetBytes -= pixels.size();
    std::lock_guard lock(Live().mutex);
    Live().sheets.erase(this);
}

std::size_t PixelSheet::LiveBytes() { return liveSheetBytes; }
std::size_t PixelSheet::LiveMaskBytes() { return liveMaskBytes; }

std::vector<PixelSheet::Holding> PixelSheet::Inventory() {
    std::map<std::string, Holding> byLabel;
    {
        std::lock_guard lock(Live().mutex);
        // Sheets with an empty label are grouped under "(unnamed)"; each label sums its sheets'
        // pixel and mask bytes and keeps the size of its largest sheet by area, the later one on a
        // tie.
        for (const PixelSheet* sheet : Live().sheets) {
            Holding& holding = byLabel[sheet->label.empty() ? "(unnamed)" : sheet->label];
            ++holding.sheets;
            holding.bytes += sheet->pixels.size();
            holding.maskBytes += sheet->maskBytes;
            if (sheet->width * sheet->height >= holding.width * holding.height) {
                holding.width = sheet->width;
                holding.height = sheet->height;
            }
        }
    }
    std::vector<Holding> holdings;
    for (auto& [label, holding] : byLabel) {
        holding.label = label;
        holdings.push_back(std::move(holding));
    }
    // The lock is already released here; the list is ordered by pixel plus mask bytes, largest
    // first.
    std::sort(holdings.begin(), holdings.end(), [](const Holding& a, const Holding& b) {
        return a.bytes + a.maskBytes > b.bytes + b.maskBytes;
    });
    return holdings;
}

void OBitmap::TakePixels(const OBitmap& loaded) {
    // Only a picture of the same width and height may take the sheet, mask and origin, so RowAt
    // never reaches past this picture's rectangle; any other is ignored. Pixels are shared, not
    // copied.
    if (loaded.width_ != width_ || loaded.height_ != height_) {
        return;
    }
    sheet_ = loaded.sheet_;
    mask_ = loaded.mask_;
    originX_ = loaded.originX_;
}

OBitmap::OBitmap(int width, int height, std::shared_ptr<PixelSheet> sheet, int fill) {
    // An unacceptable size sets error and leaves no sheet, so HasPixels is false.
    if (!IsAcceptableImageSize(width, height)) {
        error = true;
        return;
    }
    // A picture that does not fit where the sheet has room gets its own.
    if (sheet && sheet->nextFreeX + width <= sheet->width && height <= sheet->height) {
        // Example: a 256-wide sheet with nextFreeX 200 takes a 50-wide picture at x 200 and moves
        // on to 250; a 60-wide one would get a sheet of its own.
        originX_ = sheet->nextFreeX;
        sheet->nextFreeX += width;
        sheet_ = std::move(sheet);
    } else {
        sheet_ = std::make_shared<PixelSheet>(width, height);
    }
    width_ = width;
    height_ = height;
    // With -1 the default fill colour stays; either way the whole picture is filled.
    if (fill != -1) {
        fillColour = fill;
    }
    Fill();
}

std::unique_ptr<OBitmap> OBitmap::SeeThrough(int width, int height) {
    // Only the size is set and the sheet stays null: drawing skips the picture and IsTransparentAt
    // reports every point transparent. An unacceptable size leaves it 0 by 0.
    auto picture = std::make_unique<OBitmap>();
    if (IsAcceptableImageSize(width, height)) {
        picture->width_ = width;
        picture->height_ = height;
    }
    return picture;
}

// Pixels and mask are shared through their pointers, so drawing into the copy changes the source
// too; fillColour, error and the frame action fields are not copied and keep their defaults.
OBitmap::OBitmap(const OBitmap& source)
    : xOffset(source.xOffset), yOffset(source.yOffset),
      transparencyOffset(source.transparencyOffset), colourKey(source.colourKey),
      width_(source.width_), height_(source.height_), originX_(source.originX_),
      mask_(source.mask_), sheet_(source.sheet_) {}

void OBitmap::Recreate(int width, int height) {
    // Always a fresh zeroed sheet at origin 0 with no mask; other pictures on the old sheet keep
    // their pixels.
    sheet_ = std::make_shared<PixelSheet>(width, height);
    width_ = width;
    height_ = height;
    originX_ = 0;
    mask_.reset();
}

void OBitmap::Fill(const PixelRect* rect) {
    if (!HasPixels()) {
        return;
    }
    const int left = rect ? std::max(rect->left, 0) : 0;
    const int top = rect ? std::max(rect->top, 0) : 0;
    const int right = rect ? std::min(rect->right, width_) : width_;
    const int bottom = rect ? std::min(rect->bottom, height_) : height_;
    if (left >= right || top >= bottom) {
        return;
    }
    // One row pixel by pixel, the others copied from it.
    std::uint8_t* first = RowAt(top) + left * 3;
    for (int x = left; x < right; ++x) {
        first[(x - left) * 3] = static_cast<std::uint8_t>(fillColour);
        first[(x - left) * 3 + 1] = static_cast<std::uint8_t>(fillColour >> 8);
        first[(x - left) * 3 + 2] = static_cast<std::uint8_t>(fillColour >> 16);
    }
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(RowAt(y) + left * 3, first, bytes);
    }
}

int OBitmap::PixelAt(int x, int y) const {
    if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const std::uint8_t* pixel = RowAt(y) + x * 3;
    // Rebuilds 0xRRGGBB from the blue-green-red bytes; any point outside the picture reads as 0.
    return pixel[2] << 16 | pixel[1] << 8 | pixel[0];
}

void OBitmap::SetPixel(int x, int y, int colour) {
    if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* pixel = RowAt(y) + x * 3;
    pixel[0] = static_cast<std::uint8_t>(colour);
    pixel[1] = static_cast<std::uint8_t>(colour >> 8);
    pixel[2] = static_cast<std::uint8_t>(colour >> 16);
}

// The top-left colour is read once; later changes to that pixel do not move the key.
void OBitmap::SetColourKey(int key) { colourKey = key == -1 ? PixelAt(0, 0) : key; }

bool OBitmap::IsTransparentAt(int x, int y) const {
    if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return true;
    }
    if (mask_) {
        // Only 255 counts as transparent; a partly transparent pixel does not. Without a mask a
        // key of -1 never matches, since PixelAt gives only 0 to 0xFFFFFF.
        return (*mask_)[static_cast<std::size_t>(y) * width_ + x] > 254;
    }
    return PixelAt(x, y) == colourKey;
}

std::uint8_t* OBitmap::PixelPointer() { return HasPixels() ? RowAt(0) : nullptr; }
const std::uint8_t* OBitmap::PixelPointer() const { return HasPixels() ? RowAt(0) : nullptr; }

void OBitmap::CreateMask() {
    // Example: a 10 by 4 picture gets 51 bytes; the first 40 are set to 0 (opaque) and the 11
    // extra stay 255.
    const std::size_t area = static_cast<std::size_t>(width_) * height_;
    // The bilinear drawer reads one pixel right of and one row below the
    // picture: those read as fully transparent.
    mask_ = NewMask(area + width_ + 1, sheet_);
    std::fill_n(mask_->begin(), area, 0);
}

void OBitmap::CopyFromImage(const RgbImage& image) {
    // A picture with another size, or none, is recreated alone; rows are copied unchanged, as
    // ToImage copies them back.
    if (image.width != width_ || image.height != height_ || !HasPixels()) {
        Recreate(image.width, image.height);
    }
    for (int y = 0; y < height_; ++y) {
        std::memcpy(RowAt(y), image.Row(y), static_cast<std::size_t>(width_) * 3);
    }
}

RgbImage OBitmap::ToImage() const {
    RgbImage image;
    if (!HasPixels()) {
        return image;
    }
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<std::size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(image.Row(y), RowAt(y), static_cast<std::size_t>(width_) * 3);
    }
    return image;
}

bool OBitmap::WritePng(const std::filesystem::path& path) const {
    if (!HasPixels()) {
        return false;
    }
    RgbaImage image{width_, height_, {}};
    image.pixels.reserve(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* pixel = RowAt(y);
        for (int x = 0; x < width_; ++x, pixel += 3) {
            // Reordered to red, green, blue with alpha 255; key and mask are ignored.
            image.pixels.insert(image.pixels.end(), {pixel[2], pixel[1], pixel[0], 255});
        }
    }
    return pelloria::WritePng(path, image);
}

bool OBitmap::LoadFromBitmapFile(const std::filesystem::path& path, bool keyFromCorner,
                                 std::string* errorText) {
    std::vector<std::uint8_t> bytes;
    RgbImage image;
    if (!ReadPictureFile(path, bytes, errorText) || !DecodeBmp(bytes, image, errorText)) {
        return false;
    }
    // Recreate always runs, so a picture that shared a sheet gets one of its own.
    Recreate(image.width, image.height);
    CopyFromImage(image);
    if (keyFromCorner) {
        colourKey = PixelAt(0, 0);
    }
    return true;
}

bool OBitmap::LoadJpegFile(const std::filesystem::path& path, std::string* errorText) {
    std::vector<std::uint8_t> bytes;
    // The bytes are read first and only decoded when the read succeeded.
    return ReadPictureFile(path, bytes, errorText) && LoadJpeg(bytes, errorText);
}

bool OBitmap::LoadJpeg(std::span<const std::uint8_t> stream, std::string* errorText) {
    RgbImage image;
    if (!DecodeJpeg(stream, image, errorText)) {
        return false;
    }
    CopyFromImage(image);
    return true;
}

} // namespace pelloria
