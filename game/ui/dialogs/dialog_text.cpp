/*
 * Lays out and draws the boxes' text records. DialogTextLayout walks the lines of each record and
 * hands their positions to two callbacks. This lets DialogTextDraw plug in the plain font's width
 * for centring and DialogLineDraw for drawing. DialogFontsMake creates only the fonts still
 * missing, so calling it again is harmless. Each line is copied into a zero-terminated buffer
 * before it reaches the font routines.
 */
#include "game/ui/dialogs/dialog_text.h"

#include <algorithm>
#include <array>

#include "platform/bytes.h"

namespace dh {

namespace {

inline constexpr uint32_t kDialogFontNumber = 4;
inline constexpr uint32_t kDialogInk = 0xFFFF35;
inline constexpr uint32_t kDialogRim = 1;

// A line as the font routines take it: ended by a zero byte. Longer lines than any box can show
// are cut.
struct LineBuffer {
    std::array<uint8_t, 256> bytes{};
    explicit LineBuffer(TextBytes line) {
        // At most 255 bytes are copied, so the last byte always stays the terminator; a longer
        // line is cut there.
        const size_t n = std::min(line.size(), bytes.size() - 1);
        std::copy_n(line.begin(), n, bytes.begin());
        bytes[n] = 0;
    }
};

}  // namespace

int32_t DialogTextLayout(std::span<const DialogTextRecord> records, uint32_t width,
                         const std::function<uint32_t(TextBytes)>& measure,
                         const std::function<void(const DialogLine&)>& line) {
    int32_t y = 0;
    for (const DialogTextRecord& record : records) {
        // The step is added before the record's first line, so a record with step 0 starts right
        // below the previous record's last line.
        y += record.yStep;
        TextBytes rest = BytesBeforeZero(record.text);
        for (;;) {
            // Without a break, brk is the end and the whole rest is one line; an empty segment
            // still yields a line and moves y down.
            const auto brk = std::find(rest.begin(), rest.end(), kTextLineBreak);
            const TextBytes shown = rest.first(static_cast<size_t>(brk - rest.begin()));
            int32_t x = record.x;
            if (record.centred) {
                const auto w = static_cast<int64_t>(measure(shown));
                x = static_cast<int32_t>((static_cast<int64_t>(width) - w) / 2 + record.x);
            }
            line(DialogLine{shown, x, y});
            y += kDialogLineHeight;
            if (brk == rest.end()) break;
            // Skips the line and its break. A break at the very end leaves rest empty, so one more
            // empty line is placed.
            rest = rest.subspan(shown.size() + 1);
        }
    }
    return y;
}

bool DialogFontsMake(DialogFonts& fonts) {
    if (!fonts.plain) fonts.plain = FontCreate(kDialogFontNumber, kDialogInk);
    if (!fonts.outlined) fonts.outlined = FontCreateOutlined(kDialogFontNumber, kDialogRim);
    return fonts.plain && fonts.outlined;
}

uint32_t DialogLineWidth(TextBytes line, const Font& plain) {
    const LineBuffer buffer(line);
    return TextMeasure(buffer.bytes.data(), plain).width;
}

void DialogLineDraw(ImageView picture, int32_t x, int32_t y, TextBytes line,
                    const DialogFonts& fonts) {
    if (!fonts.plain || !fonts.outlined) return;
    const LineBuffer buffer(line);
    TextDrawTranslucent(picture, x, y, buffer.bytes.data(), *fonts.plain);
    TextDrawNarrow(picture, x - 1, y - 1, buffer.bytes.data(), *fonts.outlined);
}

int32_t DialogTextDraw(ImageView picture, std::span<const DialogTextRecord> records,
                       const DialogFonts& fonts) {
    // With no picture, the width is 0 and nothing is drawn, but the layout still runs, so the
    // returned y is the same.
    const uint32_t width = picture ? picture.Width() : 0;
    return DialogTextLayout(
        records, width,
        [&fonts](TextBytes line) { return fonts.plain ? DialogLineWidth(line, *fonts.plain) : 0; },
        [&](const DialogLine& line) {
            if (picture) DialogLineDraw(picture, line.x, line.y, line.text, fonts);
        });
}

}  // namespace dh
