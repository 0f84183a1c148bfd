// What the rules engine asks of whoever shows the game.
//
// The rules never draw, load pictures, open dialogs or touch the pointer themselves: every such
// need is one call on this interface. The UI implements it; tests implement it to observe what
// the rules asked for (and to stand in for the clock during the automatic finish); tools use
// NullPresentation.
//
// All calls come from the main thread. The tick thread never calls the presentation: what it
// changes (time, penalty) it writes into the status line. The status line has one signal for
// every change, from either thread: its atomic redraw flag, which the main loop takes each frame.
//
// Calls made from inside a rules operation (FrameShow during the automatic finish, the deal
// warning, the victory screen) must not re-enter the rules: a frame shown from here draws only,
// and no button, menu or window callback runs until the operation has returned.
#pragma once

#include <cstdint>
#include <span>
#include <thread>

#include "game/screen_size.h"

namespace dh {

class Presentation {
  public:
    virtual ~Presentation() = default;

    // The background picture of a variation is to be shown instead of the current one.
    virtual void BackgroundLoad(const char* name) = 0;
    // Width and height of the Undo button's picture, the size of all eight buttons.
    virtual uint32_t ButtonWidth() const = 0;
    virtual uint32_t ButtonHeight() const = 0;
    // The undo (redo) history's count changed. The menu texts are in Game::historyTexts; the
    // caption "(" digits ")" goes on both pictures of the Undo (Redo) button.
    virtual void UndoCountChanged(std::span<const uint8_t> caption) = 0;
    virtual void RedoCountChanged(std::span<const uint8_t> caption) = 0;
    // The table must be drawn anew.
    virtual void RedrawRequest() = 0;
    // Forget which pointer buttons are down, so that the press that started a new game is not
    // handled again as a press on the new table.
    virtual void PointerButtonsForget() = 0;
    // A row cannot be dealt while a work pile is empty: show the message box with
    // DealWarningText (game/rules_texts.h) of the current language and wait until it is closed.
    virtual void DealWarningShow() = 0;
    // The game is won: the victory screen, with the highscore entry if the score qualifies. The
    // clock is held while it runs; a new game is dealt afterwards.
    virtual void VictoryShow() = 0;
    // A game in which a move was made is left unfinished for another deal (the new game, another
    // variation, a deal number); called before anything of it is changed. Nothing by default.
    virtual void GameAbandoned() {}
    // The automatic turn option was switched: store the new value with the settings and save them.
    // The option's menu text is not this call's: it is made from the settings.
    virtual void AutoTurnChanged(bool on) = 0;
    // The automatic finish runs: call FinishTick every 34 ms from FinishTickStart to
    // FinishTickStop.
    virtual void FinishTickStart() = 0;
    virtual void FinishTickStop() = 0;
    // The automatic finish waits for the next FinishTick: let a moment pass (the tick comes from
    // another thread). Called again and again until the finish step counter is not 0.
    virtual void FinishWait() = 0;
    // Draw the table and bring it to the screen now (each step of the automatic finish is seen).
    virtual void FrameShow() = 0;
};

// Shows nothing; buttons have the size of the built-in button pictures (game/screen_size.h). It
// drives no clock: a program that runs the automatic finish with it must call FinishTick from a
// tick source of its own.
class NullPresentation : public Presentation {
  public:
    void BackgroundLoad(const char*) override {}
    uint32_t ButtonWidth() const override { return kButtonPictureWidth; }
    uint32_t ButtonHeight() const override { return kButtonPictureHeight; }
    void UndoCountChanged(std::span<const uint8_t>) override {}
    void RedoCountChanged(std::span<const uint8_t>) override {}
    void RedrawRequest() override {}
    void PointerButtonsForget() override {}
    void DealWarningShow() override {}
    void VictoryShow() override {}
    void AutoTurnChanged(bool) override {}
    void FinishTickStart() override {}
    void FinishTickStop() override {}
    void FinishWait() override { std::this_thread::yield(); }
    void FrameShow() override {}
};

}  // namespace dh
