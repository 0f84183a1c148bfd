// Creation and whole-picture operations of image objects.
#include "gfx/image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_animation.h"

namespace dh {

// 15-bit pixels take two bytes. For example, a width of 5 at 4 bits gives (20 + 7) / 8 = 3 bytes.
// The 64-bit product keeps 65535 x 48 from overflowing.
uint32_t ImageRowSize(uint32_t width, uint32_t bits) {
    if (bits == 15) bits = 16;
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * bits + 7) / 8);
}

Image::Image() = default;
Image::Image(MemBlock block) : block_(std::move(block)) {}
Image::~Image() = default;
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;

void Image::AnimationAttach(std::unique_ptr<AnimationStream> stream) {
    animation_ = std::move(stream);
}

// Pixels are counted here in whole bytes, so only byte-sized depths pass the switch. The header is
// always zeroed, but the pixel and palette areas are zeroed only without
// kImageCreateUninitialised.
Image ImageCreate(uint16_t width, uint16_t height, uint8_t depth, uint32_t options) {
    uint32_t bytesPerPixel;
    switch (depth) {
        case 8:
            bytesPerPixel = 1;
            break;
        case 15:
        case 16:
            bytesPerPixel = 2;
            break;
        case 24:
            bytesPerPixel = 3;
            break;
        case 32:
            bytesPerPixel = 4;
            break;
        default:
            return {};
    }
    // The switch lets through only one palette depth, 8, so only 8-bit pictures get a palette. It
    // is placed directly after the pixel rows.
    const bool palette = (options & kImageCreatePalette) != 0 && depth <= 8;
    const uint64_t pixels = static_cast<uint64_t>(width) * height * bytesPerPixel;
    const uint64_t size = kImageHeaderSize + pixels + (palette ? kImagePaletteSize : 0);
    // For example, 65535 x 65535 at 4 bytes is about 17 billion bytes, which does not fit the
    // 32-bit block size, so the call fails.
    if (size > UINT32_MAX) return {};
    MemBlock block = MemAlloc(static_cast<uint32_t>(size));
    if (!block) return {};
    std::memset(block.Data(), 0, kImageHeaderSize);
    ImageView v(block.Data());
    v.SetPixelOffset(kImageHeaderSize);
    v.SetSize(width, height);
    v.SetDepth(depth);
    if ((options & kImageCreateUninitialised) == 0) {
        std::memset(block.Data() + kImageHeaderSize, 0, static_cast<size_t>(pixels));
    }
    if (palette) {
        v.SetPaletteOffset(static_cast<uint32_t>(kImageHeaderSize + pixels));
        if ((options & kImageCreateUninitialised) == 0) {
            std::memset(v.Palette(), 0, kImagePaletteSize);
        }
    }
    return Image(std::move(block));
}

Image ImageCopyRect(ImageView source, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                    uint8_t depth) {
    // A depth of 0 keeps the source's depth. Bits() drops the alpha bit, so that bit is copied
    // back just below.
    const uint8_t targetDepth = depth == 0 ? source.Bits() : depth;
    Image target = ImageCreate(w, h, targetDepth, kImageCreatePalette);
    if (!target) return {};
    // A 32-bit picture with alpha stays one.
    if (depth == 0 && source.Bits() == 32) target.View().SetDepth(source.Depth());
    // The list holds one image record in a 64-byte buffer. DrawList then renders that record into
    // the new picture.
    std::array<uint8_t, 64> list{};
    DrawListWriter writer(list);
    writer.Image(0, 0, w, h, source.Object(), kDrawChanged, x, y);
    DrawList(list, target.View());
    // The palette is copied only when both pictures use palette depths and both actually have a
    // palette.
    if (source.Bits() <= 8 && targetDepth <= 8 && source.Palette() != nullptr &&
        target.Palette() != nullptr) {
        std::memcpy(target.Palette(), source.Palette(), kImagePaletteSize);
    }
    return target;
}

Image ImageDuplicate(ImageView source) {
    return ImageCopyRect(source, 0, 0, source.Width(), source.Height(), 0);
}

namespace {

// Calls f(pixel address) for every pixel, with the pixel's byte count.
template <class F>
bool EachPixel(ImageView image, F f) {
    // Depths below 8 bits, or not a whole number of bytes, return false without calling f, and
    // callers pass that false on. Pixels are walked as one run of width x height, which relies on
    // rows having no padding between them.
    uint32_t bytes;
    switch (image.Bits()) {
        case 8:
            bytes = 1;
            break;
        case 15:
        case 16:
            bytes = 2;
            break;
        case 24:
            bytes = 3;
            break;
        case 32:
            bytes = 4;
            break;
        default:
            return false;
    }
    uint8_t* p = image.Pixels();
    const size_t count = static_cast<size_t>(image.Width()) * image.Height();
    for (size_t i = 0; i < count; ++i, p += bytes)
        f(p, bytes);
    return true;
}

// Bytes are read little-endian: 0x10 0x20 0x30 reads as 0x302010.
uint32_t PixelGet(const uint8_t* p, uint32_t bytes) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

void PixelSet(uint8_t* p, uint32_t bytes, uint32_t v) {
    for (uint32_t i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// For example, 2 bytes gives 0xFFFF. Four bytes is handled apart because shifting 1 by 32 is
// undefined.
uint32_t Mask(uint32_t bytes) {
    return bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
}

}  // namespace

bool ImageColorReplace(ImageView image, uint32_t a, uint32_t b) {
    return EachPixel(image, [&](uint8_t* p, uint32_t bytes) {
        // a is masked to the pixel's width so the values can match. Only the low bytes of b are
        // written.
        if (PixelGet(p, bytes) == (a & Mask(bytes))) PixelSet(p, bytes, b);
    });
}

bool ImageColorSwap(ImageView image, uint32_t a, uint32_t b) {
    const bool ok = EachPixel(image, [&](uint8_t* p, uint32_t bytes) {
        const uint32_t v = PixelGet(p, bytes);
        // The check is one pass with else-if, so each pixel changes at most once: a becomes b, and
        // b becomes a.
        if (v == (a & Mask(bytes))) {
            PixelSet(p, bytes, b);
        } else if (v == (b & Mask(bytes))) {
            PixelSet(p, bytes, a);
        }
    });
    // On 8-bit pictures, the three bytes of palette entries a and b are exchanged as well.
    if (ok && image.Bits() == 8 && image.Palette() != nullptr) {
        uint8_t* pa = image.Palette() + (a & 255) * 3;
        uint8_t* pb = image.Palette() + (b & 255) * 3;
        std::swap_ranges(pa, pa + 3, pb);
    }
    return ok;
}

void ImageFlipVertical(ImageView image) {
    // Whole rows through a spare one: three block copies per pair of rows, where a swap of byte
    // after byte costs a call per byte in the unoptimised builds every picture load runs in.
    const uint32_t rowSize = image.RowSize();
    const uint32_t height = image.Height();
    // This returns at once for a zero row size. With a height of 0 or 1 the loop never runs. For a
    // height of 5, rows 0/4 and 1/3 are swapped and row 2 stays where it is.
    if (rowSize == 0) return;
    std::vector<uint8_t> spare(rowSize);
    for (uint32_t i = 0; i < height / 2; ++i) {
        uint8_t* top = image.Row(i);
        uint8_t* bottom = image.Row(height - 1 - i);
        std::memcpy(spare.data(), top, rowSize);
        std::memcpy(top, bottom, rowSize);
        std::memcpy(bottom, spare.data(), rowSize);
    }
}

}  // namespace dh
