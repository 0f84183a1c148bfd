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
// A hint asked in the twentieth of a second after a move, before the first short search has
// answered, waits that long for it (the answer is due then) rather than a frame or more later.
constexpr int kFirstAnswerWaitSteps = 20;
constexpr auto kFirstAnswerWaitStep = std::chrono::milliseconds(5);

void HintAnswerShow(GameSession& session, const HintAnswer& answer) {
    if (answer.verdict == Verdict::NotWinnable) {
        HintLostShow(session);
        return;
    }
    if (!answer.next) return;
    const PlayerAction& next = *answer.next;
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

}  // namespace

void HintShow(GameSession& session) {
    SessionHintFollow(session);
    if (!session.hints) return;
    std::optional<HintAnswer> answer = session.hints->Answer();
    for (int i = 0; i < kFirstAnswerWaitSteps && !answer; ++i) {
        std::this_thread::sleep_for(kFirstAnswerWaitStep);
        answer = session.hints->Answer();
    }
    session.hintAsked = !answer;
    if (answer) HintAnswerShow(session, *answer);
}

void HintAskedFollow(GameSession& session) {
    if (!session.hintAsked || !session.hints) return;
    const std::optional<HintAnswer> answer = session.hints->Answer();
    if (!answer) return;
    session.hintAsked = false;
    HintAnswerShow(session, *answer);
}

}  // namespace dh
