// Pictures of an X screen for the desktop tests (desktop_x11.cpp, kept apart from Xlib's macros).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dh::testing {

// Pictures of a display's screen, taken again and again over one connection into memory kept
// from picture to picture.
class RootCamera {
  public:
    explicit RootCamera(const std::string& display);
    ~RootCamera();
    RootCamera(const RootCamera&) = delete;
    RootCamera& operator=(const RootCamera&) = delete;
    // The screen as 8-bit RGB bytes, row by row, into `rgb`; false, and `rgb` empty, when the
    // server cannot be reached or its screen is not true colour.
    bool Take(std::vector<uint8_t>& rgb);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace dh::testing
