// The built-in set: 57 pictures by name, each shrunk once to the table's card size with the
// scaled-copy draw record, the full-size pictures held beside them for zooming lifted cards.
#include <array>
#include <string_view>
#include <utility>

#include "game/ui/cards/card_sets.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"

namespace dh {

namespace {

constexpr uint16_t kTableCardWidth = 90;
constexpr uint16_t kTableCardHeight = 132;

// Picture letters: suits clubs, diamonds, hearts, spades; ranks ace to king.
constexpr std::array<std::string_view, 4> kSuitLetters = {"K", "C", "H", "P"};
constexpr std::array<std::string_view, 13> kRankNames = {"A", "2", "3",  "4", "5", "6", "7",
                                                         "8", "9", "10", "B", "D", "K"};

// A 24-bit table-size copy of `full`, sampled nearest-neighbour.
Image TableSizeCopy(const Image& full) {
    Image small = ImageCreate(kTableCardWidth, kTableCardHeight, 24, 0);
    if (!small) return small;
    const ImageView source = full.View();
    std::array<uint8_t, 64> list{};
    DrawListWriter writer(list);
    writer.Scaled(0, 0, kTableCardWidth, kTableCardHeight, source.Pixels(),
                  static_cast<uint16_t>(source.Bits() - 1), source.Width(), source.Height(),
                  kTableCardWidth, kTableCardHeight, source.Palette(), kDrawChanged);
    if (!writer.Ok() || !DrawList(list, small.View())) return {};
    return small;
}

}  // namespace

std::string CardSetBuiltInName(size_t slot) {
    if (slot == kCardSlotBack) return "CARDS\\Back.BMP";
    if (slot >= kCardSlotPlaceholder) return "CARDS\\Empty.BMP";
    const size_t rank = (slot - 1) / 4;
    const size_t suit = (slot - 1) % 4;
    return "CARDS\\" + std::string(kSuitLetters[suit]) + std::string(kRankNames[rank]) + ".BMP";
}

bool CardSetBuiltInLoad(CardImageTable& cards, bool roundedBorders) {
    std::array<Image, kCardSlots> full;
    std::array<Image, kCardSlots> small;
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        const std::string name = CardSetBuiltInName(slot);
        full[slot] = ImageLoad(name.c_str(), 0);
        if (!full[slot] || full[slot].Width() == 0 || full[slot].Height() == 0) return false;
        small[slot] = TableSizeCopy(full[slot]);
        if (!small[slot]) return false;
    }
    cards.slots = std::move(small);
    cards.fullSize = std::move(full);
    cards.fullSizeUsed = true;
    cards.gap = 0;
    cards.roundedBordersUsable = roundedBorders;
    return true;
}

}  // namespace dh
