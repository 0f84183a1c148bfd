// What the rules ask of the screen, answered for the running game.
//
// The presentation stands above the screens: the rules' deal warning and victory open message
// boxes (game/ui/screens). GameMain owns it beside the session it answers for.
//
// The rules call these from inside their operations (a drop, a deal, the automatic finish). None
// of them runs the main loop's input handling: FrameShow only builds and shows a frame, and the
// input it sees waits for the main loop, so a click during the automatic finish cannot start Undo
// or a new game in the middle of a move.
#pragma once

#include <cstdint>
#include <span>

#include "game/presentation.h"

namespace dh {

struct GameSession;

class TablePresentation : public Presentation {
  public:
    // Made before the session it answers for (the session's game needs the presentation), so it
    // takes the session's address and calls nothing on it until the rules call it.
    explicit TablePresentation(GameSession* session) : session_(*session) {}

    void BackgroundLoad(const char* name) override;
    uint32_t ButtonWidth() const override;
    uint32_t ButtonHeight() const override;
    void UndoCountChanged(std::span<const uint8_t> caption) override;
    void RedoCountChanged(std::span<const uint8_t> caption) override;
    void RedrawRequest() override;
    void PointerButtonsForget() override;
    void DealWarningShow() override;
    void VictoryShow() override;
    void GameAbandoned() override;
    void AutoTurnChanged(bool on) override;
    void FinishTickStart() override;
    void FinishTickStop() override;
    void FinishWait() override;
    void FrameShow() override;

  private:
    GameSession& session_;
};

}  // namespace dh
