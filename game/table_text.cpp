/*
 * Renders the table and its layout as text. CardName turns one card into a short token, and
 * PileText joins the tokens of a pile in the order Cards() gives them. TableText writes the
 * targets in play, the stock, the open pile, the work piles in play, the seed and a LayoutText
 * line. The enum helpers fall back to "?" for a value none of their cases names.
 */
#include "game/table_text.h"

namespace dh {

namespace {
const char* StockActionName(StockAction a) {
    switch (a) {
        case StockAction::DrawOrRedeal:
            return "DrawOrRedeal";
        case StockAction::DealRow:
            return "DealRow";
    }
    return "?";
}
const char* AfterMoveCheckName(AfterMoveCheck a) {
    switch (a) {
        case AfterMoveCheck::None:
            return "None";
        case AfterMoveCheck::RemoveRunsSameSuit:
            return "RemoveRunsSameSuit";
        case AfterMoveCheck::RemoveRunsAnySuit:
            return "RemoveRunsAnySuit";
    }
    return "?";
}
const char* LiftCheckName(LiftCheck l) {
    switch (l) {
        case LiftCheck::LiftAny:
            return "LiftAny";
        case LiftCheck::LiftSameSuitRun:
            return "LiftSameSuitRun";
        case LiftCheck::LiftAnySuitRun:
            return "LiftAnySuitRun";
    }
    return "?";
}
}  // namespace

std::string CardName(CardCode card) {
    static constexpr const char* kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                             "8", "9", "10", "J", "Q", "K"};
    static constexpr char kSuits[] = {'C', 'D', 'H', 'S'};
    // Bad codes print as "?" before the tables are indexed. A face-up ten of hearts gives "+10H",
    // with the rank 1..13 indexing kRanks from 0 and the suits in the order C D H S.
    if (card.IsNone() || card.Value() > 52) return "?";
    std::string name(1, card.FaceUp() ? '+' : '-');
    name += kRanks[card.Rank() - 1];
    name += kSuits[static_cast<int>(card.SuitOf())];
    return name;
}

std::string PileText(const Pile& pile) {
    std::string text;
    for (CardCode card : pile.Cards()) {
        // Each card is preceded by a space, so an empty pile yields "" and prints as "open:".
        text += ' ';
        text += CardName(card);
    }
    return text;
}

std::string LayoutText(const TableLayout& l) {
    const ButtonPlacement& b = l.buttonPlacement;
    // The button placement follows as seven comma-separated numbers in the order x0, y0, dy, dx,
    // setX, setY, setStep.
    return "layout: StockX=" + std::to_string(l.stockX) +
           " TargetsX=" + std::to_string(l.targetsX) + " WorkX=" + std::to_string(l.workX) +
           " CardSetGap=" + std::to_string(l.cardSetGap) + " BaseGap=" + std::to_string(l.baseGap) +
           " WorkGap=" + std::to_string(l.workGap) +
           " WorkPileCount=" + std::to_string(l.workPileCount) +
           " TargetCount=" + std::to_string(l.targetCount) +
           " AlternateColours=" + std::to_string(l.alternateColours) +
           " KingOnEmpty=" + std::to_string(l.kingOnEmpty) +
           " StockAction=" + StockActionName(l.stockAction) +
           " AfterMoveCheck=" + AfterMoveCheckName(l.afterMoveCheck) +
           " LiftCheck=" + LiftCheckName(l.liftCheck) + " ButtonPlacement=" + std::to_string(b.x0) +
           "," + std::to_string(b.y0) + "," + std::to_string(b.dy) + "," + std::to_string(b.dx) +
           "," + std::to_string(b.setX) + "," + std::to_string(b.setY) + "," +
           std::to_string(b.setStep);
}

std::string TableText(const Game& game) {
    std::string text;
    // Numbering starts at 1, and only the layout's targetCount targets are written.
    for (uint32_t i = 0; i < game.layout.targetCount; ++i) {
        text += "target" + std::to_string(i + 1) + ":" +
                PileText(game.table.PileAt(TargetPile(i))) + "\n";
    }
    text += "stock:" + PileText(game.table.PileAt(kStock)) + "\n";
    text += "open:" + PileText(game.table.PileAt(kOpenPile)) + "\n";
    for (uint32_t i = 0; i < game.layout.workPileCount; ++i) {
        text +=
            "work" + std::to_string(i + 1) + ":" + PileText(game.table.PileAt(WorkPile(i))) + "\n";
    }
    // The seed and the layout line always close the text.
    text += "seed: " + std::to_string(game.seed) + "\n";
    text += LayoutText(game.layout) + "\n";
    return text;
}

}  // namespace dh
