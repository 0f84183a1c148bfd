/*
 * Copies one variation's constant look and rules into the TableLayout. Look and rules are applied
 * by separate calls. The work-pile gap is kept equal to baseGap plus cardSetGap, whichever of the
 * two changes.
 */
#include "game/variation.h"

namespace dh {

void LayoutApplyLook(TableLayout& layout, Variation v, uint32_t buttonWidth,
                     uint32_t buttonHeight) {
    const VariationLook& look = LookOf(v);
    layout.stockX = look.stockX;
    // A variation without target piles leaves targetsX as it was.
    if (look.targetsX) layout.targetsX = *look.targetsX;
    layout.workX = look.workX;
    layout.baseGap = look.baseGap;
    layout.workGap = look.baseGap + layout.cardSetGap;
    layout.buttonPlacement = look.buttons;

    const ButtonPlacement& b = look.buttons;
    const auto w = static_cast<int32_t>(buttonWidth);
    const auto h = static_cast<int32_t>(buttonHeight);
    // The six game buttons step from x0,y0 by dx and dy. With kButtonsLeftColumn that gives x 20
    // and y 200, 280, up to 600; the two card-set buttons go to (935,200) and (935,280).
    for (uint32_t i = 0; i < 6; ++i) {
        layout.buttonRects[i] = {static_cast<int32_t>(b.x0 + i * b.dx),
                                 static_cast<int32_t>(b.y0 + i * b.dy), w, h};
    }
    layout.buttonRects[6] = {static_cast<int32_t>(b.setX), static_cast<int32_t>(b.setY), w, h};
    layout.buttonRects[7] = {static_cast<int32_t>(b.setX), static_cast<int32_t>(b.setY + b.setStep),
                             w, h};
}

void LayoutSetCardSetGap(TableLayout& layout, uint32_t cardSetGap) {
    layout.cardSetGap = cardSetGap;
    layout.workGap = layout.baseGap + cardSetGap;
}

void LayoutApplyRules(TableLayout& layout, Variation v) {
    const VariationRules& rules = RulesOf(v);
    layout.liftCheck = rules.liftCheck;
    layout.afterMoveCheck = rules.afterMoveCheck;
    layout.stockAction = rules.stockAction;
    layout.alternateColours = rules.alternateColours;
    layout.kingOnEmpty = rules.kingOnEmpty;
    layout.workPileCount = rules.workPileCount;
    layout.targetCount = rules.targetCount;
}

}  // namespace dh
