/*
 * Loads the button pictures and rewrites their captions. ButtonsLoad loads the normal and
 * highlight picture of each button and passes them to ButtonBarMake, which keeps a duplicate of
 * each as its clean copy. ButtonCaptionSet later copies the clean bytes back over a picture in
 * place and draws the new caption with a one-record draw list. It bumps the button's revision only
 * when at least one picture changed.
 */
#include "game/ui/buttons/button_bar.h"

#include <algorithm>
#include <utility>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"

namespace dh {

namespace {

// Row b belongs to button b + 1, and the columns follow kButtonNormal and kButtonHighlight.
inline constexpr std::array<std::array<const char*, 2>, kButtonCount> kPictureNames = {{
    {"UndoButton.bmp", "UndoButton_2.bmp"},
    {"RedoButton.bmp", "RedoButton_2.bmp"},
    {"FinishButton.bmp", "FinishButton_2.bmp"},
    {"NewGame.bmp", "NewGame_2.bmp"},
    {"Pause.bmp", "Pause_2.bmp"},
    {"Exit.bmp", "Exit_2.bmp"},
    {"NextButton.bmp", "NextButton_2.bmp"},
    {"LastButton.bmp", "LastButton_2.bmp"},
}};

// The caption's glyph cells: 8 x 16 pixels each.
inline constexpr int32_t kCellWidth = 8, kCellHeight = 16;
// The caption's top edge lies this far above the picture's bottom edge.
inline constexpr int32_t kCaptionRise = 18;
inline constexpr uint8_t kCaptionInk = 0;  // black in the standard palette

// The copy goes into the existing pixels, so the picture keeps its address. A picture with no
// clean copy, or one of another size, fails here and never receives a caption.
bool Restore(Image& picture, const Image& clean) {
    if (!picture || !clean || picture.Size() != clean.Size()) return false;
    std::copy_n(clean.Object(), clean.Size(), picture.Object());
    return true;
}

void CaptionDraw(Image& picture, std::span<const uint8_t> caption) {
    // The character-grid record reads a 0-terminated text.
    std::array<uint8_t, kButtonCaptionCapacity + 1> text{};
    // ButtonCaptionSet allows at most kButtonCaptionCapacity bytes, so at least the last byte of
    // the zeroed array stays 0 as the terminator.
    std::copy(caption.begin(), caption.end(), text.begin());
    const auto count = static_cast<int32_t>(caption.size());
    const int32_t width = picture.Width(), height = picture.Height();
    std::array<uint8_t, kRecMaxLength> records{};
    DrawListWriter list(records);
    // The caption is centred: 3 characters on a 60-pixel-wide picture give x = (60 - 24) / 2 = 18.
    list.Text(static_cast<int16_t>((width - kCellWidth * count) / 2),
              static_cast<int16_t>(height - kCaptionRise),
              static_cast<uint16_t>(kCellWidth * count), kCellHeight, text.data(),
              static_cast<uint16_t>(count), 0, nullptr, kCaptionInk, 0, kDrawTransparent);
    DrawList(records, picture.View());
}

}  // namespace

ButtonBar ButtonBarMake(ButtonPictures pictures) {
    ButtonBar bar;
    bar.pictures = std::move(pictures);
    for (uint32_t b = 0; b < kButtonCount; ++b) {
        for (uint32_t kind : {kButtonNormal, kButtonHighlight}) {
            const Image& picture = bar.pictures[b][kind];
            // An empty picture gets no clean copy, so Restore later refuses it and it is skipped.
            if (picture) bar.clean[b][kind] = ImageDuplicate(picture.View());
        }
    }
    return bar;
}

ButtonBar ButtonsLoad() {
    ButtonPictures pictures;
    for (uint32_t b = 0; b < kButtonCount; ++b) {
        for (uint32_t kind : {kButtonNormal, kButtonHighlight})
            pictures[b][kind] = ImageLoad(kPictureNames[b][kind], 0);
    }
    return ButtonBarMake(std::move(pictures));
}

bool ButtonCaptionSet(ButtonBar& bar, uint32_t button, std::span<const uint8_t> caption) {
    // Button numbers are 1-based, so 0 is rejected along with anything above kButtonCount.
    if (button < 1 || button > kButtonCount || caption.size() > kButtonCaptionCapacity) {
        return false;
    }
    const uint32_t b = button - 1;
    bool changed = false;
    for (uint32_t kind : {kButtonNormal, kButtonHighlight}) {
        Image& picture = bar.pictures[b][kind];
        if (!Restore(picture, bar.clean[b][kind])) continue;
        if (!caption.empty()) CaptionDraw(picture, caption);
        changed = true;
    }
    // One bump per call, however many of the two pictures changed.
    if (changed) ++bar.revisions[b];
    return changed;
}

bool CardSetButtonsCaptionSet(ButtonBar& bar, std::span<const uint8_t> label) {
    const bool next = ButtonCaptionSet(bar, 7, label);
    const bool previous = ButtonCaptionSet(bar, 8, label);
    // Both calls run before the results are combined, so button 8 still gets its caption when
    // button 7 fails.
    return next && previous;
}

}  // namespace dh
