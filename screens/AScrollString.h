#pragma once

#include "engine/OBitmap.h"
#include "screens/MarkupText.h"

#include <string>
#include <vector>

namespace pelloria {

// A colour given as this to MakeTextStyle means the default: black text,
// white background.
inline constexpr int kDefaultColour = 0x1000000;

// A style record for laid-out text: size 0 means 10 points, an empty face
// means "Arial".
TextStyle MakeTextStyle(int textColour = kDefaultColour, int otherColour = kDefaultColour,
                        int flags = 0, int points = 0, const std::string& faceName = {});

// One laid-out word: text, a tab or a picture, with the styles in force
// where it was read.
struct MarkupWord {
    std::string text; // the picture's name for a picture
    bool isPicture = false;
    bool isTab = false;
    int place = kPictureUp; // a picture's place in its line
    int width = 0;
    int height = 0;
    int gapAfter = 0; // one blank of its style
    TextStyle style;
    TextStyle shadowStyle;
    bool shadow = false;
};

// One laid-out line of a text.
class AScrollString {
public:
    std::vector<MarkupWord> words;
    int usedWidth = 0; // from the first word's left to the last word's right
    int height = 0;
    int align = kAlignLeft;
    int picturePlace = kPictureUp;
    bool pictureTaller = false; // a picture sets the line's height
    int indent = 0;             // room left for a picture that hangs beside the line
    int justifyGap = 0;         // extra pixels shared by the stretchable gaps of a justified line
    bool hasHanging = false;    // the line begins beside this picture, drawn from its top
    MarkupWord hanging;

    // Where each word starts, relative to the text's left edge, in a box of
    // the given width.
    std::vector<int> WordPositions(int boxWidth) const;
    // Where the words' top stands relative to the line's top.
    int WordTop(const MarkupWord& word) const;
};

} // namespace pelloria
