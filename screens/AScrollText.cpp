// Laying out marked-up text into lines, and drawing the lines.

#include "screens/AScrollText.h"

#include "engine/TextStyleScope.h"
#include "engine/TextWatch.h"
#include "screens/MarkupPainter.h"

#include <algorithm>

namespace pelloria {

namespace {

// A tab is as wide as five blanks of its style, so with 4-pixel blanks it is 20 pixels.
constexpr int kTabBlanks = 5;
constexpr int kPictureMargin = 5; // between a hanging picture and the text beside it
// A picture that fails to load becomes a square of this size and colour, so the line still has
// something to measure and draw.
constexpr int kMissingPictureSize = 10;
constexpr int kMissingPictureColour = 0xFF0000;
constexpr const char* kMissingPictureText = "NO_SUCH_PICTURE";

struct Extent {
    int width = 0;
    int height = 0;
};

// Measures text in the given style with the style scope held only for this measurement. Both the
// pixel width and the height come back.
Extent Measure(const TextStyle& style, std::string_view text) {
    TextStyleScope scope(style);
    Extent extent;
    OBitmap().TextExtent(text, extent.width, extent.height);
    return extent;
}

// Sets or clears one bit of the flags. For example, flags 3 with flag 1 cleared gives 2, and the
// other bits are kept.
void SetFlag(TextStyle& style, int flag, bool on) {
    style.flags = on ? style.flags | flag : style.flags & ~flag;
}

// The two clip alignments never break a line, so its words run on past the box's width.
bool Wraps(int align) { return align != kAlignLeftClip && align != kAlignRightClip; }

// The first picture of a sprite file, sharing its pixels.
std::unique_ptr<OBitmap> FirstPictureOf(const OClip& clip) {
    // A clip with no frames of its own lends the first frame of its first sub-clip. A clip with
    // neither gives null, which AddPicture turns into the missing-picture square.
    const OClip* holder = &clip;
    if (!holder->HasFrames() && !holder->SubClips().empty()) {
        holder = holder->SubClips().front().get();
    }
    if (!holder->HasFrames()) {
        return nullptr;
    }
    return std::make_unique<OBitmap>(*holder->Frames().front());
}

} // namespace

TextStyle AScrollText::DefaultStyle() {
    return MakeTextStyle(0x004129, 0x000000, TextStyle::kBold, 16, "Arial");
}

AScrollText::AScrollText(const TextStyle* style, double x, double y, int width, int height,
                         std::string_view text, int align, bool withText, int shadowColour)
    : baseStyle_(style ? *style : DefaultStyle()), baseShadowColour_(shadowColour),
      boxWidth_(std::max(1, width)), boxHeight_(std::max(1, height)) {
    this->x = x;
    this->y = y;
    auto picture = std::make_unique<OBitmap>(boxWidth_, boxHeight_);
    picture->Label("scrolled texts");
    // Pixels in the background colour are the key, so only the glyphs and the pictures show when
    // the sprite is drawn.
    picture->colourKey = baseStyle_.backgroundColour;
    picture_ = picture.get();
    AddFrame(std::move(picture));
    MarkupPainter(*picture_, baseStyle_.backgroundColour).Clear();
    panel = true; // its picture goes while its window object is closed
    ResetStyles();
    if (!text.empty()) {
        SetText(text, align, false);
        if (withText) {
            DrawFromPixel(0);
        }
    }
}

// The shadow style is the base style with the shadow colour as its text colour. Shadows stay off
// until a shadow tag turns them on.
void AScrollText::ResetStyles() {
    mainStyle = baseStyle_;
    shadowStyle = baseStyle_;
    shadowStyle.textColour = baseShadowColour_;
    shadow = false;
}

const OBitmap* AScrollText::NamedPicture(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : found->second.get();
}

int AScrollText::TextHeight() const {
    int height = 0;
    for (const AScrollString& line : lines_) {
        height += line.height;
    }
    return height;
}

void AScrollText::SetText(std::string_view text, int align, bool append) {
    if (!append) {
        lines_.clear();
        pictures_.clear();
        source_.clear();
        ResetStyles();
    }
    align_ = align;
    // This is the size in force when the call starts, so after an append a closing font-size tag
    // returns to that size rather than to the base style's.
    startPoints_ = mainStyle.points;
    const std::string prepared = PrepareMarkup(text);
    source_ += prepared;
    // The styles and the alignment set by tags carry over from one paragraph to the next, because
    // ApplyTag changes members rather than locals.
    for (const std::vector<std::string>& paragraph : SplitMarkup(prepared)) {
        LayOutParagraph(paragraph);
    }
    needsRedraw = true;
    TellLaidOutText();
}

// The words as laid out, and whether every line keeps to the box's width and
// the lines to its height (a longer translation wraps into more lines), unless
// the text is scrolled.
void AScrollText::TellLaidOutText() const {
    std::string words;
    // One line, a text within the box's height, or a scrolling box counts as fitting in height.
    // Every line must still fit in width: for example, indent 40 plus 270 used pixels fails in a
    // 300-pixel box.
    bool fits = scrolled || lines_.size() <= 1 || TextHeight() <= boxHeight_;
    for (const AScrollString& line : lines_) {
        fits = fits && line.indent + line.usedWidth <= boxWidth_;
        for (const MarkupWord& word : line.words) {
            if (!word.isPicture && !word.isTab) {
                words += (words.empty() ? "" : " ") + word.text;
            }
        }
    }
    if (!words.empty()) {
        TellShownText(words, fits, "laid-out text");
    }
}

void AScrollText::ApplyTag(const MarkupTag& tag) {
    // Most tags change the text and shadow styles alike, so shadows keep the size and flags of the
    // words they follow.
    auto both = [this](auto change) {
        change(mainStyle);
        change(shadowStyle);
    };
    switch (tag.kind) {
    case MarkupTag::kBold: both([](TextStyle& s) { SetFlag(s, TextStyle::kBold, true); }); break;
    case MarkupTag::kBoldOff:
        both([](TextStyle& s) { SetFlag(s, TextStyle::kBold, false); });
        break;
    case MarkupTag::kItalic:
        both([](TextStyle& s) { SetFlag(s, TextStyle::kItalic, true); });
        break;
    case MarkupTag::kItalicOff:
        both([](TextStyle& s) { SetFlag(s, TextStyle::kItalic, false); });
        break;
    case MarkupTag::kUnderline:
        both([](TextStyle& s) { SetFlag(s, TextStyle::kUnderline, true); });
        break;
    case MarkupTag::kUnderlineOff:
        both([](TextStyle& s) { SetFlag(s, TextStyle::kUnderline, false); });
        break;
    // Clears bold, italic and underline together, along with any other flag bits.
    case MarkupTag::kNormal: both([](TextStyle& s) { s.flags = 0; }); break;
    case MarkupTag::kShadow: shadow = true; break;
    case MarkupTag::kShadowOff: shadow = false; break;
    case MarkupTag::kFontSize:
        // A size of 0 or less leaves the size as it was.
        if (tag.value > 0) {
            both([&tag](TextStyle& s) { s.points = tag.value; });
        }
        break;
    case MarkupTag::kFontSizeOff: both([this](TextStyle& s) { s.points = startPoints_; }); break;
    // Inverse swaps only the main colours and turns the shadow off. A second inverse swaps the
    // colours back but leaves the shadow off.
    case MarkupTag::kInverse:
        std::swap(mainStyle.textColour, mainStyle.backgroundColour);
        shadow = false;
        break;
    // The alignment is read when a line closes, so an alignment tag in mid-line sets the whole
    // line it ends up in.
    case MarkupTag::kAlign: align_ = tag.value; break;
    case MarkupTag::kAddJpeg:
    case MarkupTag::kAddClip: AddPicture(tag); break;
    default: break;
    }
}

void AScrollText::AddPicture(const MarkupTag& tag) {
    // The first picture added under a name wins; later tags with the same name are ignored.
    if (pictures_.contains(tag.name)) {
        return;
    }
    std::unique_ptr<OBitmap> picture;
    if (tag.kind == MarkupTag::kAddClip) {
        OClip clip;
        if (clip.Load(tag.path)) {
            picture = FirstPictureOf(clip);
        }
    } else {
        picture = std::make_unique<OBitmap>();
        if (!picture->LoadJpegFile(tag.path)) {
            picture.reset();
        }
    }
    // Covers a failed load, a clip without frames and a picture with no pixels alike.
    if (!picture || !picture->HasPixels()) {
        // Shows the writer of the text that a picture is missing.
        picture = std::make_unique<OBitmap>(kMissingPictureSize, kMissingPictureSize, nullptr,
                                            kMissingPictureColour);
    }
    pictures_[tag.name] = std::move(picture);
}

MarkupWord AScrollText::MakeWord(const std::string& word, const MarkupTag& tag) const {
    MarkupWord made;
    made.style = mainStyle;
    made.shadowStyle = shadowStyle;
    made.shadow = shadow;
    // The gap after a word is one blank measured in the main style in force when the word was
    // read.
    made.gapAfter = Measure(mainStyle, " ").width;
    // Only a picture tag naming an added picture makes a picture word. A name that was never added
    // falls through and prints the missing-picture text in the current style.
    const OBitmap* picture = tag.kind == MarkupTag::kPicture ? NamedPicture(tag.name) : nullptr;
    if (picture) {
        made.isPicture = true;
        made.text = tag.name;
        made.place = tag.value;
        made.width = picture->Width();
        made.height = picture->Height();
        return made;
    }
    made.text = tag.kind == MarkupTag::kPicture ? kMissingPictureText : word;
    // A tab is a word that is exactly the tab character. Its width is five blanks of the current
    // style, and it is never drawn.
    made.isTab = made.text.size() == 1 && made.text[0] == kTab;
    const Extent extent = Measure(mainStyle, made.isTab ? " " : made.text);
    made.width = made.isTab ? kTabBlanks * extent.width : extent.width;
    made.height = extent.height;
    return made;
}

void AScrollText::LayOutParagraph(const std::vector<std::string>& words) {
    // These belong to this paragraph alone, so a hanging picture never indents the lines of the
    // next paragraph.
    int hangingBottom = 0; // where a picture beside the text ends
    int hangingIndent = 0;
    AScrollString line;
    int x = 0;
    auto startLine = [&] {
        line = AScrollString();
        // TextHeight is the top of the line being started. While it is above the picture's bottom,
        // the line is indented past the picture.
        line.indent = TextHeight() < hangingBottom ? hangingIndent : 0;
        x = line.indent;
    };
    for (const std::string& word : words) {
        const MarkupTag tag = ParseTag(word);
        if (tag.kind != MarkupTag::kNotATag && tag.kind != MarkupTag::kPicture) {
            ApplyTag(tag);
            continue;
        }
        MarkupWord made = MakeWord(word, tag);
        // A picture that begins a line hangs beside the lines that follow,
        // when it leaves them room enough.
        if (made.isPicture && made.place == kPictureUp && line.words.empty() && !line.hasHanging &&
            line.indent == 0 && made.width + kPictureMargin <= boxWidth_ * 2 / 3) {
            // In a 300-pixel box the limit is 200, so a picture 190 wide hangs and indents the
            // text by 195 pixels. A picture 196 wide stays in the line as a word.
            line.hasHanging = true;
            line.hanging = made;
            hangingIndent = made.width + kPictureMargin;
            // The picture's bottom is the top of this line plus the picture's height, since the
            // lines closed so far make up TextHeight.
            hangingBottom = TextHeight() + made.height;
            line.indent = x = hangingIndent;
            continue;
        }
        // A word is never moved off a line it would start, so one word wider than the box stays
        // alone on an overlong line. The check includes the gaps after earlier words, and the
        // indent, because x starts at the indent.
        if (Wraps(align_) && !line.words.empty() && x + made.width > boxWidth_) {
            CloseLine(line, false);
            startLine();
        }
        x += made.width + made.gapAfter;
        line.words.push_back(std::move(made));
    }
    // An empty paragraph still closes one line, which gets the height of a "W" in the current
    // style.
    CloseLine(line, true);
    // The paragraph is at least as tall as the picture beside it.
    if (hangingBottom > TextHeight()) {
        lines_.back().height += hangingBottom - TextHeight();
    }
}

void AScrollText::CloseLine(AScrollString& line, bool lastOfParagraph) {
    int textHeight = 0;
    int pictureHeight = 0;
    int used = 0;
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        const MarkupWord& word = line.words[i];
        // The used width counts the gaps between words but not the one after the last word, so
        // right and centre alignment measure only what is drawn.
        used += word.width + (i + 1 < line.words.size() ? word.gapAfter : 0);
        if (word.isPicture) {
            pictureHeight = std::max(pictureHeight, word.height);
            // When a line has several pictures, the last picture's place is the one the line
            // keeps.
            line.picturePlace = word.place;
        } else {
            textHeight = std::max(textHeight, word.height);
        }
    }
    if (textHeight == 0 && pictureHeight == 0) {
        textHeight = Measure(mainStyle, "W").height;
    }
    line.usedWidth = used;
    line.height = std::max(textHeight, pictureHeight);
    // When a picture is taller than the text, the text words are placed by the line's picture
    // place instead of at the top, as WordTop shows.
    line.pictureTaller = pictureHeight > textHeight;
    line.align = align_;
    // Only justified lines that do not end their paragraph stretch. With a 300 box, no indent and
    // 270 used pixels, 30 pixels are shared among the stretchable gaps.
    if (align_ == kAlignJustify && !lastOfParagraph) {
        line.justifyGap = std::max(0, boxWidth_ - line.indent - used);
    }
    lines_.push_back(std::move(line));
}

void AScrollText::DrawFromLine(int first) {
    // The first line is clamped to an existing line, and to 0 when there are none.
    first = std::clamp(first, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
    int top = 0;
    for (int i = 0; i < first; ++i) {
        top -= lines_[i].height;
    }
    Render(top, first, true);
}

// Pixel mode starts the line count at 0 and allows lines cut by the box's edges.
void AScrollText::DrawFromPixel(int offset) { Render(-offset, 0, false); }

bool AScrollText::DropPixels() {
    picture_->DropPixels();
    pictureDropped_ = true;
    return true;
}

bool AScrollText::RestorePixels() {
    if (!pictureDropped_) {
        return true;
    }
    // The new pixels are the box's size. The last drawing is then replayed from the stored
    // rendering, or the box is cleared when nothing was drawn yet.
    const OBitmap fresh(boxWidth_, boxHeight_);
    picture_->TakePixels(fresh);
    picture_->Label("scrolled texts");
    pictureDropped_ = false;
    if (rendering_.drawn) {
        Render(rendering_.lineZeroTop, rendering_.firstLine, rendering_.wholeLines);
    } else {
        MarkupPainter(*picture_, baseStyle_.backgroundColour).Clear();
    }
    return true;
}

void AScrollText::Render(int lineZeroTop, int firstLine, bool wholeLines) {
    // The rendering is stored before the dropped-picture check, so a draw asked for while the
    // picture is gone is the one done when it comes back.
    rendering_ = {true, lineZeroTop, firstLine, wholeLines};
    if (pictureDropped_) {
        return; // drawn when the picture comes back
    }
    MarkupPainter painter(*picture_, baseStyle_.backgroundColour);
    painter.Clear();
    int y = lineZeroTop;
    // Drawing stops at the first line whose top reaches the box's bottom.
    for (int i = 0; i < static_cast<int>(lines_.size()) && y < boxHeight_; ++i) {
        const AScrollString& line = lines_[i];
        // In whole-lines mode the first line is always shown, and later lines only if they end
        // inside the box. With a 50 box and 20-pixel lines from y 0, the third line would end at
        // 60, so it is not drawn and the loop stops.
        const bool shown =
            i >= firstLine && (!wholeLines || i == firstLine || y + line.height <= boxHeight_);
        if (shown && y + line.height > 0) {
            DrawLine(painter, line, y);
        } else if (line.hasHanging && (i < firstLine || !wholeLines)) {
            // A picture beside lines that are shown stays with them.
            if (const OBitmap* picture = NamedPicture(line.hanging.text)) {
                painter.Picture(*picture, 0, y);
            }
        }
        if (wholeLines && i >= firstLine && !shown) {
            break;
        }
        y += line.height;
    }
    needsRedraw = true;
}

void AScrollText::DrawLine(MarkupPainter& painter, const AScrollString& line, int y) {
    if (line.hasHanging) {
        if (const OBitmap* picture = NamedPicture(line.hanging.text)) {
            painter.Picture(*picture, 0, y);
        }
    }
    // Positions are relative to the text's left edge, and word tops are relative to the line's
    // top.
    const std::vector<int> positions = line.WordPositions(boxWidth_);
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        const MarkupWord& word = line.words[i];
        const int top = y + line.WordTop(word);
        if (word.isPicture) {
            if (const OBitmap* picture = NamedPicture(word.text)) {
                painter.Picture(*picture, positions[i], top);
            }
        } else if (!word.isTab) {
            // The shadow is drawn first, shifted by the offsets, so the word itself is painted
            // over it.
            if (word.shadow) {
                painter.Text(word.shadowStyle, word.text, positions[i] + shadowOffsetX,
                             top + shadowOffsetY);
            }
            painter.Text(word.style, word.text, positions[i], top);
        }
    }
}

} // namespace pelloria
