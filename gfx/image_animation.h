// Animation objects: pictures whose frames are decoded one after another (animated cursors).
//
// An animation object has the flags bit 0 set and a 32-byte extended header after the common 26,
// so its pixels start at offset 58:
//   26 u32 frame count      30 u32 current frame (from 0)
//   34 u64 address of the AnimationStream (0 when every frame was decoded at load time)
//   42 u32 frame duration in 1/1024 s
//   46 u64 address of the frame table (load option 2: one u64 address per frame), else 0
//   54 u32 reserved
// Without load option 2 the pixel area holds the current frame and the stream (the file's reader
// and the positions of its frames) decodes the next one into it. With option 2 the frames follow
// each other (pixels, and palette for palette pictures), and advancing moves the pixel and
// palette offsets on to the next copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/image.h"

namespace dh {

class ByteReader;

inline constexpr uint32_t kAnimationHeaderSize = 58;

struct AnimationStream {
    std::unique_ptr<ByteReader> reader;
    std::vector<uint32_t> framePositions;  // offset of each frame's cursor file
    std::vector<uint32_t> frameLengths;
    ~AnimationStream();
};

uint32_t ImageAnimationFrameCount(ImageView image);
uint32_t ImageAnimationFrame(ImageView image);
uint32_t ImageAnimationDuration(ImageView image);
// Decodes (or moves on to) the next frame; false after the last frame or when it cannot be read.
bool ImageAnimationNext(Image& image);
// Closes the stream and releases the object.
void ImageAnimationClose(Image&& image);

}  // namespace dh
