// The copies and blends that make up a frame, side by side with what a C library or pixman does
// with the same bytes. Names pair "Operation/deckhaven" with "Operation/<peer>".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"

namespace dh {
namespace {

// Every full-screen case works on 1024 x 748 pixels, which is 765 952 pixels, or 3 063 808 bytes
// per pass at 4 bytes a pixel.
constexpr int kScreenW = 1024, kScreenH = 748;
constexpr int kCardW = 90, kCardH = 132, kCards = 104;

// Fills every byte of the image's rows, row padding included, from a generator seeded by the size
// alone. Two images of the same size therefore get the same bytes, and each run sees the same
// data.
Image RandomImage(uint16_t w, uint16_t h, uint8_t depth) {
    Image image = ImageCreate(w, h, depth, 0);
    // For the screen size the seed is 1024 * 31 + 748 = 32492.
    std::mt19937 rng(w * 31 + h);
    const size_t bytes = image.View().RowSize() * size_t{h};
    for (size_t i = 0; i < bytes; ++i)
        image.Pixels()[i] = static_cast<uint8_t>(rng() | 1);
    return image;
}

// Card positions over the table, as a full deal spreads them.
std::array<std::pair<int, int>, kCards> CardPlaces() {
    // Card i sits in column i % 10 and row i / 10, with columns 100 pixels apart and rows 55
    // apart. The last card, 103, lands at (304, 560), and its far corner (394, 692) is still
    // inside the screen. Cards in neighbouring rows overlap, because 55 is less than the card
    // height of 132.
    std::array<std::pair<int, int>, kCards> places{};
    for (int i = 0; i < kCards; ++i)
        places[i] = {(i % 10) * 100 + 4, (i / 10) * 55 + 10};
    return places;
}

void Report(benchmark::State& state, size_t bytes) {
    // Throughput is iterations times the bytes one pass writes, so each caller passes the bytes of
    // the target, not of the source.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// ---- one record over the whole screen ----
void RunListOnto(benchmark::State& state, uint8_t sourceDepth, uint8_t screenDepth,
                 uint16_t flags) {
    Image source = RandomImage(kScreenW, kScreenH, sourceDepth);
    Image screen = RandomImage(kScreenW, kScreenH, screenDepth);
    // The list is written once, before the timed loop, into a zeroed 64-byte buffer, so each
    // iteration times only DrawList walking one record.
    std::array<uint8_t, 64> list{};
    DrawListWriter(list).Image(0, 0, kScreenW, kScreenH, source.Object(), flags);
    for (auto _ : state) {
        DrawList(list, screen.View());
        // Without this the compiler could treat the screen writes as unused and drop them.
        benchmark::DoNotOptimize(screen.Pixels());
    }
    // The bytes per pixel round up: depth 15 gives (15 + 7) / 8 = 2, 24 gives 3 and 32 gives 4.
    Report(state, size_t{kScreenW} * kScreenH * ((screenDepth + 7) / 8));
}

void RunList(benchmark::State& state, uint8_t sourceDepth, uint16_t flags) {
    // RunList always draws onto a 32-bit screen.
    RunListOnto(state, sourceDepth, 32, flags);
}

void MemcpyScreen(benchmark::State& state, size_t bytesPerPixel) {
    // The copy moves as many bytes as the target screen holds, so for 24 to 32 the peer copies 4
    // bytes a pixel.
    std::vector<uint8_t> a(size_t{kScreenW} * kScreenH * bytesPerPixel, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    Report(state, a.size());
}

void Copy24To32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 24, 0);
}
void Copy24To32_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 4);
}
void Copy32To32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 32, 0);
}
void Copy32To32_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 4);
}
void Transparent32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 32, kDrawTransparent);
}
void Average32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 32, DrawMode(1));
}
void Blend32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 32, DrawBlend(128));
}
void Average24To32_1024x748_deckhaven(benchmark::State& s) {
    RunList(s, 24, DrawMode(1));
}

void Copy24To24_1024x748_deckhaven(benchmark::State& state) {
    Image source = RandomImage(kScreenW, kScreenH, 24);
    Image screen = RandomImage(kScreenW, kScreenH, 24);
    std::array<uint8_t, 64> list{};
    // The list is built here rather than through RunListOnto, and the writer is called without a
    // flags argument.
    DrawListWriter(list).Image(0, 0, kScreenW, kScreenH, source.Object());
    for (auto _ : state) {
        DrawList(list, screen.View());
        benchmark::DoNotOptimize(screen.Pixels());
    }
    Report(state, size_t{kScreenW} * kScreenH * 3);
}
void Copy24To24_1024x748_memcpy(benchmark::State& state) {
    // This is the same work as MemcpyScreen(state, 3), written out in full.
    std::vector<uint8_t> a(size_t{kScreenW} * kScreenH * 3, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    Report(state, a.size());
}

// The 24-bit pictures of a frame put onto 16, 15 and 24-bit screens, against a memcpy of the
// screen's bytes.
void Copy24To16_1024x748_deckhaven(benchmark::State& s) {
    RunListOnto(s, 24, 16, 0);
}
void Copy24To16_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 2);
}
void Copy24To15_1024x748_deckhaven(benchmark::State& s) {
    RunListOnto(s, 24, 15, 0);
}
void Copy24To15_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 2);
}
void Transparent24To16_1024x748_deckhaven(benchmark::State& s) {
    RunListOnto(s, 24, 16, kDrawTransparent);
}
void Transparent24To16_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 2);
}
void Transparent24_1024x748_deckhaven(benchmark::State& s) {
    RunListOnto(s, 24, 24, kDrawTransparent);
}
void Transparent24_1024x748_memcpy(benchmark::State& s) {
    MemcpyScreen(s, 3);
}

// ---- pixman peers over the same sizes ----
struct PixmanPair {
    // The pixman images wrap these vectors' storage. Each vector must stay unresized while the
    // images live, and destroying the pair releases both images.
    std::vector<uint32_t> src, dst;
    pixman_image_t* source = nullptr;
    pixman_image_t* target = nullptr;
    PixmanPair(int w, int h, pixman_format_code_t sourceFormat, int sourceBits) {
        // The stride rounds the source row up to a multiple of 4 bytes. A 90-pixel card at 24 bits
        // has 270 bytes a row, stored as 272.
        const int stride = (w * sourceBits / 8 + 3) / 4 * 4;
        // The vector holds stride * h bytes as 32-bit words: 272 * 132 / 4 = 8976 words for a
        // 24-bit card.
        src.assign(static_cast<size_t>(stride) * h / 4, 0x01234567);
        // The target is always x8r8g8b8, w * h words with a stride of w * 4 bytes, whatever the
        // source format is.
        dst.assign(static_cast<size_t>(w) * h, 0x89ABCDEF);
        source = pixman_image_create_bits(sourceFormat, w, h, src.data(), stride);
        target = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, dst.data(), w * 4);
    }
    ~PixmanPair() {
        pixman_image_unref(source);
        pixman_image_unref(target);
    }
};

void PixmanScreen(benchmark::State& state, pixman_format_code_t format, int bits, pixman_op_t op,
                  bool mask) {
    PixmanPair p(kScreenW, kScreenH, format, bits);
    // pixman colour channels are 16 bits wide, so 0x8000 is about half alpha. Used as a mask, it
    // scales the source's weight in OVER by about a half.
    pixman_color_t half = {0, 0, 0, 0x8000};
    pixman_image_t* m = mask ? pixman_image_create_solid_fill(&half) : nullptr;
    for (auto _ : state) {
        // One composite covers the whole screen from origin (0, 0). When mask is false, m is null
        // and no mask takes part.
        pixman_image_composite32(op, p.source, m, p.target, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::DoNotOptimize(p.dst.data());
    }
    if (m != nullptr) pixman_image_unref(m);
    Report(state, size_t{kScreenW} * kScreenH * 4);
}

void Copy24To32_1024x748_pixman(benchmark::State& s) {
    PixmanScreen(s, PIXMAN_r8g8b8, 24, PIXMAN_OP_SRC, false);
}
void Transparent32_1024x748_pixman(benchmark::State& s) {
    PixmanScreen(s, PIXMAN_a8r8g8b8, 32, PIXMAN_OP_OVER, true);
}
void Average32_1024x748_pixman(benchmark::State& s) {
    PixmanScreen(s, PIXMAN_x8r8g8b8, 32, PIXMAN_OP_OVER, true);
}
void Blend32_1024x748_pixman(benchmark::State& s) {
    // The blend peer makes the same call as the average peer above it.
    PixmanScreen(s, PIXMAN_x8r8g8b8, 32, PIXMAN_OP_OVER, true);
}
void Average24To32_1024x748_pixman(benchmark::State& s) {
    PixmanScreen(s, PIXMAN_r8g8b8, 24, PIXMAN_OP_OVER, true);
}

// ---- 104 card-sized copies ----
void Cards(benchmark::State& state, uint8_t sourceDepth, uint8_t screenDepth) {
    Image card = RandomImage(kCardW, kCardH, sourceDepth);
    Image screen = RandomImage(kScreenW, kScreenH, screenDepth);
    // The list gets 32 bytes of room per card plus 16, in a zeroed vector. The records are written
    // once, before timing starts.
    std::vector<uint8_t> list(kCards * 32 + 16);
    DrawListWriter writer(list);
    for (auto [x, y] : CardPlaces()) {
        writer.Image(static_cast<int16_t>(x), static_cast<int16_t>(y), kCardW, kCardH,
                     card.Object());
    }
    for (auto _ : state) {
        DrawList(list, screen.View());
        benchmark::DoNotOptimize(screen.Pixels());
    }
    // The depth divides by 8 without rounding, which gives 3 or 4 for the 24- and 32-bit screens
    // these cases use.
    Report(state, size_t{kCards} * kCardW * kCardH * (screenDepth / 8));
}

void Cards_memcpy(benchmark::State& state, size_t bytesPerPixel) {
    std::vector<uint8_t> card(size_t{kCardW} * kCardH * bytesPerPixel, 1);
    std::vector<uint8_t> screen(size_t{kScreenW} * kScreenH * bytesPerPixel);
    // A card row is 90 * 4 = 360 bytes on a 32-bit screen.
    const size_t row = kCardW * bytesPerPixel;
    for (auto _ : state) {
        for (auto [x, y] : CardPlaces()) {
            for (int r = 0; r < kCardH; ++r) {
                // The byte offset of the card's row r is ((y + r) * 1024 + x) * bytes per pixel.
                // For card 103, row 0, at 4 bytes a pixel, that is (560 * 1024 + 304) * 4.
                std::memcpy(screen.data() + ((y + r) * size_t{kScreenW} + x) * bytesPerPixel,
                            card.data() + r * row, row);
            }
        }
        benchmark::DoNotOptimize(screen.data());
    }
    Report(state, size_t{kCards} * kCardW * kCardH * bytesPerPixel);
}

void CardCopy32_104x90x132_deckhaven(benchmark::State& s) {
    Cards(s, 32, 32);
}
void CardCopy32_104x90x132_memcpy(benchmark::State& s) {
    Cards_memcpy(s, 4);
}
void CardCopy24_104x90x132_deckhaven(benchmark::State& s) {
    Cards(s, 24, 24);
}
void CardCopy24_104x90x132_memcpy(benchmark::State& s) {
    Cards_memcpy(s, 3);
}
void CardCopy24To32_104x90x132_deckhaven(benchmark::State& s) {
    Cards(s, 24, 32);
}
void CardCopy24To32_104x90x132_memcpy(benchmark::State& s) {
    Cards_memcpy(s, 4);
}
// pixman puts `source` at every card place of a 32-bit screen.
void PixmanCards(benchmark::State& state, pixman_image_t* source) {
    std::vector<uint32_t> screen(size_t{kScreenW} * kScreenH);
    // The target wraps the local screen vector, which outlives it, and the target is released
    // after the loop.
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen.data(), kScreenW * 4);
    for (auto _ : state) {
        for (auto [x, y] : CardPlaces()) {
            // The source is read from its origin, and each copy lands at one card place with the
            // card's size.
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, x, y,
                                     kCardW, kCardH);
        }
        benchmark::DoNotOptimize(screen.data());
    }
    pixman_image_unref(target);
    Report(state, size_t{kCards} * kCardW * kCardH * 4);
}
void CardCopy24To32_104x90x132_pixman(benchmark::State& state) {
    // p stays alive through the whole call, so p.source remains valid for every composite. Only
    // the pair's source is used here.
    PixmanPair p(kCardW, kCardH, PIXMAN_r8g8b8, 24);
    PixmanCards(state, p.source);
}

// ---- 180 x 264 card pictures shrunk to 90 x 132 ----
void CardScale_104x180To90_deckhaven(benchmark::State& state) {
    Image card = RandomImage(180, 264, 32);
    Image screen = RandomImage(kScreenW, kScreenH, 32);
    // Room for 48 bytes per scaled record plus 16. The card pixels are handed over by pointer, so
    // `card` must outlive every DrawList call.
    std::vector<uint8_t> list(kCards * 48 + 16);
    DrawListWriter writer(list);
    for (auto [x, y] : CardPlaces()) {
        writer.Scaled(static_cast<int16_t>(x), static_cast<int16_t>(y), kCardW, kCardH,
                      card.Pixels(), 31, 180, 264, kCardW, kCardH, nullptr);
    }
    for (auto _ : state) {
        DrawList(list, screen.View());
        benchmark::DoNotOptimize(screen.Pixels());
    }
    // The count is of target bytes, 90 x 132 x 4 per card, not of the larger picture read.
    Report(state, size_t{kCards} * kCardW * kCardH * 4);
}
void CardScale_104x180To90_pixman(benchmark::State& state) {
    PixmanPair p(180, 264, PIXMAN_x8r8g8b8, 32);
    pixman_transform_t t;
    // pixman's transform maps target coordinates to source ones. A scale of 2 on both axes makes
    // each of the 90 x 132 target pixels sample the 180 x 264 source, with nearest filtering set
    // below.
    pixman_transform_init_scale(&t, pixman_int_to_fixed(2), pixman_int_to_fixed(2));
    pixman_image_set_transform(p.source, &t);
    pixman_image_set_filter(p.source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    PixmanCards(state, p.source);
}

// ---- a full-screen fill ----
void Fill32_1024x748_deckhaven(benchmark::State& state) {
    Image screen = RandomImage(kScreenW, kScreenH, 32);
    std::array<uint8_t, 64> list{};
    // A single fill record covers the whole screen, built before timing starts.
    DrawListWriter(list).Fill(0, 0, kScreenW, kScreenH, 0x206020);
    for (auto _ : state) {
        DrawList(list, screen.View());
        benchmark::DoNotOptimize(screen.Pixels());
    }
    Report(state, size_t{kScreenW} * kScreenH * 4);
}
void Fill32_1024x748_memset(benchmark::State& state) {
    std::vector<uint8_t> screen(size_t{kScreenW} * kScreenH * 4);
    for (auto _ : state) {
        // The peer writes the same 3 063 808 bytes as the fill above, but with a single byte
        // value.
        std::memset(screen.data(), 0x20, screen.size());
        benchmark::DoNotOptimize(screen.data());
    }
    Report(state, screen.size());
}

// DH_BENCH_PAIR(Fill32_1024x748, memset) registers Fill32_1024x748_deckhaven as
// "Fill32_1024x748/deckhaven" and Fill32_1024x748_memset as "Fill32_1024x748/memset".
#define DH_BENCH_PAIR(op, peer)                        \
    BENCHMARK(op##_deckhaven)->Name(#op "/deckhaven"); \
    BENCHMARK(op##_##peer)->Name(#op "/" #peer)

DH_BENCH_PAIR(Copy24To32_1024x748, pixman);
BENCHMARK(Copy24To32_1024x748_memcpy)->Name("Copy24To32_1024x748/memcpy");
DH_BENCH_PAIR(Copy32To32_1024x748, memcpy);
DH_BENCH_PAIR(Copy24To24_1024x748, memcpy);
DH_BENCH_PAIR(Copy24To16_1024x748, memcpy);
DH_BENCH_PAIR(Copy24To15_1024x748, memcpy);
DH_BENCH_PAIR(Transparent24To16_1024x748, memcpy);
DH_BENCH_PAIR(Transparent24_1024x748, memcpy);
DH_BENCH_PAIR(Transparent32_1024x748, pixman);
DH_BENCH_PAIR(Average32_1024x748, pixman);
DH_BENCH_PAIR(Blend32_1024x748, pixman);
DH_BENCH_PAIR(Average24To32_1024x748, pixman);
DH_BENCH_PAIR(CardCopy32_104x90x132, memcpy);
DH_BENCH_PAIR(CardCopy24_104x90x132, memcpy);
DH_BENCH_PAIR(CardCopy24To32_104x90x132, pixman);
BENCHMARK(CardCopy24To32_104x90x132_memcpy)->Name("CardCopy24To32_104x90x132/memcpy");
DH_BENCH_PAIR(CardScale_104x180To90, pixman);
DH_BENCH_PAIR(Fill32_1024x748, memset);

}  // namespace
}  // namespace dh

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
