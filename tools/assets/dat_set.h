// A card set in the `.dat` layout: "DSGP" and the file size minus 8, then one "DRAC" chunk with
// the number of sheet positions, the card size 90 x 120, the positions' top-left corners and a
// 24-bit BMP sheet. Position 13 x suit + rank holds a face (suits clubs, diamonds, hearts,
// spades; ranks 1 to 13), 54 the back and 55 the empty place; 0 and 53 are unused.
#pragma once

#include <vector>

#include "tools/assets/image.h"
#include "tools/assets/writers.h"

namespace dh::assets {

inline constexpr int kDatCardWidth = 90;
inline constexpr int kDatCardHeight = 120;
inline constexpr int kDatPositions = 56;

// `faces` in suit-major order (13 x suit + rank - 1), each 90 x 120.
Bytes DatSetWrite(const std::vector<Image>& faces, const Image& back, const Image& empty);

}  // namespace dh::assets
