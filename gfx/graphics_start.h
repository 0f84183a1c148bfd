// The graphics library's part of the program's start-up, handed to the platform as hooks: the
// resource index with its palette and fonts, the cursor shapes, and the frame tick that animates
// the cursor.
#pragma once

#include "platform/startup.h"

namespace dh {

GraphicsStartHooks GraphicsStartHooksMake();

}  // namespace dh
