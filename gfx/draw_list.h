// DrawList: runs a list of draw records (draw_record.h) onto a picture.
//
// Each record is clipped against the destination first: a negative position moves the source
// offsets on by what was cut, a record passing the right or bottom edge is cut there, and a record
// with nothing left is skipped. Frame records are split into their edge and interior fills before
// clipping, each piece clipped on its own. What is left goes to the member of the pixel routine
// family (pixel_family.h) that the destination depth, the operation, the source format, the
// effect mode and the transparency flag pick, so the routines never test coordinates.
//
// The list lives in a caller's buffer; the walk ends at a record of length 0, at a record that
// would pass the end of the buffer, or at the buffer's end. A record shorter than its code needs,
// an unknown code and a source format without a routine are skipped; the rest is still drawn.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/image.h"

namespace dh {

// False (and nothing drawn) when the destination depth is not 8, 15, 16, 24 or 32. Clears the
// changed flag (bit 1) of every record it walks.
bool DrawList(std::span<uint8_t> list, ImageView destination);

}  // namespace dh
