// The game rules shown by the help command, centred on the parchment.
#pragma once

#include "game/ui/texts/language.h"

namespace dh {

// Both messages (lines broken by 0x0D, closed by a zero byte). The English one ends with an empty
// line, the German one does not.
TextPair HelpTextPair();
// The keys of the game in three lines, shown under the rules; no empty line at the end.
TextPair HelpKeysTextPair();

}  // namespace dh
