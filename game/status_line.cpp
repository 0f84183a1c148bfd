/*
 * Keeps both languages' texts behind one mutex. Each number write formats into the same
 * five-character field of every text and raises the redraw flag. RemarkShow changes only the
 * lengths, and Text returns a copy taken under the lock.
 */
#include "game/status_line.h"

#include <algorithm>
#include <span>

#include "game/cp437.h"
#include "platform/decimal.h"

namespace dh {

namespace {
inline constexpr auto kGermanLine =
    Cp437<"Punkte:       Zeit:      (Automatisches Beenden möglich)">();
inline constexpr auto kEnglishLine =
    Cp437<"Points:       Time:      (Automatic end is possible)">();
static_assert(kGermanLine.size() == 56 && kEnglishLine.size() == 52);

template <std::size_t N>
StatusText TextFrom(const std::array<uint8_t, N>& line) {
    StatusText text;
    std::copy(line.begin(), line.end(), text.chars.begin());
    // The whole text is copied, but the length starts at 25, so the remark stays hidden until
    // RemarkShow.
    text.length = kStatusLineShort;
    return text;
}

constexpr uint32_t FullLength(std::size_t language) {
    // Only German gets 56, so every other index takes the English length of 52.
    return language == static_cast<std::size_t>(Language::German) ? 56 : 52;
}
}  // namespace

// German comes first, then English. This order must match the Language values that Text and
// FullLength index by.
StatusLine::StatusLine() : texts_{TextFrom(kGermanLine), TextFrom(kEnglishLine)} {}

void StatusLine::ScoreWrite(const std::atomic<uint32_t>& score) {
    const std::lock_guard lock(mutex_);
    const uint32_t value = score.load();
    for (StatusText& text : texts_)
        FormatDecimal5(value, std::span(text.chars).subspan<kStatusScoreField, 5>());
    redrawRequested = true;
}

void StatusLine::SecondsWrite(uint32_t seconds) {
    const std::lock_guard lock(mutex_);
    for (StatusText& text : texts_)
        FormatDecimal5(seconds, std::span(text.chars).subspan<kStatusTimeField, 5>());
    redrawRequested = true;
}

bool StatusLine::RemarkShow(bool shown) {
    const std::lock_guard lock(mutex_);
    bool changed = false;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const uint32_t length = shown ? FullLength(i) : kStatusLineShort;
        // Compared before the write, so `changed` reports whether any text actually changed
        // length.
        changed = changed || texts_[i].length != length;
        texts_[i].length = length;
    }
    if (changed) redrawRequested = true;
    return changed;
}

bool StatusLine::RemarkShown() const {
    const std::lock_guard lock(mutex_);
    // Reading text 0 is enough, since RemarkShow always sets every text together.
    return texts_[0].length != kStatusLineShort;
}

StatusText StatusLine::Text(Language language) const {
    const std::lock_guard lock(mutex_);
    return texts_[static_cast<std::size_t>(language)];
}

}  // namespace dh
