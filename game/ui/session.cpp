#include "game/ui/session.h"

#include <algorithm>

#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "gfx/draw_record.h"
#include "gfx/window_object.h"
#include "platform/display.h"

namespace dh {

namespace {

void TitleWrite(GameSession& session) {
    const StatusText status = session.game.statusLine.Text(session.settings.TextLanguage());
    const uint32_t length = std::min<uint32_t>(status.length, kStatusLineCapacity);
    RecSet32(session.title.data(), 0, length);
    std::copy_n(status.chars.begin(), length, session.title.begin() + 4);
    if (session.window) session.window->state |= kWindowTitleChanged;
}

}  // namespace

bool SessionFrameEnd(GameSession& session) {
    // The limit first: a limited run ends on time whatever the observer would say.
    const bool framesOver = session.framesLeft && --*session.framesLeft == 0;
    if (framesOver || PlatformCloseRequested() ||
        (session.observer != nullptr && !session.observer->FrameShown(session))) {
        session.quit = true;
        return false;
    }
    return true;
}

void SessionTitleRefresh(GameSession& session) {
    if (session.game.statusLine.redrawRequested.exchange(false)) TitleWrite(session);
}

void SessionStatusLineShow(GameSession& session) {
    session.game.statusLine.redrawRequested.store(false);
    TitleWrite(session);
}

bool SessionButtonChangeTake(GameSession& session) {
    if (!session.window || (session.window->events & kWindowEventButtons) == 0) return false;
    session.window->events &= static_cast<uint8_t>(~kWindowEventButtons);
    return true;
}

void SessionButtonChangeForget(GameSession& session) {
    if (session.window) session.window->events &= static_cast<uint8_t>(~kWindowEventButtons);
}

}  // namespace dh
