// A presentation that records what the rules asked of it, for tests to look at.
#pragma once

#include <string>
#include <vector>

#include "game/presentation.h"

namespace dh::test {

class RecordingPresentation : public Presentation {
  public:
    void BackgroundLoad(const char* name) override {
        calls.push_back(std::string("background ") + name);
    }
    uint32_t ButtonWidth() const override { return 69; }
    uint32_t ButtonHeight() const override { return 63; }
    void ScoreChanged() override { calls.push_back("score"); }
    void StatusLineReset() override { calls.push_back("status reset"); }
    void RedrawRequest() override { calls.push_back("redraw"); }
    void PointerButtonsForget() override { calls.push_back("forget buttons"); }

    std::vector<std::string> calls;
};

}  // namespace dh::test
