// Someone who watches the frames of a running game and may act between them: the headless driver
// plays scripts through it; the real program has none.
#pragma once

#include <cstdint>

namespace dh {

struct GameSession;

class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    // A frame was shown in which the game takes input (the main loop, a modal screen). The
    // observer may queue input for the next frame or read the session; returning false ends the
    // game as the quit command does.
    virtual bool FrameShown(GameSession& session) = 0;
    // A frame was shown from inside a rules operation (a step of the automatic finish), or the
    // game waits for the clock: input is not read here, but an observer that drives the clock
    // must let time pass.
    virtual void TimePasses() = 0;
};

}  // namespace dh
