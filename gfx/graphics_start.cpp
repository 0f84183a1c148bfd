// The start-up hooks of the graphics library.
#include "gfx/graphics_start.h"

#include "gfx/cursor.h"
#include "gfx/gfx_index.h"
#include "gfx/screen.h"

namespace dh {

GraphicsStartHooks GraphicsStartHooksMake() {
    GraphicsStartHooks hooks;
    hooks.fontIndexLoad = [] { GfxResourcesLoad(); };
    hooks.cursorLoad = [] { CursorsLoad(); };
    hooks.frameTick = ScreenFrameTick;
    return hooks;
}

}  // namespace dh
