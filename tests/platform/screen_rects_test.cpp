// Changed rectangles merged: strips side by side and much-overlapping rectangles become one, far
// apart ones stay apart; and on random sets the result still covers every pixel, counts no more
// pixels than the rectangles did together, and leaves no pair it could still merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "platform/screen_rects.h"

namespace dh {
namespace {

// Sums in 64 bits so that one rectangle's w * h cannot overflow int32.
int64_t RectsArea(const std::vector<ScreenRect>& rects) {
    int64_t sum = 0;
    for (const ScreenRect& r : rects)
        sum += int64_t{r.w} * r.h;
    return sum;
}

// Half-open, so the right and bottom edges lie outside.
bool RectHolds(const ScreenRect& r, int32_t x, int32_t y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

TEST(ScreenRectsMerge, KnownSets) {
    struct Case {
        const char* what;
        std::vector<ScreenRect> in;
        std::vector<ScreenRect> out;  // in any order
    };
    // The card's two places span x 100 to 200 and y 100 to 236, an area of 13600, no more than the
    // 23760 they hold together, so they merge; the corner case's 20 by 20 box is 400, above its
    // 200, so those two stay apart.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one", {{5, 6, 7, 8}}, {{5, 6, 7, 8}}},
        {"strips side by side", {{10, 0, 2, 30}, {12, 0, 5, 30}, {17, 0, 1, 30}}, {{10, 0, 8, 30}}},
        {"strips one above the other", {{0, 10, 40, 3}, {0, 13, 40, 9}}, {{0, 10, 40, 12}}},
        {"strips out of order", {{20, 0, 5, 4}, {0, 0, 10, 4}, {10, 0, 10, 4}}, {{0, 0, 25, 4}}},
        {"a card's old and new place",
         {{100, 100, 90, 132}, {110, 104, 90, 132}},
         {{100, 100, 100, 136}}},
        {"one inside the other", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
        {"far apart", {{0, 0, 10, 10}, {500, 400, 10, 10}}, {{0, 0, 10, 10}, {500, 400, 10, 10}}},
        {"a corner of a gap",
         {{0, 0, 10, 10}, {10, 10, 10, 10}},
         {{0, 0, 10, 10}, {10, 10, 10, 10}}},
        // The first two join; the strip around them then joins too.
        {"a merge that makes the next",
         {{0, 0, 10, 5}, {0, 5, 10, 5}, {10, 0, 4, 10}},
         {{0, 0, 14, 10}}},
    };
    // Both lists are sorted by a total order on all four fields, since the expected lists fix no
    // order.
    for (const Case& c : cases) {
        std::vector<ScreenRect> rects = c.in;
        ScreenRectsMerge(rects);
        std::vector<ScreenRect> want = c.out;
        const auto order = [](const ScreenRect& a, const ScreenRect& b) {
            return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
        };
        std::sort(rects.begin(), rects.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(rects, want) << c.what;
    }
}

TEST(ScreenRectsMerge, RandomSetsStayCoveredAndNoLarger) {
    // A fixed seed makes every round repeat exactly; counts run from 1 to 60, positions from 0 to
    // 47 and 0 to 39, and sizes from 1 to 12.
    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        const int count = static_cast<int>(random() % 60) + 1;
        // Small rectangles on a small field, so that they touch and overlap often.
        std::vector<ScreenRect> in;
        for (int i = 0; i < count; ++i) {
            in.push_back({static_cast<int32_t>(random() % 48), static_cast<int32_t>(random() % 40),
                          static_cast<int32_t>(random() % 12 + 1),
                          static_cast<int32_t>(random() % 12 + 1)});
        }
        std::vector<ScreenRect> out = in;
        ScreenRectsMerge(out);
        // The merged set may cover pixels the input did not, but its summed area, overlaps counted
        // again, must not exceed the input's.
        ASSERT_LE(RectsArea(out), RectsArea(in)) << "round " << round;
        ASSERT_LE(out.size(), in.size());
        // Every pixel of every input rectangle must fall inside some output rectangle.
        for (const ScreenRect& r : in) {
            for (int32_t y = r.y; y < r.y + r.h; ++y) {
                for (int32_t x = r.x; x < r.x + r.w; ++x) {
                    ASSERT_TRUE(
                        std::any_of(out.begin(), out.end(),
                                    [&](const ScreenRect& o) { return RectHolds(o, x, y); }))
                        << "round " << round << ": pixel " << x << "," << y << " lost";
                }
            }
        }
        // A pair whose bounding box is no larger than their two areas together could still merge,
        // so every pair left must have a strictly larger box.
        for (size_t i = 0; i < out.size(); ++i) {
            for (size_t j = i + 1; j < out.size(); ++j) {
                const ScreenRect& a = out[i];
                const ScreenRect& b = out[j];
                const int64_t w = std::max(a.x + a.w, b.x + b.w) - std::min(a.x, b.x);
                const int64_t h = std::max(a.y + a.h, b.y + b.h) - std::min(a.y, b.y);
                ASSERT_GT(w * h, int64_t{a.w} * a.h + int64_t{b.w} * b.h)
                    << "round " << round << ": a pair left that merges";
            }
        }
    }
}

}  // namespace
}  // namespace dh
