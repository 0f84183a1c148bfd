// DrawFrame on a dealt Klondike table at 1024 x 768: the whole list built from the game and brought
// to the screen by the screen update, which redraws only what changed. Per depth (24, 32) and
// situation, two runs of the very same frames:
//   TableIdle<d>/deckhaven       nothing moves (the pointer rests on the felt)
//   TableDragOne<d>/deckhaven    one card dragged a few pixels per frame over a work pile, whose
//                                frame pulses
//   TableDragRunZoom<d>/deckhaven  a 13-card run dragged the same way, zooming on (grown to twice
//                                the card size after the first half second)
// and beside each "/fullredraw": the same DrawFrame after ScreenInvalidate, the frame drawn whole.
// The shares the update must meet (idle <= 2 %, drags <= 15 % of the full redraw) are printed
// after the run.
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
#include "game/game.h"
#include "game/move_rules.h"
#include "game/presentation.h"
#include "game/table_geometry.h"
#include "game/ui/buttons/button_bar.h"
#include "game/ui/card_images.h"
#include "game/ui/table/table_drawing.h"
#include "gfx/cursor.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "platform/mouse.h"

namespace {

using namespace dh;

Image Picture(uint16_t w, uint16_t h, std::mt19937& rng, bool holes) {
    Image image = ImageCreate(w, h, 24, 0);
    const uint32_t bytes = ImageRowSize(w, 24) * h;
    for (uint32_t i = 0; i < bytes; ++i)
        image.Pixels()[i] = static_cast<uint8_t>(rng() | 1);
    if (holes) {
        for (uint16_t y = 0; y < h; ++y) {
            for (uint16_t x = 0; x < w; ++x) {
                if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3)
                    std::memset(image.Pixels() + (static_cast<size_t>(y) * w + x) * 3, 0, 3);
            }
        }
    }
    return image;
}

enum class Situation { Idle, DragOne, DragRunZoom };

struct Table {
    NullPresentation presentation;
    Game game{presentation};
    CardImageTable cards;
    ButtonBar buttons;
    Image background, pointer;
    std::optional<TableDrawing> drawing = TableDrawing::Create();
    std::unique_ptr<WindowObject> window;
    std::array<uint8_t, 40> title{};
    TableScene scene;
    TableFrameInput input;
    int step = 6;

    Table(uint8_t depth, Situation situation) {
        ScreenReset();
        CursorsUnload();
        ScreenPlatformSet(&bench::kMemoryScreen);
        VideoModeSet(1024, 768, depth);
        std::mt19937 rng(7);
        for (uint32_t k = 0; k < kCardSlots; ++k) {
            // The pictures as the game keeps them: widened once for a 32-bit screen.
            cards.slots[k] = ScreenPicture(Picture(90, 132, rng, false));
            cards.fullSize[k] = ScreenPicture(Picture(180, 264, rng, false));
        }
        cards.fullSizeUsed = true;
        ButtonPictures pictures;
        for (auto& pair : pictures) {
            for (Image& p : pair)
                p = Picture(69, 63, rng, false);
        }
        buttons = ButtonBarMake(std::move(pictures));
        background = ScreenPicture(Picture(1024, 748, rng, false));
        pointer = Picture(16, 24, rng, true);
        scene = {&cards, &buttons, background.View(), pointer.View(), nullptr};

        game.seed = 12345;
        LayoutApplyLook(game.layout, Variation::Klondike, 69, 63);
        NewGame(game);
        input.available = {false, false, false, true, true, true, true, true};
        input.mouseX = 600;
        input.mouseY = 620;
        if (situation != Situation::Idle) {
            Pile up = game.table.Lifted();
            if (situation == Situation::DragOne) {
                Pile from = game.table.Work(6);
                up.Append(from.Top());
                from.CutAt(from.Length() - 1);
            } else {
                for (uint8_t rank = kRankKing; rank >= kRankAce; --rank) {
                    up.Append(CardCode::FromRankSuit(
                        rank, (rank & 1) != 0 ? Suit::Hearts : Suit::Spades, true));
                }
                input.zoom = true;
            }
            game.table.liftSource = Position{WorkPile(6), 0};
            game.liftGrab = {-40, -20};
            input.mouseX = WorkLeft(game, 3) + 45;
            input.mouseY = 300;
        }

        window = bench::TableWindowMake(depth, title, drawing->List());
        std::mt19937 crng(9);
        CursorShapeInstall(0, Picture(16, 24, crng, true));
        Frame(false);
    }
    ~Table() {
        ScreenReset();
        CursorsUnload();
    }

    // One pass of the main loop as far as the table is concerned: the pointer moves (while
    // dragging), the pile under it is tracked, 16 ms pass and the frame is drawn.
    void Frame(bool full) {
        if (game.table.liftSource) {
            input.mouseX += step;
            step = -step;
            TrackHover(game, input.mouseX, input.mouseY);
        }
        MouseStateGet().x = input.mouseX;
        MouseStateGet().y = input.mouseY + 20;
        input.nowMs += 16;
        input.animationCounter = static_cast<uint8_t>(input.animationCounter + 2);
        if (full) ScreenInvalidate();
        DrawFrame(*drawing, game, game.liftZoom, scene, input);
    }
};

void Run(benchmark::State& state, uint8_t depth, Situation situation, bool full) {
    Table table(depth, situation);
    for (auto _ : state) {
        table.Frame(full);
        benchmark::ClobberMemory();
    }
    state.counters["groups"] = static_cast<double>(ScreenLastStats().groups);
    state.counters["drawn"] = static_cast<double>(ScreenLastStats().groupsDrawn);
}

struct Named {
    const char* name;
    Situation situation;
};
constexpr Named kSituations[] = {{"TableIdle", Situation::Idle},
                                 {"TableDragOne", Situation::DragOne},
                                 {"TableDragRunZoom", Situation::DragRunZoom}};

}  // namespace

int main(int argc, char** argv) {
    for (uint8_t depth : {uint8_t{24}, uint8_t{32}}) {
        for (const Named& s : kSituations) {
            const std::string base = s.name + std::to_string(depth);
            for (bool full : {false, true}) {
                benchmark::RegisterBenchmark((base + (full ? "/fullredraw" : "/deckhaven")).c_str(),
                                             [depth, s, full](benchmark::State& state) {
                                                 Run(state, depth, s.situation, full);
                                             })
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    bool plain = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format", 18) == 0) plain = false;
    }
    if (!plain) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-22s %12s   %s\n", "situation", "of full", "target");
    for (uint8_t depth : {uint8_t{24}, uint8_t{32}}) {
        for (const Named& s : kSituations) {
            const std::string base = s.name + std::to_string(depth);
            const auto ours = reporter.times.find(base + "/deckhaven");
            const auto full = reporter.times.find(base + "/fullredraw");
            if (ours == reporter.times.end() || full == reporter.times.end() || full->second <= 0)
                continue;
            std::printf("%-22s %11.2f%%   %s\n", base.c_str(), 100 * ours->second / full->second,
                        s.situation == Situation::Idle ? "<= 2%" : "<= 15%");
        }
    }
    return 0;
}
