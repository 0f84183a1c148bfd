#include "game/ui/screens/hint_show.h"

#include <chrono>
#include <thread>

#include "game/ui/game_session.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/session.h"
#include "platform/ticks.h"

namespace dh {

namespace {
constexpr uint32_t kHintShownMs = 2000;
// How long a hint asked before the search has ended waits for it: most positions are decided
// within a tenth of a second; a slow one on a busy machine still within the second. A position
// still undecided then shows the first search's move.
constexpr int kAnswerWaitSteps = 100;
constexpr auto kAnswerWaitStep = std::chrono::milliseconds(10);
}  // namespace

void HintShow(GameSession& session) {
    SessionHintFollow(session);
    if (!session.hints) return;
    // The full search's answer if it comes within the wait, else the first search's most
    // promising move.
    std::optional<HintAnswer> answer = session.hints->Answer();
    for (int i = 0; i < kAnswerWaitSteps && !(answer && answer->searchEnded); ++i) {
        std::this_thread::sleep_for(kAnswerWaitStep);
        answer = session.hints->Answer();
    }
    if (!answer) return;
    if (answer->verdict == Verdict::NotWinnable) {
        HintLostShow(session);
        return;
    }
    if (!answer->next) return;
    const PlayerAction& next = *answer->next;
    HintMark mark;
    switch (next.kind) {
        case PlayerAction::Kind::StockClick:
            mark.stock = true;
            break;
        case PlayerAction::Kind::Turn:
            // A click on the face-down card: framed where it lies.
            mark.from = next.from.pile;
            mark.index = next.from.index;
            mark.to = next.from.pile;
            break;
        case PlayerAction::Kind::Drag:
            mark.from = next.from.pile;
            mark.index = next.from.index;
            mark.to = next.to;
            break;
    }
    session.hintShown = mark;
    session.hintShownUntilMs = TickCountRead() + kHintShownMs;
}

}  // namespace dh
