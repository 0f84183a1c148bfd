// Card sets: where the card pictures come from, and how the player steps between sets.
//
// A card set is announced by a file in the folder CARDS beside the program, and only the disk is
// searched: the attached archive holds the built-in pictures, but never announces a set. Three
// kinds of file count, each listed sorted by name:
//   *.shc  the built-in set (57 pictures "CARDS\Back.BMP", "CARDS\KA.BMP" ... "CARDS\Empty.BMP",
//          found in the attached archive or on disk), shrunk to 90 x 132 with the full-size
//          pictures kept for zooming; the file's contents are never read;
//   *.dat  one picture sheet with a table of card positions (card_set_dat.cpp);
//   *.rkp  a run of raw card pictures in one of two layouts (card_set_rkp.cpp).
// The sets are numbered over the .shc files first, then the .dat files, then the .rkp files, so
// every .shc file is one more number for the same built-in set. The number starts at -1, so that
// the first "next" at start-up loads set 0.
//
// Choosing a set changes the number first and loads afterwards. A load either replaces the
// pictures it brings all at once or, when anything about the file is wrong, changes nothing at
// all: the table keeps the previous set's pictures and the number stays on the set that failed,
// so that the buttons show which one it was and the next step moves on from there. A set with
// fewer than 57 pictures fills only the slots it has.
//
// A set decides whether its pictures allow rounded corners (their surround is black) and, when
// they do, takes the player's option for CardImageTable::roundedBordersUsable. Toggling the option
// later sets that flag to the new value directly, whatever the set, until the next set is loaded.
//
// After any set change the caller refreshes the card-set gap of the table layout
// (LayoutSetCardSetGap with CardImageTable::gap), the label on the two set buttons
// (CardSetLabel) and calls ScreenInvalidate: the pictures, and possibly the card size, changed.
//
// The state lives in a CardSets object that the game owns; nothing here is global except the
// file layer's own table of virtual files, which a .dat load uses for the length of one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/card_images.h"

namespace dh {

struct CardSets {
    // File names as listed (without the folder), sorted by name.
    std::vector<std::string> builtIn;  // *.shc
    std::vector<std::string> sheets;   // *.dat
    std::vector<std::string> raw;      // *.rkp
    // The current set, -1 before the first load.
    int32_t number = -1;
};

// Lists the three kinds of file in the disk folder CARDS; false when there is no set at all (the
// lists are then empty). The number is left as it was.
bool CardSetsDiscover(CardSets& sets);
// The number of sets over all three lists.
uint32_t CardSetsTotal(const CardSets& sets);

enum class CardSetKind : uint8_t { BuiltIn, Sheet, Raw };
struct CardSetFile {
    CardSetKind kind;
    std::string name;  // "CARDS\" + the listed name; empty for the built-in set
};
// The file a set number stands for. A number past the last set (or a negative one) stands for set
// 0; false only when there are no sets.
bool CardSetMap(const CardSets& sets, int32_t number, CardSetFile& file);

// Step to the next set (after the last comes the first), the previous one (before the first
// comes the last) or one drawn with the game's generator, and load it. `roundedBorders` is the
// player's option. False when there are no sets or the load failed; the number has changed
// either way.
bool CardSetNext(CardSets& sets, CardImageTable& cards, bool roundedBorders);
bool CardSetPrevious(CardSets& sets, CardImageTable& cards, bool roundedBorders);
bool CardSetRandom(CardSets& sets, CardImageTable& cards, bool roundedBorders, uint32_t& seed);
// Loads the set with the current number (a number past the last becomes 0 first).
bool CardSetLoad(CardSets& sets, CardImageTable& cards, bool roundedBorders);

// The label of the two set buttons: "(" number + 1 "-" total ")", for example "(3-12)".
std::string CardSetLabel(const CardSets& sets);

// ---- The loaders, one per kind of set --------------------------------------------------------
//
// Each fills `cards` only when the whole set could be read; on failure `cards` is untouched.

// The name of the built-in picture of a slot (0 to 56), as the build ships it.
std::string CardSetBuiltInName(size_t slot);
bool CardSetBuiltInLoad(CardImageTable& cards, bool roundedBorders);
bool CardSetDatLoad(const char* name, CardImageTable& cards, bool roundedBorders);
bool CardSetRkpLoad(const char* name, CardImageTable& cards, bool roundedBorders);

}  // namespace dh
