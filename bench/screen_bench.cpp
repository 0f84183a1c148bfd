// The screen update on a realistic table frame at 1024 x 768: a background picture, 52 cards in
// eight piles, eight buttons, a title bar and the cursor. Per depth (32, 24, 16):
//   ScreenUpdate<d>/full  the whole frame after ScreenInvalidate
//   ScreenUpdate<d>/idle  an update with nothing changed
//   ScreenUpdate<d>/drag  one card moved by 5 pixels (and the pointer with it)
//   FrameCopy<d>/memcpy   one memcpy of a whole frame of that depth, the peer
// The ratios the update must meet (idle <= 2 % of full, drag <= 15 % of full, full <= 4 x memcpy)
// are printed after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/memory_screen.h"
#include "bench/ratio_reporter.h"
#include "gfx/cursor.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "platform/mouse.h"

namespace {

using namespace dh;

// Builds one fixed table frame on the memory-backed screen, then times three kinds of screen
// update and a plain frame copy at each depth, and prints how they compare. The Table constructor
// sets the video mode, draws the background, cards and buttons into one draw list, hands the list
// to a window, installs a cursor and runs a first ScreenUpdate. Later updates therefore start from
// a drawn frame. The screen, cursors and mouse are global state, so each benchmark builds its own
// Table, and the destructor resets that state for the next one.
constexpr uint16_t kW = 1024, kH = 768;

// The `| 1` keeps every filled byte nonzero, so the only zero bytes in a picture are those of the
// margin.
Image Picture(uint16_t w, uint16_t h, uint8_t depth, std::mt19937& rng, bool holes) {
    Image image = ImageCreate(w, h, depth, 0);
    const uint32_t bytes = ImageRowSize(w, depth) * h;
    for (uint32_t i = 0; i < bytes; ++i)
        image.Pixels()[i] = static_cast<uint8_t>(rng() | 1);
    if (holes) {
        // Round corners and a transparent margin, as button pictures have.
        for (uint16_t y = 0; y < h; ++y) {
            for (uint16_t x = 0; x < w; ++x) {
                // For a 48 x 48 button, columns 0-2 and 45-47 and rows 0-2 and 45-47 are zeroed.
                // With 3 bytes per pixel, pixel (45, 0) starts at byte 135.
                if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) {
                    std::memset(image.Pixels() + (static_cast<size_t>(y) * w + x) * (depth / 8), 0,
                                depth / 8);
                }
            }
        }
    }
    return image;
}

struct Table {
    Image background;
    std::vector<Image> cards;
    std::vector<Image> buttons;
    // The 8192 bytes hold every record written below: the background, 52 cards and 8 buttons.
    std::vector<uint8_t> list = std::vector<uint8_t>(8192);
    // These point into `list` at the card records, so UpdateDrag can change a card's position in
    // place. They stay valid only while `list` is not resized.
    std::vector<uint8_t*> cardRecords;
    std::unique_ptr<WindowObject> window;
    std::array<uint8_t, 40> title{};

    explicit Table(uint8_t depth) {
        ScreenReset();
        CursorsUnload();
        ScreenPlatformSet(&bench::kMemoryScreen);
        VideoModeSet(kW, kH, depth);
        std::mt19937 rng(5);
        background = Picture(kW, 748, 24, rng, false);
        for (int i = 0; i < 52; ++i)
            cards.push_back(Picture(100, 140, 24, rng, false));
        for (int i = 0; i < 8; ++i)
            buttons.push_back(Picture(48, 48, 24, rng, true));
        DrawListWriter out(list);
        out.Image(0, 0, kW, 748, background.Object());
        for (int i = 0; i < 52; ++i) {
            // Cards go round the eight piles in turn. Card 51 has pile 3 and place 6, so it sits
            // at x = 20 + 3 * 120 = 380 and y = 80 + 6 * 28 = 248.
            const int pile = i % 8, place = i / 8;
            cardRecords.push_back(out.Image(static_cast<int16_t>(20 + pile * 120),
                                            static_cast<int16_t>(80 + place * 28), 100, 140,
                                            cards[i].Object()));
        }
        for (int i = 0; i < 8; ++i) {
            // The buttons sit in a row at y 10, 60 pixels apart, from x 20 to x 440.
            out.Image(static_cast<int16_t>(20 + i * 60), 10, 48, 48, buttons[i].Object(),
                      kDrawTransparent);
        }
        window = bench::TableWindowMake(32, title, list);
        std::mt19937 crng(9);
        Image cursor = Picture(16, 24, 32, crng, true);
        CursorShapeInstall(0, std::move(cursor));
        MouseStateGet().x = 500;
        MouseStateGet().y = 400;
        // This first update draws the whole frame, so an idle update afterwards has nothing left
        // to redraw.
        ScreenUpdate();
    }
    ~Table() {
        ScreenReset();
        CursorsUnload();
    }
};

void UpdateFull(benchmark::State& state, uint8_t depth) {
    Table table(depth);
    for (auto _ : state) {
        // Invalidating before each update makes every iteration redraw the whole frame rather than
        // only the changes.
        ScreenInvalidate();
        ScreenUpdate();
        benchmark::ClobberMemory();
    }
}

void UpdateIdle(benchmark::State& state, uint8_t depth) {
    Table table(depth);
    for (auto _ : state) {
        ScreenUpdate();
        benchmark::ClobberMemory();
    }
    // This reports the group count of the last update, which is an idle one.
    state.counters["groups"] = static_cast<double>(ScreenLastStats().groups);
}

void UpdateDrag(benchmark::State& state, uint8_t depth) {
    Table table(depth);
    // Card 51 is the last card record written, so it lies on top of pile 3.
    uint8_t* card = table.cardRecords[51];
    int step = 5;
    for (auto _ : state) {
        RecSet16(card, kRecX, static_cast<uint16_t>(RecGetS16(card, kRecX) + step));
        MouseStateGet().x += step;
        // The sign flips each pass, so the card and pointer swing between two spots 5 pixels apart
        // instead of drifting across the screen. Every update still sees a change.
        step = -step;
        ScreenUpdate();
        benchmark::ClobberMemory();
    }
}

void FrameCopy(benchmark::State& state, uint8_t depth) {
    // At depth 24 this is 1024 * 768 * 3 = 2359296 bytes.
    const size_t bytes = static_cast<size_t>(kW) * kH * (depth / 8);
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(UpdateFull, 32, 32)->Name("ScreenUpdate32/full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateIdle, 32, 32)->Name("ScreenUpdate32/idle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateDrag, 32, 32)->Name("ScreenUpdate32/drag")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCopy, 32, 32)->Name("FrameCopy32/memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateFull, 24, 24)->Name("ScreenUpdate24/full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateIdle, 24, 24)->Name("ScreenUpdate24/idle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateDrag, 24, 24)->Name("ScreenUpdate24/drag")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCopy, 24, 24)->Name("FrameCopy24/memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateFull, 16, 16)->Name("ScreenUpdate16/full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateIdle, 16, 16)->Name("ScreenUpdate16/idle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdateDrag, 16, 16)->Name("ScreenUpdate16/drag")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCopy, 16, 16)->Name("FrameCopy16/memcpy")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    // With a file or format of the caller's choice, run as any benchmark program does.
    bool plain = true;
    for (int i = 1; i < argc; ++i) {
        // Comparing only the first 18 characters also matches `--benchmark_format=json`. Any
        // format flag sends the run to the library's own reporter, and no ratios are printed.
        if (std::strncmp(argv[i], "--benchmark_format", 18) == 0) plain = false;
    }
    if (!plain) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    // The reporter keeps each benchmark's time under its name, and the table below is read from
    // those names.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-10s %14s %14s %14s\n", "depth", "idle/full", "drag/full", "full/memcpy");
    for (const char* d : {"32", "24", "16"}) {
        const std::string s(d);
        const auto& t = reporter.times;
        const auto get = [&](const std::string& name) {
            const auto it = t.find(name);
            // A benchmark left out by a filter reads as 0.
            return it == t.end() ? 0.0 : it->second;
        };
        const double full = get("ScreenUpdate" + s + "/full"),
                     idle = get("ScreenUpdate" + s + "/idle"),
                     drag = get("ScreenUpdate" + s + "/drag"),
                     copy = get("FrameCopy" + s + "/memcpy");
        // A depth without a full or memcpy time is skipped, which keeps the divisions below away
        // from zero. A missing idle or drag time prints as 0 %.
        if (full <= 0 || copy <= 0) continue;
        // For example, with full at 2000 us, idle at 30 us, drag at 200 us and memcpy at 600 us,
        // the row reads 1.50 %, 10.00 % and 3.33.
        std::printf("%-10s %13.2f%% %13.2f%% %14.2f   (targets: 2%%, 15%%, 4)\n", d,
                    100 * idle / full, 100 * drag / full, full / copy);
    }
    return 0;
}
