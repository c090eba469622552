/*
 * Tests TileRects, which splits an area into one rectangle per window. With horizontal true, up to
 * three windows stack as full-width rows, and five windows form two columns with the extra window
 * in the later column. With horizontal false, windows sit side by side, and four make a 2×2 grid.
 * Sizes are divided with integer arithmetic, and the last band takes the remainder. A count of 0
 * gives no rectangles.
 */
#include "mdi_tiling.h"

#include <gtest/gtest.h>

namespace {

TEST(TileRects, BandsOfWindows) {
    const QRect area(0, 0, 600, 400);
    struct Case {
        int count;
        bool horizontal;
        std::vector<QRect> expected;
    };
    // For three rows in 400 pixels: 400/3 = 133, so the rows start at 0, 133 and 266, and the last
    // row is 400 − 266 = 134 high.
    const Case cases[] = {
        {1, true, {QRect(0, 0, 600, 400)}},
        {2, true, {QRect(0, 0, 600, 200), QRect(0, 200, 600, 200)}},
        {2, false, {QRect(0, 0, 300, 400), QRect(300, 0, 300, 400)}},
        {3, true, {QRect(0, 0, 600, 133), QRect(0, 133, 600, 133), QRect(0, 266, 600, 134)}},
        {4,
         false,
         {QRect(0, 0, 300, 200), QRect(300, 0, 300, 200), QRect(0, 200, 300, 200), QRect(300, 200, 300, 200)}},
        // Five in two columns: the later column takes the extra window.
        {5,
         true,
         {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200), QRect(300, 0, 300, 133), QRect(300, 133, 300, 133),
          QRect(300, 266, 300, 134)}},
        {0, true, {}},
    };
    // The count is streamed so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(TileRects(area, c.count, c.horizontal), c.expected) << c.count;
}

}  // namespace
