#pragma once

#include "engine/OClip.h"
#include "screens/AScrollString.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

class MarkupPainter;

// A sprite showing a marked-up text laid out into its picture: words
// measured in their fonts, broken into lines of the picture's width,
// aligned, shadowed, with pictures among them. What lies around the glyphs
// stays see-through when the sprite is drawn.
class AScrollText : public OClip {
public:
    // The style the text starts in: dark green bold 16 points, background 0.
    static TextStyle DefaultStyle();

    // Without a style the default one; with `withText` the text is drawn at once.
    AScrollText(const TextStyle* mainStyle, double x, double y, int width, int height,
                std::string_view text = {}, int align = kAlignLeft, bool withText = true,
                int shadowColour = 0x000000);

    // Lays out the text; without append it first drops the lines, the
    // pictures and the stored text, and starts again in the first style.
    void SetText(std::string_view text, int align = kAlignLeft, bool append = false);

    // Draws the text from the top of line `first`, showing only whole lines
    // (at least that one).
    void DrawFromLine(int first);
    // Draws the text moved up by `offset` pixels.
    void DrawFromPixel(int offset);

    const std::vector<AScrollString>& Lines() const { return lines_; }
    int TextHeight() const; // all lines
    const std::string& Source() const { return source_; }
    OBitmap& Picture() { return *picture_; }
    int BoxWidth() const { return boxWidth_; }
    int BoxHeight() const { return boxHeight_; }
    // While its window object is closed the picture goes; opening draws the
    // text again as it was last drawn.
    bool DropPixels() override;
    bool RestorePixels() override;
    bool PixelsDropped() const override { return pictureDropped_; }

    // A picture added by the text, or null.
    const OBitmap* NamedPicture(const std::string& name) const;

    TextStyle mainStyle;
    TextStyle shadowStyle;
    bool shadow = false;
    int shadowOffsetX = 1;
    int shadowOffsetY = 1;
    int scrollPosition = 0;
    bool scrolled = false; // in a box that scrolls: taller than its picture is fine

private:
    void ResetStyles();
    void TellLaidOutText() const;
    void LayOutParagraph(const std::vector<std::string>& words);
    void ApplyTag(const MarkupTag& tag);
    void AddPicture(const MarkupTag& tag);
    MarkupWord MakeWord(const std::string& word, const MarkupTag& tag) const;
    void CloseLine(AScrollString& line, bool lastOfParagraph);
    void Render(int lineZeroTop, int firstLine, bool wholeLines);
    void DrawLine(MarkupPainter& painter, const AScrollString& line, int y);

    TextStyle baseStyle_;
    int baseShadowColour_;
    int boxWidth_;
    int boxHeight_;
    OBitmap* picture_ = nullptr; // the clip's one frame
    // How the text was last drawn, to draw it again after its picture went.
    struct Rendering {
        bool drawn = false;
        int lineZeroTop = 0;
        int firstLine = 0;
        bool wholeLines = false;
    } rendering_;
    bool pictureDropped_ = false;
    std::vector<AScrollString> lines_;
    std::map<std::string, std::unique_ptr<OBitmap>> pictures_;
    std::string source_;
    int align_ = kAlignLeft;
    int startPoints_ = 10; // the size "</font_size>" goes back to
};

} // namespace pelloria
