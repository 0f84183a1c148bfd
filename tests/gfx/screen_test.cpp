// The screen update: the partition, the comparison, the cursor overlay, the registry and windows.
// The central property: after every update the screen equals a full redraw of the frame.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/cursor.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/frame_list.h"
#include "gfx/image_animation.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx_test_util.h"
#include "platform/mouse.h"
#include "platform/startup.h"
#include "screen_test_util.h"

namespace dh {
namespace {

using test::Fake;

// Bytes per pixel for a screen depth: 15 bits packs into 2 bytes like 16, and 8, 24 and 32 give 1,
// 3 and 4.
uint32_t Bpp(uint32_t depth) {
    return depth == 15 ? 2 : depth / 8;
}

// Rows of the fake screen that differ from the picture, as "x,y" of the first difference.
std::string ScreenDiff(const Image& reference) {
    // Returns an empty string when everything matches, so a caller can assert equality with "".
    // Three checks are made per row, in order: the locked surface, the presented copy, and the
    // padding between the row's end and the pitch.
    const test::FakeScreen& f = Fake();
    // Only width × bytes per pixel are compared per row; the rest up to the pitch is padding,
    // checked separately below.
    const uint32_t row = f.width * Bpp(f.depth);
    for (uint32_t y = 0; y < f.height; ++y) {
        const uint8_t* a = f.pixels.data() + static_cast<size_t>(y) * f.pitch;
        const uint8_t* b = reference.View().Row(y);
        if (std::memcmp(a, b, row) != 0) {
            for (uint32_t x = 0; x < row; ++x) {
                // The byte offset is turned into a pixel column: byte 7 on a 24-bit screen is
                // pixel 2.
                if (a[x] != b[x]) return std::to_string(x / Bpp(f.depth)) + "," + std::to_string(y);
            }
        }
        // What the window shows: a pixel drawn but never named stays stale there.
        const uint8_t* p = f.presented.data() + static_cast<size_t>(y) * f.pitch;
        if (std::memcmp(p, b, row) != 0) {
            for (uint32_t x = 0; x < row; ++x) {
                if (p[x] != b[x])
                    return "shown " + std::to_string(x / Bpp(f.depth)) + "," + std::to_string(y);
            }
        }
        // The padding behind each row is never touched.
        for (uint32_t x = row; x < f.pitch; ++x) {
            // Every padding byte must still hold 0x5A; any other value means a draw ran past the
            // row's end.
            if (a[x] != 0x5A) return "padding of row " + std::to_string(y);
        }
    }
    return "";
}

// Each frame of the animation gets random bytes. The generator is captured by reference, so the
// frames differ and the caller's sequence advances.
Image AnimationMake(uint16_t w, uint16_t h, uint32_t frames, uint32_t duration, std::mt19937& rng) {
    return test::AnimationMake(w, h, frames, duration, [&rng](uint32_t, std::span<uint8_t> frame) {
        test::FillRandom(frame, rng, 3);
    });
}

class ScreenTest : public ::testing::Test {
  protected:
    // Palette levels are drawn from 0 to 63, the 6-bit range this palette uses (see the ×4
    // widening in the 8-bit screenshot test). The font bytes are random as well.
    void SetUp() override {
        std::mt19937 rng(7);
        for (auto& b : palette_)
            b = static_cast<uint8_t>(rng() % 64);
        // Index 0 is forced to black because the reference paints a content window's client area
        // with index 0 and expects black there.
        palette_[0] = palette_[1] = palette_[2] = 0;
        for (auto& b : font_)
            b = static_cast<uint8_t>(rng());
        GfxStandardPaletteSet(palette_.data());
        GfxFontSet(0, font_.data());
        MouseStateReset();
        CursorsUnload();
    }
    // The screen, cursors, resources and mouse are all reset, so that no test sees state left by
    // an earlier one.
    void TearDown() override {
        ScreenReset();
        CursorsUnload();
        GfxResourcesClear();
        MouseStateReset();
    }
    std::array<uint8_t, kImagePaletteSize> palette_{};
    std::array<uint8_t, kFontBytes> font_{};
};

// ---- The property -------------------------------------------------------------------------

// One record of a window's list as the test models it.
struct ModelRecord {
    // Chooses which writer call ModelRecordWrite makes: 0 to 10 each have their own case, and
    // anything else draws plain text.
    int kind = 0;
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t colour = 0;
    uint16_t flags = 0;
    // An index into World::pictures, used by the picture-drawing kinds.
    int picture = 0;
    uint16_t sx = 0, sy = 0;
};

// Must match the switch in ModelRecordWrite: cases 0 to 10 plus the default make 12 kinds.
constexpr int kKinds = 12;
const uint8_t kText[] = "Deckhaven 123 \x94\x81 ok";

// The whole model of the test. records[i] describes window i's list, lists[i] holds those records
// encoded, and windows[i].drawList points at lists[i].
struct World {
    std::vector<Image> pictures;
    Image content;  // shown by window 0 when its content is pixels
    std::vector<ModelRecord> records[2];
    std::array<std::vector<uint8_t>, 2> lists{std::vector<uint8_t>(8192),
                                              std::vector<uint8_t>(8192)};
    WindowObject windows[2];
    // Mutable because Reference takes the world as const but must keep the client images alive
    // until its list has been drawn.
    mutable std::vector<Image> clients;  // kept alive while the reference list is drawn
};

// Writes one model record. dx and dy shift it onto the screen for the reference list, and the
// windows' own lists use 0, 0. The colour is masked to the destination packing: 0x12345678 gives
// 0x5678 at depth 16 and 0x345678 at depth 24.
void ModelRecordWrite(DrawListWriter& out, const ModelRecord& s, const World& world, int dx, int dy,
                      uint32_t depth) {
    const int16_t x = static_cast<int16_t>(s.x + dx), y = static_cast<int16_t>(s.y + dy);
    const uint16_t w = static_cast<uint16_t>(s.w), h = static_cast<uint16_t>(s.h);
    const Image& p = world.pictures[s.picture];
    const uint32_t packed = depth == 15   ? s.colour & 0x7FFF
                            : depth == 16 ? s.colour & 0xFFFF
                                          : s.colour & 0xFFFFFF;
    switch (s.kind) {
        case 0:
            out.Fill(x, y, w, h, packed, s.flags);
            break;
        case 1:
            out.FillAverage(x, y, w, h, packed);
            break;
        case 2:
            out.FillPalette(x, y, w, h, s.colour & 255, nullptr, s.flags);
            break;
        case 3:
            out.Image(x, y, w, h, p.Object(), s.flags, s.sx, s.sy);
            break;
        case 4:
            out.ImageVariant(kDrawBrighten, x, y, w, h, p.Object(), s.colour, s.flags, s.sx, s.sy);
            break;
        case 5:
            // The three frame colours are derived with XOR so that they differ from each other.
            out.Frame(kDrawFrame, x, y, w, h, packed, packed ^ 0x5555, packed ^ 0x1234);
            break;
        case 6:
            out.Frame(kDrawFrameAverageBorder, x, y, w, h, packed, packed ^ 0x3333, packed ^ 0x777,
                      packed ^ 0x4321);
            break;
        case 7:
            out.Gradient(x, y, w, h, s.colour, ~s.colour);
            break;
        case 8:
            // The depth field is (depth & 63) − 1, which strips the flag bits above 63; a 24-bit
            // picture gives 23. The target size is w − 3 by h + 2, so the scaled copy is narrower
            // and taller than its record rectangle.
            out.Scaled(x, y, w, h, p.Pixels(), static_cast<uint16_t>((p.Depth() & 63) - 1),
                       p.Width(), p.Height(), static_cast<uint16_t>(w - 3),
                       static_cast<uint16_t>(h + 2), p.Palette(), s.flags);
            break;
        case 9: {
            // Raw pixels have no height of their own: stay inside the picture.
            const uint16_t px = static_cast<uint16_t>(s.sx % p.Width()),
                           py = static_cast<uint16_t>(s.sy % p.Height());
            // px and py are reduced modulo the picture size, and the size is clamped to what is
            // left. Example: width 20 and sx 33 give px 13, so at most 7 columns are drawn.
            out.Pixels(x, y, std::min<uint16_t>(w, static_cast<uint16_t>(p.Width() - px)),
                       std::min<uint16_t>(h, static_cast<uint16_t>(p.Height() - py)), p.Pixels(),
                       static_cast<uint16_t>((p.Depth() & 63) - 1), p.Width(), p.Palette(), s.flags,
                       px, py);
            break;
        }
        case 10:
            out.TextColours(x, y, w, h, kText, 7, 0, packed, packed ^ 0xFF, s.flags, s.sx % 9,
                            s.sy % 9);
            break;
        default:
            out.Text(x, y, w, h, kText, 5, 0, nullptr, static_cast<uint8_t>(s.colour),
                     static_cast<uint8_t>(s.colour >> 8), s.flags);
            break;
    }
}

// Positions range from −40 upward, and widths and heights from 4, so records often cross the edges
// of the windows and of the 160 × 120 screen. One in six records is transparent, one is averaged,
// one is blended, one uses mode 3 or 4, and two are plain.
ModelRecord ModelRecordRandom(std::mt19937& rng, int pictures) {
    ModelRecord s;
    s.kind = static_cast<int>(rng() % kKinds);
    s.x = static_cast<int>(rng() % 200) - 40;
    s.y = static_cast<int>(rng() % 160) - 40;
    s.w = 4 + static_cast<int>(rng() % 70);
    s.h = 4 + static_cast<int>(rng() % 60);
    s.colour = rng();
    s.picture = static_cast<int>(rng() % pictures);
    s.sx = static_cast<uint16_t>(rng() % 40);
    s.sy = static_cast<uint16_t>(rng() % 40);
    switch (rng() % 6) {
        case 0:
            s.flags = kDrawTransparent;
            break;
        case 1:
            s.flags = DrawMode(1);
            break;
        case 2:
            // A random blend level, with a random low bit ORed in.
            s.flags = static_cast<uint16_t>(DrawBlend(rng() % 256) | (rng() % 2));
            break;
        case 3:
            s.flags = static_cast<uint16_t>(DrawMode(3 + rng() % 2));
            break;
        default:
            s.flags = 0;
            break;
    }
    return s;
}

// Re-encodes both windows' records at window coordinates. This must run every frame, after the
// model changes and before ScreenUpdate. The assertion ends only this function, and the failure is
// still recorded.
void WorldWrite(World& world, uint32_t depth) {
    for (int i = 0; i < 2; ++i) {
        DrawListWriter out(world.lists[i]);
        for (const ModelRecord& s : world.records[i])
            ModelRecordWrite(out, s, world, 0, 0, depth);
        ASSERT_TRUE(out.Ok());
        world.windows[i].drawList = world.lists[i];
    }
}

// The whole frame drawn in order onto black, the cursor on top.
Image Reference(const World& world, uint32_t w, uint32_t h, uint32_t depth) {
    // Clearing the clients is safe only because the previous reference list has already been
    // drawn. The new client images must stay alive until DrawList below, since the list refers to
    // their objects.
    world.clients.clear();
    Image image = ImageCreate(static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                              static_cast<uint8_t>(depth), 0);
    std::vector<uint8_t> list(20000);
    DrawListWriter out(list);
    for (int i = 0; i < 2; ++i) {
        const WindowObject& win = world.windows[i];
        // A content value of 256 or more is a pointer to pixels, and a smaller value is a palette
        // index. This mirrors how the test toggles a.content.
        if ((win.contentFlags & kWindowNoBackground) == 0 && win.content >= 256) {
            // Content pixels: the client area in black, the content scrolled over it, drawn apart
            // so that nothing outside the client area is touched, then copied in.
            Image client =
                ImageCreate(static_cast<uint16_t>(win.width), static_cast<uint16_t>(win.height),
                            static_cast<uint8_t>(depth), 0);
            std::vector<uint8_t> inner(256);
            DrawListWriter content(inner);
            const Image& c = world.content;
            content.FillPalette(0, 0, 0, 0, 0, GfxStandardPalette());
            // Scrolling by (sx, sy) places the content at (−sx, −sy) in the client area. A scroll
            // of −2, −3 puts its first pixel at client (2, 3).
            content.Pixels(static_cast<int16_t>(-win.scrollX), static_cast<int16_t>(-win.scrollY),
                           c.Width(), c.Height(), c.Pixels(),
                           static_cast<uint16_t>((c.Depth() & 63) - 1), c.Width(),
                           GfxStandardPalette());
            DrawList(inner, client.View());
            world.clients.push_back(std::move(client));
            out.Image(static_cast<int16_t>(win.x), static_cast<int16_t>(win.y),
                      static_cast<uint16_t>(win.width), static_cast<uint16_t>(win.height),
                      world.clients.back().Object());
        } else if ((win.contentFlags & kWindowNoBackground) == 0) {
            // Without content pixels, the window's background is a fill of palette index content
            // over its whole rectangle.
            out.FillPalette(static_cast<int16_t>(win.x), static_cast<int16_t>(win.y),
                            static_cast<uint16_t>(win.width), static_cast<uint16_t>(win.height),
                            static_cast<uint32_t>(win.content), nullptr);
        }
        for (const ModelRecord& s : world.records[i])
            ModelRecordWrite(out, s, world, win.x, win.y, depth);
    }
    // The cursor is drawn last, at the mouse position plus the selection's offset, with
    // transparency, as the screen's overlay puts it on top.
    const CursorSelection c = CursorSelected();
    if (c.picture) {
        const MouseState& m = MouseStateGet();
        out.Image(static_cast<int16_t>(m.x + c.offsetX), static_cast<int16_t>(m.y + c.offsetY),
                  c.picture.Width(), c.picture.Height(), c.picture.Object(), kDrawTransparent);
    }
    EXPECT_TRUE(out.Ok());
    DrawList(list, image.View());
    return image;
}

TEST_F(ScreenTest, EveryUpdateEqualsAFullRedrawAtEveryDepth) {
    // Every screen depth is tried, including 8-bit. Each depth has its own seed, so a failure can
    // be repeated with the same depth alone.
    for (uint8_t depth : {32, 24, 16, 15, 8}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::mt19937 rng(1000 + depth);
        constexpr uint16_t kW = 160, kH = 120;
        test::FakeScreenStart(kW, kH, depth);
        ASSERT_EQ(Fake().depth, depth);

        World world;
        const uint8_t depths[] = {24, 32, 16, 8, 15};
        for (uint8_t d : depths) {
            // Pictures at all five depths, each between 9 and 48 pixels on a side. The 8-bit
            // picture carries a palette.
            world.pictures.push_back(test::ImageMake(static_cast<uint16_t>(9 + rng() % 40),
                                                     static_cast<uint16_t>(9 + rng() % 40), d,
                                                     d == 8));
            test::ImageFillRandom(world.pictures.back(), rng);
        }
        // Larger than window 0's client area, so that some scroll positions cover all of it.
        const uint8_t contentDepth = depths[rng() % 5];
        world.content = test::ImageMake(180, 120, contentDepth, contentDepth == 8);
        test::ImageFillRandom(world.content, rng);
        Image cursor = AnimationMake(12, 14, 3, 9, rng);
        ImageView(cursor.Object()).SetHotSpot(2, 1);
        ASSERT_TRUE(CursorShapeInstall(0, std::move(cursor)));

        // Window a is drawn first. Window b extends past the left edge (x −10) and the bottom (60
        // + 100 > 120), and has no background, so only its records show.
        WindowObject& a = world.windows[0];
        a.x = 5;
        a.y = 25;
        a.width = 140;
        a.height = 90;
        a.content = 3;
        WindowObject& b = world.windows[1];
        b.x = -10;
        b.y = 60;
        b.width = 200;
        b.height = 100;
        b.contentFlags = kWindowNoBackground;
        ASSERT_TRUE(ScreenObjectAdd(&a));
        // Append keeps b behind later Adds in the registry, which matches the reference's order:
        // window 0 first, window 1 over it.
        ASSERT_TRUE(ScreenObjectAppend(&b));
        for (int i = 0; i < 10; ++i)
            world.records[i % 2].push_back(ModelRecordRandom(rng, 5));

        // Counts the groups the comparison left undrawn over frames that did not redraw
        // everything. The final expectation proves that the incremental path was taken at least
        // once.
        size_t skipped = 0;
        for (int frame = 0; frame < 60; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Changes of this frame.
            const int changes = static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                std::vector<ModelRecord>& records = world.records[rng() % 2];
                // Out of seven: 0 inserts a record, 1 erases one, 2 and 3 move one by up to 5 in
                // each direction, 4 recolours, 5 toggles transparency, and 6 rewrites a picture in
                // place.
                const uint32_t what = rng() % 7;
                if (what == 0 || records.empty()) {
                    records.insert(
                        records.begin() + static_cast<long>(rng() % (records.size() + 1)),
                        ModelRecordRandom(rng, 5));
                } else {
                    ModelRecord& s = records[rng() % records.size()];
                    if (what == 1) {
                        // The erase position is taken from the record's address within the vector.
                        records.erase(records.begin() + (&s - records.data()));
                    } else if (what == 2 || what == 3) {
                        s.x += static_cast<int>(rng() % 11) - 5;
                        s.y += static_cast<int>(rng() % 11) - 5;
                    } else if (what == 4) {
                        s.colour = rng();
                    } else if (what == 5) {
                        s.flags ^= kDrawTransparent;
                    } else {
                        // New pixels behind the same address: only the changed flag tells.
                        s.kind = 3;
                        test::ImageFillRandom(world.pictures[s.picture], rng);
                        for (std::vector<ModelRecord>& all : world.records) {
                            for (ModelRecord& o : all) {
                                const bool shows =
                                    o.kind == 3 || o.kind == 4 || o.kind == 8 || o.kind == 9;
                                if (shows && o.picture == s.picture) o.flags |= kDrawChanged;
                            }
                        }
                    }
                }
            }
            if (rng() % 3 == 0) {
                MouseState& m = MouseStateGet();
                // The pointer may lie up to 5 pixels outside the screen, so the cursor is often
                // clipped.
                m.x = static_cast<int32_t>(rng() % (kW + 10)) - 5;
                m.y = static_cast<int32_t>(rng() % (kH + 10)) - 5;
            }
            // Moves the whole window a, which shifts every record it holds.
            if (rng() % 9 == 0) a.x += 3;
            // Window 0's content: a palette index, or pixels scrolled about and changed in place.
            switch (rng() % 12) {
                case 0:
                    // Toggles between a palette index and the content's pixel address. The address
                    // value is at least 256, which is how both the screen and the reference tell
                    // the two apart. Size and depth − 1 are set to describe the pixels.
                    a.content = a.content < 256
                                    ? reinterpret_cast<uintptr_t>(world.content.Pixels())
                                    : rng() % 256;
                    a.contentWidth = world.content.Width();
                    a.contentHeight = world.content.Height();
                    a.depthLess1 = static_cast<uint8_t>((world.content.Depth() & 63) - 1);
                    break;
                case 1:
                case 2:
                    // With 180 × 120 content over a 140 × 90 client area, any scroll with x from 0
                    // to 40 and y from 0 to 30 covers the whole area, while negative values leave
                    // black margins.
                    a.scrollX = static_cast<int32_t>(rng() % 80) - 20;
                    a.scrollY = static_cast<int32_t>(rng() % 60) - 20;
                    break;
                case 3:
                    test::ImageFillRandom(world.content, rng);
                    // The pixels changed at the same address, so the state bit is the only sign of
                    // the change.
                    a.state |= kWindowContentChanged;
                    break;
                default:
                    break;
            }
            // Calls ScreenFrameTick a random 0 to 4 times before the update.
            for (uint32_t t = rng() % 5; t > 0; --t)
                ScreenFrameTick(0);
            WorldWrite(world, depth);
            // A picture changed behind its address marks every record that shows it.
            for (int i = 0; i < 2; ++i) {
                // kDrawChanged has already been encoded into this frame's lists. It is cleared
                // from the model so that the next frame does not report the same change again.
                for (ModelRecord& s : world.records[i])
                    s.flags &= static_cast<uint16_t>(~kDrawChanged);
            }
            // A full invalidation at frame 30, and a Changes invalidation on frames 3, 10, 17 and
            // so on, mix the redraw modes among incremental frames.
            if (frame == 30) ScreenInvalidate();
            if (frame % 7 == 3) ScreenInvalidate(ScreenShow::Changes);

            ScreenUpdate();
            // Built after the update, so the cursor selection and mouse state match what the
            // update used.
            const Image reference = Reference(world, kW, kH, depth);
            ASSERT_EQ(ScreenDiff(reference), "");
            if (!ScreenLastStats().drewAll) {
                skipped += ScreenLastStats().groups - ScreenLastStats().groupsDrawn;
            }
        }
        EXPECT_GT(skipped, 0u);  // the comparison did leave groups alone
    }
}

// ---- Counting what is drawn ------------------------------------------------------------------

TEST_F(ScreenTest, IdleUpdatesDrawOnlyTheCursorAndRepaintOnlyWhenItMoves) {
    test::FakeScreenStart(64, 48, 32);
    // 4 × 4 pixels × 4 bytes = 64 bytes of 0xFF: an opaque white arrow.
    Image arrow = test::ImageMake(4, 4, 32, false);
    std::fill_n(arrow.Pixels(), 64, uint8_t{0xFF});
    ASSERT_TRUE(CursorShapeInstall(0, std::move(arrow)));
    std::vector<uint8_t> list(256);
    DrawListWriter out(list);
    out.Fill(3, 3, 20, 20, 0x00FF00);
    WindowObject w;
    w.width = 64;
    w.height = 48;
    w.contentFlags = kWindowNoBackground;
    w.drawList = list;
    ASSERT_TRUE(ScreenObjectAdd(&w));

    ScreenUpdate();
    // The first update draws everything.
    EXPECT_TRUE(ScreenLastStats().drewAll);
    EXPECT_GT(ScreenLastStats().piecesDrawn, 1u);
    // The second update, with no change, draws no group, repaints no cursor and shows nothing.
    ScreenUpdate();
    EXPECT_EQ(ScreenLastStats().groupsDrawn, 0u);
    EXPECT_FALSE(ScreenLastStats().cursorRepainted);
    EXPECT_FALSE(ScreenLastStats().cursorDrawn);  // a still frame draws and shows nothing
    EXPECT_TRUE(Fake().shown.empty());

    // Only the pointer moves, so the cursor is repainted without redrawing any group.
    MouseStateGet().x = 30;
    ScreenUpdate();
    EXPECT_EQ(ScreenLastStats().groupsDrawn, 0u);
    EXPECT_TRUE(ScreenLastStats().cursorRepainted);
    // The old place shows the fill again, the new one the cursor.
    const uint8_t* row = Fake().pixels.data();
    // Pixel (0, 0) lies under the old cursor but outside the fill, so it is black again. Pixel (3,
    // 3) was also under the 4 × 4 cursor and shows the fill's green byte. Pixel (30, 0) is the
    // cursor's white.
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(Fake().pixels[3 * Fake().pitch + 3 * 4 + 1], 0xFF);
    EXPECT_EQ(Fake().pixels[30 * 4], 0xFF);

    ScreenUpdate();
    EXPECT_FALSE(ScreenLastStats().cursorRepainted);
    // Four updates give four unlocks and four pumps, one each, the still ones included.
    EXPECT_EQ(Fake().unlocks, 4u);
    EXPECT_EQ(Fake().pumps, 4u);
}

// Pictures are widened only where that keeps every colour: 24 bits on a 32-bit screen. Drawn
// plain or with transparency, the widened picture gives the screen the same pixels.
TEST_F(ScreenTest, PicturesAreWidenedForAThirtyTwoBitScreenAndDrawTheSame) {
    struct Case {
        uint8_t screen, picture;
        bool widened;
    };
    // Only 24 on 32 is widened. 32 | 64 is a 32-bit picture with an extra flag bit, and it stays
    // as it is, like the 16-bit and the non-32 screen cases.
    const Case cases[] = {
        {32, 24, true}, {32, 32 | 64, false}, {32, 16, false}, {24, 24, false}, {16, 24, false}};
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.picture));
        test::FakeScreenStart(16, 8, c.screen);
        // The image is made at the plain depth, and SetDepth then restores any flag bits of the
        // case.
        Image picture = test::ImageMake(13, 5, c.picture & 63, false);
        test::ImageFillRandom(picture, rng);
        picture.View().SetDepth(c.picture);
        // Zeroes the first two pixels (six bytes at 24 bits), so the transparent draw has pixels
        // to skip.
        std::memset(picture.Pixels(), 0, 2u * ((c.picture & 63) / 8));  // transparent black
        const uint8_t* before = picture.Object();
        // A copy is kept, because ScreenPicture takes ownership of the picture.
        const Image original = ImageDuplicate(picture.View());
        const Image shown = ScreenPicture(std::move(picture));
        EXPECT_EQ(shown.Depth(), c.widened ? 32 : c.picture);
        // An unwidened picture comes back as the same object, and a widened one as a new object.
        EXPECT_EQ(shown.Object() == before, !c.widened);
        for (const uint16_t flags : {uint16_t{0}, kDrawTransparent}) {
            std::array<Image, 2> screens = {ImageCreate(16, 8, c.screen, 0),
                                            ImageCreate(16, 8, c.screen, 0)};
            const std::array<const Image*, 2> drawn = {&original, &shown};
            for (size_t i = 0; i < 2; ++i) {
                // Both screens start at 0x66, so skipped transparent pixels must leave the same
                // background in each.
                std::memset(screens[i].Pixels(), 0x66, screens[i].View().RowSize() * 8);
                std::array<uint8_t, 64> list{};
                DrawListWriter(list).Image(1, 2, 13, 5, drawn[i]->Object(), flags);
                ASSERT_TRUE(DrawList(list, screens[i].View()));
            }
            EXPECT_EQ(std::memcmp(screens[0].Pixels(), screens[1].Pixels(),
                                  screens[0].View().RowSize() * 8),
                      0)
                << "flags " << flags;
        }
    }
}

// The first update draws everything, and the second only changes. When the lock fails, that frame
// is skipped and the surface restored, but the message pump still runs, and the following update
// redraws everything.
TEST_F(ScreenTest, FailedLockSkipsTheFrameAndRedrawsAllNext) {
    test::FakeScreenStart(32, 32, 16);
    ScreenUpdate();
    ScreenUpdate();
    EXPECT_FALSE(ScreenLastStats().drewAll);
    Fake().failNextLock = true;
    ScreenUpdate();
    EXPECT_TRUE(ScreenLastStats().lockFailed);
    EXPECT_EQ(Fake().restores, 1u);
    EXPECT_EQ(Fake().pumps, 3u);  // the message is still pumped
    ScreenUpdate();
    EXPECT_TRUE(ScreenLastStats().drewAll);
}

TEST_F(ScreenTest, DragAnchorFollowsTheThirdButtonAlone) {
    test::FakeScreenStart(32, 32, 32);
    MouseState& m = MouseStateGet();
    struct Step {
        int32_t x;
        uint16_t buttons;
        int32_t anchor;
    } steps[] = {
        {10, 4, 10}, {12, 4, 10}, {14, 5, kMouseNoAnchor}, {15, 4, 15}, {16, 0, kMouseNoAnchor}};
    for (const Step& s : steps) {
        m.x = s.x;
        m.buttons = s.buttons;
        ScreenUpdate();
        EXPECT_EQ(m.anchorX, s.anchor) << s.x;
        // The test never sets m.y, so a set anchor has y 0.
        EXPECT_EQ(m.anchorY, s.anchor == kMouseNoAnchor ? kMouseNoAnchor : 0) << s.x;
    }
}

TEST_F(ScreenTest, ModeSetTwiceCallsThePlatformOnce) {
    test::FakeScreenStart(32, 32, 24);
    EXPECT_EQ(Fake().modeSets, 1u);
    // Setting the same mode again does not reach the platform.
    EXPECT_TRUE(VideoModeSet(32, 32, 24));
    EXPECT_EQ(Fake().modeSets, 1u);
    // Depth 12 is refused and leaves the depth at 24.
    EXPECT_FALSE(VideoModeSet(32, 32, 12));
    EXPECT_EQ(ScreenDepth(), 24u);
    EXPECT_TRUE(VideoModeSet(32, 32, 15));
    EXPECT_EQ(Fake().modeSets, 2u);
    // xmax is width − 1.
    EXPECT_EQ(MouseStateGet().xmax, 31);
    const SystemRecord* gfxd = SystemRecordFind("GFXD");
    ASSERT_NE(gfxd, nullptr);
    EXPECT_EQ(RecGet32(gfxd->data.data(), 0), 32u);
    EXPECT_EQ(gfxd->data[8], 15);
    // The right edge is 32 for a 32-wide screen, one past the last column.
    EXPECT_EQ(RecGet32(gfxd->data.data(), 44 + 8), 32u);  // the clip rectangle's right edge
    EXPECT_NE(MouseStateGet().flags & kMouseFlagOwned, 0);
}

// ---- The partition on small cases --------------------------------------------------------------

struct Canvas {
    // A 40 × 30 image together with the DrawTarget that describes it, for calling
    // FrameListDrawChanges directly.
    Image image;
    DrawTarget target;
    explicit Canvas(uint32_t depth) : image(ImageCreate(40, 30, static_cast<uint8_t>(depth), 0)) {
        target.image = image.View();
        target.depth = depth;
        target.bytesPerPixel = Bpp(depth);
        target.rowSize = image.View().RowSize();
    }
};

// A black fill record written at the origin; Insert places it over the full 40 × 30 frame, the
// same size the partition tests start their lists with.
void Black(FrameList& list) {
    std::array<uint8_t, 48> r{};
    DrawListWriter(r).Fill(0, 0, 0, 0, 0);
    list.Insert(r.data(), 0, 0, 40, 30, 0, 0, false);
}

// Inserts a fill of one colour and flags over the given rectangle of the frame.
void Add(FrameList& list, int x, int y, int w, int h, uint32_t colour, uint16_t flags = 0) {
    std::array<uint8_t, 48> r{};
    DrawListWriter(r).Fill(0, 0, 0, 0, colour, flags);
    list.Insert(r.data(), x, y, w, h, 0, 0, false);
}

TEST(FramePartition, CutsIntoStripsAndDropsWhatOpaqueRecordsHide) {
    FrameList list;
    list.Start(40, 30, 32);
    Black(list);
    Add(list, 10, 10, 5, 5, 0xFF);  // a record in the middle: the inside and four strips
    // A 5 × 5 record at (10, 10) cuts the frame into the record itself plus four strips around it.
    ASSERT_EQ(list.GroupCount(), 5u);
    size_t area = 0;
    for (size_t i = 0; i < list.GroupCount(); ++i) {
        area += static_cast<size_t>(list.Group(i).rect.w) * list.Group(i).rect.h;
    }
    // The group areas add up to exactly the 1200 pixels of the frame.
    EXPECT_EQ(area, 40u * 30u);
    EXPECT_EQ(list.Group(0).rect, (FrameRect{10, 10, 5, 5}));
    EXPECT_EQ(list.Group(0).pieces.size(), 1u);  // opaque: the black under it is gone

    // Non-opaque records keep what is under them: averaging gives 2 pieces, and the transparent
    // one after it gives 3.
    Add(list, 10, 10, 5, 5, 0xFF00, DrawMode(1));  // averaged: stays on top of the fill
    EXPECT_EQ(list.Group(0).pieces.size(), 2u);
    Add(list, 10, 10, 5, 5, 0xFF00, kDrawTransparent);
    EXPECT_EQ(list.Group(0).pieces.size(), 3u);
    // An opaque record covering everything leaves one piece in every group.
    Add(list, 0, 0, 40, 30, 0x123456);  // covers everything: one piece per group
    for (size_t i = 0; i < list.GroupCount(); ++i)
        EXPECT_EQ(list.Group(i).pieces.size(), 1u);
}

// A scaled copy hides what lies under it where it draws, and only there: beyond its target size it
// draws nothing, so what lies under that part stays.
TEST(FramePartition, ScaledCopiesHideWhatTheyCoverAndNoMore) {
    // A 6 × 4 source is scaled within a 10 × 8 record at (5, 5). With a target of 7 × 5, the copy
    // covers x 5 to 11 and y 5 to 9, so the record's strips at x 12 to 14 and y 10 to 12 must keep
    // only the black fill.
    Image picture = ImageCreate(6, 4, 24, 0);
    const struct {
        const char* what;
        uint32_t depth;
        uint16_t flags;
        uint16_t targetW, targetH;
        size_t piecesInside;  // in the group of the copy's own pixels
        bool restKept;        // a group beyond the target size still shows the fill
    } cases[] = {
        {"opaque, target as large as the rectangle", 32, 0, 10, 8, 1, false},
        {"opaque, target narrower and shorter", 24, 0, 7, 5, 1, true},
        {"transparent", 32, kDrawTransparent, 10, 8, 2, false},
        {"averaged", 32, DrawMode(1), 10, 8, 2, false},
        {"8-bit screen: true colour draws nothing", 8, 0, 10, 8, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameList list;
        list.Start(40, 30, c.depth);
        Black(list);
        std::array<uint8_t, 64> r{};
        DrawListWriter(r).Scaled(0, 0, 10, 8, picture.Pixels(), 23, 6, 4, c.targetW, c.targetH,
                                 nullptr, c.flags);
        list.Insert(r.data(), 5, 5, 10, 8, 0, 0, false);
        size_t rest = 0, restFillOnly = 0;
        for (size_t i = 0; i < list.GroupCount(); ++i) {
            const FrameGroup& g = list.Group(i);
            const FrameRect inside = FrameRectIntersect(g.rect, {5, 5, c.targetW, c.targetH});
            if (!inside.Empty()) {
                // No group may straddle the boundary of the target, or part of it would be wrongly
                // hidden.
                ASSERT_EQ(inside, g.rect) << "a group reaches past the copy's pixels";
                EXPECT_EQ(g.pieces.size(), c.piecesInside);
            }
            const bool inRecord = !FrameRectIntersect(g.rect, {5, 5, 10, 8}).Empty();
            if (inRecord && inside.Empty()) {
                ++rest;
                if (g.pieces.size() == 1) ++restFillOnly;
            }
        }
        // restKept needs at least one group in the record beyond the target, and every such group
        // must hold the fill alone. A full-size target leaves none, so rest is 0.
        EXPECT_EQ(rest > 0 && rest == restFillOnly, c.restKept);
    }
}

TEST(FramePartition, CardMovedAcrossThreeOthersRedrawsOnlyWhatChanged) {
    Canvas canvas(32);
    // Three cards 8 wide at x 4, 14 and 24, and a green card drawn over them at y 8 that slides
    // along x.
    auto build = [](FrameList& list, int movingX) {
        list.Start(40, 30, 32);
        Black(list);
        for (int i = 0; i < 3; ++i)
            Add(list, 4 + 10 * i, 5, 8, 12, 0x100000u * (i + 1));
        Add(list, movingX, 8, 8, 12, 0x00FF00);
    };
    FrameList lists[2];
    build(lists[0], 0);
    std::vector<FrameRect> rects;
    // The first frame is drawn in full against an empty list, and the shown copy starts from that
    // result.
    FrameListDrawChanges(lists[0], lists[1], FrameRedraw::All, canvas.target, rects);
    // What a window would show when only the rectangles drawn are copied to it.
    std::vector<uint8_t> shown(canvas.image.Pixels(), canvas.image.Pixels() + 40 * 30 * 4);
    // k alternates, so each step compares the new list with the previous step's list in the other
    // slot. x runs from 2 to 30 in steps of 2.
    for (int x = 2, k = 1; x <= 30; x += 2, k ^= 1) {
        build(lists[k], x);
        rects.clear();
        // Every other step draws the whole frame and must still name only what changed.
        const bool all = x % 4 == 0;
        const FrameDrawCount drawn = FrameListDrawChanges(
            lists[k], lists[k ^ 1], all ? FrameRedraw::AllShowChanges : FrameRedraw::Changes,
            canvas.target, rects);
        // Under AllShowChanges every group is drawn, but the rectangles must still name only what
        // changed. This is checked through the shown copy below.
        if (all) {
            EXPECT_EQ(drawn.groups, lists[k].GroupCount()) << x;
        } else {
            EXPECT_LT(drawn.groups, lists[k].GroupCount()) << x;
        }
        size_t area = 0;
        for (const FrameRect& r : rects) {
            area += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
            for (int y = r.y; y < r.y + r.h; ++y) {
                const size_t at = (static_cast<size_t>(y) * 40 + static_cast<size_t>(r.x)) * 4;
                // Copies only the named rectangles into the shown buffer. A pixel that changed
                // without being named stays stale and fails the comparison.
                std::memcpy(shown.data() + at, canvas.image.Pixels() + at,
                            static_cast<size_t>(r.w) * 4);
            }
        }
        // The named area always stays below the full 1200 pixels, even on frames that draw
        // everything.
        EXPECT_LT(area, 40u * 30u) << x;
        Image reference = ImageCreate(40, 30, 32, 0);
        std::vector<uint8_t> records(512);
        DrawListWriter out(records);
        for (int i = 0; i < 3; ++i)
            out.Fill(static_cast<int16_t>(4 + 10 * i), 5, 8, 12, 0x100000u * (i + 1));
        out.Fill(static_cast<int16_t>(x), 8, 8, 12, 0x00FF00);
        DrawList(records, reference.View());
        ASSERT_EQ(std::memcmp(reference.Pixels(), canvas.image.Pixels(), 40 * 30 * 4), 0) << x;
        ASSERT_EQ(std::memcmp(reference.Pixels(), shown.data(), 40 * 30 * 4), 0) << x;
    }
}

// ---- Registry, hot zones, titles -------------------------------------------------------------

TEST_F(ScreenTest, RegistryGroupsOrderAndLimits) {
    test::FakeScreenStart(32, 32, 32);
    WindowObject a, b, c, d, other;
    other.group = 3;
    // Add inserts ahead of appended windows, so c stays last. Adding a twice keeps one entry, and
    // a window of group 3 is accepted without being registered.
    ASSERT_TRUE(ScreenObjectAppend(&c));
    ASSERT_TRUE(ScreenObjectAdd(&a));
    ASSERT_TRUE(ScreenObjectAdd(&b));
    ASSERT_TRUE(ScreenObjectAdd(&a));      // already there
    ASSERT_TRUE(ScreenObjectAdd(&other));  // another group: quietly not registered
    EXPECT_EQ(ScreenObjects(), (std::vector<WindowObject*>{&a, &b, &c}));
    EXPECT_EQ(a.group, 0);
    ASSERT_TRUE(ScreenObjectRemove(&a));
    EXPECT_FALSE(ScreenObjectRemove(&a));
    // d takes a's freed place after b, still ahead of c.
    ASSERT_TRUE(ScreenObjectAdd(&d));
    EXPECT_EQ(ScreenObjects(), (std::vector<WindowObject*>{&b, &d, &c}));

    std::vector<WindowObject> many(256);
    size_t added = 0;
    for (WindowObject& w : many)
        added += ScreenObjectAdd(&w) ? 1 : 0;
    // 3 entries are already there and 253 more are accepted, so the registry holds 256 at most. c
    // stays last.
    EXPECT_EQ(added, 253u);
    EXPECT_EQ(ScreenObjects().size(), 256u);
    EXPECT_EQ(ScreenObjects().back(), &c);
}

TEST(HotZones, ContainmentIncludesBothEnds) {
    std::vector<uint8_t> zones(4 + 2 * kHotZoneEntryLength);
    RecSet32(zones.data(), 0, 2);
    for (int i = 0; i < 2; ++i) {
        uint8_t* e = zones.data() + 4 + i * kHotZoneEntryLength;
        // Entry layout: the entry length, then 16-bit x, y, width and height at offsets 4, 6, 8
        // and 10.
        RecSet32(e, 0, kHotZoneEntryLength);
        RecSet16(e, 4, static_cast<uint16_t>(10 + 5 * i));  // the second overlaps the first's end
        RecSet16(e, 6, 20);
        RecSet16(e, 8, 5);
        RecSet16(e, 10, 3);
    }
    struct Case {
        int x, y;
        uint32_t zone;
    } cases[] = {{10, 20, 1}, {15, 23, 1}, {16, 23, 2}, {20, 20, 2},
                 {21, 20, 0}, {9, 20, 0},  {12, 24, 0}, {12, 19, 0}};
    // Both ends count: zone 1 spans x 10 to 15 and y 20 to 23. At x 15 the zones overlap and the
    // first one wins. Zones are numbered from 1, and 0 means none.
    for (const Case& c : cases)
        EXPECT_EQ(HotZoneFind(zones.data(), c.x, c.y), c.zone) << c.x;
    EXPECT_EQ(HotZoneFind(nullptr, 0, 0), 0u);
}

TEST_F(ScreenTest, TitleTextRedrawsWhenItsBitIsSet) {
    test::FakeScreenStart(80, 60, 32);
    std::unique_ptr<WindowObject> w = WindowCreate(60, 30, 32);
    ASSERT_TRUE(w);
    // Created windows are centred: (80 − 60) / 2 = 10 and (60 − 30) / 2 = 15.
    EXPECT_EQ(w->x, 10);
    EXPECT_EQ(w->y, 15);
    EXPECT_EQ(std::memcmp(w->magic.data(), "vQOZ", 4), 0);
    w->windowFlags = kWindowTitleBar;
    std::array<uint8_t, 8> title{};
    // The title text is a 32-bit length followed by its bytes.
    RecSet32(title.data(), 0, 2);
    title[4] = 'O';
    title[5] = 'K';
    w->title = title.data();
    ASSERT_TRUE(ScreenObjectAdd(w.get()));
    ScreenUpdate();
    // The bevel: light top row and left column, dark bottom row and right column, grey body.
    auto at = [](int x, int y) {
        const uint8_t* p = Fake().pixels.data() + y * Fake().pitch + x * 4;
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    };
    // The title bar occupies the 15 rows above the client area, x 10 to 69. Its light edges are
    // row 0 and column 10, its dark edges row 14 and column 69.
    EXPECT_EQ(at(10, 0), 0xE0E0E0u);
    EXPECT_EQ(at(10, 5), 0xE0E0E0u);
    EXPECT_EQ(at(69, 5), 0x303030u);
    EXPECT_EQ(at(30, 14), 0x303030u);
    EXPECT_EQ(at(40, 1), 0xA0A0A0u);
    // Unchanged, the title draws nothing.
    ScreenUpdate();
    EXPECT_EQ(ScreenLastStats().groupsDrawn, 0u);
    // Changing the bytes alone is not seen; the state bit triggers the redraw and is cleared
    // afterwards.
    title[5] = 'X';
    w->state |= kWindowTitleChanged;
    ScreenUpdate();
    EXPECT_GT(ScreenLastStats().groupsDrawn, 0u);
    EXPECT_EQ(w->state & kWindowTitleChanged, 0);
}

// ---- Window content given as pixels ----------------------------------------------------------

// Content pixels scroll inside the client area; the part of the client area they do not reach is
// black, whatever window lies below.
TEST_F(ScreenTest, ContentPixelsScrollAndLeaveTheRestBlack) {
    test::FakeScreenStart(32, 32, 32);
    WindowObject back, front;
    back.width = back.height = 32;
    // The back window fills the screen with palette index 9, which is what shows outside the front
    // window.
    back.content = 9;
    std::vector<uint32_t> pixels(8 * 8);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x100000 + i;  // no 0: every pixel is drawn
    front.x = front.y = 4;
    front.width = front.height = 16;
    front.content = reinterpret_cast<uintptr_t>(pixels.data());
    front.contentWidth = front.contentHeight = 8;
    // 31 means 32-bit content pixels.
    front.depthLess1 = 31;
    ASSERT_TRUE(ScreenObjectAdd(&back));
    ASSERT_TRUE(ScreenObjectAdd(&front));
    auto at = [](int x, int y) {
        uint32_t v;
        std::memcpy(&v, Fake().pixels.data() + y * Fake().pitch + x * 4, 4);
        return v;
    };
    const uint32_t nine = ColourFromPalette(palette_.data(), 9);
    struct Case {
        int32_t scrollX, scrollY;
        int x, y;  // client coordinates
        uint32_t expected;
    } cases[] = {
        {-2, -3, 2, 3, 0x100000},        // the content's first pixel
        {-2, -3, 9, 10, 0x100000 + 63},  // its last
        {-2, -3, 1, 3, 0},               // left of it: black, not the window below
        {-2, -3, 10, 3, 0},              // right of it
        {-2, -3, 2, 11, 0},              // below it
        {3, 1, 0, 0, 0x100000 + 8 + 3},  // scrolled into the content
        {3, 1, 4, 6, 0x100000 + 7 * 8 + 7},
        {3, 1, 5, 0, 0},
        {-20, 0, 0, 0, 0},     // scrolled out of sight
        {0, 0, -1, -1, nine},  // outside the window
    };
    // Traced example: with scroll (3, 1), client (0, 0) shows content (3, 1), which is pixel 1·8 +
    // 3 = 11. Client (5, 0) would need content column 8, past the width, so it is black.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scrollX) + "," + std::to_string(c.scrollY) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        front.scrollX = c.scrollX;
        front.scrollY = c.scrollY;
        ScreenUpdate();
        EXPECT_EQ(at(4 + c.x, 4 + c.y), c.expected);
    }
    // New pixels behind the same address show once the owner says so.
    pixels[0] = 0x123456;
    front.scrollX = front.scrollY = 0;
    // The pixels changed at the same address with no flag set, so the old value stays.
    ScreenUpdate();
    EXPECT_EQ(at(4, 4), 0x100000u);
    front.state |= kWindowContentChanged;
    ScreenUpdate();
    EXPECT_EQ(at(4, 4), 0x123456u);
    EXPECT_EQ(front.state & kWindowContentChanged, 0);
}

// ---- The pointer shape a window chooses, and the 8-bit screen -------------------------------

TEST_F(ScreenTest, TheTopmostWindowUnderThePointerChoosesItsShape) {
    test::FakeScreenStart(64, 48, 32);
    Image arrow = test::ImageMake(4, 4, 32, false);
    Image hand = test::ImageMake(6, 6, 32, false);
    const uint8_t* arrowObject = arrow.Object();
    const uint8_t* handObject = hand.Object();
    // Shape 0 is the default arrow, and shape 3 is the hand the back window asks for.
    ASSERT_TRUE(CursorShapeInstall(0, std::move(arrow)));
    ASSERT_TRUE(CursorShapeInstall(3, std::move(hand)));
    Image own = test::ImageMake(5, 7, 32, false);
    // The hot spot (2, 3) becomes the selection's offset when the window gives this picture
    // directly.
    ImageView(own.Object()).SetHotSpot(2, 3);

    WindowObject back, front;
    back.width = 64;
    back.height = 48;
    back.cursor = 3;
    front.x = 20;
    front.y = 10;
    front.width = 20;
    front.height = 20;
    ASSERT_TRUE(ScreenObjectAdd(&back));
    ASSERT_TRUE(ScreenObjectAdd(&front));
    struct Case {
        int32_t x, y;
        uintptr_t frontCursor;
        uint8_t frontEvents;
        const uint8_t* shown;
        int32_t offsetX, offsetY;
    } cases[] = {
        {5, 5, 0, 0, handObject, 0, 0},                      // over the back window only
        {25, 15, 0, 0, arrowObject, 0, 0},                   // the front one asks for nothing
        {39, 29, 3, 0, handObject, 0, 0},                    // its last pixel
        {40, 30, 0, 0, handObject, 0, 0},                    // just outside it
        {25, 15, 0, kWindowEventNoInput, handObject, 0, 0},  // it takes no input
        {25, 15, 99, 0, arrowObject, 0, 0},                  // an empty shape: the arrow stays
        {25, 15, reinterpret_cast<uintptr_t>(own.Object()), 0, own.Object(), 2, 3},
    };
    // Only the topmost window under the pointer chooses. A front window that asks for nothing
    // gives the arrow, not the back window's hand. A front window that takes no input lets the
    // back one choose. An uninstalled shape number (99) leaves the arrow. (39, 29) is the front
    // window's last pixel, 20 + 20 − 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        MouseStateGet().x = c.x;
        MouseStateGet().y = c.y;
        front.cursor = c.frontCursor;
        front.events = c.frontEvents;
        ScreenUpdate();
        EXPECT_EQ(CursorSelected().picture.Object(), c.shown);
        EXPECT_EQ(CursorSelected().offsetX, c.offsetX);
        EXPECT_EQ(CursorSelected().offsetY, c.offsetY);
    }
}

TEST_F(ScreenTest, EightBitScreenGetsThePaletteAndShotsGoThroughIt) {
    test::FakeScreenStart(32, 16, 8);
    // Starting an 8-bit screen hands the standard palette over once.
    EXPECT_EQ(Fake().palettes, 1u);
    EXPECT_EQ(Fake().palette, palette_);
    WindowObject w;
    w.width = 32;
    w.height = 16;
    w.content = 5;
    ASSERT_TRUE(ScreenObjectAdd(&w));
    ScreenUpdate();
    ScreenUpdate();
    EXPECT_EQ(Fake().palettes, 1u);  // nothing new to hand over
    // Pixel (3, 1) holds index 5, the window's content.
    EXPECT_EQ(Fake().pixels[Fake().pitch + 3], 5);

    // A screenshot reads the screen without showing it again.
    const uint32_t unlocks = Fake().unlocks;
    std::vector<uint8_t> shot = ScreenShotBmp();
    ASSERT_EQ(shot.size(), 54u + 32 * 3 * 16);
    EXPECT_EQ(Fake().unlocks, unlocks);
    EXPECT_EQ(Fake().peeks, 1u);
    // The BMP starts at its bottom row, and every pixel is index 5. Entry 5 sits at bytes 15 to
    // 17, stored red first, and 6-bit levels widen by × 4, so 63 becomes 252.
    const uint8_t* pixel = shot.data() + 54;
    EXPECT_EQ(pixel[0], static_cast<uint8_t>(palette_[17] * 4));  // blue
    EXPECT_EQ(pixel[1], static_cast<uint8_t>(palette_[16] * 4));
    EXPECT_EQ(pixel[2], static_cast<uint8_t>(palette_[15] * 4));  // red

    // A new standard palette reaches the screen with the next update.
    std::array<uint8_t, kImagePaletteSize> other{};
    other[15] = 63;
    // Only entry 5's red is non-zero in the new palette, so the next update hands it over and the
    // shot's red reads 63 × 4 = 252.
    GfxStandardPaletteSet(other.data());
    ScreenUpdate();
    EXPECT_EQ(Fake().palettes, 2u);
    EXPECT_EQ(Fake().palette, other);
    shot = ScreenShotBmp();
    EXPECT_EQ(shot[54 + 2], 252);
    // The fixture's palette is restored for the remaining teardown.
    GfxStandardPaletteSet(palette_.data());
}

}  // namespace
}  // namespace dh
