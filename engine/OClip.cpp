/*
 * Implements the sprite clip, whose pictures come from a sprite file. A clip holds either frames
 * directly or sequences of frames as sub-clips, and each sub-clip points back to its parent. Load
 * decodes a file once per path, size and write time, and keeps the result in a weak cache for the
 * whole run, so later loads copy pictures from the first decode and share its sheet. Animate
 * gathers time, and when a frame's delay is up RunFrameAction performs that frame's action, which
 * may step, hold, jump, finish or raise an event. SetFrame pushes the shown picture and its number
 * up to the parent, and DropPixels and RestorePixels release pixels and reload them from the
 * remembered path.
 */
#include "engine/OClip.h"

#include "engine/ClpFile.h"
#include "engine/ClpPatch.h"
#include "platform/Log.h"
#include "platform/Translate.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace pelloria {

OClip::OClip() = default;

// Copying goes through CopyFrom, so a source that holds both frames and sub-clips yields a clip
// with only its default member values.
OClip::OClip(const OClip& source) { CopyFrom(source); }

OClip::~OClip() = default;

// Returns the clip to its freshly constructed values but leaves parent_ and panel alone; layers
// shrinks back to one empty slot, so layers that subclasses added are removed.
void OClip::Clear() {
    frames_.clear();
    subClips_.clear();
    sheet_.reset();
    decoded_.reset();
    source_.clear();
    dropped_ = false;
    path.clear();
    width = height = 0;
    x = y = z = vx = vy = vz = 0;
    stateNumber = -1;
    currentFrame = frameCount = currentSequence = sequenceCount = id = 0;
    visible = true;
    needsRedraw = stopped = false;
    moving = true;
    subPixel = false;
    layers.assign(1, nullptr);
    lifetime = -1;
    areaCheck = false;
    frameCallback = nullptr;
    areaMinX = areaMaxX = areaMinY = areaMaxY = -1;
    frameDelay = 100;
    sequenceStepped = false;
    timeAccumulator = 0;
    drawn = DrawnState{};
}

// A null bitmap is ignored. Adding frames drops any sub-clips, and the clip grows to its largest
// frame. When the clip is a sequence, the parent grows too, so 32x16 and 16x40 sequences give a
// 32x40 parent; the parent's layer 0 takes this sequence's first frame.
void OClip::AddFrame(std::unique_ptr<OBitmap> bitmap) {
    if (!bitmap) {
        return;
    }
    subClips_.clear();
    width = std::max(width, bitmap->Width());
    height = std::max(height, bitmap->Height());
    frames_.push_back(std::move(bitmap));
    frameCount = static_cast<int>(frames_.size());
    layers[0] = frames_.front().get();
    if (parent_) {
        parent_->width = std::max(parent_->width, width);
        parent_->height = std::max(parent_->height, height);
        parent_->layers[0] = layers[0];
    }
}

// The new sub-clip shares this clip's sheet and links to it as its parent, and this clip's own
// frames are discarded. The returned pointer stays owned by subClips_ until those are cleared.
OClip* OClip::AddSequence() {
    frames_.clear();
    auto sub = std::make_unique<OClip>();
    sub->sheet_ = sheet_;
    sub->parent_ = this;
    subClips_.push_back(std::move(sub));
    sequenceCount = static_cast<int>(subClips_.size());
    return subClips_.back().get();
}

// Reaches only frames held in sequences, not frames held directly by this clip. The old frame's
// offsets and action carry over, so the frame's placement and animation are unchanged.
bool OClip::ReplaceFrame(int sequence, int frame, const OBitmap& picture) {
    if (sequence < 0 || sequence >= static_cast<int>(subClips_.size())) {
        return false;
    }
    auto& frames = subClips_[sequence]->frames_;
    if (frame < 0 || frame >= static_cast<int>(frames.size())) {
        return false;
    }
    const OBitmap& old = *frames[frame];
    auto replacement = std::make_unique<OBitmap>(picture);
    replacement->xOffset = old.xOffset;
    replacement->yOffset = old.yOffset;
    replacement->frameAction = old.frameAction;
    replacement->actionArg1 = old.actionArg1;
    replacement->actionArg2 = old.actionArg2;
    OClip& owner = *subClips_[sequence];
    // Layers that still show the old frame are redirected before the assignment below destroys the
    // old bitmap; otherwise they would point at freed memory.
    if (owner.layers[0] == frames[frame].get()) {
        owner.layers[0] = replacement.get();
    }
    if (layers[0] == frames[frame].get()) {
        layers[0] = replacement.get();
    }
    frames[frame] = std::move(replacement);
    return true;
}

// An out-of-range frameIndex picks the last frame, so -1 on a 4-frame clip sets frame 3. A clip of
// sequences passes the call to the given sequence, or to sequence 0 when that index is out of
// range. A clip with neither frames nor sequences does nothing.
void OClip::SetFrameAction(int action, int arg1, int arg2, int frameIndex, int sequence) {
    if (!frames_.empty()) {
        const int index = frameIndex >= 0 && frameIndex < static_cast<int>(frames_.size())
                              ? frameIndex
                              : static_cast<int>(frames_.size()) - 1;
        OBitmap& frame = *frames_[index];
        frame.frameAction = action;
        frame.actionArg1 = arg1;
        frame.actionArg2 = arg2;
    } else if (!subClips_.empty()) {
        const int index =
            sequence >= 0 && sequence < static_cast<int>(subClips_.size()) ? sequence : 0;
        subClips_[index]->SetFrameAction(action, arg1, arg2, frameIndex, -1);
    }
}

// A source holding both frames and sequences is refused, and this clip is left untouched.
// Otherwise bitmaps are copied one by one while the sheet and the decoded file are shared.
// Position, velocity and timing are not taken from the source; Clear resets them.
void OClip::CopyFrom(const OClip& source, bool) {
    if (!source.frames_.empty() && !source.subClips_.empty()) {
        return;
    }
    Clear();
    id = source.id;
    width = source.width;
    height = source.height;
    sheet_ = source.sheet_;
    decoded_ = source.decoded_;
    source_ = source.source_;
    dropped_ = source.dropped_;
    for (const auto& frame : source.frames_) {
        auto copy = std::make_unique<OBitmap>(*frame);
        copy->frameAction = frame->frameAction;
        copy->actionArg1 = frame->actionArg1;
        copy->actionArg2 = frame->actionArg2;
        frames_.push_back(std::move(copy));
    }
    for (const auto& sequence : source.subClips_) {
        auto copy = std::make_unique<OClip>();
        // Each copied sequence is linked to this clip, so its frame changes and actions report
        // here rather than to the source.
        copy->parent_ = this;
        copy->CopyFrom(*sequence);
        copy->parent_ = this;
        subClips_.push_back(std::move(copy));
    }
    frameCount = static_cast<int>(frames_.size());
    sequenceCount = static_cast<int>(subClips_.size());
    // A clip of sequences takes its frame count and its shown picture from sequence 0, as Assemble
    // leaves it after a load.
    if (!frames_.empty()) {
        layers[0] = frames_.front().get();
    } else if (!subClips_.empty()) {
        frameCount = subClips_.front()->frameCount;
        layers[0] = subClips_.front()->layers[0];
    }
}

// The subclass hook runs first and the optional callback second, on every frame change.
void OClip::ChangedFrame() {
    OnFrameChanged();
    if (frameCallback) {
        frameCallback(*this);
    }
}

// On a clip of frames, an out-of-range frame wraps to 0, which is what makes kFrameNext loop: on 3
// frames, SetFrame(3) shows frame 0. On a clip of sequences, -1 keeps the current sequence, any
// other out-of-range value picks 0, and the call goes down to that sequence.
void OClip::SetFrame(int frame, int sequence) {
    if (!frames_.empty()) {
        timeAccumulator = 0;
        currentFrame = frame >= 0 && frame < static_cast<int>(frames_.size()) ? frame : 0;
        ChangedFrame();
        layers[0] = frames_[currentFrame].get();
        if (parent_) {
            // The parent shows the sequence's frame: its number too, which
            // whoever watches the parent (a ball growing in) reads.
            parent_->currentFrame = currentFrame;
            parent_->layers[0] = layers[0];
            parent_->sequenceStepped = false;
            parent_->ChangedFrame();
        }
        return;
    }
    if (subClips_.empty()) {
        return;
    }
    if (sequence != -1) {
        currentSequence =
            sequence >= 0 && sequence < static_cast<int>(subClips_.size()) ? sequence : 0;
    }
    OClip& sub = *subClips_[currentSequence];
    // The parent's frame count follows whichever sequence is now shown.
    frameCount = sub.frameCount;
    sub.SetFrame(frame, -1);
    currentFrame = sub.currentFrame;
    ChangedFrame();
}

// Lifetime counts down to 0 and stays there; the values -1 and 0 are not changed. A clip of
// sequences only passes the time on to its current sequence. A frame's action runs once per call
// at most, so with the default 100 ms delay a single 250 ms tick steps one frame and discards the
// other 150 ms.
void OClip::Animate(int elapsedMs) {
    if (lifetime > 0) {
        lifetime = std::max(0, lifetime - elapsedMs);
    }
    if (frames_.empty()) {
        if (currentSequence >= 0 && currentSequence < static_cast<int>(subClips_.size())) {
            subClips_[currentSequence]->Animate(elapsedMs);
        }
        return;
    }
    if (parent_) {
        sequenceStepped = true;
    }
    // Leaving the area ends the clip, but the rest of this tick still runs.
    if (areaCheck &&
        (x < areaMinX || y < areaMinY || x + width > areaMaxX || y + height > areaMaxY)) {
        lifetime = 0;
        OnFinished();
    }
    timeAccumulator += elapsedMs;
    if (timeAccumulator < frameDelay) {
        return;
    }
    // A sequence stops or runs together with its parent: it reads the parent's stopped flag before
    // the action and writes the result back. A hold therefore still applies after a jump to
    // another sequence.
    if (parent_) {
        stopped = parent_->stopped;
    }
    RunFrameAction();
    if (parent_) {
        parent_->stopped = stopped;
    }
    timeAccumulator = 0; // at most one frame step per call
}

// Needs currentFrame to index frames_; Animate calls it only when frames are present. Events and
// finishes go to the parent when there is one. kFrameJump with arg2 other than -1, and
// kFrameJumpHold with arg2 other than 1000, change sequence through the parent; otherwise the jump
// stays inside this clip.
void OClip::RunFrameAction() {
    const OBitmap& frame = *frames_[currentFrame];
    const int arg1 = frame.actionArg1;
    const int arg2 = frame.actionArg2;
    switch (frame.frameAction) {
    // An event frame falls through so it still steps on afterwards.
    case kFrameEvent: (parent_ ? parent_ : this)->OnFrameEvent(arg1, arg2); [[fallthrough]];
    case kFrameNext:
        if (!stopped && frameCount > 1) {
            SetFrame(currentFrame + 1, -1);
        }
        break;
    // Plain jumps are skipped while stopped, but kFrameJumpHold below jumps even then.
    case kFrameHold: stopped = true; break;
    case kFrameFinish: {
        OClip& owner = parent_ ? *parent_ : *this;
        owner.lifetime = 0;
        owner.OnFinished();
        break;
    }
    case kFrameJump:
        if (!stopped) {
            if (parent_ && arg2 != -1) {
                parent_->SetFrame(arg1, arg2);
            } else {
                SetFrame(arg1, -1);
            }
        }
        break;
    case kFrameJumpHold:
        if (!parent_ || arg2 == 1000) {
            SetFrame(arg1, -1);
        } else {
            parent_->SetFrame(arg1, arg2);
        }
        stopped = true;
        break;
    default: break;
    }
}

// The clip counts as moving when the moving flag is set and it has a path or any non-zero velocity
// component.
bool OClip::IsMoving() const { return moving && (!path.empty() || vx != 0 || vy != 0 || vz != 0); }

// Predicts what RunFrameAction would do on the next tick. A running lifetime or movement always
// counts as busy. A sequence judges itself by its parent's stopped flag, which Animate keeps in
// step. An out-of-range current frame counts as busy.
bool OClip::IsBusy() const {
    if (lifetime > 0 || IsMoving()) {
        return true;
    }
    if (frames_.empty()) {
        const bool hasSequence =
            currentSequence >= 0 && currentSequence < static_cast<int>(subClips_.size());
        return hasSequence && subClips_[currentSequence]->IsBusy();
    }
    if (currentFrame < 0 || currentFrame >= static_cast<int>(frames_.size())) {
        return true;
    }
    // What the current frame's action will do when its time is up.
    const bool held = parent_ ? parent_->stopped : stopped;
    switch (frames_[currentFrame]->frameAction) {
    case kFrameNext: return !held && frameCount > 1;
    case kFrameHold:
    case kFrameJump:
    case kFrameJumpHold: return !held;
    default: return true; // events and endings
    }
}

int OClip::FrameKey() const {
    if (!frames_.empty() || subClips_.empty()) {
        return currentFrame;
    }
    // Sequence 2, frame 5 gives 2005; the numbers stay distinct only while each sequence has fewer
    // than 1000 frames.
    return currentSequence * 1000 + subClips_[currentSequence]->currentFrame;
}

// Layers are drawn in order and empty slots are skipped. Each layer goes at the clip's position
// plus its own offset; without sub-pixel drawing, PixelPosition turns that position into whole
// pixels.
void OClip::DrawInto(OBitmap& target) const {
    if (!visible) {
        return;
    }
    for (const OBitmap* layer : layers) {
        if (!layer) {
            continue;
        }
        if (subPixel) {
            target.DrawSubPixel(layer, x + layer->xOffset, y + layer->yOffset);
        } else {
            target.DrawKeyed(layer, PixelPosition(x + layer->xOffset),
                             PixelPosition(y + layer->yOffset));
        }
    }
}

namespace {

// A sprite file's pictures once decoded, and how its frames use them.
struct DecodedClp {
    std::shared_ptr<PixelSheet> sheet;
    // Indexed by the image numbers that frame records use.
    std::vector<std::unique_ptr<OBitmap>> images;
    // One list of frame records per sequence, as read from the file.
    std::vector<std::vector<ClpFrame>> sequences;
};

// Every sprite file decoded in this run, by its path, size and time: the
// windows load many of the same files, and every later load shares the
// first one's pixels and masks instead of decoding its own.
class DecodedFiles {
public:
    // Returns null when the key was never kept or every clip using that decode has released it;
    // the mutex guards the table.
    std::shared_ptr<const DecodedClp> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(key);
        return found == files_.end() ? nullptr : found->second.lock();
    }
    // Overwrites any earlier entry for the key, including one that has expired.
    void Keep(const std::string& key, std::shared_ptr<const DecodedClp> decoded) {
        std::lock_guard lock(mutex_);
        files_[key] = std::move(decoded);
    }

private:
    std::mutex mutex_;
    // Weak: a file that no sprite shows any more is let go.
    std::map<std::string, std::weak_ptr<const DecodedClp>> files_;
};

// Built on first use and shared by every load for the rest of the run.
DecodedFiles& Decoded() {
    static DecodedFiles files;
    return files;
}

// The file as it is now: a file written again is decoded again.
std::string FileKey(const std::filesystem::path& path) {
    // Returns an empty key when the size or the write time cannot be read, and the caller then
    // skips the cache. Otherwise the key joins the normalised path, the byte size and the write
    // time with '|'.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    return path.lexically_normal().string() + '|' + std::to_string(size) + '|' +
           std::to_string(time.time_since_epoch().count());
}

} // namespace

// The cache key joins the base file's key and the localised file's key with '+'; an unreadable key
// on either side means the file is decoded without caching. A patch that cannot be read or applied
// only logs a warning. Each clip gets its own copies of the cached pictures, so the offsets and
// keys that Assemble sets never reach the cache.
bool OClip::Load(const std::filesystem::path& packPath, std::string* error) {
    Clear();
    // A picture with words comes in the player's language where the pack has
    // it: a patch over the English file with only what the words change.
    const std::filesystem::path path = packPath;
    const std::filesystem::path words = LocalisedFile(packPath.string());
    const bool localised = words != path;
    std::string key = FileKey(path);
    if (localised && !key.empty()) {
        const std::string wordsKey = FileKey(words);
        key = wordsKey.empty() ? std::string() : key + '+' + wordsKey;
    }
    std::shared_ptr<const DecodedClp> decoded = key.empty() ? nullptr : Decoded().Find(key);
    if (!decoded) {
        ClpFile file;
        // A failure here leaves the clip cleared.
        if (!ReadClpFile(path, file, error)) {
            return false;
        }
        ClpFile patch;
        std::string why;
        if (localised && (!ReadClpFile(words, patch, &why) || !ApplyClpPatch(file, patch, &why))) {
            // The English picture is still a picture.
            Log("pack", LogLevel::kWarning,
                words.string() + ": " + why + "; the English picture stands in");
        }
        auto fresh = std::make_shared<DecodedClp>();
        if (!DecodeImages(file, fresh->sheet, fresh->images, error)) {
            return false;
        }
        fresh->sequences = std::move(file.sequences);
        // A picture at sprites/menu/button.clp is labelled menu/button.clp.
        const std::string label = (path.parent_path().filename() / path.filename()).string();
        for (const auto& image : fresh->images) {
            image->Label(label);
        }
        decoded = fresh;
        if (!key.empty()) {
            Decoded().Keep(key, decoded);
        }
    }
    sheet_ = decoded->sheet;
    decoded_ = decoded;
    // The path is remembered so RestorePixels can reload the file after DropPixels.
    source_ = path;
    std::vector<std::unique_ptr<OBitmap>> copies;
    for (const auto& image : decoded->images) {
        copies.push_back(std::make_unique<OBitmap>(*image));
    }
    Assemble(decoded->sequences, copies);
    return true;
}

// Refused for a clip that was not loaded from a path, since there is nothing to reload it from.
// Each frame is asked to drop its pixels, and this clip releases its sheet and its share of the
// cached decode.
bool OClip::DropPixels() {
    if (source_.empty()) {
        return false;
    }
    DropPicturePixels();
    decoded_.reset();
    dropped_ = true;
    return true;
}

// Recurses into every sequence, so a clip of sequences drops all of its pictures.
void OClip::DropPicturePixels() {
    for (const auto& frame : frames_) {
        frame->DropPixels();
    }
    for (const auto& sequence : subClips_) {
        sequence->DropPicturePixels();
    }
    sheet_.reset();
}

// Does nothing and succeeds when no pixels were dropped. Otherwise it loads the source into a
// temporary clip, which reuses the cache if the file is unchanged and another clip still holds the
// decode. The pixels are handed to the existing frames, so positions, actions and layer pointers
// stay as they were. On failure dropped_ stays true.
bool OClip::RestorePixels() {
    if (!dropped_) {
        return true;
    }
    OClip loaded;
    if (!loaded.Load(source_)) {
        return false;
    }
    TakePicturePixels(loaded);
    decoded_ = loaded.decoded_;
    dropped_ = false;
    return true;
}

// Frames and sequences are matched by index, and only as far as both clips have entries.
void OClip::TakePicturePixels(const OClip& loaded) {
    sheet_ = loaded.sheet_;
    for (std::size_t i = 0; i < frames_.size() && i < loaded.frames_.size(); ++i) {
        frames_[i]->TakePixels(*loaded.frames_[i]);
    }
    for (std::size_t i = 0; i < subClips_.size() && i < loaded.subClips_.size(); ++i) {
        subClips_[i]->TakePicturePixels(*loaded.subClips_[i]);
    }
}

// Counts the whole sheet, even when other clips share it.
std::size_t OClip::PixelBytes() const { return sheet_ ? sheet_->pixels.size() : 0; }

// The bytes are decoded only if reading them succeeds. No source path is recorded, so DropPixels
// later refuses such a clip.
bool OClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error) {
    Clear();
    ClpFile file;
    return ReadClp(bytes, file, error) && LoadFromFile(file, error);
}

// Decodes into this clip's own sheet, with no cache and no source path.
bool OClip::LoadFromFile(const ClpFile& file, std::string* error) {
    Clear();
    std::vector<std::unique_ptr<OBitmap>> images;
    if (!DecodeImages(file, sheet_, images, error)) {
        return false;
    }
    Assemble(file.sequences, images);
    return true;
}

// Every picture goes on one new sheet when the file gives sheet dimensions, and on a null sheet
// otherwise. The first picture that cannot be made clears everything decoded so far, and the call
// fails.
bool OClip::DecodeImages(const ClpFile& file, std::shared_ptr<PixelSheet>& sheet,
                         std::vector<std::unique_ptr<OBitmap>>& images, std::string* error) {
    if (file.sheetWidth > 0 && file.sheetHeight > 0) {
        sheet = std::make_shared<PixelSheet>(file.sheetWidth, file.sheetHeight);
    }
    for (const ClpImage& image : file.images) {
        auto picture = std::make_unique<OBitmap>(image.recordWidth, image.recordHeight, sheet);
        if (picture->error) {
            if (error) {
                *error = "an image could not be made";
            }
            images.clear();
            sheet.reset();
            return false;
        }
        picture->CopyFromImage(image.pixels); // a JPEG of another size leaves the sheet
        // A picture that no longer has the record's size would not match the mask's layout, so it
        // gets no mask.
        if (!image.mask.empty() && picture->Width() == image.recordWidth &&
            picture->Height() == image.recordHeight) {
            picture->CreateMask();
            std::copy(image.mask.begin(), image.mask.end(), picture->Mask());
        }
        images.push_back(std::move(picture));
    }
    return true;
}

// With no sequences, each image becomes one frame in order, keyed on its top-left pixel. A single
// sequence fills this clip directly, while two or more each become a sub-clip. Images that no
// record uses stay behind in the caller's vector.
void OClip::Assemble(const std::vector<std::vector<ClpFrame>>& sequences,
                     std::vector<std::unique_ptr<OBitmap>>& images) {
    // The first use of an image takes its picture; later uses share its pixels.
    std::vector<OBitmap*> firstUse(images.size(), nullptr);
    auto pictureFor = [&](std::size_t index) {
        if (!firstUse[index]) {
            firstUse[index] = images[index].get();
            return std::move(images[index]);
        }
        // Later uses copy the picture from the first use, which may already carry that use's
        // offset and key; the lines below overwrite both.
        return std::make_unique<OBitmap>(*firstUse[index]);
    };
    if (sequences.empty()) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            auto picture = pictureFor(i);
            picture->colourKey = picture->PixelAt(0, 0);
            AddFrame(std::move(picture));
        }
    }
    for (const auto& sequence : sequences) {
        OClip* target = sequences.size() == 1 ? this : AddSequence();
        for (std::size_t f = 0; f < sequence.size(); ++f) {
            const ClpFrame& record = sequence[f];
            auto picture = pictureFor(static_cast<std::size_t>(record.image));
            picture->xOffset = record.x;
            picture->yOffset = record.y;
            // A key above 0xFFFFFF means the picture's top-left pixel is used as the key instead.
            picture->colourKey =
                record.key > 0xFFFFFF ? picture->PixelAt(0, 0) : static_cast<int>(record.key);
            target->AddFrame(std::move(picture));
            // Passing f sets the action on the frame just added.
            target->SetFrameAction(record.action, record.arg1, record.arg2, static_cast<int>(f),
                                   -1);
        }
    }
    if (!subClips_.empty()) {
        frameCount = subClips_.front()->frameCount;
    }
}

} // namespace pelloria
