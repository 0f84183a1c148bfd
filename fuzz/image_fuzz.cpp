// One image decoder on arbitrary bytes. The same source builds one target per format; the
// extension it loads as comes from DECKHAVEN_FUZZ_EXTENSION. A decoded picture is also drawn,
// animated and converted, so that a header that lies about the pixels shows up here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_animation.h"
#include "gfx/image_load.h"

namespace {
// Pictures larger than this are legal but would only make the fuzzer slow.
constexpr uint32_t kLargest = 256u << 10;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dh;
    const std::span<const uint8_t> bytes(data, size);
    const char* name = "fuzz." DECKHAVEN_FUZZ_EXTENSION;
    // Only animations read the all-frames option.
    const bool animation = name[5] == 'A' && name[6] == 'N';
    for (uint32_t options : {0u, kImageLoadAllFrames}) {
        if (options != 0 && !animation) break;
        const std::optional<ImageMeasure> m = ImageMeasureBytes(bytes, name, options);
        if (!m || m->blockSize > kLargest) return 0;
        Image image = ImageLoadBytes(bytes, name, options);
        if (!image) continue;
        Image target = ImageCreate(48, 32, 24, 0);
        std::array<uint8_t, 128> list{};
        DrawListWriter writer(list);
        writer.Image(-3, -2, 60, 40, image.Object(), kDrawTransparent | DrawMode(1), 7, 5);
        writer.Image(0, 0, 48, 32, image.Object());
        do {
            DrawList(list, target.View());
        } while (ImageAnimationNext(image));
        if (m->blockSize <= (64u << 10)) ImageDuplicate(image.View());
    }
    return 0;
}
