// The area-weighted scaling: the fast routine against the slow reference on seeded pictures,
// changed rectangles against a whole scaling, where the picture lies on a screen, and the pointer
// mapped both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/area_scale.h"

namespace dh {
namespace {

struct Picture {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bytes;
    Picture(uint32_t width, uint32_t height)
        : w(width), h(height), bytes(size_t{width} * height * 4) {}
    PixelsConst In() const { return {bytes.data(), w * 4}; }
    PixelsMutable Out() { return {bytes.data(), w * 4}; }
};

// Pixel art rather than noise: runs of one colour with hard edges, as the table has, and a few
// single pixels.
Picture ScalePictureMake(uint32_t w, uint32_t h, uint32_t seed) {
    Picture p(w, h);
    std::mt19937 random(seed);
    uint32_t colour = random();
    for (size_t i = 0; i < size_t{w} * h; ++i) {
        if (random() % 5 == 0) colour = random();
        p.bytes[i * 4] = static_cast<uint8_t>(colour);
        p.bytes[i * 4 + 1] = static_cast<uint8_t>(colour >> 8);
        p.bytes[i * 4 + 2] = static_cast<uint8_t>(colour >> 16);
        p.bytes[i * 4 + 3] = 0;
    }
    return p;
}

int ScaleLargestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i)
        largest = std::max(largest, std::abs(a.bytes[i] - b.bytes[i]));
    return largest;
}

struct ScaleSizes {
    uint32_t sw, sh, tw, th;
};
// Enlargements by fractions and by whole factors, the game's screens among them (at a quarter of
// their size, the same factors: 1.40625, 2.8125, 2, 1 and 0.78125), reductions, and one axis
// enlarged while the other shrinks.
constexpr ScaleSizes kScaleSizes[] = {
    {256, 192, 360, 270}, {256, 192, 720, 540}, {256, 192, 512, 384}, {256, 192, 256, 192},
    {256, 192, 200, 150}, {7, 5, 11, 9},        {13, 7, 5, 3},        {3, 3, 9, 9},
    {16, 4, 9, 13},       {1, 1, 5, 3},         {100, 50, 2, 1},      {37, 23, 37, 61},
};

constexpr AreaScaleWay kScaleWays[] = {AreaScaleWay::Portable, AreaScaleWay::Avx2,
                                       AreaScaleWay::Avx2Short};

const char* ScaleWayName(AreaScaleWay way) {
    switch (way) {
        case AreaScaleWay::Portable:
            return "portable";
        case AreaScaleWay::Avx2:
            return "avx2";
        case AreaScaleWay::Avx2Short:
            return "avx2 short";
    }
    return "?";
}

// Every way of scaling against the reference, and byte for byte against the portable loops (the
// fast ways compute the very same integers).
TEST(AreaScale, FastRoutinesMatchTheReferenceOnSeededPictures) {
    for (const ScaleSizes& s : kScaleSizes) {
        SCOPED_TRACE(::testing::Message() << s.sw << "x" << s.sh << " to " << s.tw << "x" << s.th);
        AreaScaler scaler;
        ASSERT_TRUE(scaler.Prepare(s.sw, s.sh, s.tw, s.th));
        const ScreenRect whole{0, 0, static_cast<int32_t>(s.tw), static_cast<int32_t>(s.th)};
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const Picture source = ScalePictureMake(s.sw, s.sh, seed);
            Picture slow(s.tw, s.th);
            AreaScaleReference(source.In(), s.sw, s.sh, slow.Out(), s.tw, s.th, whole);
            Picture portable(s.tw, s.th);
            scaler.Scale(source.In(), portable.Out(), whole, AreaScaleWay::Portable);
            for (const AreaScaleWay way : kScaleWays) {
                if (!scaler.Accepts(way)) continue;
                SCOPED_TRACE(ScaleWayName(way));
                Picture fast(s.tw, s.th);
                scaler.Scale(source.In(), fast.Out(), whole, way);
                // The fast routines' 12-bit weights round once more than the reference.
                EXPECT_LE(ScaleLargestDifference(fast, slow), 1) << "seed " << seed;
                EXPECT_EQ(fast.bytes, portable.bytes) << "seed " << seed;
            }
        }
    }
}

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The screens the game meets most, 1920 x 1080 and 3840 x 2160, scale the picture by 1.40625 and
// 2.8125: on a processor with AVX2 both kernels take them (the short one is the one chosen),
// rectangles of every width and height (the last blocks of a row, rectangles narrower than a
// block) giving the bytes of the portable loops.
TEST(AreaScale, FullScreenFactorsTakeTheKernelsWithTheSameBytes) {
    const Picture frame = ScalePictureMake(1024, 768, 21);
    for (const uint32_t factor16 : {45u, 90u}) {  // 16 x 1.40625, 16 x 2.8125
        const uint32_t tw = 1024 * factor16 / 32, th = 768 * factor16 / 32;
        SCOPED_TRACE(tw);
        AreaScaler scaler;
        ASSERT_TRUE(scaler.Prepare(1024, 768, tw, th));
        if (!ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
        ASSERT_TRUE(scaler.Accepts(AreaScaleWay::Avx2));
        ASSERT_TRUE(scaler.Accepts(AreaScaleWay::Avx2Short));
        Picture portable(tw, th);
        Picture chosen(tw, th);  // the way Scale takes by itself
        Picture kernel(tw, th);
        std::mt19937 random(factor16);
        for (int round = 0; round < 40; ++round) {
            ScreenRect r;
            r.x = static_cast<int32_t>(random() % tw);
            r.y = static_cast<int32_t>(random() % th);
            const uint32_t room = tw - static_cast<uint32_t>(r.x);
            r.w = static_cast<int32_t>(1 + random() % (round < 10 ? std::min(12u, room) : room));
            r.h = static_cast<int32_t>(1 + random() % (th - static_cast<uint32_t>(r.y)));
            scaler.Scale(frame.In(), portable.Out(), r, AreaScaleWay::Portable);
            scaler.Scale(frame.In(), chosen.Out(), r);
            scaler.Scale(frame.In(), kernel.Out(), r, AreaScaleWay::Avx2);
            ASSERT_EQ(kernel.bytes, portable.bytes)
                << "round " << round << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            ASSERT_EQ(chosen.bytes, portable.bytes)
                << "round " << round << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        const ScreenRect whole{0, 0, static_cast<int32_t>(tw), static_cast<int32_t>(th)};
        scaler.Scale(frame.In(), portable.Out(), whole, AreaScaleWay::Portable);
        for (const AreaScaleWay way : {AreaScaleWay::Avx2, AreaScaleWay::Avx2Short}) {
            scaler.Scale(frame.In(), kernel.Out(), whole, way);
            ASSERT_EQ(kernel.bytes, portable.bytes) << ScaleWayName(way);
        }
    }
}

// A plain area keeps its colour exactly, and a whole factor copies every pixel into a square.
TEST(AreaScale, PlainAreasAndWholeFactorsAreExact) {
    Picture plain(9, 7);
    for (size_t i = 0; i < plain.bytes.size(); i += 4) {
        plain.bytes[i] = 0x12;
        plain.bytes[i + 1] = 0xEF;
        plain.bytes[i + 2] = 0x80;
    }
    AreaScaler scaler;
    ASSERT_TRUE(scaler.Prepare(9, 7, 31, 17));
    Picture shown(31, 17);
    scaler.Scale(plain.In(), shown.Out(), {0, 0, 31, 17});
    for (size_t i = 0; i < shown.bytes.size(); i += 4) {
        ASSERT_EQ(shown.bytes[i], 0x12) << i;
        ASSERT_EQ(shown.bytes[i + 1], 0xEF) << i;
        ASSERT_EQ(shown.bytes[i + 2], 0x80) << i;
    }
    const Picture art = ScalePictureMake(10, 6, 7);
    ASSERT_TRUE(scaler.Prepare(10, 6, 30, 18));
    Picture tripled(30, 18);
    scaler.Scale(art.In(), tripled.Out(), {0, 0, 30, 18});
    for (uint32_t y = 0; y < 18; ++y) {
        for (uint32_t x = 0; x < 30; ++x) {
            for (uint32_t c = 0; c < 3; ++c)
                ASSERT_EQ(tripled.bytes[(y * 30 + x) * 4 + c],
                          art.bytes[((y / 3) * 10 + x / 3) * 4 + c])
                    << x << "," << y;
        }
    }
}

std::vector<std::pair<ScaleSizes, AreaScaleWay>> ScaleSizesAndWays() {
    std::vector<std::pair<ScaleSizes, AreaScaleWay>> all;
    for (const ScaleSizes& s : kScaleSizes) {
        for (const AreaScaleWay way : kScaleWays)
            all.emplace_back(s, way);
    }
    return all;
}

// A change inside a source rectangle: scaling only the target rectangle it reaches, over the
// scaling of the picture before, gives the scaling of the picture after, pixel for pixel.
TEST(AreaScale, ScalingWhatAChangeReachesEqualsScalingAll) {
    for (const auto& [s, way] : ScaleSizesAndWays()) {
        SCOPED_TRACE(::testing::Message() << s.sw << "x" << s.sh << " to " << s.tw << "x" << s.th
                                          << " " << ScaleWayName(way));
        std::mt19937 random(s.sw * 31 + s.tw);
        AreaScaler scaler;
        ASSERT_TRUE(scaler.Prepare(s.sw, s.sh, s.tw, s.th));
        if (!scaler.Accepts(way)) continue;
        const ScreenRect whole{0, 0, static_cast<int32_t>(s.tw), static_cast<int32_t>(s.th)};
        Picture source = ScalePictureMake(s.sw, s.sh, 11);
        Picture shown(s.tw, s.th);
        scaler.Scale(source.In(), shown.Out(), whole, way);
        for (int round = 0; round < 6; ++round) {
            ScreenRect changed;
            changed.x = static_cast<int32_t>(random() % s.sw);
            changed.y = static_cast<int32_t>(random() % s.sh);
            changed.w = static_cast<int32_t>(1 + random() % (s.sw - changed.x));
            changed.h = static_cast<int32_t>(1 + random() % (s.sh - changed.y));
            const Picture other = ScalePictureMake(s.sw, s.sh, 100 + round);
            for (int32_t y = changed.y; y < changed.y + changed.h; ++y) {
                const size_t at = (size_t(y) * s.sw + size_t(changed.x)) * 4;
                std::copy_n(other.bytes.begin() + static_cast<ptrdiff_t>(at), size_t(changed.w) * 4,
                            source.bytes.begin() + static_cast<ptrdiff_t>(at));
            }
            const ScreenRect reached = scaler.TargetOf(changed);
            scaler.Scale(source.In(), shown.Out(), reached, way);
            Picture all(s.tw, s.th);
            scaler.Scale(source.In(), all.Out(), whole, way);
            ASSERT_EQ(shown.bytes, all.bytes)
                << "changed " << changed.x << "," << changed.y << " " << changed.w << "x"
                << changed.h << " reached " << reached.x << "," << reached.y << " " << reached.w
                << "x" << reached.h;
        }
    }
}

TEST(AreaScale, ThePictureLiesCentredAtTheLargestFitOrAWholeFactor) {
    struct Case {
        uint32_t tw, th;
        ScreenRect area;
    };
    const Case cases[] = {
        {1920, 1080, {240, 0, 1440, 1080}},   // 1.40625
        {3840, 2160, {480, 0, 2880, 2160}},   // 2.8125: 2 would fill only 71 per cent
        {2048, 1536, {0, 0, 2048, 1536}},     // exactly 2
        {2560, 1600, {256, 32, 2048, 1536}},  // 2.083: 2 fills 96 per cent, a thin border
        {1024, 768, {0, 0, 1024, 768}},
        {1040, 780, {8, 6, 1024, 768}},  // a window a little larger: 1:1
        {800, 600, {0, 0, 800, 600}},
        {1024, 1000, {0, 116, 1024, 768}},  // taller than wide: bars above and below
        {2000, 768, {488, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tw << "x" << c.th);
        EXPECT_EQ(ScaledAreaOf(1024, 768, c.tw, c.th), c.area);
    }
    EXPECT_EQ(ScaledAreaOf(1024, 768, 0, 768), ScreenRect{});
}

// Every frame pixel, shown at the screen pixel under its centre, is read back as itself; every
// screen pixel stands for the frame pixel under its centre.
TEST(AreaScale, ThePointerMapsToTheFramePixelUnderIt) {
    for (const uint32_t size : {1024u, 1040u, 1440u, 2048u, 2880u, 4096u}) {
        SCOPED_TRACE(size);
        for (int32_t s = 0; s < 1024; ++s)
            ASSERT_EQ(FrameOf(ScreenOf(s, 1024, size), 1024, size), s);
        for (int32_t t = 0; t < static_cast<int32_t>(size); ++t) {
            const double centre = (t + 0.5) * 1024.0 / size;
            const int32_t f = FrameOf(t, 1024, size);
            ASSERT_LE(f, centre);
            ASSERT_GT(f + 1, centre);
        }
    }
    // Beyond the area's left edge (a letterbox bar) the pointer is outside the frame.
    EXPECT_LT(FrameOf(-1, 1024, 1440), 0);
    EXPECT_EQ(FrameOf(1440, 1024, 1440), 1024);
}

}  // namespace
}  // namespace dh
