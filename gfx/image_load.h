// ImageLoad: picture files into image objects.
//
// The format is chosen by the file name's extension alone (the letters after the last ".",
// folded to upper case, four at most), through two tables: the measuring table, whose routine
// reads only the headers and says how large the object will be, and the decoding table, whose
// routine fills the object. Both tables name every format the library has ever known; BMP/RLE,
// TGA, CUR/ICO and ANI have routines here, the other names are recognised and refused, and JPG
// and JPEG, missing from the measuring table, cannot be loaded at all.
//
// Decoders read through a ByteReader (byte_reader.h): the file opened through the file layer, or
// memory handed to ImageLoadBytes. They check what they read before writing anything: sizes
// (65535 at most, and a block that fits in 32 bits), offsets and palettes inside the file,
// run-length runs and jumps inside the picture, enough data for every row. A failed load leaves no
// object behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/image.h"

namespace dh {

inline constexpr uint32_t kImageLoadAllFrames = 2;

struct ImageMeasure {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0;
    uint32_t blockSize = 0;
};

Image ImageLoad(const char* name, uint32_t options);
// The same from bytes in memory; `name` supplies the extension.
Image ImageLoadBytes(std::span<const uint8_t> bytes, const char* name, uint32_t options);
// Only the measuring step (for callers that want to refuse large pictures before loading).
std::optional<ImageMeasure> ImageMeasureBytes(std::span<const uint8_t> bytes, const char* name,
                                              uint32_t options);

}  // namespace dh
