// The sheet-set loader (.dat) on arbitrary files: chunk walk, position table, the sheet picture
// read through a virtual file, and the border treatment.
#include "fuzz/card_set_fuzz.h"
#include "game/ui/cards/card_sets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dh::fuzz::ScratchFile scratch("dat");
    if (!scratch.Write(data, size)) return 0;
    dh::fuzz::CheckLoad(false, [&](dh::CardImageTable& cards) {
        const bool loaded = dh::CardSetDatLoad(scratch.Name(), cards, true);
        if (loaded) {
            for (const dh::Image& card : cards.slots) {
                if (card.Width() != 90 || card.Height() != 120 || card.Depth() != 24)
                    __builtin_trap();
            }
        }
        return loaded;
    });
    return 0;
}
