#include "game/ui/table_presentation.h"

#include <chrono>
#include <thread>

#include "game/finish.h"
#include "game/screen_size.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/session.h"
#include "game/ui/settings/settings.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "platform/ticks.h"

namespace dh {

namespace {
void FinishTickHandler(uintptr_t context) {
    FinishTick(*reinterpret_cast<Game*>(context));
}
}  // namespace

void TablePresentation::BackgroundLoad(const char* name) {
    // A picture that fails to load leaves the old one: the table stays drawable.
    if (Image picture = ImageLoad(name, 0)) session_.background = ScreenPicture(std::move(picture));
    ScreenInvalidate();
}

uint32_t TablePresentation::ButtonWidth() const {
    return session_.buttons.Width() != 0 ? session_.buttons.Width() : kButtonPictureWidth;
}

uint32_t TablePresentation::ButtonHeight() const {
    return session_.buttons.Height() != 0 ? session_.buttons.Height() : kButtonPictureHeight;
}

void TablePresentation::UndoCountChanged(std::span<const uint8_t> caption) {
    ButtonCaptionSet(session_.buttons, 1, caption);
}

void TablePresentation::RedoCountChanged(std::span<const uint8_t> caption) {
    ButtonCaptionSet(session_.buttons, 2, caption);
}

// Every frame is built anew from the game, so there is nothing to mark.
void TablePresentation::RedrawRequest() {}

void TablePresentation::PointerButtonsForget() {
    if (session_.window) session_.window->buttons = 0;
    SessionButtonChangeForget(session_);
}

void TablePresentation::DealWarningShow() {
    ::dh::DealWarningShow(session_);
}

// The win counts before its box opens: a run that ends on the box has counted it all the same.
void TablePresentation::VictoryShow() {
    SessionGameWon(session_);
    ::dh::VictoryShow(session_);
}

void TablePresentation::GameAbandoned() {
    SessionGameLost(session_);
}

// Options take effect and are saved at once.
void TablePresentation::AutoTurnChanged(bool on) {
    session_.settings.AutoTurnSet(on);
    SessionSettingsSave(session_);
}

void TablePresentation::FinishTickStart() {
    TickHandlerAdd(FinishTickHandler, kTickOwnerProgram, kFinishTickPeriod,
                   reinterpret_cast<uintptr_t>(&session_.game));
}

void TablePresentation::FinishTickStop() {
    TickHandlerRemoveExact(FinishTickHandler, kTickOwnerProgram,
                           reinterpret_cast<uintptr_t>(&session_.game));
}

void TablePresentation::FinishWait() {
    if (session_.observer != nullptr) {
        session_.observer->TimePasses();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TablePresentation::FrameShow() {
    SessionFrameDraw(session_, WindowCallbacks::Held);
    if (session_.observer != nullptr) session_.observer->TimePasses();
}

}  // namespace dh
