/*
 * Lists the set files in the disk folder CARDS and turns the current set number into a file and a
 * loader call. CardSetsDiscover fills the three name lists. CardSetMap walks them in the order
 * built-in, sheet, raw, subtracting each list's size in turn. CardSetLoad brings the number into
 * range and dispatches to one of the three loaders. Next, Previous and Random change the number
 * before they load, so a failed load leaves the number on the set that failed.
 */
#include "game/ui/cards/card_sets.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <optional>

#include "game/random.h"
#include "platform/file.h"

namespace dh {

namespace {

// Listing mask: plain files (folders never carry the archive bit here).
constexpr uint32_t kListMask = kFileAttributeArchive;

// Returns an empty list when DirList yields no listing, so a kind with no files simply counts as
// zero sets.
std::vector<std::string> Listed(const char* pattern) {
    std::vector<std::string> names;
    std::optional<FindListing> listing = DirList(pattern, kListMask, kSortNameAscending);
    if (!listing) return names;
    names.reserve(listing->Count());
    for (const FindRecord& record : listing->Records())
        names.emplace_back(record.name);
    return names;
}

}  // namespace

bool CardSetsDiscover(CardSets& sets) {
    sets.builtIn = Listed("CARDS\\*.shc");
    sets.sheets = Listed("CARDS\\*.dat");
    sets.raw = Listed("CARDS\\*.rkp");
    return CardSetsTotal(sets) > 0;
}

uint32_t CardSetsTotal(const CardSets& sets) {
    return static_cast<uint32_t>(sets.builtIn.size() + sets.sheets.size() + sets.raw.size());
}

bool CardSetMap(const CardSets& sets, int32_t number, CardSetFile& file) {
    const uint32_t total = CardSetsTotal(sets);
    if (total == 0) return false;
    // Example with 1 .shc, 3 .dat and 2 .rkp files (total 6): number 3 gives 3 - 1 = 2, below 3,
    // so sheets[2]; number 5 gives 5 - 1 - 3 = 1, so raw[1]; 6 or -1 become 0, the built-in set.
    uint32_t n =
        number < 0 || static_cast<uint32_t>(number) >= total ? 0 : static_cast<uint32_t>(number);
    if (n < sets.builtIn.size()) {
        file = {CardSetKind::BuiltIn, {}};
        return true;
    }
    n -= static_cast<uint32_t>(sets.builtIn.size());
    if (n < sets.sheets.size()) {
        file = {CardSetKind::Sheet, "CARDS\\" + sets.sheets[n]};
        return true;
    }
    n -= static_cast<uint32_t>(sets.sheets.size());
    // No bounds check is needed here: n is below total, so after both subtractions it is below
    // raw.size().
    file = {CardSetKind::Raw, "CARDS\\" + sets.raw[n]};
    return true;
}

bool CardSetLoad(CardSets& sets, CardImageTable& cards, bool roundedBorders) {
    const uint32_t total = CardSetsTotal(sets);
    if (total == 0) return false;
    // The stored number is corrected, not only the mapped one, so the label shows the set that was
    // actually tried.
    if (sets.number < 0 || static_cast<uint32_t>(sets.number) >= total) sets.number = 0;
    CardSetFile file;
    if (!CardSetMap(sets, sets.number, file)) return false;
    switch (file.kind) {
        case CardSetKind::BuiltIn:
            return CardSetBuiltInLoad(cards, roundedBorders);
        case CardSetKind::Sheet:
            return CardSetDatLoad(file.name.c_str(), cards, roundedBorders);
        case CardSetKind::Raw:
            return CardSetRkpLoad(file.name.c_str(), cards, roundedBorders);
    }
    return false;
}

bool CardSetNext(CardSets& sets, CardImageTable& cards, bool roundedBorders) {
    if (CardSetsTotal(sets) == 0) return false;
    // Past the last set CardSetLoad starts again at 0.
    if (sets.number < INT32_MAX) ++sets.number;
    return CardSetLoad(sets, cards, roundedBorders);
}

bool CardSetPrevious(CardSets& sets, CardImageTable& cards, bool roundedBorders) {
    const uint32_t total = CardSetsTotal(sets);
    if (total == 0) return false;
    // From -1 (before the first load) or 0, this wraps to the last set, total - 1.
    sets.number = sets.number <= 0 ? static_cast<int32_t>(total - 1) : sets.number - 1;
    return CardSetLoad(sets, cards, roundedBorders);
}

bool CardSetRandom(CardSets& sets, CardImageTable& cards, bool roundedBorders, uint32_t& seed) {
    const uint32_t total = CardSetsTotal(sets);
    if (total == 0) return false;
    sets.number = static_cast<int32_t>(RandomBelow(seed, total));
    return CardSetLoad(sets, cards, roundedBorders);
}

std::string CardSetLabel(const CardSets& sets) {
    // "(" number "-" total ")": each number has at most eleven characters.
    std::array<char, 32> label{};
    // The number is widened to long long so that adding 1 to INT32_MAX cannot overflow. The clamp
    // keeps a negative snprintf result, or a cut-off one, within the buffer.
    const int length = std::snprintf(label.data(), label.size(), "(%lld-%u)",
                                     static_cast<long long>(sets.number) + 1, CardSetsTotal(sets));
    return std::string(label.data(), static_cast<size_t>(std::clamp(length, 0, 31)));
}

}  // namespace dh
