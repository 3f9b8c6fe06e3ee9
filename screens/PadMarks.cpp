#include "screens/PadMarks.h"

#include "persist/KeyBindings.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <array>

namespace pelloria {

namespace {

struct Marks {
    int key;
    const char* xbox;
    const char* playStation;
    const char* nintendo;
};
// Share and Options, + and - are printed on the pads as they stand.
constexpr std::array<Marks, 6> kMarks = {{
    {kPadA, "A", TrNoopC("pad button", "Cross"), "B"},
    {kPadB, "B", TrNoopC("pad button", "Circle"), "A"},
    {kPadX, "X", TrNoopC("pad button", "Square"), "Y"},
    {kPadY, "Y", TrNoopC("pad button", "Triangle"), "X"},
    {kPadBack, "Back", "Share", "\xE2\x88\x92"},
    {kPadStart, "Start", "Options", "+"},
}};

const char* MarkOf(const Marks& marks, PadLayout layout) {
    switch (layout) {
    case PadLayout::kPlayStation: return marks.playStation;
    case PadLayout::kNintendo: return marks.nintendo;
    case PadLayout::kXbox: break;
    }
    return marks.xbox;
}

} // namespace

std::string PadMark(int key, PadLayout layout) {
    for (const Marks& marks : kMarks) {
        if (marks.key == key) {
            return TrC("pad button", MarkOf(marks, layout));
        }
    }
    return {};
}

std::string ShownKeyName(int key, PadLayout layout) {
    // Key names are kept in English in the saved options and scripts; an
    // Xbox pad's buttons keep the names they have always been shown with.
    const std::string mark = layout == PadLayout::kXbox ? "" : PadMark(key, layout);
    if (!mark.empty()) {
        return Format(TrC("key", "Pad %s"), mark.c_str());
    }
    return TrC("key", KeyName(key).c_str());
}

std::string WithPadMarks(std::string words, PadLayout layout) {
    if (layout == PadLayout::kXbox) {
        return words;
    }
    // In one pass: on a Nintendo pad A and B trade marks.
    std::string marked;
    for (std::size_t at = 0; at < words.size();) {
        bool replaced = false;
        for (const Marks& marks : kMarks) {
            const std::string from = std::string("<b>") + marks.xbox + "</b>";
            if (words.compare(at, from.size(), from) == 0) {
                marked += "<b>" + PadMark(marks.key, layout) + "</b>";
                at += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            marked += words[at++];
        }
    }
    return marked;
}

} // namespace pelloria
