// A presentation that records what the rules asked of it, for tests to look at.
//
// It also stands in for the tick source of the automatic finish: every FinishWait calls
// FinishTick once when a game is attached, like a manual clock advanced by 34 ms.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/finish.h"
#include "game/game.h"
#include "game/presentation.h"

namespace dh::test {

class RecordingPresentation : public Presentation {
  public:
    void BackgroundLoad(const char* name) override {
        calls.push_back(std::string("background ") + name);
    }
    uint32_t ButtonWidth() const override { return 69; }
    uint32_t ButtonHeight() const override { return 63; }
    void UndoCountChanged(std::span<const uint8_t> caption) override {
        undoCaption.assign(caption.begin(), caption.end());
        Record("undo count " + undoCaption);
    }
    void RedoCountChanged(std::span<const uint8_t> caption) override {
        redoCaption.assign(caption.begin(), caption.end());
        Record("redo count " + redoCaption);
    }
    void RedrawRequest() override { Record("redraw"); }
    void PointerButtonsForget() override { calls.push_back("forget buttons"); }
    void DealWarningShow() override { calls.push_back("deal warning"); }
    void VictoryShow() override {
        calls.push_back("victory");
        ++victories;
        if (game) {
            clockHeldAtVictory = game->state.ClockHeld();
            scoreAtVictory = game->state.score;
        }
    }
    void AutoTurnChanged(bool on) override {
        calls.push_back(on ? "auto turn on" : "auto turn off");
    }
    void FinishTickStart() override { calls.push_back("finish tick start"); }
    void FinishTickStop() override { calls.push_back("finish tick stop"); }
    void FinishWait() override {
        ++finishWaits;
        if (game) {
            clockHeldInFinish = clockHeldInFinish && game->state.ClockHeld();
            FinishTick(*game);
        }
    }
    void FrameShow() override {
        calls.push_back("frame");
        ++frames;
        if (game) clockHeldInFrames = clockHeldInFrames && game->state.ClockHeld();
    }

    // Leaves out the frequent calls unless asked for, so that expectations stay readable.
    void Record(std::string call) {
        if (recordAll) calls.push_back(std::move(call));
    }

    Game* game = nullptr;
    bool recordAll = false;
    std::vector<std::string> calls;
    std::string undoCaption;
    std::string redoCaption;
    uint32_t victories = 0;
    uint32_t finishWaits = 0;
    uint32_t frames = 0;
    bool clockHeldAtVictory = false;
    uint32_t scoreAtVictory = 0;
    bool clockHeldInFinish = true;  // stays true while every wait saw the clock held
    bool clockHeldInFrames = true;  // the same for every frame shown
};

}  // namespace dh::test
