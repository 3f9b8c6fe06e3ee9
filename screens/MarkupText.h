#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// Alignment codes of laid-out lines.
enum TextAlign {
    kAlignLeft = 0,
    kAlignJustify = 1,
    kAlignCenter = 2,
    kAlignLeftClip = 3, // left, without wrapping
    kAlignRight = 4,
    kAlignRightClip = 5, // right, without wrapping
};

// Where a picture sits in its line, and where the text beside it goes.
enum PicturePlace { kPictureUp = 0, kPictureDown = 1, kPictureCenter = 2 };

// One word of markup read as a tag.
struct MarkupTag {
    enum Kind {
        kNotATag,
        kBold,
        kBoldOff,
        kItalic,
        kItalicOff,
        kUnderline,
        kUnderlineOff,
        kNormal,
        kShadow,
        kShadowOff,
        kFontSize,    // value: points, 0 keeps the size
        kFontSizeOff, // back to the size the text started with
        kInverse,
        kAlign,   // value: a TextAlign
        kAddJpeg, // name, path
        kAddClip, // name, path
        kPicture, // name; value: a PicturePlace
    };
    Kind kind = kNotATag;
    int value = 0;
    std::string name; // picture names are matched without regard to case: lower case
    std::string path; // as written
};

// Spaces the text so that every tag and tab is a word of its own, turns
// "<br>" into a line feed and "<tab>" into a tab, and ends the text with a
// line feed (tags without regard to case).
std::string PrepareMarkup(std::string_view text);

// The prepared text's paragraphs (at line feeds), each a list of its words
// (at blanks; empty words skipped).
std::vector<std::vector<std::string>> SplitMarkup(std::string_view prepared);

// Reads a word as a tag; anything else is kNotATag (and laid out as text).
MarkupTag ParseTag(std::string_view word);

inline constexpr char kTab = '\t';

} // namespace pelloria
