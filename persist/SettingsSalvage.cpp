#include "persist/SettingsSalvage.h"

#include "persist/EncryptedFile.h"
#include "platform/Des.h"
#include "platform/PrintableText.h"

#include <optional>

namespace pelloria {

namespace {

constexpr std::size_t kMaxShownBytes = 60;
constexpr std::string_view kLineBreak = "\\n"; // as a multi-line text is stored

std::string Shown(std::string_view text) { return PrintableText(text, kMaxShownBytes); }

// Text the game writes: no control bytes, and anything beyond ASCII in
// whole UTF-8 sequences. Garbled bytes rarely pass.
bool Clean(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t follow = c >= 0xC2 && c <= 0xDF   ? 1
                                   : c >= 0xE0 && c <= 0xEF ? 2
                                   : c >= 0xF0 && c <= 0xF4 ? 3
                                                            : 0;
        if (follow == 0 || i + follow >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

bool IsSectionName(std::string_view name) {
    return IsStorableConfigKey(name) && name.find('.') == std::string_view::npos && Clean(name);
}

// The game's files keep every setting in this one outermost section.
constexpr std::string_view kOutermostSection = "Game";

// One entry exactly as the writer puts it on its line, or nothing.
std::optional<std::string> WholeEntry(std::string_view leaf, std::string_view value) {
    if (!IsSectionName(leaf) || value.empty() || !Clean(value)) {
        return std::nullopt;
    }
    ConfigTree one;
    const std::string line = std::string(leaf) + "=" + std::string(value);
    if (one.Parse(line) != 0 || one.Entries().size() != 1 ||
        one.Entries().begin()->second != value) {
        return std::nullopt;
    }
    return std::string(value);
}

class LineSalvager {
public:
    LineSalvager(SalvagedSettings& result, std::string_view text)
        : result_(result), text_(text), suspect_(SuspectBlocks(text)) {}

    void Line(std::string_view line, int number) {
        std::size_t depth = 0;
        while (depth < line.size() && line[depth] == '\t') {
            ++depth;
        }
        const std::string_view content = line.substr(depth);
        if (content.empty()) {
            return;
        }
        if (content == "}") {
            path_.resize(std::min(path_.size(), depth));
            return;
        }
        if (content.ends_with(" = {")) {
            const std::string_view name = content.substr(0, content.size() - 4);
            if (IsSectionName(name) && !Suspect(line)) {
                Open(depth, std::string(name));
            } else {
                Lose(number, "a section name", line);
            }
            return;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            Lose(number, "", line);
            return;
        }
        Entry(number, depth, content.substr(0, equals), content.substr(equals + 1), line);
    }

private:
    void Open(std::size_t depth, std::optional<std::string> name) {
        path_.resize(depth, std::nullopt);
        path_.push_back(std::move(name));
    }

    // A lost line may have hidden the ends and first lines of sections at any
    // depth up to its own: what follows deeper than the outermost section
    // cannot be placed until a section's first line is read again.
    void Lose(int number, std::string_view what, std::string_view line) {
        path_.resize(std::min<std::size_t>(path_.size(), 1));
        if (path_.empty() || !path_[0]) {
            path_.assign(1, std::string(kOutermostSection));
        }
        result_.lost.push_back("line " + std::to_string(number) + ": " +
                               (what.empty() ? "" : std::string(what) + ": ") + Shown(line));
    }

    // One piece of a line lost; the line's place is certain.
    void LosePiece(int number, std::string_view what, std::string_view piece) {
        result_.lost.push_back("line " + std::to_string(number) + ": " + std::string(what) + ": " +
                               Shown(piece));
    }

    std::optional<std::string> Prefix(std::size_t depth) const {
        if (path_.size() < depth) {
            return std::nullopt; // the section's own line was lost
        }
        std::string prefix;
        for (std::size_t i = 0; i < depth; ++i) {
            if (!path_[i]) {
                return std::nullopt;
            }
            prefix += *path_[i] + ".";
        }
        return prefix;
    }

    void Entry(int number, std::size_t depth, std::string_view leaf, std::string_view value,
               std::string_view line) {
        const std::optional<std::string> prefix = Prefix(depth);
        if (!prefix) {
            LosePiece(number, "in a section whose name was lost", line);
            return;
        }
        const std::string key = *prefix + std::string(leaf);
        const auto whole = WholeEntry(leaf, value);
        if (whole && !Suspect(line)) {
            Store(key, *whole);
            return;
        }
        if (IsSectionName(leaf) && !Suspect(leaf) && value.size() >= 2 && value.front() == '"' &&
            value.back() == '"' && value.find(kLineBreak) != std::string_view::npos) {
            Rows(number, key, value.substr(1, value.size() - 2));
            return;
        }
        Lose(number, "", line);
    }

    // The blocks of 8 bytes a changed byte garbled (they hold bytes the
    // writer never writes), and each one's next block, where one bit changed.
    static std::vector<bool> SuspectBlocks(std::string_view text) {
        std::vector<bool> suspect(text.size() / 8 + 2, false);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c < 0x20 && c != '\t' && c != '\n') || c >= 0x7f) {
                suspect[i / 8] = suspect[i / 8 + 1] = true;
            }
        }
        return suspect;
    }

    // Whether a piece of the text (a view into it) touches a suspect block.
    bool Suspect(std::string_view piece) const {
        const auto from = static_cast<std::size_t>(piece.data() - text_.data());
        for (std::size_t block = from / 8; block * 8 < from + piece.size(); ++block) {
            if (suspect_[block]) {
                return true;
            }
        }
        return false;
    }

    // A text of several lines (the score table): its clean lines stay.
    void Rows(int number, const std::string& key, std::string_view inner) {
        std::string kept;
        std::size_t at = 0;
        while (at < inner.size()) {
            std::size_t end = inner.find(kLineBreak, at);
            end = end == std::string_view::npos ? inner.size() : end;
            const std::string_view row = inner.substr(at, end - at);
            const bool whole = end < inner.size(); // the last piece has no line end
            if (Clean(row) && !Suspect(row) && row.find('"') == std::string_view::npos && whole) {
                kept += std::string(row) + std::string(kLineBreak);
            } else if (!row.empty()) {
                LosePiece(number, key + ", a line of its text", row);
            }
            at = end + kLineBreak.size();
        }
        Store(key, "\"" + kept + "\"");
    }

    void Store(const std::string& key, const std::string& stored) {
        ConfigTree one;
        // Through Parse, so the tree holds exactly the stored text.
        std::string text = key + "=" + stored;
        if (IsStorableConfigKey(key) && one.Parse(text) == 0 && one.Entries().size() == 1) {
            pieces_ += text + "\n";
        }
    }

public:
    void Finish() { result_.tree.Parse(pieces_); }

private:
    SalvagedSettings& result_;
    std::string_view text_;
    std::vector<bool> suspect_;
    std::vector<std::optional<std::string>> path_;
    std::string pieces_;
};

} // namespace

SalvagedSettings SalvageText(std::string_view text) {
    SalvagedSettings result;
    result.deciphered = true;
    LineSalvager salvager(result, text);
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        salvager.Line(text.substr(at, end - at), ++number);
        at = end + 1;
    }
    salvager.Finish();
    return result;
}

SalvagedSettings SalvageEncrypted(std::string_view file, std::string_view key) {
    std::string plain;
    if (DecodeEncrypted(file, plain, key) == ContainerStatus::kOk) {
        SalvagedSettings result = SalvageText(plain);
        result.checksumMatched = true;
        return result;
    }
    const int enciphered = file.size() < 4 || file.size() > kMaxEncryptedFileSize
                               ? 0
                               : static_cast<int>(file.size() - 4);
    const int deciphered = enciphered - enciphered % 8;
    if (deciphered < 8) {
        return {};
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(deciphered));
    const int stated = DesCbcDecrypt(reinterpret_cast<const std::uint8_t*>(file.data()), enciphered,
                                     buffer.data(), deciphered, key);
    // A garbled last block may state any length: then every byte is looked at.
    const int length = stated >= 0 && stated <= deciphered ? stated : deciphered;
    return SalvageText(
        {reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length)});
}

} // namespace pelloria
