/*
 * Keeps the standard palette and one glyph pointer per font number in file-level slots. Setters
 * store the caller's pointer as given, and a font number of 256 or more is ignored on set and
 * reads as null.
 */
#include "gfx/resources.h"

#include <array>

namespace dh {

namespace {
const uint8_t* standardPalette = nullptr;
std::array<const uint8_t*, kFontCount> fonts{};
}  // namespace

const uint8_t* GfxStandardPalette() {
    return standardPalette;
}

void GfxStandardPaletteSet(const uint8_t* palette) {
    standardPalette = palette;
}

const uint8_t* GfxFont(uint32_t number) {
    return number < kFontCount ? fonts[number] : nullptr;
}

void GfxFontSet(uint32_t number, const uint8_t* glyphs) {
    if (number < kFontCount) fonts[number] = glyphs;
}

void GfxResourcesClear() {
    standardPalette = nullptr;
    fonts.fill(nullptr);
}

}  // namespace dh
