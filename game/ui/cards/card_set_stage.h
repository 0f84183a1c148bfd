// What the three card-set loaders share: the pictures of a set being loaded are collected beside
// the table and moved in only once the whole file has been read, and the faces get the border
// treatment that lets them be drawn with rounded corners.
#pragma once

#include <array>
#include <cstddef>

#include "game/ui/card_images.h"
#include "gfx/image.h"

namespace dh {

// The new pictures by slot; an empty Image leaves that slot as it is.
using CardSetStage = std::array<Image, kCardSlots>;

// Moves every staged picture into its slot (the slot's previous picture is freed) and sets the
// drawing parameters of a set that has no full-size pictures; the full-size table is emptied.
void CardSetStageCommit(CardSetStage& stage, CardImageTable& cards, uint32_t gap,
                        bool roundedBordersUsable);

// Sheet sets: in every staged 24-bit face, colour 0 becomes 1 (true black stays visible when
// drawn with black as the transparent colour), then the colour of the top-left pixel becomes 0,
// which clears the surround outside the rounded outline. False when a staged face is not 24-bit.
bool CardFacesSurroundClear(CardSetStage& stage);

// Raw sets: in every staged 15-, 16- or 24-bit face, colour 0 becomes 1, then three pixels in
// each corner become 0 (the corner, its neighbour along the top or bottom row, and the corner of
// the next row inward). False when a staged face has another depth.
bool CardFacesCornersClear(CardSetStage& stage);

}  // namespace dh
