/*
 * Describes how one ClpFile differs from another with the same images and frames, as a third
 * ClpFile, and applies such a description. For each changed image, MakeClpPatch stores either the
 * bounding box of the changed pixels or the whole new image, with one frame per stored piece in a
 * single sequence. In that frame, `image` indexes the patch's pieces, `arg1` the image being
 * patched, x and y the box corner, and `arg2` marks a whole replacement. ApplyClpPatch reads that
 * first sequence back onto a copy of the base.
 */
#include "engine/ClpPatch.h"

#include <algorithm>
#include <cstring>

namespace pelloria {

namespace {

// The arg2 value in a frame that replaces its image whole instead of pasting over part of it.
constexpr int kWhole = 1;

bool Fail(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
    return false;
}

struct Box {
    int left, top, right, bottom; // right and bottom exclusive; empty when right <= left
    bool Empty() const { return right <= left || bottom <= top; }
};

// A mask that was added or dropped makes every pixel differ.
bool MaskDiffers(const ClpImage& a, const ClpImage& b, std::size_t at) {
    return a.mask.empty() != b.mask.empty() || (!a.mask.empty() && a.mask[at] != b.mask[at]);
}

// Where two pictures of one size differ, and whether their masks do there.
Box Changes(const ClpImage& a, const ClpImage& b, bool& maskChanged) {
    // The box starts inverted, with right 0 and bottom 0, so it stays empty when nothing differs
    // and grows with each differing pixel.
    Box box{a.pixels.width, a.pixels.height, 0, 0};
    maskChanged = false;
    for (int y = 0; y < a.pixels.height; ++y) {
        const std::uint8_t* pa = a.pixels.Row(y);
        const std::uint8_t* pb = b.pixels.Row(y);
        for (int x = 0; x < a.pixels.width; ++x) {
            // Masks hold one byte per pixel in rows of the picture's width, so this one index
            // addresses both masks.
            const std::size_t at = static_cast<std::size_t>(y) * a.pixels.width + x;
            const bool mask = MaskDiffers(a, b, at);
            if (mask || std::memcmp(pa + x * 3, pb + x * 3, 3) != 0) {
                maskChanged |= mask;
                // Differences at (4,7) and (9,11) give left 4, top 7, right 10 and bottom 12, a 6
                // x 5 box.
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

ClpImage Cut(const ClpImage& from, const Box& box, bool withMask) {
    ClpImage piece;
    piece.recordWidth = piece.pixels.width = box.right - box.left;
    piece.recordHeight = piece.pixels.height = box.bottom - box.top;
    const bool jpeg = ClpTypeIsJpeg(from.type);
    // The piece keeps the source's JPEG or raw kind and is masked only when the mask changed, so
    // mask bytes that did not change stay as the base has them.
    piece.type =
        jpeg ? (withMask ? kClpJpegMasked : kClpJpeg) : (withMask ? kClpRawMasked : kClpRaw);
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* row = from.pixels.Row(y);
        piece.pixels.pixels.insert(piece.pixels.pixels.end(), row + box.left * 3,
                                   row + box.right * 3);
        if (withMask) {
            const auto start =
                from.mask.begin() + static_cast<std::ptrdiff_t>(y) * from.pixels.width;
            piece.mask.insert(piece.mask.end(), start + box.left, start + box.right);
        }
    }
    return piece;
}

bool SameSize(const ClpImage& a, const ClpImage& b) {
    return a.pixels.width == b.pixels.width && a.pixels.height == b.pixels.height &&
           a.type == b.type;
}

bool Paste(ClpImage& onto, const ClpImage& piece, int left, int top, std::string* error) {
    const int w = piece.pixels.width, h = piece.pixels.height;
    // Written as w > width - left so that the sum cannot overflow; the piece must also hold
    // exactly w x h RGB pixels.
    if (left < 0 || top < 0 || w > onto.pixels.width - left || h > onto.pixels.height - top ||
        piece.pixels.pixels.size() != static_cast<std::size_t>(w) * h * 3) {
        return Fail(error, "a patch picture lies outside the picture it patches");
    }
    // A piece without a mask leaves the target's mask as it is.
    if (!piece.mask.empty() &&
        (onto.mask.empty() || piece.mask.size() != static_cast<std::size_t>(w) * h)) {
        return Fail(error, "a patch picture brings a mask the picture it patches lacks");
    }
    for (int y = 0; y < h; ++y) {
        std::memcpy(onto.pixels.Row(top + y) + left * 3, piece.pixels.Row(y),
                    static_cast<std::size_t>(w) * 3);
        if (!piece.mask.empty()) {
            std::memcpy(
                onto.mask.data() + static_cast<std::size_t>(top + y) * onto.pixels.width + left,
                piece.mask.data() + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w));
        }
    }
    return true;
}

// Every frame field is compared, sequence by sequence.
bool SameFrames(const ClpFile& a, const ClpFile& b) {
    if (a.sequences.size() != b.sequences.size()) {
        return false;
    }
    for (std::size_t s = 0; s < a.sequences.size(); ++s) {
        if (!std::equal(a.sequences[s].begin(), a.sequences[s].end(), b.sequences[s].begin(),
                        b.sequences[s].end(), [](const ClpFrame& p, const ClpFrame& q) {
                            return p.x == q.x && p.y == q.y && p.image == q.image &&
                                   p.key == q.key && p.action == q.action && p.arg1 == q.arg1 &&
                                   p.arg2 == q.arg2;
                        })) {
            return false;
        }
    }
    return true;
}

} // namespace

bool MakeClpPatch(const ClpFile& base, const ClpFile& changed, ClpFile& patch, std::string* error) {
    patch = ClpFile{};
    // A patch only describes pixel changes, so any change in the image count or the frames is
    // refused.
    if (base.images.size() != changed.images.size() || !SameFrames(base, changed)) {
        return Fail(error, "the two files hold different pictures or sequences");
    }
    std::vector<ClpFrame> frames;
    for (std::size_t i = 0; i < base.images.size(); ++i) {
        const ClpImage& before = base.images[i];
        const ClpImage& after = changed.images[i];
        // The fields are in the order x, y, image, key, action, arg1, arg2: image points at the
        // piece about to be pushed and arg1 at the image it patches.
        ClpFrame frame{
            0, 0, static_cast<int>(patch.images.size()), kClpKeyFromCorner, 0, static_cast<int>(i),
            0};
        // A change of size or type cannot be pasted, so the whole new image is stored.
        if (!SameSize(before, after)) {
            frame.arg2 = kWhole;
            patch.images.push_back(after);
        } else {
            bool maskChanged = false;
            const Box box = Changes(before, after, maskChanged);
            if (box.Empty()) {
                // Unchanged images get neither a piece nor a frame.
                continue;
            }
            frame.x = box.left, frame.y = box.top;
            patch.images.push_back(Cut(after, box, maskChanged));
        }
        frames.push_back(frame);
    }
    // When nothing changed the patch has no sequence at all, which ApplyClpPatch takes as nothing
    // to do.
    if (!frames.empty()) {
        patch.sequences.push_back(std::move(frames));
    }
    return true;
}

bool ApplyClpPatch(ClpFile& base, const ClpFile& patch, std::string* error) {
    if (patch.sequences.empty()) {
        return true;
    }
    // Working on a copy means that a failure partway through leaves `base` untouched.
    ClpFile patched = base;
    // Only the first sequence is read; frames apply in order, so a later frame on the same image
    // pastes over an earlier one.
    for (const ClpFrame& frame : patch.sequences.front()) {
        if (frame.arg1 < 0 || frame.arg1 >= static_cast<int>(patched.images.size()) ||
            frame.image < 0 || frame.image >= static_cast<int>(patch.images.size())) {
            return Fail(error, "a patch frame names a picture the files do not have");
        }
        ClpImage& onto = patched.images[static_cast<std::size_t>(frame.arg1)];
        const ClpImage& piece = patch.images[static_cast<std::size_t>(frame.image)];
        if (frame.arg2 == kWhole) {
            onto = piece;
            // A picture of another size no longer fits the file's shared sheet.
            patched.sheetWidth = patched.sheetHeight = 0;
        } else if (!Paste(onto, piece, frame.x, frame.y, error)) {
            return false;
        }
    }
    base = std::move(patched);
    return true;
}

} // namespace pelloria
