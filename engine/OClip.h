#pragma once

#include "engine/Deadline.h"

#include "engine/OBitmap.h"
#include "engine/PathPoint.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pelloria {

struct ClpFile;
struct ClpFrame;

// Frame actions, run when a frame's time is up.
enum FrameAction {
    kFrameNext = 0,     // step on, wrapping to frame 0
    kFrameHold = 1,     // stop here
    kFrameFinish = 2,   // end the clip (or its parent)
    kFrameJump = 3,     // go to frame arg1 (of sequence arg2 in the parent)
    kFrameJumpHold = 4, // jump, then stop
    kFrameEvent = 5,    // tell OnFrameEvent(arg1, arg2), then step on
};

// A sprite: frames (or sequences of frames, as sub-clips) loaded from a
// sprite file, a position and velocity, a lifetime and a path. Copies share
// the pictures' pixels.
class OClip {
public:
    using FrameCallback = std::function<void(OClip&)>;

    OClip();
    OClip(const OClip& source); // shares the source's pictures
    OClip& operator=(const OClip&) = delete;
    virtual ~OClip();

    // False leaves the clip empty, with the reason in `error`.
    virtual bool Load(const std::filesystem::path& path, std::string* error = nullptr);
    virtual void CopyFrom(const OClip& source, bool flag = false);
    virtual void OnWaypoint(const PathPoint&) {}
    virtual void OnArrived(const PathPoint&) {}
    virtual void OnFrameEvent(int /*arg1*/, int /*arg2*/) {}
    virtual void OnFinished() {}
    virtual void Animate(int elapsedMs);
    virtual void OnFrameChanged() {}
    // True while a tick could change what the clip shows or where it is:
    // moving, stepping through frames, counting down its lifetime. When no
    // sprite is busy the frame loop may sleep until input.
    virtual bool IsBusy() const;
    // When not busy: milliseconds until a timer of its own changes it.
    virtual int NextDeadlineMs() const { return kNoDeadline; }

    // Loads from a file's bytes, or from a file already read; false leaves the
    // clip empty, with the reason in `error`.
    bool LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    bool LoadFromFile(const ClpFile& file, std::string* error = nullptr);

    void AddFrame(std::unique_ptr<OBitmap> bitmap);
    OClip* AddSequence();
    // Shows `picture` (sharing its pixels) in place of frame `frame` of sequence `sequence`,
    // keeping the frame's place and action; false when there is no such frame.
    bool ReplaceFrame(int sequence, int frame, const OBitmap& picture);
    void SetFrameAction(int action, int arg1, int arg2, int frameIndex, int sequence);
    void SetFrame(int frame, int sequence);
    void Clear();

    // Draws every layer at the clip's position: bilinear when sub-pixel is set.
    void DrawInto(OBitmap& target) const;

    bool HasFrames() const { return !frames_.empty(); }
    const std::vector<std::unique_ptr<OBitmap>>& Frames() const { return frames_; }
    const std::vector<std::unique_ptr<OClip>>& SubClips() const { return subClips_; }
    OClip* Parent() const { return parent_; }
    OBitmap* Layer(std::size_t index) const {
        return index < layers.size() ? layers[index] : nullptr;
    }
    const std::shared_ptr<PixelSheet>& Sheet() const { return sheet_; }

    // A picture of a window object that is not open need not be kept: it
    // lets go of its pixels (which go when no other sprite shows them), and
    // RestorePixels loads them again from its file. Drop is refused for a
    // clip that was not loaded from a file.
    virtual bool DropPixels();
    virtual bool RestorePixels();
    virtual bool PixelsDropped() const { return dropped_; }
    // A window object's panel: its pixels are dropped while the window
    // object is closed.
    bool panel = false;
    // Bytes of the sheet it shows, the mask not counted.
    std::size_t PixelBytes() const;

    int width = 0;
    int height = 0;
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0;
    int stateNumber = -1;
    int currentFrame = 0;
    int frameCount = 0;
    int currentSequence = 0;
    int sequenceCount = 0;
    int id = 0;
    bool visible = true;
    bool needsRedraw = false;
    bool stopped = false;
    bool moving = true;
    bool subPixel = false;
    std::vector<OBitmap*> layers{nullptr}; // not owned; layer 0 is the current frame
    int lifetime = -1;                     // ms; 0 ends the clip; -1 unlimited
    bool areaCheck = false;
    FrameCallback frameCallback;
    int areaMinX = -1, areaMaxX = -1, areaMinY = -1, areaMaxY = -1;
    int frameDelay = 100;
    bool sequenceStepped = false;
    int timeAccumulator = 0;
    ShotPath path;

    // What was last drawn, for the window objects' change test.
    struct DrawnState {
        double x = 0, y = 0; // layer 0's top-left
        int width = 0, height = 0;
        bool visible = false;
        int frameKey = 0;
        int stateNumber = 0;
    } drawn;
    // The current frame, or sequence x 1000 + frame for clips of sequences.
    int FrameKey() const;
    // Moved by its window object each tick: a speed or a path to follow.
    bool IsMoving() const;

private:
    void ChangedFrame();
    void RunFrameAction();
    // The file's images as pictures on one sheet; false (with the reason) when one cannot be made.
    static bool DecodeImages(const ClpFile& file, std::shared_ptr<PixelSheet>& sheet,
                             std::vector<std::unique_ptr<OBitmap>>& images, std::string* error);
    // Frames and sequences from the images, as the file's records place them.
    void Assemble(const std::vector<std::vector<ClpFrame>>& sequences,
                  std::vector<std::unique_ptr<OBitmap>>& images);

    void DropPicturePixels();
    void TakePicturePixels(const OClip& loaded);

    std::vector<std::unique_ptr<OBitmap>> frames_;
    std::vector<std::unique_ptr<OClip>> subClips_;
    OClip* parent_ = nullptr;
    std::shared_ptr<PixelSheet> sheet_;
    // The decoded file it came from, kept while any clip shows it, and its path.
    std::shared_ptr<const void> decoded_;
    std::filesystem::path source_;
    bool dropped_ = false;
};

} // namespace pelloria
