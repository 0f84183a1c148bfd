// Lookup of the family's tables and the names of its members.
#include "gfx/pixel_family.h"

#include <cstdlib>

namespace dh {

namespace {
// Indexed like the Formats list in pixel_family_impl.h: entry 10 is 24 bits, and entries 11 and 12
// both hold 32, without and with alpha.
constexpr uint32_t kFormatBits[kPixelFormats] = {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 24, 32, 32, 48};
constexpr const char* kOpNames[kPixelOps] = {"Copy", "Silhouette", "Brighten", "Darken", "Scaled"};
constexpr const char* kFormatNames[kPixelFormats] = {"Pal1",  "Pal2",  "Pal3",   "Pal4",  "Pal5",
                                                     "Pal6",  "Pal7",  "Pal8",   "Rgb15", "Rgb16",
                                                     "Rgb24", "Rgb32", "Argb32", "Rgb48"};
constexpr const char* kModeNames[kPixelModes] = {"Plain", "Average", "Blend", "Add", "Subtract"};

// -1 until the first question, then whether the environment asked for the reference.
int referenceForced = -1;
}  // namespace

// Its address marks every combination without a routine; the Exists functions below recognise
// those entries by comparing against it.
void DrawNothing(const PixelSpan&) {}

// The low six bits carry bits per pixel minus one: field 23 gives 24 bits and index 10, field 31
// gives 11, and 31 | 64 gives 12. Bit 6 matters only at 32 bits, and a width such as 12 returns
// -1.
int PixelFormatFromField(uint32_t field) {
    const uint32_t bits = (field & 63) + 1;
    const bool alpha = (field & 64) != 0;
    if (bits <= 8) return static_cast<int>(bits) - 1;
    switch (bits) {
        case 15:
            return 8;
        case 16:
            return 9;
        case 24:
            return 10;
        case 32:
            return alpha ? kPixelFormatArgb32 : 11;
        case 48:
            return 13;
        default:
            return -1;
    }
}

// The byte holds the bit count itself, hence the minus one and the refusal of 0: depth 24 becomes
// field 23 and index 10, with bit 6 passed through.
int PixelFormatFromDepth(uint8_t depth) {
    const uint32_t bits = depth & 63;
    if (bits == 0) return -1;
    return PixelFormatFromField((bits - 1) | (depth & 64));
}

uint32_t PixelFormatBits(int format) {
    return format >= 0 && format < kPixelFormats ? kFormatBits[format] : 0;
}

bool PixelFormatIsPalette(int format) {
    return format >= 0 && format < 8;
}

// Any depth but the five gives null, which PixelMemberExists checks before indexing.
const PixelTable* PixelTableFor(uint32_t depth) {
    switch (depth) {
        case 8:
            return &PixelTable8();
        case 15:
            return &PixelTable15();
        case 16:
            return &PixelTable16();
        case 24:
            return &PixelTable24();
        case 32:
            return &PixelTable32();
        default:
            return nullptr;
    }
}

const PixelModeTable* PixelFillTableFor(uint32_t depth) {
    switch (depth) {
        case 8:
            return &PixelFillTable8();
        case 15:
            return &PixelFillTable15();
        case 16:
            return &PixelFillTable16();
        case 24:
            return &PixelFillTable24();
        case 32:
            return &PixelFillTable32();
        default:
            return nullptr;
    }
}

const PixelModeTable* PixelGradientTableFor(uint32_t depth) {
    switch (depth) {
        case 8:
            return &PixelGradientTable8();
        case 15:
            return &PixelGradientTable15();
        case 16:
            return &PixelGradientTable16();
        case 24:
            return &PixelGradientTable24();
        case 32:
            return &PixelGradientTable32();
        default:
            return nullptr;
    }
}

// Format and mode are range-checked here because PixelMemberIndex checks nothing. A transparent
// add or subtract entry, other than the silhouette's, holds its opaque sibling's routine, so both
// exist or neither does.
bool PixelMemberExists(uint32_t depth, PixelOp op, int format, int mode, bool transparent) {
    const PixelTable* table = PixelTableFor(depth);
    if (table == nullptr || format < 0 || format >= kPixelFormats || mode < 0 ||
        mode >= kPixelModes) {
        return false;
    }
    return (*table)[PixelMemberIndex(op, format, mode, transparent)] != &DrawNothing;
}

bool PixelFillExists(uint32_t depth, int mode) {
    const PixelModeTable* table = PixelFillTableFor(depth);
    return table != nullptr && mode >= 0 && mode < kPixelModes && (*table)[mode] != &DrawNothing;
}

bool PixelGradientExists(uint32_t depth, int mode) {
    const PixelModeTable* table = PixelGradientTableFor(depth);
    return table != nullptr && mode >= 0 && mode < kPixelModes && (*table)[mode] != &DrawNothing;
}

// There are no range checks, so the arguments must already be valid. Depth 32, Copy, format 10,
// mode 1, transparent spells CopyRgb24ToRgb32AverageTransparent; depth 8 is spelt ToPal8.
std::string PixelMemberName(uint32_t depth, PixelOp op, int format, int mode, bool transparent) {
    std::string name = kOpNames[static_cast<int>(op)];
    name += kFormatNames[format];
    name += depth == 8 ? "ToPal8" : "ToRgb" + std::to_string(depth);
    name += kModeNames[mode];
    name += transparent ? "Transparent" : "Opaque";
    return name;
}

void PixelReferenceForce(bool on) {
    referenceForced = on ? 1 : 0;
}

bool PixelReferenceForced() {
    // The environment is read once and the result cached. Any non-empty value not starting with
    // '0' turns the reference on: "1" or "yes" does, "0" or an empty value does not. If
    // PixelReferenceForce is called before the first read, the environment is never consulted.
    if (referenceForced < 0) {
        const char* v = std::getenv("DECKHAVEN_GFX_REFERENCE");
        referenceForced = v != nullptr && v[0] != '\0' && v[0] != '0' ? 1 : 0;
    }
    return referenceForced == 1;
}

}  // namespace dh
