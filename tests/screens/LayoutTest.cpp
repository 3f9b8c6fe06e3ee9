/*
 * Checks how AScrollText turns markup into lines. Tags split words and change the style of
 * everything after them, pictures are registered by name and set in or beside lines, and alignment
 * sets each word's x through WordPositions. Expected widths are built from the fixture's WordWidth
 * and BlankWidth, so they hold for any font's measurements. The last tests look at the drawn
 * picture's mask and check that dropped pixels come back as they were.
 */
#include "MarkupFixture.h"

namespace pelloria {
namespace {

using testing::BlankWidth;
using testing::PlainStyle;
using testing::WordWidth;

// Long enough to wrap at every box width tested. Its last word, "touches.", marks the end of a
// paragraph in the justify test.
const char* kLongText =
    "Balls of one colour that touch burst when three or more meet, and whatever hangs "
    "from them alone falls off the board. Aim with care: a ball bounces off the side walls "
    "and sticks where it first touches.";

std::vector<std::string> Texts(const AScrollString& line) {
    std::vector<std::string> texts;
    for (const MarkupWord& word : line.words) {
        texts.push_back(word.text);
    }
    return texts;
}

// The x of the last word plus that word's width, so the line needs at least one word.
int RightEdge(const AScrollString& line, int boxWidth) {
    return line.WordPositions(boxWidth).back() + line.words.back().width;
}

TEST(LayoutTest, TagsSplitWordsAndTheGapsStayNormal) {
    const TextStyle style = PlainStyle();
    TextStyle bold = style;
    bold.flags = TextStyle::kBold;
    // Tag names are read without regard to case, and blanks around a tag add no gap. All three
    // texts must give the same three words at the same places.
    for (const char* text : {"X<b>Y</b>Z", "X<B>Y</b>Z", "X <b>Y</B> Z"}) {
        AScrollText laid(&style, 0, 0, 400, 100, text);
        ASSERT_EQ(laid.Lines().size(), 1u) << text;
        const AScrollString& line = laid.Lines()[0];
        ASSERT_EQ(Texts(line), (std::vector<std::string>{"X", "Y", "Z"})) << text;
        EXPECT_EQ(line.words[0].style.flags, 0);
        EXPECT_EQ(line.words[1].style.flags, TextStyle::kBold) << text;
        EXPECT_EQ(line.words[2].style.flags, 0);
        const std::vector<int> x = line.WordPositions(400);
        // The gap after a word is a blank in that word's own style, so after the bold Y it is a
        // bold blank.
        EXPECT_EQ(x[1], WordWidth(style, "X") + BlankWidth(style));
        EXPECT_EQ(x[2], x[1] + WordWidth(bold, "Y") + BlankWidth(bold));
    }
}

TEST(LayoutTest, StyleTagsChangeWhatFollows) {
    const TextStyle style = PlainStyle();
    AScrollText laid(&style, 0, 0, 600, 200,
                     "a <font_size_20>b <I>c</font_size> d <u>e <normal>f <sh>g</sh> h "
                     "<font_size_0>i <inverse>j");
    const auto& words = laid.Lines()[0].words;
    // Ten words, a to j; every tag changes the style of the words that follow it rather than
    // starting a word of its own.
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words[0].style.points, 12);
    EXPECT_EQ(words[1].style.points, 20);
    EXPECT_EQ(words[2].style.flags, TextStyle::kItalic);
    EXPECT_EQ(words[2].style.points, 20);
    EXPECT_EQ(words[3].style.points, 12); // back to the size the text started with
    EXPECT_EQ(words[4].style.flags, TextStyle::kItalic | TextStyle::kUnderline);
    EXPECT_EQ(words[5].style.flags, 0);
    EXPECT_TRUE(words[6].shadow);
    EXPECT_EQ(words[6].shadowStyle.flags, 0);
    EXPECT_FALSE(words[7].shadow);
    EXPECT_EQ(words[8].style.points, 12); // size 0 keeps the size
    EXPECT_EQ(words[9].style.textColour, 0xFFFFFF);
    EXPECT_EQ(words[9].style.backgroundColour, 0x000000);
    // The line is as tall as its tallest word, here the 20-point b.
    EXPECT_GT(words[1].height, words[0].height);
    EXPECT_EQ(laid.Lines()[0].height, words[1].height);
}

TEST(LayoutTest, PicturesAreAddedOnceAndMissingOnesShow) {
    const std::string red = testing::WriteSolidClip("markup-red", 6, 4, 0xFF0000);
    const std::string blue = testing::WriteSolidClip("markup-blue", 9, 7, 0x0000FF);
    const TextStyle style = PlainStyle();
    // The names p and P clash, so the first picture added keeps the name. A file that is missing
    // or cannot be read still gets a named picture: red and 10 pixels wide.
    AScrollText laid(&style, 0, 0, 600, 200,
                     "<add_clip_p_" + red + "><add_clip_P_" + blue + ">" +
                         "<add_clip_gone_no/such.clp><add_jpeg_bad_no/such.jpg>"
                         "x <pic_up_P> <i><pic_center_nothing> <pic_down_gone>");
    ASSERT_NE(laid.NamedPicture("p"), nullptr);
    EXPECT_EQ(laid.NamedPicture("p")->Width(), 6); // the second "p" is ignored
    for (const char* name : {"gone", "bad"}) {
        const OBitmap* missing = laid.NamedPicture(name);
        ASSERT_NE(missing, nullptr) << name;
        EXPECT_EQ(missing->Width(), 10);
        EXPECT_EQ(missing->PixelAt(5, 5), 0xFF0000);
    }
    ASSERT_EQ(laid.Lines().size(), 1u);
    const auto& words = laid.Lines()[0].words;
    // Four words: x, the P picture, the unknown name as text, and the picture for the unreadable
    // "gone" file, which stays a picture word.
    ASSERT_EQ(words.size(), 4u);
    EXPECT_TRUE(words[1].isPicture);
    EXPECT_EQ(words[1].width, 6);
    EXPECT_FALSE(words[2].isPicture);
    // A name that was never added becomes a text word in the style in force, here italic from the
    // <i> before it.
    EXPECT_EQ(words[2].text, "NO_SUCH_PICTURE");
    EXPECT_EQ(words[2].style.flags, TextStyle::kItalic);
    EXPECT_EQ(words[2].width, WordWidth(words[2].style, "NO_SUCH_PICTURE"));
    EXPECT_TRUE(words[3].isPicture);
    EXPECT_EQ(words[3].place, kPictureDown);
}

TEST(LayoutTest, ATabAdvancesByFiveBlanks) {
    const TextStyle style = PlainStyle();
    const int blank = BlankWidth(style);
    // Each of the three tab spellings gives a tab word five blanks wide. The next word starts one
    // blank later, at six blanks, whether or not a blank follows the tag.
    for (const char* text : {"<tab>word", "\tword", "<TAB> word"}) {
        AScrollText laid(&style, 0, 0, 400, 100, text);
        const AScrollString& line = laid.Lines()[0];
        ASSERT_EQ(line.words.size(), 2u) << text;
        EXPECT_TRUE(line.words[0].isTab);
        EXPECT_EQ(line.words[0].width, 5 * blank);
        EXPECT_EQ(line.WordPositions(400)[1], 6 * blank) << text;
    }
}

TEST(LayoutTest, JustifiedLinesEndAtTheRightEdgeButTheLast) {
    const TextStyle style = PlainStyle();
    for (int width : {180, 233, 301}) {
        AScrollText laid(&style, 0, 0, width, 400,
                         std::string("<justify><tab>") + kLongText + "<br>" + kLongText);
        const auto& lines = laid.Lines();
        ASSERT_GT(lines.size(), 4u);
        int paragraphEnds = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line ends a paragraph when it is the last line, or when its last word is
            // "touches.", the final word of kLongText before the <br>.
            const bool last = i + 1 == lines.size() || Texts(lines[i]).back() == "touches.";
            paragraphEnds += last;
            EXPECT_LE(lines[i].usedWidth, width);
            if (last) {
                // A paragraph's last line keeps its natural width, and every other line is
                // stretched to end exactly at the box edge.
                EXPECT_EQ(RightEdge(lines[i], width), lines[i].usedWidth) << i;
            } else {
                EXPECT_EQ(RightEdge(lines[i], width), width) << width << " line " << i;
            }
        }
        EXPECT_EQ(paragraphEnds, 2);
        // The tab's indent is not stretched.
        EXPECT_EQ(lines[0].WordPositions(width)[1], 6 * BlankWidth(style));
    }
}

TEST(LayoutTest, RightAndCentredLinesAndLinesWiderThanTheBox) {
    const TextStyle style = PlainStyle();
    AScrollText right(&style, 0, 0, 200, 400, std::string("<right>") + kLongText);
    for (const AScrollString& line : right.Lines()) {
        EXPECT_EQ(RightEdge(line, 200), 200);
    }
    AScrollText centred(&style, 0, 0, 200, 400, std::string("<center>") + kLongText);
    for (const AScrollString& line : centred.Lines()) {
        const int left = line.WordPositions(200)[0];
        // For centred lines the left and right margins may differ by at most one pixel, which
        // leaves room for the odd pixel of an uneven split.
        EXPECT_LE(std::abs(left - (200 - RightEdge(line, 200))), 1);
    }
    // Without wrapping everything stays on one line, which starts at 0.
    AScrollText clipped(&style, 0, 0, 200, 400, std::string("<right_clip>") + kLongText);
    ASSERT_EQ(clipped.Lines().size(), 1u);
    EXPECT_GT(clipped.Lines()[0].usedWidth, 200);
    EXPECT_EQ(clipped.Lines()[0].WordPositions(200)[0], 0);
    // A word wider than the box stands alone, from 0.
    AScrollText wide(&style, 0, 0, 60, 400, "<right>a Pneumonoultramicroscopic b");
    // Three lines: a, the long word alone, then b. Even under right alignment the long word starts
    // at 0 instead of at a negative x.
    ASSERT_EQ(wide.Lines().size(), 3u);
    EXPECT_EQ(Texts(wide.Lines()[1]), std::vector<std::string>{"Pneumonoultramicroscopic"});
    EXPECT_EQ(wide.Lines()[1].WordPositions(60)[0], 0);
}

TEST(LayoutTest, TextFlowsBesideAPictureThatBeginsAParagraph) {
    const std::string tall = testing::WriteSolidClip("markup-tall", 40, 70, 0x0000FF);
    const TextStyle style = PlainStyle();
    AScrollText laid(&style, 0, 0, 300, 600,
                     "<add_clip_tall_" + tall + "><justify><pic_up_tall>" + kLongText + " " +
                         kLongText + "<br>Next paragraph.");
    const auto& lines = laid.Lines();
    ASSERT_TRUE(lines[0].hasHanging);
    int top = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Texts(lines[i]).front() == "Next") {
            next = i;
            break;
        }
        // Lines beside the 40-pixel-wide picture are indented by 45, its width plus 5, until their
        // summed heights reach its 70 pixels. Later lines, and the next paragraph, start at 0.
        EXPECT_EQ(lines[i].indent, top < 70 ? 45 : 0) << i;
        EXPECT_LE(RightEdge(lines[i], 300), 300);
        top += lines[i].height;
    }
    ASSERT_GT(next, 0u);
    EXPECT_EQ(lines[next].indent, 0);

    // A short paragraph is made as tall as its picture.
    AScrollText shortText(&style, 0, 0, 300, 600,
                          "<add_clip_tall_" + tall + "><pic_up_tall>Short.<br>Below.");
    ASSERT_EQ(shortText.Lines().size(), 2u);
    EXPECT_EQ(shortText.Lines()[0].height, 70);
    EXPECT_EQ(shortText.Lines()[1].indent, 0);
}

TEST(LayoutTest, PicturesInALineSetItsHeightAndTheTextsPlace) {
    const std::string tall = testing::WriteSolidClip("markup-tall", 40, 70, 0x0000FF);
    const TextStyle style = PlainStyle();
    for (int place : {kPictureUp, kPictureDown, kPictureCenter}) {
        static const char* kTags[] = {"pic_up_", "pic_down_", "pic_center_"};
        AScrollText laid(&style, 0, 0, 300, 200,
                         "<add_clip_tall_" + tall + ">Before <" + kTags[place] + "tall> after");
        const AScrollString& line = laid.Lines()[0];
        ASSERT_EQ(line.words.size(), 3u);
        EXPECT_EQ(line.height, 70);
        EXPECT_TRUE(line.pictureTaller);
        const int textTop = line.WordTop(line.words[0]);
        // The text's top for up, down and centre is 0, 70 minus the word's height, and half of
        // that. With a 16-pixel word that gives 0, 54 and 27. The picture itself sets the line
        // height, so it always sits at 0.
        const int expected[] = {0, 70 - line.words[0].height, (70 - line.words[0].height) / 2};
        EXPECT_EQ(textTop, expected[place]) << place;
        EXPECT_EQ(line.WordTop(line.words[1]), 0);
    }
}

TEST(LayoutTest, AnEmptyLineIsAsTallAsTheLetterW) {
    const TextStyle style = PlainStyle();
    AScrollText laid(&style, 0, 0, 300, 200, "one<br><br>two");
    ASSERT_EQ(laid.Lines().size(), 3u);
    // The empty line between the two <br> tags holds no words. Its height must equal the height of
    // "W" measured with the same style set through TextStyleScope.
    EXPECT_TRUE(laid.Lines()[1].words.empty());
    int width = 0, height = 0;
    TextStyleScope scope(style);
    OBitmap().TextExtent("W", width, height);
    EXPECT_EQ(laid.Lines()[1].height, height);
}

TEST(LayoutTest, AppendingContinuesAndReplacingStartsAgain) {
    const TextStyle style = PlainStyle();
    AScrollText laid(&style, 0, 0, 300, 200, "one <b>two");
    // Appending keeps the bold that was left open. Source shows each tag stored with blanks around
    // it and each piece of text ending in " \n".
    laid.SetText("three", kAlignRight, true);
    ASSERT_EQ(laid.Lines().size(), 2u);
    EXPECT_EQ(laid.Lines()[1].words[0].style.flags, TextStyle::kBold); // still bold
    EXPECT_EQ(laid.Lines()[1].align, kAlignRight);
    EXPECT_EQ(laid.Source(), "one  <b> two \nthree \n");
    // Replacing the text drops the earlier text and its open bold.
    laid.SetText("four", kAlignLeft, false);
    ASSERT_EQ(laid.Lines().size(), 1u);
    EXPECT_EQ(laid.Lines()[0].words[0].style.flags, 0);
    EXPECT_EQ(laid.Source(), "four \n");
}

// What the laid-out picture holds: see-through around the glyphs, a shadow
// below and right, an inverse word's box opaque with see-through letters.
TEST(LayoutTest, DrawnTextKeepsItsBackgroundSeeThrough) {
    TextStyle style = MakeTextStyle(0xFFFFFF, 0x000000, TextStyle::kBold, 20, "Arial");
    AScrollText laid(&style, 0, 0, 300, 90, "<sh>Shadow</sh><br><inverse>Inverse", kAlignLeft, true,
                     0x0000FF);
    const OBitmap& picture = laid.Picture();
    ASSERT_NE(picture.Mask(), nullptr);
    int white = 0, shadow = 0;
    const int lineHeight = laid.Lines()[0].height;
    for (int y = 0; y < lineHeight; ++y) {
        for (int x = 0; x < 300; ++x) {
            // A mask value of 0 means an opaque pixel and 255 a see-through one. Among opaque
            // pixels, white ones count as letters, and strongly blue ones with little red count as
            // the 0x0000FF shadow.
            const int m = picture.Mask()[y * 300 + x];
            if (m == 0) {
                white += picture.PixelAt(x, y) == 0xFFFFFF;
                const int colour = picture.PixelAt(x, y);
                shadow += (colour & 0xFF) > 0xC0 && (colour >> 16) < 0x40;
            }
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(shadow, 20);
    // The corner of the first line, and the right of both, are see-through.
    EXPECT_EQ(picture.Mask()[0], 255);
    EXPECT_EQ(picture.Mask()[5 * 300 + 290], 255);
    // The inverse word: its box opaque in the text colour, its letters cut out.
    const int inverseTop = lineHeight;
    int opaque = 0, cut = 0;
    for (int x = 0; x < laid.Lines()[1].words[0].width; ++x) {
        // This row lies 12 pixels into the second line, a height that crosses the inverse letters.
        const int m = picture.Mask()[(inverseTop + 12) * 300 + x];
        opaque += m == 0 && picture.PixelAt(x, inverseTop + 12) == 0xFFFFFF;
        cut += m == 255;
    }
    EXPECT_GT(opaque, 10);
    EXPECT_GT(cut, 5);
    testing::WriteShown(laid, 0x308040, "markup-shadow-inverse");
}

// A closed window object's text holds no pixels; opened again it shows
// exactly what it showed, scrolled as it was, and text set while it was
// closed is drawn when it comes back.
TEST(LayoutTest, ADroppedTextComesBackAsItWasDrawn) {
    TextStyle style = MakeTextStyle(0xFFFFFF, 0x000000, TextStyle::kBold, 16, "Arial");
    AScrollText laid(&style, 0, 0, 200, 60, "one<br>two<br>three<br>four<br>five", kAlignLeft);
    laid.DrawFromLine(2);
    auto snapshot = [&laid] {
        const OBitmap& picture = laid.Picture();
        return std::pair{picture.ToImage().pixels,
                         std::vector<std::uint8_t>(picture.Mask(), picture.Mask() + 200 * 60)};
    };
    const auto scrolled = snapshot();
    const std::size_t held = PixelSheet::LiveBytes();
    ASSERT_TRUE(laid.DropPixels());
    EXPECT_TRUE(laid.PixelsDropped());
    EXPECT_FALSE(laid.Picture().HasPixels());
    // Dropping the pixels frees exactly 200×60×3 bytes of PixelSheet memory, three for each pixel
    // of the 200×60 box.
    EXPECT_EQ(PixelSheet::LiveBytes() + 200 * 60 * 3, held);
    ASSERT_TRUE(laid.RestorePixels());
    EXPECT_EQ(snapshot(), scrolled);

    laid.DropPixels();
    // The text is set and scrolled while the pixels are dropped. After the restore, the picture
    // must match one built fresh from the same text.
    laid.SetText("other words", kAlignLeft);
    laid.DrawFromPixel(0);
    laid.RestorePixels();
    AScrollText fresh(&style, 0, 0, 200, 60, "other words", kAlignLeft);
    EXPECT_EQ(laid.Picture().ToImage().pixels, fresh.Picture().ToImage().pixels);
}

} // namespace
} // namespace pelloria
