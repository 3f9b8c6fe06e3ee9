/*
 * Checks how ChangedArea merges what it is given: one test adds each case's rectangles in order
 * and compares the list kept, and another goes past the rectangle limit and then clears the area.
 */
#include "engine/ChangedArea.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

TEST(ChangedArea, KeepsApartWhatIsApartAndJoinsWhatNearlyTouches) {
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        std::vector<PixelRect> kept;
    };
    // Rectangles read as left, top, right, bottom. {0,0,10,10} and {18,0,30,10} leave a gap of 18
    // - 10 = 8 and are joined, while a gap of 9 keeps them apart. Zero-width and inverted
    // rectangles are dropped.
    const Case cases[] = {
        {"far apart",
         {{0, 0, 10, 10}, {100, 100, 110, 110}},
         {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {"a gap of 8", {{0, 0, 10, 10}, {18, 0, 30, 10}}, {{0, 0, 30, 10}}},
        {"a gap of 9", {{0, 0, 10, 10}, {19, 0, 30, 10}}, {{0, 0, 10, 10}, {19, 0, 30, 10}}},
        // The third joins both others once it has grown to reach them.
        {"a bridge", {{0, 0, 10, 10}, {40, 0, 50, 10}, {12, 0, 38, 10}}, {{0, 0, 50, 10}}},
        {"empty ones", {{5, 5, 5, 20}, {0, 0, 10, 10}, {3, 9, 9, 3}}, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedArea area;
        for (const PixelRect& rect : c.added) {
            area.Add(rect);
        }
        EXPECT_EQ(area.Rectangles(), c.kept);
    }
}

TEST(ChangedArea, TooManyBecomeOneBoxAroundAll) {
    ChangedArea area;
    // This adds one box more than kMostRectangles allows. The boxes are 2 x 2, 20 apart and
    // alternate between y 0 and y 300, so no two are near enough to join. For example, i = 1 gives
    // {20, 300, 22, 302}.
    for (int i = 0; i <= static_cast<int>(ChangedArea::kMostRectangles); ++i) {
        area.Add(PixelRect{i * 20, (i % 2) * 300, i * 20 + 2, (i % 2) * 300 + 2});
    }
    // The last box starts at kMostRectangles * 20, so the single box around all of them ends 2
    // further right and at 302 down.
    const int last = static_cast<int>(ChangedArea::kMostRectangles) * 20;
    EXPECT_EQ(area.Rectangles(), (std::vector<PixelRect>{{0, 0, last + 2, 302}}));
    area.Clear();
    EXPECT_TRUE(area.IsEmpty());
}

} // namespace
} // namespace pelloria
