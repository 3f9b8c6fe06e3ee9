/*
 * Tests ConfigTree, which stores value text under dotted keys. The setters store integers, strings
 * and integer lists as text. Serialize writes the keys as nested brace sections in bytewise order,
 * Parse reads that text back, and the getters convert stored text or return a default, setting
 * missing after each lookup. The cases cover accepted and failing texts, integer conversion,
 * string escapes, and the limits on depth, key length and entry count that Parse and the setters
 * share.
 */
#include "persist/ConfigTree.h"

#include <gtest/gtest.h>

#include <climits>

namespace pelloria {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies the entries in the order Entries iterates, so comparisons also check the order.
Entries EntriesOf(const ConfigTree& tree) { return {tree.Entries().begin(), tree.Entries().end()}; }

// Each dotted component opens a section indented one tab deeper, and integer lists are written in
// brackets, separated by spaces.
TEST(ConfigTreeSerialize, WritesNestedSectionsExactly) {
    ConfigTree tree;
    tree.SetIntArray("Game.CurrGame.NewGameNeeded", {0});
    tree.SetIntArray("Game.CurrGame.Skins", {0, 0, 0, 0, 0, 0, 0});
    tree.SetInt("Game.Options.AutoSave", 0);
    tree.SetInt("Game.Options.DirectSound", 1);
    tree.SetInt("Game.Options.FastSpeed", 0);
    EXPECT_EQ(tree.Serialize(), "Game = {\n"
                                "\tCurrGame = {\n"
                                "\t\tNewGameNeeded=[0]\n"
                                "\t\tSkins=[0 0 0 0 0 0 0]\n"
                                "\t}\n"
                                "\tOptions = {\n"
                                "\t\tAutoSave=0\n"
                                "\t\tDirectSound=1\n"
                                "\t\tFastSpeed=0\n"
                                "\t}\n"
                                "}\n");
}

TEST(ConfigTreeSerialize, TopLevelKeysAndSharedSections) {
    ConfigTree tree;
    tree.SetInt("Zed", 5);
    tree.SetInt("a.b.c.x", 1);
    tree.SetInt("a.b.d.y", 2);
    tree.SetInt("a.e", 3);
    tree.SetString("A", "hi");
    // "A" < "Zed" < "a..." bytewise: capitals first.
    EXPECT_EQ(tree.Serialize(), "A=\"hi\"\n"
                                "Zed=5\n"
                                "a = {\n"
                                "\tb = {\n"
                                "\t\tc = {\n"
                                "\t\t\tx=1\n"
                                "\t\t}\n"
                                "\t\td = {\n"
                                "\t\t\ty=2\n"
                                "\t\t}\n"
                                "\t}\n"
                                "\te=3\n"
                                "}\n");
    // Setting values never counts as a missing lookup.
    EXPECT_EQ(tree.missing, 0);
    EXPECT_EQ(ConfigTree().Serialize(), "");
}

TEST(ConfigTreeParse, ReadsWhatSerializeWritesByteForByte) {
    const std::string text = "a = {\n\tb=1\n}\n";
    ConfigTree tree;
    // Parse returns 0 when the whole text is read.
    ASSERT_EQ(tree.Parse(text), 0);
    EXPECT_EQ(EntriesOf(tree), (Entries{{"a.b", "1"}}));
    EXPECT_EQ(tree.Serialize(), text);

    ConfigTree full;
    // The name holds quotes and backslashes, which must be escaped in the written text and
    // restored when read.
    full.SetString("Game.Players.Name", "Anna \"A\" \\o/");
    full.SetIntArray("Game.Scores.Empty", {});
    full.SetInt("Game.Options.Level", -3);
    full.SetInt("Top", 7);
    const std::string written = full.Serialize();
    ConfigTree again;
    ASSERT_EQ(again.Parse(written), 0);
    EXPECT_EQ(EntriesOf(again), EntriesOf(full));
    EXPECT_EQ(again.Serialize(), written);
}

TEST(ConfigTreeParse, AcceptedTexts) {
    struct Case {
        const char* name;
        std::string text;
        Entries entries;
    };
    // Values are stored as raw text: strings keep their quotes and lists their brackets. A string,
    // list or group left open at the end of the text gets its closer. Reading stops at a NUL, a
    // repeated key keeps its last value, and keys are case-sensitive.
    const Case cases[] = {
        {"comments between entries and after an opening",
         "a = { // the section\n\tb=1\n// a note\n\tc=2\n}\n",
         {{"a.b", "1"}, {"a.c", "2"}}},
        {"whitespace around the equals sign", "k \t=  \"v w\"\n", {{"k", "\"v w\""}}},
        {"plain value stops at a brace", "a={b=1}\n", {{"a.b", "1"}}},
        {"text ends with sections open", "a = {\n\tb = {\n\t\tc=1\n", {{"a.b.c", "1"}}},
        {"plain value at the very end", "k=12", {{"k", "12"}}},
        {"unclosed list and string get their closer", "a=[1 2", {{"a", "[1 2]"}}},
        {"unclosed string", "s=\"abc", {{"s", "\"abc\""}}},
        {"escaped backslash ends the string",
         "s=\"x\\\\\" t=1\n",
         {{"s", "\"x\\\\\""}, {"t", "1"}}},
        {"escaped quote does not", "s=\"a\\\"b\"\n", {{"s", "\"a\\\"b\""}}},
        {"backslash then escaped quote", "s=\"\\\\\\\"\"\n", {{"s", "\"\\\\\\\"\""}}},
        {"bracket group",
         "g = { [1 2] junk // c ]\n [3] }\nn=1\n",
         {{"g", "{[1 2][3]}"}, {"n", "1"}}},
        {"text stops at the first NUL", std::string("a=1\n\0b=2\n", 9), {{"a", "1"}}},
        {"later value replaces earlier", "a=1\na=2\n", {{"a", "2"}}},
        {"keys differ by case", "Key=1\nkey=2\n", {{"Key", "1"}, {"key", "2"}}},
        {"only whitespace and comments", " \n// nothing\n\t", {}},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        // Set to 1 first, so the check proves that a successful Parse resets it.
        tree.missing = 1;
        EXPECT_EQ(tree.Parse(c.text), 0) << c.name;
        EXPECT_EQ(tree.missing, 0) << c.name;
        EXPECT_EQ(EntriesOf(tree), c.entries) << c.name;
    }
}

TEST(ConfigTreeParse, FailuresKeepTheEntriesReadBeforeThem) {
    struct Case {
        const char* name;
        std::string text;
        Entries kept;
    };
    const Case cases[] = {
        {"closing brace at the outermost level", "a=1\n}\nb=2\n", {{"a", "1"}}},
        {"token without equals sign", "a=1\nb 2\n", {{"a", "1"}}},
        {"text ends after a token", "a=1\nb", {{"a", "1"}}},
        {"closing brace without line end", "s = {\n\tx=1\n}", {{"s.x", "1"}}},
        {"value missing at the end", "a=1\nb=", {{"a", "1"}}},
        {"value missing after whitespace", "a=1\nb= \n", {{"a", "1"}}},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        tree.SetInt("old", 1); // a parse always starts from an empty tree
        // On failure, Parse returns 1, sets missing and keeps the entries read before the error.
        EXPECT_EQ(tree.Parse(c.text), 1) << c.name;
        EXPECT_EQ(tree.missing, 1) << c.name;
        EXPECT_EQ(EntriesOf(tree), c.kept) << c.name;
    }
}

TEST(ConfigTreeGet, IntegersFromStoredText) {
    // Reading is C-like: only a lowercase 0x prefix reads as hex, so "0X1F" stops after its 0.
    // Leading digits are read up to the first non-digit, leading spaces and a plus sign are
    // allowed, and quoted or bracketed text gives 0. Hex wraps, so 0xffffffff gives -1, while
    // decimal values out of range clamp to INT_MAX or INT_MIN.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0x1F", 31},
        {"0X1F", 0},
        {"12abc", 12},
        {"-5", -5},
        {"\"7\"", 0},
        {"[3]", 0},
        {"  +42", 42},
        {"0xffffffff", -1},
        {"0x", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (auto [stored, expected] : cases) {
        EXPECT_EQ(StoredTextToInt(stored), expected) << stored;
    }
    ConfigTree tree;
    ASSERT_EQ(tree.Parse("Game = {\n\tColour=0x00FF00\n}\n"), 0);
    // GetInt applies the same conversion, so a hex colour inside a section reads as its value.
    EXPECT_EQ(tree.GetInt("Game.Colour", -1), 0x00FF00);
}

// missing reflects only the latest lookup. An unknown key (the lookup is case-sensitive) sets it
// to 1, and finding "list" clears it even though the list is empty.
TEST(ConfigTreeGet, MissingTracksTheLastLookup) {
    ConfigTree tree;
    tree.SetInt("Game.Options.Level", 0);
    EXPECT_EQ(tree.GetInt("Game.Options.Level", 3), 0);
    EXPECT_EQ(tree.missing, 0);
    EXPECT_EQ(tree.GetInt("Game.Options.level", 3), 3);
    EXPECT_EQ(tree.missing, 1);
    EXPECT_EQ(tree.GetString("nope", "dflt"), "dflt");
    EXPECT_EQ(tree.missing, 1);
    EXPECT_TRUE(tree.GetIntArray("nope").empty());
    EXPECT_EQ(tree.missing, 1);
    tree.SetIntArray("list", {});
    EXPECT_TRUE(tree.GetIntArray("list").empty());
    EXPECT_EQ(tree.missing, 0);
}

TEST(ConfigTreeGet, StringsSurviveTheFileFormat) {
    // These are 17 bytes, including a NUL in the middle, so the length constructor is needed to
    // keep the bytes after it.
    const std::string awkward = std::string("q\"b\\t\tn\nz\0r\r end\\", 17);
    ConfigTree tree;
    tree.SetString("Game.Name", awkward);
    // Quote, backslash, tab, newline and NUL are stored as backslash escapes, while the carriage
    // return is stored as is.
    EXPECT_EQ(tree.Entries().at("Game.Name"), "\"q\\\"b\\\\t\\tn\\nz\\0r\r end\\\\\"");
    ConfigTree back;
    ASSERT_EQ(back.Parse(tree.Serialize()), 0);
    EXPECT_EQ(back.GetString("Game.Name", ""), awkward);

    // Unknown escapes keep their backslash; the next character reads normally.
    ASSERT_EQ(back.Parse("s=\"a\\qb\\\\\"\nt=x\nu=\"\"\n"), 0);
    EXPECT_EQ(back.GetString("s", ""), "a\\qb\\");
    EXPECT_EQ(back.GetString("t", "?"), ""); // too short to hold quotes
    EXPECT_EQ(back.GetString("u", "?"), "");
}

TEST(ConfigTreeGet, IntegerLists) {
    ConfigTree tree;
    // A list keeps negative values and INT_MAX.
    tree.SetIntArray("a", {3, -1, 0, 2147483647});
    EXPECT_EQ(tree.Entries().at("a"), "[3 -1 0 2147483647]");
    EXPECT_EQ(tree.GetIntArray("a"), (std::vector<std::int32_t>{3, -1, 0, 2147483647}));
    ASSERT_EQ(tree.Parse("b=[  4   5 x 6 ]\nc=[]\nd=7\n"), 0);
    // Extra spaces are skipped, and the non-number x reads as 0, as StoredTextToInt reads it.
    EXPECT_EQ(tree.GetIntArray("b"), (std::vector<std::int32_t>{4, 5, 0, 6}));
    EXPECT_TRUE(tree.GetIntArray("c").empty());
    EXPECT_EQ(tree.missing, 0);
    EXPECT_TRUE(tree.GetIntArray("d").empty()); // "7" without brackets
    // The separator given to SetIntArray must be given again to GetIntArray.
    tree.SetIntArray("e", {1, 2}, ',');
    EXPECT_EQ(tree.Entries().at("e"), "[1,2]");
    EXPECT_EQ(tree.GetIntArray("e", ','), (std::vector<std::int32_t>{1, 2}));
}

// A dotted key of `dots` + 1 one-letter components.
std::string DeepKey(std::size_t dots) {
    std::string key = "k";
    for (std::size_t i = 0; i < dots; ++i) {
        key += ".k";
    }
    return key;
}

// Opens depth sections named s, without closing them, and then appends the leaf.
std::string Nested(std::size_t depth, const std::string& leaf) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "s = {\n";
    }
    return text + leaf;
}

// Each row gives a text exactly at a limit, which must parse, and one just past it, which must
// fail. Nested(kMaxConfigDepth) plus x gives a key with kMaxConfigDepth dots, as does "s" plus
// DeepKey(kMaxConfigDepth - 1) with x inside, so the limit is kMaxConfigDepth dots in a full key.
// The entries row cuts the last of kMaxConfigEntries + 1 lines.
TEST(ConfigTreeBounds, ParseRefusesTextsBeyondDepthKeyLengthAndEntryCount) {
    std::string manyEntries;
    for (std::size_t i = 0; i <= kMaxConfigEntries; ++i) {
        manyEntries += "e" + std::to_string(i) + "=1\n";
    }
    const struct {
        const char* name;
        std::string atBound, beyond;
    } cases[] = {
        {"sections", Nested(kMaxConfigDepth, "x=1\n"), Nested(kMaxConfigDepth + 1, "x=1\n")},
        {"dots in a section name", "s" + DeepKey(kMaxConfigDepth - 1) + " = {\nx=1\n",
         "s" + DeepKey(kMaxConfigDepth) + " = {\nx=1\n"},
        {"dots in a token", DeepKey(kMaxConfigDepth) + "=1\n",
         DeepKey(kMaxConfigDepth + 1) + "=1\n"},
        {"key length", std::string(kMaxConfigKeyBytes, 'k') + "=1\n",
         std::string(kMaxConfigKeyBytes + 1, 'k') + "=1\n"},
        {"entries", manyEntries.substr(0, manyEntries.rfind("e")), manyEntries},
    };
    for (const auto& c : cases) {
        ConfigTree tree;
        EXPECT_EQ(tree.Parse(c.atBound), 0) << c.name;
        EXPECT_EQ(tree.Parse(c.beyond), 1) << c.name;
        // Even a refused text never leaves more entries than the limit.
        EXPECT_LE(tree.Entries().size(), kMaxConfigEntries) << c.name;
    }
    // A megabyte of openings costs no more than its size.
    ConfigTree tree;
    // The 200000 openings of 6 bytes each are too deep for x=1, so Parse fails and keeps nothing.
    EXPECT_EQ(tree.Parse(Nested(200000, "x=1\n")), 1);
    EXPECT_TRUE(tree.Entries().empty());
}

TEST(ConfigTreeBounds, SetRefusesWhatParseWouldRefuseAndSerializeStaysLinear) {
    ConfigTree tree;
    // A key with exactly kMaxConfigDepth dots is accepted, and one dot more is refused below.
    EXPECT_TRUE(tree.SetInt(DeepKey(kMaxConfigDepth), 1));
    EXPECT_TRUE(tree.SetString(std::string(kMaxConfigKeyBytes, 'a'), "v"));
    // Besides the length and depth limits, the setters refuse an empty key, an empty component, a
    // leading or trailing dot, and a key holding a space, '=', '}' or "//".
    for (const std::string& key :
         {DeepKey(kMaxConfigDepth + 1), std::string(kMaxConfigKeyBytes + 1, 'a'), std::string(),
          std::string("a..b"), std::string(".a"), std::string("a."), std::string("a b"),
          std::string("a=b"), std::string("a}"), std::string("a.//b")}) {
        EXPECT_FALSE(tree.SetInt(key, 1)) << key;
        EXPECT_FALSE(tree.Entries().contains(key)) << key;
    }
    for (std::size_t i = tree.Entries().size(); i < kMaxConfigEntries; ++i) {
        // The number prefix makes the first component of each key differ, so each entry gets its
        // own chain of sections at the deepest level.
        ASSERT_TRUE(tree.SetIntArray(std::to_string(i) + DeepKey(kMaxConfigDepth), {1, 2}));
    }
    // At the limit a new key is refused, while an existing key can still change. Erasing one key
    // frees a slot.
    EXPECT_FALSE(tree.SetInt("one.more", 1));
    EXPECT_TRUE(tree.SetInt(DeepKey(kMaxConfigDepth), 5)) << "a key already there can change";
    tree.Erase(DeepKey(kMaxConfigDepth));
    EXPECT_TRUE(tree.SetInt("one.more", 1));

    // Every entry at the deepest level, each in sections of its own.
    const std::string text = tree.Serialize();
    std::size_t stored = 0;
    for (const auto& [key, value] : tree.Entries()) {
        stored += key.size() + value.size();
    }
    // The text must stay under 20 times the bytes of all keys and values, even with every entry in
    // its own deepest chain of sections.
    EXPECT_LT(text.size(), 20 * stored);
    ConfigTree back;
    ASSERT_EQ(back.Parse(text), 0);
    // The text that was written must parse back to exactly the same entries.
    EXPECT_EQ(back.Entries(), tree.Entries());
}

} // namespace
} // namespace pelloria
