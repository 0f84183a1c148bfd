#include "game/solver/line_play.h"

#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/undo_redo.h"

namespace dh {

namespace {
// A point on the card or pile that a press at `from` must hit.
void PressPoint(const Game& game, Position from, int32_t& x, int32_t& y) {
    const int32_t halfW = CardWidth(game) / 2;
    const int32_t halfH = CardHeight(game) / 2;
    switch (from.Kind()) {
        case PileKind::Stock:
            x = StockLeft(game) + halfW;
            y = kTopRowY + halfH;
            return;
        case PileKind::Open:
            x = OpenLeft(game) + halfW;
            y = kTopRowY + halfH;
            return;
        case PileKind::Target:
            x = TargetLeft(game, from.pile - kTargetFirst) + halfW;
            y = kTopRowY + halfH;
            return;
        case PileKind::Work:
        case PileKind::Lifted: {
            const uint32_t i = from.pile - kWorkFirst;
            x = WorkLeft(game, i) + halfW;
            // Inside the 14 rows a covered face-up card shows, and on the top card alike.
            y = WorkCardTop(game.table.PileAt(from.pile), from.index) + 5;
            return;
        }
    }
}

// One change of the pointer's buttons, as the main loop hands it to the rules: lifted cards are
// dropped first, then the press (or, on a release, the end-of-move checks) follows.
void ButtonChange(Game& game, int32_t x, int32_t y, uint8_t buttons) {
    if (!game.table.Lifted().Empty()) DropLifted(game, x, y);
    PressOnTable(game, x, y, buttons);
}

void DropPoint(const Game& game, PileId to, int32_t& x, int32_t& y) {
    const int32_t halfW = CardWidth(game) / 2;
    if (PileKindOf(to) == PileKind::Target) {
        x = TargetLeft(game, to - kTargetFirst) + halfW;
        y = kTopRowY + CardHeight(game) / 2;
        return;
    }
    x = WorkLeft(game, to - kWorkFirst) + halfW;
    y = kWorkTopY + 60;
}
}  // namespace

bool ActionPlay(Game& game, const PlayerAction& action, PlayedAction& played) {
    played = PlayedAction{};
    TableBlock& table = game.table;
    switch (action.kind) {
        case PlayerAction::Kind::StockClick:
            PressPoint(game, Position{kStock, 0}, played.x, played.y);
            played.pressed = true;
            ButtonChange(game, played.x, played.y, 1);
            ButtonChange(game, played.x, played.y, 0);
            return true;
        case PlayerAction::Kind::Turn: {
            const Pile pile = table.PileAt(action.from.pile);
            if (action.from.Kind() != PileKind::Work || action.from.index + 1u != pile.Length())
                return false;
            if (pile.Top().FaceUp()) return true;
            PressPoint(game, action.from, played.x, played.y);
            played.pressed = true;
            ButtonChange(game, played.x, played.y, 1);
            ButtonChange(game, played.x, played.y, 0);
            return table.PileAt(action.from.pile).Top().FaceUp();
        }
        case PlayerAction::Kind::Drag: {
            const Pile source = table.PileAt(action.from.pile);
            if (action.from.index >= source.Length()) return false;
            const uint32_t count = source.Length() - action.from.index;
            const uint32_t before = table.PileAt(action.to).Length();
            PressPoint(game, action.from, played.x, played.y);
            played.pressed = true;
            ButtonChange(game, played.x, played.y, 1);
            if (table.Lifted().Length() != count) return false;
            DropPoint(game, action.to, played.toX, played.toY);
            played.dragged = true;
            ButtonChange(game, played.toX, played.toY, 0);
            if (!table.Lifted().Empty()) return false;
            // The cards have left their pile (a run they completed may have left the table with
            // them); a won game has dealt the next one and emptied the history.
            return (table.PileAt(action.from.pile).Length() == action.from.index &&
                    table.PileAt(action.to).Length() != before) ||
                   !UndoAvailable(game);
        }
    }
    return false;
}

}  // namespace dh
