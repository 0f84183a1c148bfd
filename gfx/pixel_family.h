// The pixel routine family: one straight loop for every way a record can put pixels down.
//
// Each member is the same template instantiated for one destination depth (8, 15, 16, 24, 32), one
// operation (image copy, silhouette, brighten, darken, scaled copy), one source format (the
// fourteen below), one effect mode (copy, average, blend, add, subtract) and the transparency
// setting. Inside a member nothing is decided per pixel but the transparency test; the choice is
// made once per record by indexing the destination depth's table. The options are type tags whose
// names spell the member when put together, so a stack trace reads
// `Member<Copy, Rgb24, ToRgb32, Average, Transparent>`: CopyRgb24ToRgb32AverageTransparent.
//
// Every table is built at compile time from one list of options (kOps x kFormats x 10) and two
// lists of rules written apart: the combinations that have a routine, and, each with its reason,
// the ones that have none (an 8-bit destination fed true colour, alpha with a mode other than
// blend, the silhouette without transparency), whose entry is the named DrawNothing. The fill and
// gradient tables by effect mode are built the same way (an 8-bit destination has no gradient and
// no mixed fills). A static_assert refuses a table in which an entry is named by neither list or by
// both, so a new option cannot leave a hole that draws nothing unnoticed. The tables live in one
// unit per destination depth so that the family compiles in parallel.
//
// Colour arithmetic is done in 8-bit channels: palette levels are multiplied by 4, 15/16-bit
// sources and destinations are widened by shifting (no low bits filled in) and narrowed by
// shifting back. A slow reference (pixel_reference.cpp) computes every record one pixel at a time
// from the same formulas; PixelReferenceForce (or DECKHAVEN_GFX_REFERENCE=1 in the environment)
// sends all drawing through it, and the tests compare every member with it byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dh {

// Operations with a block of 14 x 10 members each.
enum class PixelOp : uint8_t { Copy, Silhouette, Brighten, Darken, Scaled };
inline constexpr int kPixelOps = 5;
// Source formats in table order: palette indices of 1..8 bits, 15, 16, 24, 32, 32 with alpha, 48.
inline constexpr int kPixelFormats = 14;
inline constexpr int kPixelFormatArgb32 = 12;
inline constexpr int kPixelModes = 5;
inline constexpr int kPixelMembersPerDepth = kPixelOps * kPixelFormats * 10;

// Format index (0..13) of a record's format field (bits per pixel - 1, bit 6 = alpha); -1 when
// the value names no format.
int PixelFormatFromField(uint32_t field);
// Format index of an image object's depth byte; -1 when none.
int PixelFormatFromDepth(uint8_t depth);
// Bits per pixel of a format index.
uint32_t PixelFormatBits(int format);
bool PixelFormatIsPalette(int format);

// What a member is given: everything already clipped and resolved to addresses.
struct PixelSpan {
    uint8_t* dst = nullptr;            // first destination pixel
    ptrdiff_t dstStride = 0;           // bytes from one destination row to the next
    int width = 0, height = 0;         // drawn area
    const uint8_t* src = nullptr;      // start of the first source row used
    ptrdiff_t srcStride = 0;           // bytes from one source row to the next
    uint32_t srcX = 0;                 // first source pixel within that row
    const uint8_t* palette = nullptr;  // 768 bytes of 6-bit levels for palette sources
    uint32_t parameter = 0;            // silhouette colour or brighten/darken amounts
    uint32_t level = 0;                // blend level of effect mode 2
    // Scaled copy: 16.16 steps and starting accumulators (srcX/src then unused).
    uint32_t stepX = 0, stepY = 0, startX = 0, startY = 0;
    // Gradient: start colour 0x00RRGGBB, 16.16 steps of blue, green, red, first column's index.
    uint32_t gradientStart = 0;
    int32_t gradientStep[3] = {0, 0, 0};
    uint32_t gradientFirst = 0;
};

using PixelRoutine = void (*)(const PixelSpan&);
using PixelTable = std::array<PixelRoutine, kPixelMembersPerDepth>;

constexpr int PixelMemberIndex(PixelOp op, int format, int mode, bool transparent) {
    return (static_cast<int>(op) * kPixelFormats + format) * 10 + mode * 2 + (transparent ? 1 : 0);
}

// The table of a destination depth (8, 15, 16, 24, 32); null for another depth.
const PixelTable* PixelTableFor(uint32_t depth);
// Whether the member draws anything (false for the DrawNothing entries).
bool PixelMemberExists(uint32_t depth, PixelOp op, int format, int mode, bool transparent);
// The member's name, e.g. "CopyRgb24ToRgb32AverageTransparent".
std::string PixelMemberName(uint32_t depth, PixelOp op, int format, int mode, bool transparent);

// The entry of every combination that has no routine.
void DrawNothing(const PixelSpan&);

// How the rules filled a table entry: a member of its own, the named DrawNothing, the routine of
// its opaque sibling (add and subtract), or nothing at all / by both lists (a fault in the rules).
enum class PixelEntryKind : uint8_t { Unset, Member, NoRoutine, Shared, Conflict };
// True when there are `expected` entries and none is unset or in conflict.
constexpr bool PixelKindsComplete(const PixelEntryKind* kinds, size_t count, size_t expected) {
    for (size_t i = 0; i < count; ++i) {
        if (kinds[i] == PixelEntryKind::Unset || kinds[i] == PixelEntryKind::Conflict) return false;
    }
    return count == expected;
}

// Routes every record through the slow reference instead of the family.
void PixelReferenceForce(bool on);
bool PixelReferenceForced();

// Fills (colour in `parameter`: 0x00RRGGBB, or the index for 8 bits) and gradients by mode.
using PixelModeTable = std::array<PixelRoutine, kPixelModes>;
const PixelModeTable* PixelFillTableFor(uint32_t depth);
const PixelModeTable* PixelGradientTableFor(uint32_t depth);
// Whether a fill or a gradient of this mode draws anything at the depth.
bool PixelFillExists(uint32_t depth, int mode);
bool PixelGradientExists(uint32_t depth, int mode);

const PixelTable& PixelTable8();
const PixelTable& PixelTable15();
const PixelTable& PixelTable16();
const PixelTable& PixelTable24();
const PixelTable& PixelTable32();
const PixelModeTable& PixelFillTable8();
const PixelModeTable& PixelFillTable15();
const PixelModeTable& PixelFillTable16();
const PixelModeTable& PixelFillTable24();
const PixelModeTable& PixelFillTable32();
const PixelModeTable& PixelGradientTable8();
const PixelModeTable& PixelGradientTable15();
const PixelModeTable& PixelGradientTable16();
const PixelModeTable& PixelGradientTable24();
const PixelModeTable& PixelGradientTable32();

}  // namespace dh
