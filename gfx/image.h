// Image objects: every picture the program handles.
//
// A picture is one memory block laid out as the library has always addressed it: a 26-byte
// header, then the pixel rows from top to bottom with no padding between them, then (for palette
// pictures) 256 entries of 6-bit red, green and blue. Code that draws or loads pictures works on
// the raw block through ImageView, which reads and writes the little-endian header fields by their
// offsets; nothing is ever overlaid with a struct, so the layout is exactly the one written below
// whatever the compiler would pad.
//
//   offset  0 u32 pixel offset (26, or 58 for an animation whose extended header follows)
//           4 u32 palette offset (0 = none)
//           8 u16 hot spot x      10 u16 hot spot y
//          12 u32 reserved (0)
//          16 u16 width          18 u16 height
//          20 u8  depth: low six bits = bits per pixel (1, 4, 8, 15, 16, 24, 32, 48); bit 6 on a
//                 32-bit picture = the fourth byte is alpha
//          21 u8  flags: bit 0 animation decoded on demand, bit 6 made by ImageLoad
//          22 u32 reserved (0)
//
// Image owns the block (and, for an animation, its open stream); draw records point at the block
// with a plain native pointer, which stays valid as long as the owning Image lives because a block
// never moves.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/memory.h"

namespace dh {

inline constexpr uint32_t kImageHeaderSize = 26;
inline constexpr uint32_t kImagePaletteSize = 768;
inline constexpr uint8_t kImageDepthAlpha = 64;
inline constexpr uint8_t kImageFlagAnimation = 1;
inline constexpr uint8_t kImageFlagLoaded = 64;
inline constexpr uint32_t kImageCreateUninitialised = 1;
inline constexpr uint32_t kImageCreatePalette = 2;

// Bytes per row: width x bits / 8 rounded up, 15 counted as 16. Wide enough for 65535 x 48.
uint32_t ImageRowSize(uint32_t width, uint32_t bits);

// Little-endian field access on a raw object. The view does not own anything.
class ImageView {
  public:
    ImageView() = default;
    explicit ImageView(uint8_t* object) : object_(object) {}

    explicit operator bool() const { return object_ != nullptr; }
    uint8_t* Object() const { return object_; }

    uint32_t PixelOffset() const { return Get32(0); }
    uint32_t PaletteOffset() const { return Get32(4); }
    uint16_t HotX() const { return Get16(8); }
    uint16_t HotY() const { return Get16(10); }
    uint16_t Width() const { return Get16(16); }
    uint16_t Height() const { return Get16(18); }
    uint8_t Depth() const { return object_[20]; }
    uint8_t Bits() const { return object_[20] & 63; }
    uint8_t Flags() const { return object_[21]; }
    uint32_t RowSize() const { return ImageRowSize(Width(), Bits()); }

    uint8_t* Pixels() const { return object_ + PixelOffset(); }
    uint8_t* Row(uint32_t y) const { return Pixels() + static_cast<size_t>(y) * RowSize(); }
    // The 768 palette bytes, or null when the object has none.
    uint8_t* Palette() const { return PaletteOffset() == 0 ? nullptr : object_ + PaletteOffset(); }

    void SetPixelOffset(uint32_t v) { Set32(0, v); }
    void SetPaletteOffset(uint32_t v) { Set32(4, v); }
    void SetHotSpot(uint16_t x, uint16_t y) {
        Set16(8, x);
        Set16(10, y);
    }
    void SetSize(uint16_t w, uint16_t h) {
        Set16(16, w);
        Set16(18, h);
    }
    void SetDepth(uint8_t d) { object_[20] = d; }
    void SetFlags(uint8_t f) { object_[21] = f; }

    uint16_t Get16(uint32_t at) const {
        return static_cast<uint16_t>(object_[at] | object_[at + 1] << 8);
    }
    uint32_t Get32(uint32_t at) const {
        return object_[at] | object_[at + 1] << 8 | object_[at + 2] << 16 |
               static_cast<uint32_t>(object_[at + 3]) << 24;
    }
    void Set16(uint32_t at, uint16_t v) {
        object_[at] = static_cast<uint8_t>(v);
        object_[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Set32(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            object_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

  private:
    uint8_t* object_ = nullptr;
};

struct AnimationStream;  // image_animation.h

// The owner of one image object.
class Image {
  public:
    Image();
    explicit Image(MemBlock block);
    ~Image();
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    explicit operator bool() const { return static_cast<bool>(block_); }
    ImageView View() const { return ImageView(const_cast<uint8_t*>(block_.Data())); }
    uint8_t* Object() { return block_.Data(); }
    const uint8_t* Object() const { return block_.Data(); }
    uint32_t Size() const { return block_.Size(); }
    std::span<uint8_t> Bytes() { return block_.Bytes(); }

    uint16_t Width() const { return View().Width(); }
    uint16_t Height() const { return View().Height(); }
    uint8_t Depth() const { return View().Depth(); }
    uint8_t* Pixels() const { return View().Pixels(); }
    uint8_t* Palette() const { return View().Palette(); }

    AnimationStream* Animation() const { return animation_.get(); }
    void AnimationAttach(std::unique_ptr<AnimationStream> stream);

  private:
    MemBlock block_;
    std::unique_ptr<AnimationStream> animation_;
};

// A new object; failure for another depth than 8, 15, 16, 24, 32, a block over 4 GiB, or no memory.
Image ImageCreate(uint16_t width, uint16_t height, uint8_t depth, uint32_t options);
// A copy of the w x h rectangle at (x, y), drawn through one tiled-image record (so the rectangle
// wraps around the source) and converted to `depth` (0 = the source's depth).
Image ImageCopyRect(ImageView source, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                    uint8_t depth);
Image ImageDuplicate(ImageView source);
bool ImageColorReplace(ImageView image, uint32_t a, uint32_t b);
bool ImageColorSwap(ImageView image, uint32_t a, uint32_t b);
void ImageFlipVertical(ImageView image);

}  // namespace dh
