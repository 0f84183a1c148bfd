// Every member of the pixel routine family against the slow reference, byte for byte, on seeded
// random pictures, positions and clip rectangles.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/pixel_family.h"
#include "tests/gfx/gfx_test_util.h"

namespace dh {
namespace {

constexpr uint32_t kDepths[] = {8, 15, 16, 24, 32};
// Depth bytes of the source formats in table order.
constexpr uint8_t kFormatDepth[kPixelFormats] = {1, 2,  3,  4,  5,  6,       7,
                                                 8, 15, 16, 24, 32, 32 | 64, 48};

struct ForceReference {
    explicit ForceReference(bool on) { PixelReferenceForce(on); }
    ~ForceReference() { PixelReferenceForce(false); }
};

// Runs one record on two copies of the destination, once through the family and once through
// the reference. Returns whether the destination changed at all.
bool CompareOne(std::span<uint8_t> list, const Image& destination, const std::string& what) {
    Image viaFamily =
        test::ImageMake(destination.Width(), destination.Height(), destination.Depth(), false);
    Image viaReference =
        test::ImageMake(destination.Width(), destination.Height(), destination.Depth(), false);
    const uint32_t bytes = destination.View().RowSize() * destination.Height();
    std::memcpy(viaFamily.Pixels(), destination.Pixels(), bytes);
    std::memcpy(viaReference.Pixels(), destination.Pixels(), bytes);
    {
        ForceReference off(false);
        EXPECT_TRUE(DrawList(list, viaFamily.View()));
    }
    {
        ForceReference on(true);
        EXPECT_TRUE(DrawList(list, viaReference.View()));
    }
    for (uint32_t i = 0; i < bytes; ++i) {
        if (viaFamily.Pixels()[i] != viaReference.Pixels()[i]) {
            ADD_FAILURE() << what << ": first difference at byte " << i << " (row "
                          << i / destination.View().RowSize() << "): member "
                          << int(viaFamily.Pixels()[i]) << ", reference "
                          << int(viaReference.Pixels()[i]);
            return true;
        }
    }
    return std::memcmp(viaFamily.Pixels(), destination.Pixels(), bytes) != 0;
}

TEST(PixelFamily, EveryMemberMatchesTheReference) {
    std::mt19937 rng(20261212);
    int membersChecked = 0;
    for (uint32_t depth : kDepths) {
        for (int op = 0; op < kPixelOps; ++op) {
            for (int format = 0; format < kPixelFormats; ++format) {
                for (int mode = 0; mode < kPixelModes; ++mode) {
                    for (bool transparent : {false, true}) {
                        const PixelOp pixelOp = static_cast<PixelOp>(op);
                        const bool exists =
                            PixelMemberExists(depth, pixelOp, format, mode, transparent);
                        const std::string name =
                            PixelMemberName(depth, pixelOp, format, mode, transparent);
                        bool changed = false;
                        for (int trial = 0; trial < 4; ++trial) {
                            const uint16_t sw = static_cast<uint16_t>(1 + rng() % 23);
                            const uint16_t sh = static_cast<uint16_t>(1 + rng() % 13);
                            Image source =
                                test::ImageMake(sw, sh, kFormatDepth[format], format < 8);
                            test::ImageFillRandom(source, rng);
                            Image destination =
                                test::ImageMake(static_cast<uint16_t>(8 + rng() % 40),
                                                static_cast<uint16_t>(4 + rng() % 20),
                                                static_cast<uint8_t>(depth), false);
                            test::ImageFillRandom(destination, rng);
                            const uint16_t flags =
                                static_cast<uint16_t>((transparent ? kDrawTransparent : 0) |
                                                      DrawMode(mode) | (rng() % 256) << 8);
                            // Positions from a little left of and above the destination to its
                            // middle, so that most records are clipped and few vanish.
                            // The first trial starts at the corner, so every member draws.
                            int16_t x = static_cast<int16_t>(
                                static_cast<int>(rng() % (destination.Width() / 2 + 8)) - 8);
                            int16_t y = static_cast<int16_t>(
                                static_cast<int>(rng() % (destination.Height() / 2 + 6)) - 6);
                            if (trial == 0) x = y = 0;
                            std::array<uint8_t, 128> list{};
                            DrawListWriter writer(list);
                            const uint16_t fieldFormat = static_cast<uint16_t>(
                                (PixelFormatBits(format) - 1) |
                                (format == kPixelFormatArgb32 ? kDrawFormatAlpha : 0));
                            if (pixelOp == PixelOp::Scaled) {
                                const uint16_t tw = static_cast<uint16_t>(4 + rng() % 36);
                                const uint16_t th = static_cast<uint16_t>(3 + rng() % 18);
                                writer.Scaled(x, y, static_cast<uint16_t>(9 + rng() % 40),
                                              static_cast<uint16_t>(7 + rng() % 20),
                                              source.Pixels(), fieldFormat, sw, sh, tw, th,
                                              source.Palette(), flags);
                            } else if (pixelOp == PixelOp::Copy && trial % 2 == 0) {
                                // Raw pixels (code 4): the area stays inside the source.
                                const uint16_t sx = static_cast<uint16_t>(rng() % sw);
                                const uint16_t sy = static_cast<uint16_t>(rng() % sh);
                                writer.Pixels(x, y, static_cast<uint16_t>(sw - sx),
                                              static_cast<uint16_t>(sh - sy), source.Pixels(),
                                              fieldFormat, sw, source.Palette(), flags, sx, sy);
                            } else {
                                const uint16_t code = pixelOp == PixelOp::Copy ? kDrawImage
                                                      : pixelOp == PixelOp::Silhouette
                                                          ? kDrawSilhouette
                                                      : pixelOp == PixelOp::Brighten ? kDrawBrighten
                                                                                     : kDrawDarken;
                                writer.ImageVariant(
                                    code, x, y, static_cast<uint16_t>(9 + rng() % 60),
                                    static_cast<uint16_t>(7 + rng() % 30), source.Object(), rng(),
                                    flags, static_cast<uint16_t>(rng() % 100),
                                    static_cast<uint16_t>(rng() % 100));
                            }
                            ASSERT_TRUE(writer.Ok());
                            changed |= CompareOne(list, destination, name);
                        }
                        if (exists) {
                            EXPECT_TRUE(changed) << name << " never drew anything";
                            ++membersChecked;
                        } else {
                            EXPECT_FALSE(changed) << name << " has no meaning but drew";
                        }
                    }
                }
            }
        }
    }
    // The guard itself must have reached the family: far more members than a handful.
    EXPECT_GT(membersChecked, 1500);
}

TEST(PixelFamily, FillsAndGradientsMatchTheReference) {
    std::mt19937 rng(7);
    for (uint32_t depth : kDepths) {
        for (int mode = 0; mode < kPixelModes; ++mode) {
            for (int trial = 0; trial < 8; ++trial) {
                Image destination = test::ImageMake(30, 12, static_cast<uint8_t>(depth), false);
                test::ImageFillRandom(destination, rng);
                std::array<uint8_t, 128> list{};
                DrawListWriter writer(list);
                const int16_t x = static_cast<int16_t>(static_cast<int>(rng() % 40) - 10);
                writer.Fill(x, 1, static_cast<uint16_t>(rng() % 30), 5, rng(),
                            static_cast<uint16_t>(DrawMode(mode) | (rng() % 256) << 8));
                uint8_t* g = writer.Gradient(x, 6, static_cast<uint16_t>(1 + rng() % 40), 4,
                                             rng() & 0xFFFFFF, rng() & 0xFFFFFF);
                RecSet16(g, kRecFlags, static_cast<uint16_t>(DrawMode(mode) | 128 << 8));
                ASSERT_TRUE(writer.Ok());
                CompareOne(list, destination,
                           "fill/gradient depth " + std::to_string(depth) + " mode " +
                               std::to_string(mode));
            }
        }
    }
}

// Fills make their colour ready once per span and use it in blocks of 16 pixels, so every row
// width from 1 past two blocks, plain and averaged, at every depth with true colour.
TEST(PixelFamily, FillsMatchTheReferenceAtEveryRowWidth) {
    std::mt19937 rng(5150);
    for (uint32_t depth : {15u, 16u, 24u, 32u}) {
        for (int mode : {0, 1}) {
            for (uint16_t w = 1; w <= 40; ++w) {
                Image destination = test::ImageMake(44, 3, static_cast<uint8_t>(depth), false);
                test::ImageFillRandom(destination, rng);
                std::array<uint8_t, 64> list{};
                DrawListWriter writer(list);
                writer.Fill(static_cast<int16_t>(w % 3), 0, w, 3, rng() & 0xFFFFFF,
                            DrawMode(static_cast<uint32_t>(mode)));
                ASSERT_TRUE(writer.Ok());
                EXPECT_TRUE(CompareOne(list, destination,
                                       "depth " + std::to_string(depth) + " mode " +
                                           std::to_string(mode) + " width " + std::to_string(w)))
                    << "nothing drawn at width " << w;
            }
        }
    }
}

TEST(PixelFamily, NamesSpellEveryOption) {
    EXPECT_EQ(PixelMemberName(32, PixelOp::Copy, 10, 1, false), "CopyRgb24ToRgb32AverageOpaque");
    EXPECT_EQ(PixelMemberName(16, PixelOp::Silhouette, 12, 2, true),
              "SilhouetteArgb32ToRgb16BlendTransparent");
    EXPECT_EQ(PixelMemberName(8, PixelOp::Scaled, 3, 0, false), "ScaledPal4ToPal8PlainOpaque");
}

TEST(PixelFamily, MembersWithoutMeaningDrawNothing) {
    EXPECT_FALSE(PixelMemberExists(8, PixelOp::Copy, 10, 0, false));   // true colour to 8 bits
    EXPECT_FALSE(PixelMemberExists(8, PixelOp::Copy, 7, 1, false));    // average at 8 bits
    EXPECT_FALSE(PixelMemberExists(32, PixelOp::Copy, 12, 1, false));  // alpha, not blend
    EXPECT_FALSE(PixelMemberExists(24, PixelOp::Silhouette, 10, 0, false));
    EXPECT_TRUE(PixelMemberExists(8, PixelOp::Copy, 7, 0, true));
    EXPECT_TRUE(PixelMemberExists(32, PixelOp::Copy, 12, 2, false));
    EXPECT_EQ(PixelTableFor(12), nullptr);
}

// Fills and gradients that mean nothing at a depth are the named DrawNothing entry, not a routine
// that happens to draw nothing; every other entry of every table is a routine.
TEST(PixelFamily, FillAndGradientTablesNameTheirEmptyEntries) {
    for (uint32_t depth : kDepths) {
        for (int mode = 0; mode < kPixelModes; ++mode) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " mode " + std::to_string(mode));
            const bool fill = depth != 8 || mode == 0, gradient = depth != 8;
            EXPECT_EQ(PixelFillExists(depth, mode), fill);
            EXPECT_EQ(PixelGradientExists(depth, mode), gradient);
            EXPECT_NE((*PixelFillTableFor(depth))[mode], nullptr);
            EXPECT_NE((*PixelGradientTableFor(depth))[mode], nullptr);
        }
        for (PixelRoutine routine : *PixelTableFor(depth))
            EXPECT_NE(routine, nullptr);
    }
}

// The completeness check the tables are built under refuses a table with a hole or an entry that
// both rule lists claim.
TEST(PixelFamily, CompletenessCheckRefusesUnsetAndConflictingEntries) {
    using K = PixelEntryKind;
    constexpr K complete[] = {K::Member, K::NoRoutine, K::Shared, K::Member};
    constexpr K unset[] = {K::Member, K::Unset, K::Shared, K::Member};
    constexpr K conflict[] = {K::Member, K::NoRoutine, K::Conflict, K::Member};
    static_assert(PixelKindsComplete(complete, 4, 4));
    static_assert(!PixelKindsComplete(unset, 4, 4));
    static_assert(!PixelKindsComplete(conflict, 4, 4));
    static_assert(!PixelKindsComplete(complete, 4, 5));  // an entry missing at the end
    EXPECT_TRUE(PixelKindsComplete(complete, 4, 4));
    EXPECT_FALSE(PixelKindsComplete(unset, 4, 4));
}

}  // namespace
}  // namespace dh

namespace dh {
namespace {

// The shortcuts that random sizes seldom reach: halving (the card pictures), whole-picture
// copies and fills, long rows of the widening copy.
TEST(PixelFamily, ShortcutsMatchTheReference) {
    std::mt19937 rng(99);
    Image card = test::ImageMake(180, 264, 32, false);
    test::ImageFillRandom(card, rng);
    Image odd = test::ImageMake(181, 264, 32, false);  // a step just over 2
    test::ImageFillRandom(odd, rng);
    Image wide24 = test::ImageMake(300, 3, 24, false);
    test::ImageFillRandom(wide24, rng);
    for (int16_t x : {0, -7, -90, 5}) {
        Image screen = test::ImageMake(300, 140, 32, false);
        test::ImageFillRandom(screen, rng);
        std::array<uint8_t, 256> list{};
        DrawListWriter writer(list);
        writer.Scaled(x, static_cast<int16_t>(x / 2), 90, 132, card.Pixels(), 31, 180, 264, 90, 132,
                      nullptr);
        writer.Scaled(static_cast<int16_t>(x + 100), 3, 90, 132, odd.Pixels(), 31, 181, 264, 90,
                      132, nullptr);
        writer.Image(x, 137, 300, 3, wide24.Object(), static_cast<uint16_t>(DrawMode(1)));
        writer.Fill(0, 135, 300, 2, rng());
        writer.Fill(1, 131, 290, 3, rng());  // long rows, not the whole picture
        ASSERT_TRUE(writer.Ok());
        CompareOne(list, screen, "shortcuts at x " + std::to_string(x));
    }
}

}  // namespace
}  // namespace dh

namespace dh {
namespace {

// The 24-bit copies onto 15, 16, 24 and 32 bits go through blocks of 16 or 8 pixels with the last
// block overlapping the one before, so every row width from 1 up, at several first pixels. The
// source mixes black, colours that narrow to black at both depths or only at 15 bits (green 4 to
// 7), and ordinary colours, since the transparent copy onto 15 and 16 bits tests the narrowed
// value and random bytes seldom narrow to 0.
TEST(PixelFamily, Rgb24CopiesMatchTheReferenceAtEveryRowWidth) {
    std::mt19937 rng(2412);
    constexpr uint16_t kWidth = 52;
    Image source = test::ImageMake(kWidth, 2, 24, false);
    for (uint32_t i = 0; i < 2u * kWidth; ++i) {
        uint8_t* p = source.Pixels() + 3 * i;
        const uint32_t kind = rng() % 5;
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(rng());
        if (kind == 0) {
            p[0] = p[1] = p[2] = 0;
        } else if (kind == 1) {
            p[0] = static_cast<uint8_t>(rng() % 8);
            p[1] = static_cast<uint8_t>(rng() % 4);
            p[2] = static_cast<uint8_t>(rng() % 8);
        } else if (kind == 2) {
            p[0] = static_cast<uint8_t>(rng() % 8);
            p[1] = static_cast<uint8_t>(4 + rng() % 4);
            p[2] = static_cast<uint8_t>(rng() % 8);
        }
    }
    for (uint32_t depth : {15u, 16u, 24u, 32u}) {
        for (bool transparent : {false, true}) {
            for (uint16_t sx : {0, 1, 3}) {
                for (uint16_t w = 1; w + sx <= kWidth; ++w) {
                    Image destination =
                        test::ImageMake(kWidth + 3, 3, static_cast<uint8_t>(depth), false);
                    test::ImageFillRandom(destination, rng);
                    std::array<uint8_t, 64> list{};
                    DrawListWriter writer(list);
                    writer.Image(static_cast<int16_t>(sx % 2), 0, w, 2, source.Object(),
                                 transparent ? kDrawTransparent : 0, sx, 0);
                    ASSERT_TRUE(writer.Ok());
                    CompareOne(list, destination,
                               "depth " + std::to_string(depth) +
                                   (transparent ? " transparent" : "") + " first pixel " +
                                   std::to_string(sx) + " width " + std::to_string(w));
                }
            }
        }
    }
}

}  // namespace
}  // namespace dh
