// The rules of each variation, as the "Variationen" / "Variations" menu shows them: a flyout of
// single lines beside the variation's entry, every line carrying the variation's command.
//
// Each variation has 17 or 18 lines per language. The first line is the heading, pushed to the
// middle of the flyout by leading blanks; the third is one blank (an entry, not a separator);
// the empty lines are separators.
#pragma once

#include "game/ui/texts/language.h"
#include "game/variation.h"

namespace dh {

LinesPair RulesLinesPair(Variation variation);

inline LinesView RulesLines(Variation variation, Language language) {
    return TextPick(RulesLinesPair(variation), language);
}

}  // namespace dh
