/*
 * Cuts a SoundFont 2 file down to the presets a piece of music needs. ReadFont checks the RIFF
 * layout and points one Table at each record chunk of the pdta list, without copying. FindPreset
 * picks each wanted preset, or its fallback. A Subset then copies the chosen preset records in the
 * font's order and follows their zones' link generators, first to instruments and from those to
 * samples. Each kept item gets a new index, and the links and sample points are rewritten to
 * match. Subset keeps growing output tables and old-to-new index maps, so AddPreset must run for
 * every preset before the one Write that adds terminal records and lays out the file.
 */
#include "platform/SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace pelloria {

namespace {

// Record sizes of the font's directory chunks.
constexpr std::size_t kPresetSize = 38, kBagSize = 4, kModSize = 10, kGenSize = 4, kInstSize = 22,
                      kSampleSize = 46, kNameSize = 20;
// Generators that point elsewhere: a preset zone's instrument, an instrument
// zone's sample.
constexpr std::uint16_t kInstrumentGen = 41, kSampleGen = 53;
// Zero points after every sample, as the format asks.
constexpr std::size_t kSamplePadding = 46;
// SoundFont's bank number for percussion presets. A missing drum kit falls back to program 0 of
// this bank, not to a melodic preset.
constexpr int kDrumBank = 128;
// FindPreset returns this when neither the preset nor any fallback exists.
constexpr std::size_t kNone = SIZE_MAX;
// Sample types that name a partner in sampleLink; bit 15 marks samples in
// ROM, which a file font cannot play.
constexpr std::uint16_t kLinkedTypes = 2 | 4 | 8, kRomSample = 0x8000;

using Bytes = std::span<const std::uint8_t>;

// Reads a little-endian 16-bit value; callers read fields inside records of known size.
std::uint16_t U16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

// Appends the low 16 bits of value as two little-endian bytes.
void Put16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::size_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Overwrites bytes in place, used to patch indexes inside records already copied to the output.
void Set16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
    Set16(out, at, value & 0xFFFF);
    Set16(out, at + 2, value >> 16);
}

// The chunks of a RIFF list body, by id; false when one runs past the end.
bool Chunks(Bytes body, std::map<std::string, Bytes>& found) {
    // at walks chunk headers in turn: a 4-byte id, a 4-byte size, the body, and a pad byte when
    // the size is odd.
    std::size_t at = 0;
    while (at + 8 <= body.size()) {
        const std::string id(reinterpret_cast<const char*>(&body[at]), 4);
        const std::size_t size = U32(body, at + 4);
        // The check subtracts because at + 8 <= body.size() is already known, so the sum at + 8 +
        // size is never formed where it could overflow.
        if (size > body.size() - at - 8) {
            return false;
        }
        // A LIST chunk is filed under its list type, with the body after that type. Example: LIST
        // of size 100 with type "pdta" is stored as "pdta" with 96 bytes starting at at + 12.
        found[id == "LIST" && size >= 4
                  ? std::string(reinterpret_cast<const char*>(&body[at + 8]), 4)
                  : id] = id == "LIST" && size >= 4 ? body.subspan(at + 12, size - 4)
                                                    : body.subspan(at + 8, size);
        // Odd bodies are padded to even length, so a 7-byte chunk advances 8 + 7 + 1 = 16 bytes.
        at += 8 + size + (size & 1);
    }
    return true;
}

// One directory chunk as records of its size; the last is the terminal one.
struct Table {
    Bytes bytes;
    // Defaults to 1 so that Count never divides by zero.
    std::size_t size = 1;
    std::size_t Count() const { return bytes.size() / size; }
    // The caller must keep index below Count.
    Bytes Record(std::size_t index) const { return bytes.subspan(index * size, size); }
};

// Spans into the caller's file bytes; that buffer must outlive the Font and any Subset built on
// it.
struct Font {
    Bytes info, samples;
    Table presets{{}, kPresetSize}, presetBags{{}, kBagSize}, presetMods{{}, kModSize},
        presetGens{{}, kGenSize}, instruments{{}, kInstSize}, instrumentBags{{}, kBagSize},
        instrumentMods{{}, kModSize}, instrumentGens{{}, kGenSize}, sampleHeaders{{}, kSampleSize};
};

bool ReadFont(Bytes file, Font& font) {
    // The RIFF form type "sfbk" marks a SoundFont.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "sfbk", 4) != 0) {
        return false;
    }
    // The declared RIFF size is clamped to the bytes present. Its first 4 bytes are the form type,
    // hence size - 4 for the chunk list.
    const std::size_t size = std::min<std::size_t>(U32(file, 4), file.size() - 8);
    std::map<std::string, Bytes> lists, sdta, pdta;
    // Needs INFO, sdta with smpl, and pdta, and rejects fonts whose sdta also carries an sm24
    // chunk.
    if (size < 4 || !Chunks(file.subspan(12, size - 4), lists) || !lists.count("INFO") ||
        !lists.count("sdta") || !lists.count("pdta") || !Chunks(lists["sdta"], sdta) ||
        !Chunks(lists["pdta"], pdta) || !sdta.count("smpl") || sdta.count("sm24")) {
        return false; // 24-bit samples would need their second chunk cut too
    }
    font.info = lists["INFO"];
    font.samples = sdta["smpl"];
    const std::array<std::pair<const char*, Table*>, 9> tables{{
        {"phdr", &font.presets},
        {"pbag", &font.presetBags},
        {"pmod", &font.presetMods},
        {"pgen", &font.presetGens},
        {"inst", &font.instruments},
        {"ibag", &font.instrumentBags},
        {"imod", &font.instrumentMods},
        {"igen", &font.instrumentGens},
        {"shdr", &font.sampleHeaders},
    }};
    for (const auto& [id, table] : tables) {
        const auto chunk = pdta.find(id);
        // Every table must hold whole records and at least one, its terminal record.
        if (chunk == pdta.end() || chunk->second.size() % table->size != 0 ||
            chunk->second.empty()) {
            return false;
        }
        table->bytes = chunk->second;
    }
    return true;
}

// The zones of a preset or instrument (bags), and of a zone its generators
// or modulators, each a range of the next table, checked against its size.
bool Range(const Table& owners, std::size_t index, std::size_t field, const Table& owned,
           std::size_t& first, std::size_t& last) {
    // A record's range ends where the next record's range starts, so index + 1 must exist; the
    // terminal record supplies the end for the last real one. Example: preset 3 with bag index 10
    // and preset 4 with bag index 13 own bags 10 to 12.
    if (index + 1 >= owners.Count()) {
        return false;
    }
    first = U16(owners.Record(index), field);
    last = U16(owners.Record(index + 1), field);
    // last must itself be a record of the owned table, because each item in the range reads the
    // next one's start to find its own end.
    return first <= last && last < owned.Count();
}

// Builds the cut-down font, taking instruments and samples as the kept
// presets reach them.
class Subset {
public:
    explicit Subset(const Font& font) : font_(font) {}

    bool AddPreset(std::size_t index) {
        std::size_t firstBag = 0, lastBag = 0;
        // In a preset record the bag index follows the 20-byte name and the 2-byte program and
        // bank fields, at offset 24.
        if (!Range(font_.presets, index, kNameSize + 4, font_.presetBags, firstBag, lastBag)) {
            return false;
        }
        const Bytes record = font_.presets.Record(index);
        presets_.insert(presets_.end(), record.begin(), record.end());
        // The copied record's bag index is reset to the count of bags already written, which is
        // where this preset's zones will start.
        Set16(presets_, presets_.size() - kPresetSize + kNameSize + 4,
              presetBags_.size() / kBagSize);
        // In preset zones, the instrument generator is the one that links to another table.
        return CopyZones(font_.presetBags, font_.presetMods, font_.presetGens, firstBag, lastBag,
                         presetBags_, presetMods_, presetGens_, kInstrumentGen,
                         [this](std::uint16_t instrument, std::size_t& kept) {
                             return KeepInstrument(instrument, kept);
                         });
    }

    std::vector<std::uint8_t> Write() {
        // Each terminal record points just past the last bag, which closes the range of the last
        // real record. The sample terminal carries no index.
        Terminal(presets_, kPresetSize, "EOP", kNameSize + 4, presetBags_.size() / kBagSize);
        Terminal(instruments_, kInstSize, "EOI", kNameSize, instrumentBags_.size() / kBagSize);
        Terminal(samples_, kSampleSize, "EOS", kNameSize, 0);
        // A terminal bag per table points past the last generator and modulator, closing the last
        // zone's ranges.
        for (auto* bags : {&presetBags_, &instrumentBags_}) {
            const bool preset = bags == &presetBags_;
            Put16(*bags, (preset ? presetGens_ : instrumentGens_).size() / kGenSize);
            Put16(*bags, (preset ? presetMods_ : instrumentMods_).size() / kModSize);
        }
        // Each modulator and generator list also ends in an all-zero terminal record.
        for (auto* table : {&presetMods_, &instrumentMods_}) {
            table->insert(table->end(), kModSize, 0);
        }
        for (auto* table : {&presetGens_, &instrumentGens_}) {
            table->insert(table->end(), kGenSize, 0);
        }
        std::vector<std::uint8_t> pdta;
        // The nine record chunks, in the order the format lays them out.
        const std::array<std::pair<const char*, const std::vector<std::uint8_t>*>, 9> tables{{
            {"phdr", &presets_},
            {"pbag", &presetBags_},
            {"pmod", &presetMods_},
            {"pgen", &presetGens_},
            {"inst", &instruments_},
            {"ibag", &instrumentBags_},
            {"imod", &instrumentMods_},
            {"igen", &instrumentGens_},
            {"shdr", &samples_},
        }};
        for (const auto& [id, table] : tables) {
            AppendChunk(pdta, id, *table);
        }
        std::vector<std::uint8_t> sdta;
        AppendChunk(sdta, "smpl", sampleData_);
        std::vector<std::uint8_t> body{'s', 'f', 'b', 'k'};
        // The INFO list is copied over unchanged.
        AppendList(body, "INFO", std::vector<std::uint8_t>(font_.info.begin(), font_.info.end()));
        AppendList(body, "sdta", sdta);
        AppendList(body, "pdta", pdta);
        std::vector<std::uint8_t> file;
        // The whole file is one RIFF chunk whose body starts with its form type.
        AppendChunk(file, "RIFF", body);
        return file;
    }

private:
    template <typename Keep>
    bool CopyZones(const Table& bags, const Table& mods, const Table& gens, std::size_t firstBag,
                   std::size_t lastBag, std::vector<std::uint8_t>& outBags,
                   std::vector<std::uint8_t>& outMods, std::vector<std::uint8_t>& outGens,
                   std::uint16_t linkGen, Keep keep) {
        for (std::size_t bag = firstBag; bag < lastBag; ++bag) {
            std::size_t firstGen = 0, lastGen = 0, firstMod = 0, lastMod = 0;
            // Each zone's generator and modulator ranges come from this bag and the next.
            if (!Range(bags, bag, 0, gens, firstGen, lastGen) ||
                !Range(bags, bag, 2, mods, firstMod, lastMod)) {
                return false;
            }
            // The new bag points to where this zone's generators and modulators begin in the
            // output.
            Put16(outBags, outGens.size() / kGenSize);
            Put16(outBags, outMods.size() / kModSize);
            // Modulators are copied unchanged.
            const Bytes modBytes =
                mods.bytes.subspan(firstMod * kModSize, (lastMod - firstMod) * kModSize);
            outMods.insert(outMods.end(), modBytes.begin(), modBytes.end());
            for (std::size_t gen = firstGen; gen < lastGen; ++gen) {
                const Bytes record = gens.Record(gen);
                // For the link generator, amount is replaced with the kept item's new index before
                // it is written.
                std::size_t amount = U16(record, 2);
                // A link to an instrument or sample that cannot be kept fails the whole subset.
                if (U16(record, 0) == linkGen &&
                    !keep(static_cast<std::uint16_t>(amount), amount)) {
                    return false;
                }
                Put16(outGens, U16(record, 0));
                Put16(outGens, amount);
            }
        }
        return true;
    }

    bool KeepInstrument(std::size_t index, std::size_t& kept) {
        // An instrument used by several kept presets is copied once; later links reuse its new
        // index.
        if (const auto known = instrumentMap_.find(index); known != instrumentMap_.end()) {
            kept = known->second;
            return true;
        }
        std::size_t firstBag = 0, lastBag = 0;
        // In an instrument record the bag index follows the 20-byte name.
        if (!Range(font_.instruments, index, kNameSize, font_.instrumentBags, firstBag, lastBag)) {
            return false;
        }
        // The new index is the number of instruments already copied. It is recorded before the
        // zones are walked.
        kept = instrumentMap_[index] = instruments_.size() / kInstSize;
        const Bytes record = font_.instruments.Record(index);
        instruments_.insert(instruments_.end(), record.begin(), record.end());
        Set16(instruments_, instruments_.size() - kInstSize + kNameSize,
              instrumentBags_.size() / kBagSize);
        return CopyZones(font_.instrumentBags, font_.instrumentMods, font_.instrumentGens, firstBag,
                         lastBag, instrumentBags_, instrumentMods_, instrumentGens_, kSampleGen,
                         [this](std::uint16_t sample, std::size_t& keptSample) {
                             return KeepSample(sample, keptSample);
                         });
    }

    bool KeepSample(std::size_t index, std::size_t& kept) {
        if (const auto known = sampleMap_.find(index); known != sampleMap_.end()) {
            kept = known->second;
            return true;
        }
        // Rejects the terminal record and any index past it.
        if (index + 1 >= font_.sampleHeaders.Count()) {
            return false;
        }
        const Bytes record = font_.sampleHeaders.Record(index);
        const std::size_t start = U32(record, 20), end = U32(record, 24);
        const std::uint16_t type = U16(record, kSampleSize - 2);
        // Points count 16-bit values, so smpl holds size / 2 of them, and both start and end must
        // lie within it.
        if (start > end || end > font_.samples.size() / 2 || (type & kRomSample)) {
            return false;
        }
        // The map entry is made before the partner is kept. A pair of samples that link to each
        // other therefore ends: the partner finds this one already kept.
        kept = sampleMap_[index] = samples_.size() / kSampleSize;
        const std::size_t at = samples_.size();
        samples_.insert(samples_.end(), record.begin(), record.end());
        // The points move with the sample; loops keep their place in it.
        const std::size_t newStart = sampleData_.size() / 2;
        // These fields are start, end, loop start and loop end. Each is clamped into the kept data
        // and shifted to its new place. Example: start 1000, end 3000, loop 1500 to 2900, newStart
        // 500 give 500, 2500, 1000 and 2400.
        for (std::size_t field : {20, 24, 28, 32}) {
            const std::size_t point = std::clamp<std::size_t>(U32(record, field), start, end);
            Set32(samples_, at + field, point - start + newStart);
        }
        const Bytes data = font_.samples.subspan(start * 2, (end - start) * 2);
        sampleData_.insert(sampleData_.end(), data.begin(), data.end());
        // The padding comes right after the data, so the next kept sample starts after it.
        sampleData_.insert(sampleData_.end(), kSamplePadding * 2, 0);
        if (type & kLinkedTypes) {
            std::size_t partner = 0;
            // The partner's index sits in the sampleLink field, just before the sample type, and
            // is rewritten to the partner's new index.
            if (!KeepSample(U16(record, kSampleSize - 4), partner)) {
                return false;
            }
            Set16(samples_, at + kSampleSize - 4, partner);
        }
        return true;
    }

    static void Terminal(std::vector<std::uint8_t>& table, std::size_t size, const char* name,
                         std::size_t indexField, std::size_t index) {
        const std::size_t at = table.size();
        table.insert(table.end(), size, 0);
        std::memcpy(&table[at], name, std::strlen(name));
        // The record is already zero, so only a nonzero index needs writing.
        if (index > 0) {
            Set16(table, at + indexField, index);
        }
    }

    static void AppendChunk(std::vector<std::uint8_t>& out, const char* id,
                            const std::vector<std::uint8_t>& body) {
        out.insert(out.end(), id, id + 4);
        Put32(out, body.size());
        out.insert(out.end(), body.begin(), body.end());
        // The pad byte is not counted in the chunk's size field.
        if (body.size() & 1) {
            out.push_back(0);
        }
    }

    static void AppendList(std::vector<std::uint8_t>& out, const char* type,
                           const std::vector<std::uint8_t>& body) {
        std::vector<std::uint8_t> list(type, type + 4);
        list.insert(list.end(), body.begin(), body.end());
        AppendChunk(out, "LIST", list);
    }

    const Font& font_;
    std::vector<std::uint8_t> presets_, presetBags_, presetMods_, presetGens_, instruments_,
        instrumentBags_, instrumentMods_, instrumentGens_, samples_, sampleData_;
    // Old index in the font to new index in the output, for instruments and for samples.
    std::map<std::size_t, std::size_t> instrumentMap_, sampleMap_;
};

// The font's preset for bank and program, or the one a synthesizer would
// play in its place; npos when there is none.
std::size_t FindPreset(const Font& font, MidiPreset wanted) {
    auto find = [&font](int bank, int program) {
        // Skips the terminal record. The program sits at offset 20 and the bank at 22, right after
        // the name.
        for (std::size_t i = 0; i + 1 < font.presets.Count(); ++i) {
            const Bytes record = font.presets.Record(i);
            if (U16(record, kNameSize + 2) == bank && U16(record, kNameSize) == program) {
                return i;
            }
        }
        return kNone;
    };
    std::size_t found = find(wanted.bank, wanted.program);
    if (found == kNone) {
        // Example: bank 8, program 25 falls back to bank 0, program 25; a missing kit in bank 128
        // falls back to kit 0.
        found = wanted.bank == kDrumBank ? find(kDrumBank, 0) : find(0, wanted.program);
    }
    // Melodic presets finally fall back to bank 0, program 0; drums get no further fallback.
    if (found == kNone && wanted.bank != kDrumBank) {
        found = find(0, 0);
    }
    return found;
}

} // namespace

std::optional<std::vector<std::uint8_t>> SoundFontSubset(std::span<const std::uint8_t> file,
                                                         std::span<const MidiPreset> presets) {
    Font font;
    if (!ReadFont(file, font)) {
        return std::nullopt;
    }
    std::vector<std::size_t> kept;
    for (const MidiPreset& preset : presets) {
        const std::size_t index = FindPreset(font, preset);
        // Several wanted presets can fall back to the same one, so each preset is kept once.
        if (index != kNone && std::find(kept.begin(), kept.end(), index) == kept.end()) {
            kept.push_back(index);
        }
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    // Sorting puts the kept presets back in the font's own order.
    std::sort(kept.begin(), kept.end()); // the font's own order
    Subset subset(font);
    for (std::size_t index : kept) {
        // Any broken preset, instrument or sample makes the whole subset fail.
        if (!subset.AddPreset(index)) {
            return std::nullopt;
        }
    }
    return subset.Write();
}

} // namespace pelloria
