// The files of our own that the game writes beside the settings file while it is played (the
// options and whatever later features keep). The installer records each of them, and the
// temporary file its atomic save writes first, whether or not they exist yet: the uninstaller
// then removes what a run has left of them, also after a save that a crash cut short. A feature
// that keeps a new file adds its name here.
#pragma once

#include <array>

#include "game/ui/settings/options.h"

namespace dh {

inline constexpr std::array<const char*, 1> kPlayerFileNames{kOptionsFileName};
// What FileReplaceAtomic writes before the rename.
inline constexpr const char* kPlayerFileTemporarySuffix = ".tmp";

}  // namespace dh
