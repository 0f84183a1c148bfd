// The screen scaled to full-screen sizes. "ScaleDragStep" is one frame of a card drag: the card's
// old and new places and the pointer's, scaled alone (ours) against the whole frame scaled (what a
// present of the whole picture per pointer step costs). "ScaleFrame" is the whole frame against
// pixman's separable convolution with box kernels (the same area weighting) and a memcpy of the
// bytes written. Both also against the portable loops and the AVX2 kernel of 32-bit sums.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/area_scale.h"

namespace dh {
namespace {

constexpr uint32_t kFrameW = 1024, kFrameH = 768;

std::vector<uint8_t> FrameMake() {
    std::vector<uint8_t> frame(size_t{kFrameW} * kFrameH * 4);
    std::mt19937 random(5);
    uint32_t colour = random();
    for (size_t i = 0; i < frame.size(); i += 4) {
        if (random() % 7 == 0) colour = random() & 0xFFFFFF;
        std::memcpy(&frame[i], &colour, 4);
    }
    return frame;
}

// A card of 90 x 132 moved by 12 pixels, and the pointer of 32 x 32 with it.
constexpr ScreenRect kDragStep[] = {
    {400, 300, 102, 144},
    {492, 420, 44, 44},
};

// The way the program takes (none given: the fastest this processor runs, on x86 with AVX2 the
// kernel for weights in multiples of 64, as these sizes have), or the one given.
void ScaleDragStepOurs(benchmark::State& state, uint32_t w, uint32_t h, const AreaScaleWay* way) {
    const std::vector<uint8_t> frame = FrameMake();
    std::vector<uint8_t> target(size_t{w} * h * 4);
    AreaScaler scaler;
    scaler.Prepare(kFrameW, kFrameH, w, h);
    for (auto _ : state) {
        for (const ScreenRect& r : kDragStep) {
            if (way != nullptr) {
                scaler.Scale({frame.data(), kFrameW * 4}, {target.data(), w * 4},
                             scaler.TargetOf(r), *way);
            } else {
                scaler.Scale({frame.data(), kFrameW * 4}, {target.data(), w * 4},
                             scaler.TargetOf(r));
            }
        }
        benchmark::DoNotOptimize(target.data());
    }
}

void ScaleFrameOurs(benchmark::State& state, uint32_t w, uint32_t h, const AreaScaleWay* way) {
    const std::vector<uint8_t> frame = FrameMake();
    std::vector<uint8_t> target(size_t{w} * h * 4);
    AreaScaler scaler;
    scaler.Prepare(kFrameW, kFrameH, w, h);
    const ScreenRect whole{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    for (auto _ : state) {
        if (way != nullptr) {
            scaler.Scale({frame.data(), kFrameW * 4}, {target.data(), w * 4}, whole, *way);
        } else {
            scaler.Scale({frame.data(), kFrameW * 4}, {target.data(), w * 4}, whole);
        }
        benchmark::DoNotOptimize(target.data());
    }
}

pixman_fixed_t Fixed(double value) {
    return static_cast<pixman_fixed_t>(value * 65536.0);
}

void ScaleFramePixman(benchmark::State& state, uint32_t w, uint32_t h) {
    std::vector<uint8_t> frame = FrameMake();
    std::vector<uint8_t> target(size_t{w} * h * 4);
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, kFrameW, kFrameH, reinterpret_cast<uint32_t*>(frame.data()), kFrameW * 4);
    pixman_image_t* into = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, static_cast<int>(w), static_cast<int>(h),
        reinterpret_cast<uint32_t*>(target.data()), static_cast<int>(w * 4));
    const double sx = static_cast<double>(kFrameW) / w;
    const double sy = static_cast<double>(kFrameH) / h;
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, Fixed(sx), Fixed(sy));
    pixman_image_set_transform(source, &transform);
    int values = 0;
    pixman_fixed_t* filter = pixman_filter_create_separable_convolution(
        &values, Fixed(sx), Fixed(sy), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, 4, 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, values);
    free(filter);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, into, 0, 0, 0, 0, 0, 0,
                                 static_cast<int>(w), static_cast<int>(h));
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(source);
    pixman_image_unref(into);
}

void ScaleFrameMemcpy(benchmark::State& state, uint32_t w, uint32_t h) {
    const std::vector<uint8_t> from(size_t{w} * h * 4, 7);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}

constexpr AreaScaleWay kPortable = AreaScaleWay::Portable;
constexpr AreaScaleWay kAvx2 = AreaScaleWay::Avx2;

BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 1440, 1080, nullptr)
    ->Name("ScaleDragStep1440x1080/deckhaven");
BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 1440, 1080, &kPortable)
    ->Name("ScaleDragStep1440x1080/portable");
BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 1440, 1080, &kAvx2)->Name("ScaleDragStep1440x1080/avx2");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 1440, 1080, nullptr)->Name("ScaleDragStep1440x1080/fullframe");
BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 2880, 2160, nullptr)
    ->Name("ScaleDragStep2880x2160/deckhaven");
BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 2880, 2160, &kPortable)
    ->Name("ScaleDragStep2880x2160/portable");
BENCHMARK_CAPTURE(ScaleDragStepOurs, x, 2880, 2160, &kAvx2)->Name("ScaleDragStep2880x2160/avx2");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 2880, 2160, nullptr)->Name("ScaleDragStep2880x2160/fullframe");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 1440, 1080, nullptr)->Name("ScaleFrame1440x1080/deckhaven");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 1440, 1080, &kPortable)->Name("ScaleFrame1440x1080/portable");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 1440, 1080, &kAvx2)->Name("ScaleFrame1440x1080/avx2");
BENCHMARK_CAPTURE(ScaleFramePixman, x, 1440, 1080)->Name("ScaleFrame1440x1080/pixman");
BENCHMARK_CAPTURE(ScaleFrameMemcpy, x, 1440, 1080)->Name("ScaleFrame1440x1080/memcpy");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 2880, 2160, nullptr)->Name("ScaleFrame2880x2160/deckhaven");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 2880, 2160, &kPortable)->Name("ScaleFrame2880x2160/portable");
BENCHMARK_CAPTURE(ScaleFrameOurs, x, 2880, 2160, &kAvx2)->Name("ScaleFrame2880x2160/avx2");
BENCHMARK_CAPTURE(ScaleFramePixman, x, 2880, 2160)->Name("ScaleFrame2880x2160/pixman");
BENCHMARK_CAPTURE(ScaleFrameMemcpy, x, 2880, 2160)->Name("ScaleFrame2880x2160/memcpy");

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
