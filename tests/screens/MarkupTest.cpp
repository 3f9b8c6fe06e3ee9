/*
 * Checks the markup helpers: PrepareMarkup spaces tags, tabs and line breaks into words of their
 * own, SplitMarkup cuts the prepared text into paragraphs of words, and ParseTag reads one word as
 * a tag. Each test runs a table of cases and names the input in every failure.
 */
#include "screens/MarkupText.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// Empty and blank inputs come back unchanged, with no closing newline; the others end in " \n",
// and "\r\n" loses its carriage return.
TEST(MarkupTest, PreparingSpacesTagsAndTabsIntoWordsOfTheirOwn) {
    const struct {
        const char* text;
        const char* prepared;
    } cases[] = {
        {"X<b>Y</b>Z", "X <b> Y </b> Z \n"},
        {"one<BR>two", "one \ntwo \n"},
        {"a<Tab>b", "a \t b \n"},
        {"a\tb", "a \t b \n"},
        {"a<br", "a <br \n"}, // an unfinished tag is only spaced
        {"1 > 0", "1 >  0 \n"},
        {"", ""},
        {" ", " "},
        {"a\r\nb", "a\nb \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrepareMarkup(c.text), c.prepared) << c.text;
    }
}

TEST(MarkupTest, SplittingMakesParagraphsOfWordsWithoutEmptyOnes) {
    // Two <br> in a row give three paragraphs, the middle one empty; leading and repeated spaces
    // add no empty words.
    const auto paragraphs = SplitMarkup(PrepareMarkup("  Hello   <i>world<br><br>again"));
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0], (std::vector<std::string>{"Hello", "<i>", "world"}));
    EXPECT_TRUE(paragraphs[1].empty());
    EXPECT_EQ(paragraphs[2], (std::vector<std::string>{"again"}));
}

TEST(MarkupTest, TagsAreReadWithoutRegardToCase) {
    // Value holds the size, alignment or picture placement, by kind; name and path stay empty
    // where the kind has none.
    const struct {
        const char* word;
        MarkupTag::Kind kind;
        int value;
        const char* name;
        const char* path;
    } cases[] = {
        {"<b>", MarkupTag::kBold, 0, "", ""},
        {"<B>", MarkupTag::kBold, 0, "", ""},
        {"</I>", MarkupTag::kItalicOff, 0, "", ""},
        {"<Normal>", MarkupTag::kNormal, 0, "", ""},
        {"<SH>", MarkupTag::kShadow, 0, "", ""},
        {"<FONT_SIZE_20>", MarkupTag::kFontSize, 20, "", ""},
        {"<font_size_0>", MarkupTag::kFontSize, 0, "", ""},
        {"</Font_Size>", MarkupTag::kFontSizeOff, 0, "", ""},
        {"<Right_Clip>", MarkupTag::kAlign, kAlignRightClip, "", ""},
        {"<justify>", MarkupTag::kAlign, kAlignJustify, "", ""},
        {"<Pic_Center_Ball>", MarkupTag::kPicture, kPictureCenter, "ball", ""},
        {"<pic_down_b>", MarkupTag::kPicture, kPictureDown, "b", ""},
        {"<ADD_CLIP_Ball_clp/skins/0.clp>", MarkupTag::kAddClip, 0, "ball", "clp/skins/0.clp"},
        {"<add_jpeg_me_PHOTO/Me_1.JPG>", MarkupTag::kAddJpeg, 0, "me", "PHOTO/Me_1.JPG"},
        // Not tags: laid out as the text they are.
        {"<font_size_big>", MarkupTag::kNotATag, 0, "", ""},
        {"<add_clip_nopath>", MarkupTag::kNotATag, 0, "", ""},
        {"<pic_up_>", MarkupTag::kNotATag, 0, "", ""},
        {"<blink>", MarkupTag::kNotATag, 0, "", ""},
        {"<>", MarkupTag::kNotATag, 0, "", ""},
        {"b", MarkupTag::kNotATag, 0, "", ""},
    };
    // Names come back lower-case while paths keep their case; an unknown tag, or one missing its
    // number, name or path, is kNotATag with zero value and empty name and path.
    for (const auto& c : cases) {
        const MarkupTag tag = ParseTag(c.word);
        EXPECT_EQ(tag.kind, c.kind) << c.word;
        EXPECT_EQ(tag.value, c.value) << c.word;
        EXPECT_EQ(tag.name, c.name) << c.word;
        EXPECT_EQ(tag.path, c.path) << c.word;
    }
}

} // namespace
} // namespace pelloria
