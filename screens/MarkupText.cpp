// The markup's words: spacing around tags, splitting, and reading tags.

#include "screens/MarkupText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace pelloria {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool StartsWithTag(std::string_view text, std::size_t at, std::string_view tag) {
    return text.size() - at >= tag.size() && Lower(text.substr(at, tag.size())) == tag;
}

// "NAME_PATH" after a picture-adding prefix: both parts must be there.
bool SplitNameAndPath(std::string_view rest, MarkupTag& tag) {
    const std::size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string_view::npos || cut + 1 == rest.size()) {
        return false;
    }
    tag.name = Lower(rest.substr(0, cut));
    tag.path = std::string(rest.substr(cut + 1));
    return true;
}

bool ReadSize(std::string_view digits, int& points) {
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    points = std::stoi(std::string(digits));
    return true;
}

// Tags with arguments: the prefix, then what follows up to ">".
MarkupTag ParseArgumentTag(std::string_view word, const std::string& lower) {
    MarkupTag tag;
    const std::string_view inner = word.substr(1, word.size() - 2);
    const std::string_view lowerInner = std::string_view(lower).substr(1, lower.size() - 2);
    auto after = [&](std::string_view prefix) -> std::string_view {
        return lowerInner.starts_with(prefix) ? inner.substr(prefix.size()) : std::string_view();
    };
    static constexpr std::array<std::pair<std::string_view, int>, 3> kPlaces{{
        {"pic_up_", kPictureUp},
        {"pic_down_", kPictureDown},
        {"pic_center_", kPictureCenter},
    }};
    if (std::string_view digits = after("font_size_"); !digits.empty()) {
        if (ReadSize(digits, tag.value)) {
            tag.kind = MarkupTag::kFontSize;
        }
    } else if (std::string_view rest = after("add_jpeg_"); !rest.empty()) {
        tag.kind = SplitNameAndPath(rest, tag) ? MarkupTag::kAddJpeg : MarkupTag::kNotATag;
    } else if (std::string_view rest = after("add_clip_"); !rest.empty()) {
        tag.kind = SplitNameAndPath(rest, tag) ? MarkupTag::kAddClip : MarkupTag::kNotATag;
    } else {
        for (const auto& [prefix, place] : kPlaces) {
            if (std::string_view name = after(prefix); !name.empty()) {
                tag.kind = MarkupTag::kPicture;
                tag.value = place;
                tag.name = Lower(name);
            }
        }
    }
    return tag;
}

} // namespace

std::string PrepareMarkup(std::string_view text) {
    std::string prepared;
    prepared.reserve(text.size() + text.size() / 4 + 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == kTab) {
            // Blanks on both sides: a tab is always a word of its own.
            prepared += " \t ";
        } else if (c == '\r') {
            continue;
        } else if (c == '<' && StartsWithTag(text, at, "<br>")) {
            prepared += " \n";
            at += 3;
        } else if (c == '<' && StartsWithTag(text, at, "<tab>")) {
            prepared += " \t ";
            at += 4;
        } else if (c == '<') {
            prepared += " <";
        } else if (c == '>') {
            prepared += "> ";
        } else {
            prepared += c;
        }
    }
    if (!text.empty() && text != " ") {
        prepared += " \n";
    }
    return prepared;
}

std::vector<std::vector<std::string>> SplitMarkup(std::string_view prepared) {
    std::vector<std::vector<std::string>> paragraphs;
    std::size_t start = 0;
    while (start < prepared.size()) {
        std::size_t end = prepared.find('\n', start);
        if (end == std::string_view::npos) {
            end = prepared.size();
        }
        std::vector<std::string>& words = paragraphs.emplace_back();
        const std::string_view line = prepared.substr(start, end - start);
        std::size_t from = 0;
        while (from <= line.size()) {
            std::size_t blank = line.find(' ', from);
            if (blank == std::string_view::npos) {
                blank = line.size();
            }
            if (blank > from) {
                words.emplace_back(line.substr(from, blank - from));
            }
            from = blank + 1;
        }
        start = end + 1;
    }
    return paragraphs;
}

MarkupTag ParseTag(std::string_view word) {
    if (word.size() < 3 || word.front() != '<' || word.back() != '>') {
        return {};
    }
    static constexpr std::array<std::pair<std::string_view, MarkupTag::Kind>, 12> kSimple{{
        {"<b>", MarkupTag::kBold},
        {"</b>", MarkupTag::kBoldOff},
        {"<i>", MarkupTag::kItalic},
        {"</i>", MarkupTag::kItalicOff},
        {"<u>", MarkupTag::kUnderline},
        {"</u>", MarkupTag::kUnderlineOff},
        {"<normal>", MarkupTag::kNormal},
        {"<sh>", MarkupTag::kShadow},
        {"</sh>", MarkupTag::kShadowOff},
        {"</font_size>", MarkupTag::kFontSizeOff},
        {"<inverse>", MarkupTag::kInverse},
        {"<br>", MarkupTag::kNotATag}, // turned into a line feed before splitting
    }};
    static constexpr std::array<std::string_view, 6> kAligns{
        "<left>", "<justify>", "<center>", "<left_clip>", "<right>", "<right_clip>"};
    const std::string lower = Lower(word);
    for (const auto& [text, kind] : kSimple) {
        if (lower == text) {
            MarkupTag tag;
            tag.kind = kind;
            return tag;
        }
    }
    for (std::size_t code = 0; code < kAligns.size(); ++code) {
        if (lower == kAligns[code]) {
            MarkupTag tag;
            tag.kind = MarkupTag::kAlign;
            tag.value = static_cast<int>(code);
            return tag;
        }
    }
    return ParseArgumentTag(word, lower);
}

} // namespace pelloria
