// The raw-set loader (.rkp) on arbitrary files: both header layouts, palettes, bit planes,
// hold-and-modify and the corner treatment.
#include "fuzz/card_set_fuzz.h"
#include "game/ui/cards/card_sets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dh::fuzz::ScratchFile scratch("rkp");
    if (!scratch.Write(data, size)) return 0;
    dh::fuzz::CheckLoad(true, [&](dh::CardImageTable& cards) {
        const bool loaded = dh::CardSetRkpLoad(scratch.Name(), cards, true);
        if (loaded && cards.gap != 2) __builtin_trap();
        return loaded;
    });
    return 0;
}
