// Changed rectangles gathered into fewer: what the display service and the backend hand on.
//
// The screen update names the pieces of the frame it redrew, and a moving card leaves dozens of
// them, strips a few pixels wide side by side. Every rectangle shown costs something of its own
// beyond its pixels (a put to the X server, the start of a scaled block with its column sums),
// while past a few dozen the display service would show the one rectangle around them all, with
// many pixels that did not change. So two rectangles become the one around them whenever that is
// no larger than the two apart: strips that continue each other, and rectangles that overlap
// much (a card's old and new place, its shadow, the pointer). The result covers every pixel the
// rectangles covered and never more pixels than they counted together.
#pragma once

#include <vector>

#include "platform/backend.h"

namespace dh {

void ScreenRectsMerge(std::vector<ScreenRect>& rects);

}  // namespace dh
