// The start-up hooks of the graphics library.
#include "gfx/graphics_start.h"

#include "gfx/cursor.h"
#include "gfx/gfx_index.h"
#include "gfx/screen.h"
#include "gfx/window_theme.h"

namespace dh {

GraphicsStartHooks GraphicsStartHooksMake() {
    GraphicsStartHooks hooks;
    hooks.fontIndexLoad = [] { GfxResourcesLoad(); };
    // A missing or unusable theme leaves the plain title bars: nothing to report.
    hooks.toolkitSettingsLoad = [] { WindowThemeLoad(); };
    hooks.cursorLoad = [] { CursorsLoad(); };
    hooks.frameTick = ScreenFrameTick;
    return hooks;
}

}  // namespace dh
