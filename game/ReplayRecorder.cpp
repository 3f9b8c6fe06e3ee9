/*
 * Records a game into its current file and, for watching, loads and reads a replay file or byte
 * buffer. Records go through Append into a buffer that Flush writes out, with a running CRC32.
 * That checksum and the byte length go into RecordedMark for a save, so that ContinueRecording
 * reopens the file only while both still match. FinishRecording copies a complete current file to
 * the replay path. LoadReplay checks a replay before OpenReplay builds the ReplayReader that the
 * Read methods use. StartRecording, ContinueRecording, the Record methods, Flush and
 * FinishRecording do nothing while Watching is true.
 */
#include "game/ReplayRecorder.h"

#include "persist/Players.h"
#include "platform/AtomicFile.h"
#include "platform/Crc32.h"
#include "platform/FileBytes.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace pelloria {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSaveFolder = "save";
constexpr std::string_view kDefaultFile = "def.dat";

// Gives the file's full size and decodes the header from at most its first kLargestHeaderSize
// bytes; a shorter file passes the shorter count to DecodeHeader.
bool ReadHeaderOf(const fs::path& path, RecordingHeader& header, std::uintmax_t& size) {
    std::error_code error;
    size = fs::file_size(path, error);
    if (error) {
        return false;
    }
    std::uint8_t bytes[kLargestHeaderSize] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    const std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    return DecodeHeader(bytes, read, header);
}

} // namespace

// Until SetFiles names them, both the current path and the replay path are save/def.dat in the
// game folder.
ReplayRecorder::ReplayRecorder(fs::path gameFolder, WatchingFlag watching)
    : folder_(std::move(gameFolder)), watching_(std::move(watching)),
      currentPath_(folder_ / kSaveFolder / kDefaultFile), replayPath_(currentPath_) {}

ReplayRecorder::~ReplayRecorder() { CloseRecording(); }

void ReplayRecorder::SetFiles(std::string_view recordName, std::string_view playerName) {
    // A name that fails IsSafePlayerName sends both paths back to def.dat and clears the record
    // name, so LoadReplay skips its record name check.
    if (!IsSafePlayerName(recordName) || !IsSafePlayerName(playerName)) {
        recordName_.clear();
        currentPath_ = replayPath_ = folder_ / kSaveFolder / kDefaultFile;
        return;
    }
    recordName_ = recordName;
    // Record name "r" and player "p" give r_p_curr.dat for recording and r_p_repl.dat for replay.
    const std::string stem = recordName_ + "_" + std::string(playerName);
    currentPath_ = folder_ / kSaveFolder / (stem + "_curr.dat");
    replayPath_ = folder_ / kSaveFolder / (stem + "_repl.dat");
}

void ReplayRecorder::PlayFile(const std::filesystem::path& path) {
    recordName_.clear();
    replayPath_ = path;
    // Dropping the bytes makes LoadReplay read this file again.
    playBytes_.reset();
}

void ReplayRecorder::PlayBytes(std::vector<std::uint8_t> bytes) {
    recordName_.clear();
    // The record name is cleared, so bytes of any mode pass LoadReplay's name check.
    playBytes_ = std::move(bytes);
}

void ReplayRecorder::StartRecording(int level, int mode, GameSeed seed,
                                    std::optional<PuzzleTag> puzzle) {
    // A recording already open is not restarted; CloseRecording must come first.
    if (Watching() || file_) {
        return;
    }
    // Records buffered for an earlier file must not land behind this header.
    buffer_.clear();
    // So the first click of the new file is never skipped as a repeat.
    lastClick_.reset();
    std::error_code error;
    fs::create_directories(currentPath_.parent_path(), error);
    file_ = std::fopen(currentPath_.c_str(), "wb");
    if (!file_) {
        return;
    }
    fileLength_ = 0;
    checksum_ = 0;
    partial_ = false;
    seed_ = seed;
    std::vector<std::uint8_t> header;
    AppendHeader(header, {level, mode, RecordingVersionFor(mode), false, seed, std::move(puzzle)});
    Append(header);
    // Flushed at once, so a failed write has closed file_ by the check below.
    Flush();
    if (!file_) {
        // Not even the header fitted (a full disk): an empty file would only
        // stand for a recording that is not there.
        fs::remove(currentPath_, error);
    }
}

void ReplayRecorder::ContinueRecording(int level, int mode, const Mark& mark) {
    if (Watching() || file_) {
        return;
    }
    buffer_.clear();
    if (OpenForAppend(level, mode, mark)) {
        // The mark's partial flag carries over, so a recording begun as partial stays partial.
        partial_ = mark.partial;
        return;
    }
    // Another game's records (a crash between two saves can leave them)
    // must not go on in this game's recording, nor be lost.
    KeepAside();
    // A fresh recording takes over. It lacks what came before the save, so it is marked partial
    // and FinishRecording will not make it a replay.
    StartRecording(level, mode);
    partial_ = true;
}

void ReplayRecorder::KeepAside() {
    std::error_code error;
    if (!fs::exists(currentPath_, error)) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = currentPath_.string() + ".aside-" + stamp;
    fs::path aside = stem;
    // A second keep within the same second gets -2, then -3, and so on.
    for (int n = 2; fs::exists(aside, error); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    fs::rename(currentPath_, aside, error);
    if (!error) {
        // Only a rename that succeeded is remembered.
        keptAside_ = aside;
    }
}

bool ReplayRecorder::OpenForAppend(int level, int mode, const Mark& mark) {
    RecordingHeader header;
    std::uintmax_t size = 0;
    // Records appended to a file of another game, or to one that lacks what
    // the saved game had seen, would make a replay that plays something else.
    if (!ReadHeaderOf(currentPath_, header, size) || !header.Valid() ||
        !header.SameGame({level, mode})) {
        return false;
    }
    if (mark.length) {
        // A negative length counts as 0. The marked length must cover the whole header and fit
        // within the file.
        const auto wanted = static_cast<std::uintmax_t>(std::max(*mark.length, 0));
        if (wanted < header.Size() || size < wanted) {
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (ReadFileBytes(currentPath_, bytes, kMaxRecordingSize) != FileRead::kOk ||
            bytes.size() < wanted) {
            return false;
        }
        // The CRC covers only the marked bytes, matching the running checksum_ that Append held
        // when the save was made.
        const std::uint32_t checksum = Crc32(bytes.data(), static_cast<std::size_t>(wanted));
        if (mark.checksum && *mark.checksum != checksum) {
            return false;
        }
        std::error_code error;
        if (size > wanted) {
            // Bytes written after the save are cut off, so the game goes on from where the save
            // stood.
            fs::resize_file(currentPath_, wanted, error);
        }
        if (error) {
            return false;
        }
        size = wanted;
        checksum_ = checksum;
    } else {
        std::vector<std::uint8_t> bytes;
        // With no mark the whole file is kept, and its CRC seeds checksum_ for the records
        // appended next.
        ReadFileBytes(currentPath_, bytes, kMaxRecordingSize);
        checksum_ = Crc32(bytes.data(), bytes.size());
    }
    file_ = std::fopen(currentPath_.c_str(), "ab");
    // fileLength_ is the truncated size, so RecordedLength counts from there.
    fileLength_ = size;
    seed_ = header.seed;
    return file_ != nullptr;
}

void ReplayRecorder::MarkGuideUsed() {
    if (!file_) {
        return;
    }
    // Flushing first puts every buffered record in the file before the header is rewritten and the
    // CRC recomputed.
    Flush();
    std::FILE* file = std::fopen(currentPath_.c_str(), "r+b");
    if (!file) {
        return;
    }
    std::uint8_t bytes[kLargestHeaderSize] = {};
    RecordingHeader header;
    const std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    // The header is rewritten in place only when it decoded wholly from the bytes read and the
    // flag is not yet set.
    if (DecodeHeader(bytes, read, header) && header.Size() <= read && !header.guideUsed) {
        header.guideUsed = true;
        std::vector<std::uint8_t> marked;
        AppendHeader(marked, header);
        std::fseek(file, 0, SEEK_SET);
        std::fwrite(marked.data(), 1, marked.size(), file);
    }
    std::fclose(file);
    // The saved game checks the recording by its checksum, which the new header changed.
    std::vector<std::uint8_t> written;
    if (ReadFileBytes(currentPath_, written, kMaxRecordingSize) == FileRead::kOk) {
        checksum_ = Crc32(written.data(), written.size());
    }
}

void ReplayRecorder::CloseRecording() {
    buffer_.clear();
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void ReplayRecorder::Append(const std::vector<std::uint8_t>& record) {
    // Only a recorder that records takes the room: the result server plays one per submission.
    if (buffer_.capacity() < kBufferSize) {
        buffer_.reserve(kBufferSize);
    }
    // A record that would overflow the buffer first flushes what is there; the record then starts
    // the new buffer.
    if (buffer_.size() + record.size() > kBufferSize) {
        Flush();
    }
    buffer_.insert(buffer_.end(), record.begin(), record.end());
    // The CRC runs over every appended byte, header included, whether or not the later write
    // succeeds.
    checksum_ = Crc32Continue(checksum_, record.data(), record.size());
}

void ReplayRecorder::RecordColour(std::uint16_t value) {
    if (Watching()) {
        return;
    }
    std::vector<std::uint8_t> record;
    AppendColour(record, value);
    Append(record);
}

void ReplayRecorder::RecordClick(std::int32_t x, std::int32_t y, bool skipRepeats) {
    const ClickRecord click{x, y};
    // With skipRepeats, a click equal to the last recorded one is not recorded again.
    if (Watching() || (skipRepeats && lastClick_ == click)) {
        return;
    }
    lastClick_ = click;
    std::vector<std::uint8_t> record;
    AppendClick(record, click);
    Append(record);
}

void ReplayRecorder::RecordTimed(std::int32_t x, std::int32_t y, int left, int allowed) {
    // Unlike the other Record methods, this one does nothing while no file is open, so no timed
    // record is buffered then.
    if (Watching() || !file_) {
        return;
    }
    std::vector<std::uint8_t> record;
    // Counts are clamped to a byte: 300 is stored as 255 and -1 as 0.
    AppendTimed(record, {x, y, static_cast<std::uint8_t>(std::clamp(left, 0, 255)),
                         static_cast<std::uint8_t>(std::clamp(allowed, 0, 255))});
    Append(record);
}

void ReplayRecorder::RecordVersusEvent(VersusEvent event) {
    if (Watching()) {
        return;
    }
    std::vector<std::uint8_t> record;
    AppendVersusEvent(record, event);
    Append(record);
}

void ReplayRecorder::Flush() {
    if (Watching() || buffer_.empty()) {
        return;
    }
    if (file_) {
        const bool written =
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() &&
            std::fflush(file_) == 0;
        fileLength_ += buffer_.size();
        // A part-written record would shift every later one: this game's
        // recording stops here and never becomes a replay.
        if (!written) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    // The buffer is emptied even with no file open, so records buffered then are gone.
    buffer_.clear();
}

void ReplayRecorder::FinishRecording() {
    if (Watching()) {
        return;
    }
    Flush();
    // Only a recording whose writes all succeeded and that did not restart from a lost start
    // becomes a replay.
    const bool recorded = file_ != nullptr && !partial_;
    CloseRecording();
    std::vector<std::uint8_t> bytes;
    RecordingHeader header;
    if (!recorded || ReadFileBytes(currentPath_, bytes, kMaxRecordingSize) != FileRead::kOk ||
        !DecodeHeader(bytes.data(), bytes.size(), header) || !header.Valid()) {
        return;
    }
    // The replay is a byte copy of the current file, taken only when its header decodes as valid.
    WriteFileAtomically(replayPath_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::optional<std::int32_t> ReplayRecorder::RecordedLength() const {
    // Buffered bytes count too, so the length is what the file will hold after the next Flush.
    const std::uintmax_t length = fileLength_ + buffer_.size();
    // Nothing when no file is open or the length would not fit an int32_t; a mark without a length
    // makes OpenForAppend keep the whole file.
    if (!file_ || length > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(length);
}

ReplayRecorder::Mark ReplayRecorder::RecordedMark() const {
    Mark mark;
    mark.length = RecordedLength();
    if (mark.length) {
        // The checksum is given only with a length, since it covers exactly those bytes.
        mark.checksum = checksum_;
    }
    mark.partial = partial_;
    return mark;
}

ReplayRefusal ReplayRecorder::LoadReplay(std::vector<std::uint8_t>& bytes,
                                         RecordingHeader& header) const {
    if (playBytes_) {
        // Bytes given with PlayBytes take the place of the replay file and face the same size
        // limit.
        if (playBytes_->size() > kMaxRecordingSize) {
            return ReplayRefusal::kTooLarge;
        }
        bytes = *playBytes_;
    } else {
        switch (ReadFileBytes(replayPath_, bytes, kMaxRecordingSize)) {
        case FileRead::kOk: break;
        case FileRead::kTooLarge: return ReplayRefusal::kTooLarge;
        case FileRead::kUnreadable: return ReplayRefusal::kUnreadable;
        }
    }
    if (!DecodeHeader(bytes.data(), bytes.size(), header)) {
        return ReplayRefusal::kNotARecording;
    }
    if (header.version > kRecordingVersion) {
        return ReplayRefusal::kNewerVersion;
    }
    // A replay file holds the games of its own record name only.
    if (!header.Valid() ||
        (!recordName_.empty() && RecordNameForMode(header.mode) != recordName_)) {
        return ReplayRefusal::kNotARecording;
    }
    // Zeros all through would play clicks at the corner, outside the field,
    // where no recorded shot ever is, one at a time for as long as the file is.
    const auto body = bytes.begin() + static_cast<std::ptrdiff_t>(header.Size());
    // A body of at most kMostLeadingColours zero bytes still plays; a longer body of zeros only is
    // refused.
    if (static_cast<std::size_t>(bytes.end() - body) > kMostLeadingColours &&
        std::all_of(body, bytes.end(), [](std::uint8_t byte) { return byte == 0; })) {
        return ReplayRefusal::kNothingToPlay;
    }
    return ReplayRefusal::kNone;
}

std::optional<RecordingHeader> ReplayRecorder::ReplayInfo() const {
    std::vector<std::uint8_t> bytes;
    RecordingHeader header;
    if (LoadReplay(bytes, header) != ReplayRefusal::kNone) {
        return std::nullopt;
    }
    return header;
}

ReplayRefusal ReplayRecorder::WhyNoReplay() const {
    std::vector<std::uint8_t> bytes;
    RecordingHeader header;
    return LoadReplay(bytes, header);
}

bool ReplayRecorder::OpenReplay(std::size_t offset) {
    // The old reader goes first, so a refused replay leaves none and the Read methods return
    // false.
    reader_.reset();
    std::vector<std::uint8_t> bytes;
    RecordingHeader header;
    if (LoadReplay(bytes, header) == ReplayRefusal::kNone) {
        reader_ = ReplayReader::FromBytes(std::move(bytes), offset);
    }
    return reader_.has_value();
}

std::optional<RecordingHeader> ReplayRecorder::OpenReplayHeader() const {
    return reader_ ? std::optional(reader_->Header()) : std::nullopt;
}

bool ReplayRecorder::ReadColour(std::uint16_t& value) {
    return reader_ && reader_->ReadColour(value);
}

bool ReplayRecorder::ReadClick(ClickRecord& click) { return reader_ && reader_->ReadClick(click); }

bool ReplayRecorder::ReadTimed(TimedRecord& timed) { return reader_ && reader_->ReadTimed(timed); }

} // namespace pelloria
