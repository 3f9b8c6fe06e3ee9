#include "assets/ColourSafety.h"
#include "assets/ColourVision.h"
#include "engine/ClpFile.h"
#include "packnames/AssetNames.h"
#include "persist/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace pelloria::assets {
namespace {

namespace names = assetnames;

TEST(ColourVision, Ciede2000MatchesThePublishedPairs) {
    const struct {
        Lab first, second;
        double difference;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        // Hues on both sides of 0 degrees, and a grey against a colour.
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Ciede2000(c.first, c.second), c.difference, 1e-4)
            << c.first.l << " " << c.first.a << " " << c.first.b;
        EXPECT_NEAR(Ciede2000(c.second, c.first), c.difference, 1e-4);
    }
}

TEST(ColourVision, TheViewsKeepWhiteBlackAndGreys) {
    for (Vision vision : kVisions) {
        const Lab white = SeenLab({1, 1, 1}, vision);
        EXPECT_NEAR(white.l, 100, 0.2) << VisionName(vision);
        EXPECT_NEAR(SeenLab({0, 0, 0}, vision).l, 0, 1e-9) << VisionName(vision);
        EXPECT_LT(std::hypot(white.a, white.b), 1.5) << VisionName(vision);
    }
    // Red and green, far apart to full colour vision, come close without red or green cones.
    const LinearRgb red{SrgbToLinear(0xE8), SrgbToLinear(0x32), SrgbToLinear(0x2E)};
    const LinearRgb green{SrgbToLinear(0x35), SrgbToLinear(0xB5), SrgbToLinear(0x48)};
    const double normal = Ciede2000(SeenLab(red, Vision::kNormal), SeenLab(green, Vision::kNormal));
    for (Vision vision : {Vision::kProtanopia, Vision::kDeuteranopia}) {
        EXPECT_LT(Ciede2000(SeenLab(red, vision), SeenLab(green, vision)), normal / 2)
            << VisionName(vision);
    }
}

const std::vector<std::string> kNames = {"red",    "yellow", "green", "blue",
                                         "purple", "cyan",   "black"};

// The balls of the generated pack in one skin; the symbol skin is read
// against the classic one to find its symbols.
class PackBalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The colour-safe option over per-ball choices of every kind.
        Options safe;
        safe.skins = {names::kSkinMarble, names::kSkinJelly,   names::kSkinClassic, 9,
                      names::kSkinMarble, names::kSkinClassic, names::kSkinJelly};
        safe.colourSafe = true;
        for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
            const auto path =
                std::filesystem::path(PELLORIA_PACK_DIR) / FileName(names::kSkinFile, colour);
            ClpFile file;
            std::string error;
            ASSERT_TRUE(ReadClpFile(path, file, &error)) << path << ": " << error;
            ASSERT_EQ(file.images.size(), static_cast<std::size_t>(names::kSkinCount));
            classic_.push_back(ReadBallLook(file.images[names::kSkinClassic]));
            symbols_.push_back(
                ReadBallLook(file.images[names::kSkinSymbol], &file.images[names::kSkinClassic]));
            const auto shown = static_cast<std::size_t>(ShownSkin(safe, colour));
            ASSERT_LT(shown, file.images.size());
            colourSafe_.push_back(
                ReadBallLook(file.images[shown], &file.images[names::kSkinClassic]));
        }
    }
    static std::string FileName(const char* pattern, int number) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, number);
        return name;
    }
    static std::vector<BallLook> classic_, symbols_, colourSafe_;
};

std::vector<BallLook> PackBalls::classic_, PackBalls::symbols_, PackBalls::colourSafe_;

int PairsToldApart(const std::vector<BallPair>& pairs) {
    return static_cast<int>(
        std::count_if(pairs.begin(), pairs.end(), [](const BallPair& p) { return p.TellApart(); }));
}

TEST_F(PackBalls, TheSymbolSetTellsEveryPairApartInEveryView) {
    const std::vector<BallPair> pairs = CompareBalls(symbols_);
    ASSERT_EQ(pairs.size(), kVisions.size() * 21);
    for (const BallPair& pair : pairs) {
        EXPECT_TRUE(pair.TellApart())
            << kNames[pair.first] << "/" << kNames[pair.second] << " in " << VisionName(pair.vision)
            << ": " << pair.difference << ", symbols overlap " << pair.overlap;
        // No two colours share a shape, whatever their hues.
        EXPECT_LT(pair.overlap, kSameShape) << kNames[pair.first] << "/" << kNames[pair.second];
    }
    const auto closest = std::max_element(pairs.begin(), pairs.end(),
                                          [](auto& a, auto& b) { return a.overlap < b.overlap; });
    std::printf("The symbol set (symbols overlap at most %.2f, %s/%s):\n%s", closest->overlap,
                kNames[closest->first].c_str(), kNames[closest->second].c_str(),
                DescribePairs(pairs, kNames).c_str());
    std::printf("The classic (default) set:\n%s",
                DescribePairs(CompareBalls(classic_), kNames).c_str());
}

// The balls the game draws with "colour-safe balls" on, whatever each
// colour's own choice: every pair is told apart in every view, by colour or
// by a symbol of its own.
TEST_F(PackBalls, TheColourSafeOptionTellsEveryPairApartInEveryView) {
    const std::vector<BallPair> pairs = CompareBalls(colourSafe_);
    ASSERT_EQ(pairs.size(), kVisions.size() * 21);
    for (const BallPair& pair : pairs) {
        EXPECT_TRUE(pair.TellApart())
            << kNames[pair.first] << "/" << kNames[pair.second] << " in " << VisionName(pair.vision)
            << ": " << pair.difference << ", symbols overlap " << pair.overlap;
    }
    for (const BallLook& ball : colourSafe_) {
        EXPECT_FALSE(ball.symbol.empty()) << "a colour-safe ball without its symbol";
    }
    std::printf("The colour-safe option's balls:\n%s", DescribePairs(pairs, kNames).c_str());
}

TEST_F(PackBalls, EverySymbolIsThereAndTheClassicBallsHaveNone) {
    for (std::size_t colour = 0; colour < symbols_.size(); ++colour) {
        const auto area =
            std::count(symbols_[colour].symbol.begin(), symbols_[colour].symbol.end(), true);
        EXPECT_GT(area, 30) << kNames[colour];
        EXPECT_DOUBLE_EQ(ShapeOverlap(symbols_[colour], symbols_[colour]), 1.0);
    }
    EXPECT_TRUE(classic_[0].symbol.empty());
}

TEST_F(PackBalls, TwoBallsMadeAlikeFailTheCheck) {
    // Green drawn as red: same hue and same heart, in every view.
    std::vector<BallLook> planted = symbols_;
    planted[2] = planted[0];
    std::vector<BallPair> pairs = CompareBalls(planted);
    for (const BallPair& pair : pairs) {
        EXPECT_EQ(pair.TellApart(), !(pair.first == 0 && pair.second == 2))
            << VisionName(pair.vision);
    }

    // A hue a touch off red, still with red's heart: too close in every view.
    BallLook nearRed = symbols_[0];
    for (LinearRgb& pixel : nearRed.body) {
        pixel.g = std::min(1.0, pixel.g * 1.15 + 0.004);
    }
    planted = symbols_;
    planted[4] = nearRed;
    pairs = CompareBalls(planted);
    EXPECT_EQ(PairsToldApart(pairs), static_cast<int>(pairs.size() - kVisions.size()));

    // The same hue with a symbol of its own is still told apart; the same
    // symbol (here moved by two pixels) on a hue far off is told apart where
    // the hues differ enough.
    BallLook ownSymbol = symbols_[0];
    ownSymbol.symbol = symbols_[4].symbol;
    planted = symbols_;
    planted[4] = ownSymbol;
    EXPECT_EQ(PairsToldApart(CompareBalls(planted)), static_cast<int>(pairs.size()));

    BallLook movedHeart = symbols_[3];
    movedHeart.symbol.assign(movedHeart.symbol.size(), false);
    const int w = movedHeart.width;
    for (int at = 0; at + 2 * w + 2 < static_cast<int>(movedHeart.symbol.size()); ++at) {
        movedHeart.symbol[at + 2 * w + 2] = symbols_[0].symbol[at];
    }
    EXPECT_GT(ShapeOverlap(movedHeart, symbols_[0]), 0.95);
}

} // namespace
} // namespace pelloria::assets
