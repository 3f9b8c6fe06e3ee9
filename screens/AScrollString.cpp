// Styles for laid-out text, and where a line puts its words.

#include "screens/AScrollString.h"

#include <algorithm>

namespace pelloria {

TextStyle MakeTextStyle(int textColour, int otherColour, int flags, int points,
                        const std::string& faceName) {
    TextStyle style;
    style.textColour = textColour == kDefaultColour ? 0x000000 : textColour;
    style.backgroundColour = otherColour == kDefaultColour ? 0xFFFFFF : otherColour;
    style.flags = flags;
    style.charSet = 1;
    style.points = points == 0 ? 10 : points;
    style.faceName = faceName.empty() ? "Arial" : faceName;
    return style;
}

std::vector<int> AScrollString::WordPositions(int boxWidth) const {
    const int room = boxWidth - indent;
    int x = indent;
    if (align == kAlignCenter) {
        x = indent + std::max(0, (room - usedWidth) / 2);
    } else if (align == kAlignRight || align == kAlignRightClip) {
        x = std::max(indent, boxWidth - usedWidth);
    }
    // A justified line stretches only the gaps after its last tab, so that
    // tabbed indents and columns keep their width.
    int lastTab = -1;
    for (std::size_t i = 0; i < words.size(); ++i) {
        lastTab = words[i].isTab ? static_cast<int>(i) : lastTab;
    }
    const int stretchable = std::max(0, static_cast<int>(words.size()) - 2 - lastTab);
    std::vector<int> positions;
    positions.reserve(words.size());
    int stretched = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        positions.push_back(x);
        x += words[i].width + words[i].gapAfter;
        if (stretchable > 0 && static_cast<int>(i) > lastTab && i + 1 < words.size()) {
            ++stretched;
            // Spread the remainder evenly so that the last word ends at the edge.
            x += justifyGap * stretched / stretchable - justifyGap * (stretched - 1) / stretchable;
        }
    }
    return positions;
}

int AScrollString::WordTop(const MarkupWord& word) const {
    if (!word.isPicture && !pictureTaller) {
        return 0;
    }
    switch (word.isPicture ? word.place : picturePlace) {
    case kPictureDown: return height - word.height;
    case kPictureCenter: return (height - word.height) / 2;
    default: return 0;
    }
}

} // namespace pelloria
