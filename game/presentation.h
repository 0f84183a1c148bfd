// What the rules engine asks of whoever shows the game.
//
// The rules never draw, load pictures or touch the pointer themselves: every such need is one call
// on this interface. The UI implements it; tests implement it to observe what the rules asked for;
// tools use NullPresentation.
#pragma once

#include <cstdint>

namespace dh {

class Presentation {
  public:
    virtual ~Presentation() = default;

    // The background picture of a variation is to be shown instead of the current one.
    virtual void BackgroundLoad(const char* name) = 0;
    // Width and height of the Undo button's picture, the size of all eight buttons.
    virtual uint32_t ButtonWidth() const = 0;
    virtual uint32_t ButtonHeight() const = 0;
    // The score (and with it the status line's score field) changed.
    virtual void ScoreChanged() = 0;
    // A new game began: the status line goes back to its short form with both number fields new.
    virtual void StatusLineReset() = 0;
    // The table must be drawn anew.
    virtual void RedrawRequest() = 0;
    // Forget which pointer buttons are down, so that the press that started a new game is not
    // handled again as a press on the new table.
    virtual void PointerButtonsForget() = 0;
};

// Shows nothing; buttons have the size of the built-in button pictures.
class NullPresentation : public Presentation {
  public:
    void BackgroundLoad(const char*) override {}
    uint32_t ButtonWidth() const override { return 69; }
    uint32_t ButtonHeight() const override { return 63; }
    void ScoreChanged() override {}
    void StatusLineReset() override {}
    void RedrawRequest() override {}
    void PointerButtonsForget() override {}
};

}  // namespace dh
