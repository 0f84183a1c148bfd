/*
 * Makes the hint box's picture only when the text or font differs from the last call, and places
 * the box across the screen.
 */
#include "game/ui/table/hint.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"

namespace dh {

bool HintBox::Render(std::span<const uint8_t> text, const Font* font) {
    // A text longer than 63 bytes is compared and shown by its first 63 only.
    const auto length = static_cast<uint32_t>(std::min<size_t>(text.size(), kHintTextCapacity));
    const std::span<const uint8_t> shown = text.first(length);
    if (picture_ && font == font_ && length == length_ &&
        std::equal(shown.begin(), shown.end(), text_.begin())) {
        return false;
    }
    // The old picture is dropped first. If ImageCreate then fails, picture_ stays empty and the
    // next call with the same text tries again.
    picture_ = Image();
    // The extra byte of text_ always stays zero, so TextMeasure and TextDraw get a terminated
    // string.
    std::fill(text_.begin(), text_.end(), uint8_t{0});
    std::copy(shown.begin(), shown.end(), text_.begin());
    length_ = length;
    font_ = font;

    const uint32_t textWidth =
        font != nullptr ? TextMeasure(text_.data(), *font).width : 8 * length;
    const uint32_t width = std::min<uint32_t>(textWidth + kHintMargin, UINT16_MAX);
    Image picture = ImageCreate(static_cast<uint16_t>(width), kHintHeight, 24, 0);
    if (!picture) return false;

    std::array<uint8_t, kRecMaxLength> records{};
    DrawListWriter list(records);
    list.Frame(kDrawFrameAverage, 0, 0, static_cast<uint16_t>(width), kHintHeight, kHintLight,
               kHintDark, kHintInterior);
    DrawList(records, picture.View());
    if (font != nullptr) {
        // The text is centred: a text 100 pixels wide in a box 116 wide starts at x = 8.
        TextDraw(picture.View(), static_cast<int32_t>(width - textWidth) / 2, kHintTextTop,
                 text_.data(), *font);
    }
    picture_ = std::move(picture);
    return true;
}

int32_t HintLeft(int32_t mouseX, uint32_t width, uint32_t screenWidth) {
    // Example: a pointer at 50, a width of 200 and a screen of 640 give a left of −50, clamped to
    // 0. A box wider than the screen gives a negative rightmost edge, which also ends at 0.
    const int64_t left = static_cast<int64_t>(mouseX) - width / 2;
    const int64_t rightmost = static_cast<int64_t>(screenWidth) - width;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min(left, rightmost)));
}

}  // namespace dh
