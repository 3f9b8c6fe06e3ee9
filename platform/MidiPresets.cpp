/*
 * Walks a standard MIDI file's chunks and the events of each track, following every channel's bank
 * and program to collect the presets its notes may sound with. Reader bounds every read to one
 * span, so no stated length leads past the data. A failed read ends the current track, or the
 * chunk walk, keeping what was gathered. Each track starts with fresh bank, program and
 * running-status state, and the set both removes duplicates and sorts the result.
 */
#include "platform/MidiPresets.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace pelloria {

namespace {

// Channel 10 counted from zero. Its notes are reported under the drum bank whatever bank it
// selects.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// A bounded reader of one chunk: every read past the end fails.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    std::optional<std::uint32_t> Byte() {
        if (AtEnd()) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }
    std::optional<std::uint32_t> BigEndian(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value = value << 8 | *byte;
        }
        return value;
    }
    // A variable-length quantity: at most four bytes.
    std::optional<std::uint32_t> Quantity() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            // Seven bits per byte, with the high bit marking that more follow. For example, 0x81
            // 0x00 gives 128.
            value = value << 7 | (*byte & 0x7F);
            if (!(*byte & 0x80)) {
                return value;
            }
        }
        // A fourth byte that still marks a continuation is refused.
        return std::nullopt;
    }
    bool Skip(std::uint32_t count) {
        // Compared with what remains, so a huge count cannot push at_ past the end through
        // overflow.
        if (count > bytes_.size() - at_) {
            return false;
        }
        at_ += count;
        return true;
    }
    std::span<const std::uint8_t> Take(std::uint32_t count) {
        // Takes at most what remains, so a chunk whose length overstates the file is cut at its
        // end.
        const auto taken = bytes_.subspan(at_, std::min<std::size_t>(count, bytes_.size() - at_));
        at_ += taken.size();
        return taken;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct Channels {
    std::array<int, 16> bank{};
    // Start at zero, so notes before any program change count as bank 0, program 0.
    std::array<int, 16> program{};
};

// Reads one track's events, noting the preset of every note that sounds.
void ScanTrack(Reader track, std::set<MidiPreset>& sounded) {
    Channels channels;
    // Zero until a channel message is seen. A data byte before any status therefore ends the track
    // at the range check below.
    std::uint32_t running = 0;
    while (!track.AtEnd()) {
        if (!track.Quantity()) {
            return;
        }
        auto status = track.Byte();
        if (!status) {
            return;
        }
        std::optional<std::uint32_t> first;
        if (*status < 0x80) { // running status: this byte is the first data byte
            first = status;
            status = running;
        }
        if (*status == 0xFF) { // meta event: type, length, data
            // Reads the type byte, then the length. If either read fails, the track ends.
            const auto length = track.Byte() ? track.Quantity() : std::nullopt;
            if (!length || !track.Skip(*length)) {
                return;
            }
            continue;
        }
        if (*status == 0xF0 || *status == 0xF7) { // system exclusive
            const auto length = track.Quantity();
            if (!length || !track.Skip(*length)) {
                return;
            }
            continue;
        }
        if (*status < 0x80 || *status > 0xEF) {
            return; // no status to run on, or a message a file may not hold
        }
        running = *status;
        const int kind = static_cast<int>(*status & 0xF0);
        const int channel = static_cast<int>(*status & 0x0F);
        if (!first) {
            first = track.Byte();
        }
        // Program change and channel pressure carry one data byte, and all other channel messages
        // carry two. The unused second value is set to 0 so the check below passes.
        const bool twoBytes = kind != 0xC0 && kind != 0xD0;
        const auto second = twoBytes ? track.Byte() : std::optional<std::uint32_t>(0);
        if (!first || !second) {
            return;
        }
        // Bank selects on channel 9 are stored but never used, since that channel always maps to
        // bank 128.
        const int bank = channel == kDrumChannel ? kDrumBank : channels.bank[channel];
        if (kind == 0xC0) {
            // Also noted when chosen: another track may play its notes.
            channels.program[channel] = static_cast<int>(*first & 0x7F);
            sounded.insert({bank, channels.program[channel]});
        } else if (kind == 0xB0 && *first == 0) {
            // Controller 0 is the bank-select high byte. The low byte, controller 32, is not read.
            channels.bank[channel] = static_cast<int>(*second & 0x7F);
        } else if (kind == 0x90 && *second > 0) {
            // A note-on with velocity 0 counts as a note-off and sounds nothing.
            sounded.insert({bank, channels.program[channel]});
        }
    }
}

} // namespace

std::vector<MidiPreset> PresetsSounded(std::span<const std::uint8_t> file) {
    Reader reader(file);
    std::set<MidiPreset> sounded;
    while (!reader.AtEnd()) {
        // Each chunk is a four-byte tag and a four-byte big-endian length. Chunks other than
        // tracks are skipped whole by Take.
        const auto tag = reader.BigEndian(4);
        const auto length = reader.BigEndian(4);
        if (!tag || !length) {
            break;
        }
        const auto chunk = reader.Take(*length);
        if (*tag == 0x4D54726B) { // "MTrk"
            ScanTrack(Reader(chunk), sounded);
        }
    }
    return {sounded.begin(), sounded.end()};
}

} // namespace pelloria
