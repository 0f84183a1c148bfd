// What the loader units share: the measuring and decoding routines of each format and the BMP
// row decoders that cursors and icons reuse.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gfx/byte_reader.h"
#include "gfx/image.h"
#include "gfx/image_animation.h"
#include "gfx/image_load.h"

namespace dh {

inline constexpr uint32_t kImageMaxSide = 65535;

// Bytes of a still picture: header, rows and (8 bits or less) a palette; nullopt past 32 bits.
std::optional<uint32_t> ImageStillSize(uint32_t width, uint32_t height, uint8_t depth);
// Writes the header of a still picture into a zeroed block of ImageStillSize bytes.
void ImageStillHeader(ImageView view, uint32_t width, uint32_t height, uint8_t depth);

struct DecodeJob {
    std::unique_ptr<ByteReader>& reader;  // a decoder may keep it (animations)
    ImageView image;
    uint32_t blockSize;
    uint32_t options;
    std::unique_ptr<AnimationStream> animation;
};

using MeasureRoutine = std::optional<ImageMeasure> (*)(ByteReader&, uint32_t options);
using DecodeRoutine = bool (*)(DecodeJob&);

std::optional<ImageMeasure> BmpMeasure(ByteReader& reader, uint32_t options);
bool BmpDecode(DecodeJob& job);
std::optional<ImageMeasure> TgaMeasure(ByteReader& reader, uint32_t options);
bool TgaDecode(DecodeJob& job);
std::optional<ImageMeasure> CurMeasure(ByteReader& reader, uint32_t options);
bool CurDecode(DecodeJob& job);
std::optional<ImageMeasure> AniMeasure(ByteReader& reader, uint32_t options);
bool AniDecode(DecodeJob& job);

// ---- BMP pieces shared with CUR/ICO ----
enum class BmpPacking { Plain, Rle8, Rle4 };

struct BmpInfo {
    uint32_t headerSize = 0;
    uint32_t width = 0, height = 0;
    uint32_t bits = 0;
    uint8_t depth = 0;
    BmpPacking packing = BmpPacking::Plain;
    uint32_t paletteAt = 0;       // file position after the header and masks: the palette
    uint32_t paletteEntries = 0;  // entries stored in the file
};

// Reads the 40-byte (or longer) information header at `at`; `topDownRefused` fails negative
// heights. Width and height are taken from the header.
std::optional<BmpInfo> BmpInfoRead(ByteReader& reader, uint32_t at);
// Converts the file palette into the object's (6-bit levels; the missing entries stay 0).
bool BmpPaletteRead(ByteReader& reader, const BmpInfo& info, uint8_t* palette);
// Decodes width x height rows starting at the reader's position into the image (whose size and
// depth are already set), then flips the picture, which files store bottom row first.
bool BmpRowsDecode(ByteReader& reader, const BmpInfo& info, ImageView image);
// The bytes of uncompressed rows in the file (rows padded to 4 bytes).
uint64_t BmpStoredSize(const BmpInfo& info);

// ---- CUR/ICO pieces shared with ANI ----
struct CurChoice {
    uint32_t width = 0, height = 0;
    uint16_t hotX = 0, hotY = 0;
    BmpInfo info;
};
// Reads the directory of a cursor or icon file that starts at position 0 and picks the entry.
std::optional<CurChoice> CurChoose(ByteReader& reader);
// Decodes the chosen entry into an image of that size and depth (pixels and palette).
bool CurDecodeInto(ByteReader& reader, const CurChoice& choice, ImageView image);

}  // namespace dh
