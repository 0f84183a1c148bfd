// The SDL backend on a real X server: a private Xvfb at 1024 x 768, driven with xdotool and
// looked at with ImageMagick's screenshots. Every test fails (with the reason) when Xvfb cannot
// start: the package step installs it, so a missing server is a broken machine, and a suite that
// skipped would let the build pass without ever showing a window. Nothing here ever opens a window
// on the developer's own display.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <sys/eventfd.h>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/x11_input_wait.h"
#include "platform/x11_shared_pixels.h"
#include "tests/platform/desktop_process.h"

extern char** environ;

namespace dh::testing {
bool WindowCloseRequestSend(const std::string& display, unsigned long window);
void* ServerGrab(const std::string& display);
void ServerRelease(void* grab);
bool SdlConnectionSync(SDL_Window* window);
}  // namespace dh::testing

namespace dh {
namespace {

class DesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = std::make_unique<Xvfb>();  // one server for the whole suite
        if (!server->Start(startFailure)) return;
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DECKHAVEN_DEPTHS");
        unsetenv("DECKHAVEN_PRESENT");
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        if (!startFailure.empty()) GTEST_FAIL() << startFailure;
        WindowStart(nullptr);
    }
    void TearDown() override {
        PlatformBackendStop();
        KeyStateReset();
        MouseStateReset();
        unsetenv("DECKHAVEN_PRESENT");
    }

    // A fresh backend and window, shown the way DECKHAVEN_PRESENT names (null: the usual way).
    void WindowStart(const char* presentWay) {
        PlatformBackendStop();
        if (presentWay != nullptr) {
            setenv("DECKHAVEN_PRESENT", presentWay, 1);
        } else {
            unsetenv("DECKHAVEN_PRESENT");
        }
        PlatformBackendStart(BackendKind::Sdl);
        KeyStateReset();
        MouseStateReset();
        ASSERT_TRUE(MainWindowCreate({.windowed = true}));
        window = WindowId();
        ASSERT_FALSE(window.empty());
    }

    static std::string WindowId() { return GameWindowFind("", 5000); }

    // The X screen as 1024 x 768 RGB bytes, until the next screenshot.
    static const std::vector<uint8_t>& Screenshot() { return server->Picture(); }

    static std::unique_ptr<Xvfb> server;
    static std::string startFailure;
    std::string window;
};
std::unique_ptr<Xvfb> DesktopTest::server;
std::string DesktopTest::startFailure;

struct Rgb {
    int r, g, b;
};

// Packs an 8-bit colour into a pixel of the depth, and the value SDL should show for it.
uint32_t Pack(uint32_t depth, Rgb c) {
    switch (depth) {
        case 16:
            return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
        case 15:
            return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
        default:
            return (static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
    }
}

// DECKHAVEN_DEPTHS set for one test: naming 24 makes the window take a 24-bit screen, which it
// shows converted to its four-byte pixels.
class DepthsNamed {
  public:
    explicit DepthsNamed(const char* depths) { setenv("DECKHAVEN_DEPTHS", depths, 1); }
    ~DepthsNamed() { unsetenv("DECKHAVEN_DEPTHS"); }
    DepthsNamed(const DepthsNamed&) = delete;
    DepthsNamed& operator=(const DepthsNamed&) = delete;
};

TEST_F(DesktopTest, EveryDepthShowsItsPixels) {
    const DepthsNamed all("8,15,16,24,32");
    const Rgb colours[4] = {{200, 16, 40}, {8, 180, 96}, {24, 48, 240}, {255, 255, 255}};
    for (uint32_t depth : {24u, 32u, 16u, 15u, 8u}) {
        ASSERT_TRUE(DisplayModeSet(1024, 768, depth)) << depth;
        const auto surface = ScreenLock();
        ASSERT_TRUE(surface);
        const uint32_t bytes = DepthBytes(depth);
        if (depth == 8) {
            std::array<uint8_t, 768> levels{};
            for (int i = 0; i < 4; ++i) {
                levels[3 * (i + 1)] = static_cast<uint8_t>(colours[i].r / 4);
                levels[3 * (i + 1) + 1] = static_cast<uint8_t>(colours[i].g / 4);
                levels[3 * (i + 1) + 2] = static_cast<uint8_t>(colours[i].b / 4);
            }
            ScreenPaletteSet(levels);
        }
        // Four bands of 256 columns.
        for (uint32_t y = 0; y < 768; ++y) {
            for (uint32_t x = 0; x < 1024; ++x) {
                const uint32_t value = depth == 8 ? (x / 256) + 1 : Pack(depth, colours[x / 256]);
                for (uint32_t i = 0; i < bytes; ++i)
                    surface->pixels[y * surface->pitch + x * bytes + i] =
                        static_cast<uint8_t>(value >> (8 * i));
            }
        }
        ScreenUnlock();
        const auto& shot = Screenshot();
        ASSERT_EQ(shot.size(), 1024u * 768 * 3) << depth;
        // 5- and 6-bit channels come back widened; 8-bit palettes lose the two low bits.
        const int tolerance = depth == 15 || depth == 16 ? 8 : (depth == 8 ? 3 : 0);
        for (int band = 0; band < 4; ++band) {
            for (const auto& [x, y] :
                 {std::pair{band * 256 + 128, 384}, std::pair{band * 256 + 1, 1},
                  std::pair{band * 256 + 254, 766}}) {
                const uint8_t* p = &shot[(static_cast<size_t>(y) * 1024 + x) * 3];
                EXPECT_NEAR(p[0], colours[band].r, tolerance) << "depth " << depth << " x " << x;
                EXPECT_NEAR(p[1], colours[band].g, tolerance) << "depth " << depth << " x " << x;
                EXPECT_NEAR(p[2], colours[band].b, tolerance) << "depth " << depth << " x " << x;
            }
        }
    }
}

// Only the rectangles named at each unlock reach the window, so after a run of small changes the
// window must still equal the buffer everywhere: a rectangle shown at the wrong place, cut short or
// not at all leaves a stale pixel. The 24-bit screen is converted to the window's 32-bit pixels and
// the 8-bit screen goes through its palette, each on a path of its own.
TEST_F(DesktopTest, SmallChangesLeaveNoStalePixel) {
    const DepthsNamed all("8,15,16,24,32");
    // Memory shared with the X server (the usual way), and SDL's window surface.
    const std::pair<const char*, uint32_t> cases[] = {
        {nullptr, 32}, {nullptr, 24}, {nullptr, 8}, {"surface", 32}, {"surface", 24}};
    for (const auto& one : cases) {
        const char* way = one.first;
        const uint32_t depth = one.second;
        SCOPED_TRACE(way == nullptr ? "shared" : way);
        ASSERT_NO_FATAL_FAILURE(WindowStart(way));
        ASSERT_TRUE(DisplayModeSet(1024, 768, depth)) << depth;
        const uint32_t bytes = DepthBytes(depth);
        std::array<uint8_t, 768> levels{};
        for (size_t i = 0; i < 256; ++i) {
            levels[3 * i] = static_cast<uint8_t>(i % 64);
            levels[3 * i + 1] = static_cast<uint8_t>((i * 7) % 64);
            levels[3 * i + 2] = static_cast<uint8_t>((i * 13) % 64);
        }
        if (depth == 8) ScreenPaletteSet(levels);
        const auto surface = ScreenLock();
        ASSERT_TRUE(surface);
        auto fill = [&](const ScreenRect& r, uint32_t seed) {
            for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.h, 768); ++y) {
                for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, 1024); ++x) {
                    const uint32_t value =
                        depth == 8 ? (seed * 31 + static_cast<uint32_t>(x + y)) & 0xFF
                                   : (seed * 0x9E3779B1u) ^
                                         static_cast<uint32_t>(x * 0x010203 + y * 0x30201);
                    for (uint32_t i = 0; i < bytes; ++i)
                        surface->pixels[static_cast<size_t>(y) * surface->pitch + x * bytes + i] =
                            static_cast<uint8_t>(value >> (8 * i));
                }
            }
        };
        fill({0, 0, 1024, 768}, 1);
        ScreenUnlock();
        // Small rectangles, some overlapping, at the edges, partly off the screen, and frames that
        // name none; each drawn and then shown with exactly its own rectangle.
        const ScreenRect changes[] = {{10, 10, 32, 32},  {20, 20, 32, 32},  {0, 0, 1, 1},
                                      {1023, 767, 1, 1}, {1000, 5, 40, 20}, {-8, 700, 24, 90},
                                      {512, 384, 64, 3}, {300, 0, 5, 768},  {0, 400, 1024, 2},
                                      {700, 600, 17, 19}};
        uint32_t seed = 2;
        for (const ScreenRect& r : changes) {
            fill(r, seed++);
            ScreenUnlock(std::span<const ScreenRect>(&r, 1));
            ScreenUnlock(std::span<const ScreenRect>());
        }
        // Two at once.
        const ScreenRect pair[] = {{100, 100, 50, 50}, {900, 500, 30, 60}};
        fill(pair[0], seed);
        fill(pair[1], seed + 1);
        ScreenUnlock(pair);
        const auto& shot = Screenshot();
        ASSERT_EQ(shot.size(), 1024u * 768 * 3) << depth;
        size_t stale = 0;
        int firstX = -1, firstY = -1;
        for (uint32_t y = 0; y < 768; ++y) {
            for (uint32_t x = 0; x < 1024; ++x) {
                const uint8_t* p = surface->pixels + y * surface->pitch + x * bytes;
                uint32_t r, g, b;
                if (depth == 8) {
                    r = static_cast<uint32_t>(levels[3 * p[0]]) * 4;
                    g = static_cast<uint32_t>(levels[3 * p[0] + 1]) * 4;
                    b = static_cast<uint32_t>(levels[3 * p[0] + 2]) * 4;
                } else {
                    r = p[2];
                    g = p[1];
                    b = p[0];
                }
                const uint8_t* q = &shot[(static_cast<size_t>(y) * 1024 + x) * 3];
                if (q[0] != r || q[1] != g || q[2] != b) {
                    if (stale++ == 0) {
                        firstX = static_cast<int>(x);
                        firstY = static_cast<int>(y);
                    }
                }
            }
        }
        EXPECT_EQ(stale, 0u) << "depth " << depth << ", first at " << firstX << ", " << firstY;
    }
}

// The X server keeps four bytes per pixel at depth 24: a 24-bit screen would widen every pixel it
// shows, so the window declines it and the game takes 32 bits, the same colours shown as they are.
TEST_F(DesktopTest, TwentyFourBitsAreDeclinedForThirtyTwoUnlessNamed) {
    EXPECT_FALSE(DisplayModeSet(1024, 768, 24));
    EXPECT_TRUE(DisplayModeSet(1024, 768, 32));
    EXPECT_TRUE(DisplayModeSet(1024, 768, 16));
    const DepthsNamed named("24");
    EXPECT_TRUE(DisplayModeSet(1024, 768, 24));
}

TEST_F(DesktopTest, LimitedDepthsFallBack) {
    setenv("DECKHAVEN_DEPTHS", "32,16", 1);
    EXPECT_FALSE(DisplayModeSet(1024, 768, 24));
    EXPECT_TRUE(DisplayModeSet(1024, 768, 32));
    EXPECT_FALSE(DisplayModeSet(1024, 768, 15));
    EXPECT_TRUE(DisplayModeSet(1024, 768, 16));
    unsetenv("DECKHAVEN_DEPTHS");
}

// The screen as a pattern of its coordinates, in 32-bit pixels, and the number of screenshot
// pixels that differ from it.
void CoordinatesDraw(const ScreenSurface& surface) {
    for (uint32_t y = 0; y < 768; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            const uint32_t value =
                Pack(32, {static_cast<int>(x & 255), static_cast<int>(y & 255), 77});
            std::memcpy(surface.pixels + static_cast<size_t>(y) * surface.pitch + 4 * x, &value, 4);
        }
    }
}
size_t CoordinatesMissed(const std::vector<uint8_t>& shot) {
    if (shot.size() != 1024u * 768 * 3) return shot.size() + 1;
    size_t wrong = 0;
    for (uint32_t y = 0; y < 768; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            const uint8_t* p = &shot[(static_cast<size_t>(y) * 1024 + x) * 3];
            if (p[0] != (x & 255) || p[1] != (y & 255) || p[2] != 77) ++wrong;
        }
    }
    return wrong;
}

// At 32 bits the screen is drawn straight into memory shared with the X server. A window made
// smaller and then larger again loses what it showed, but not that memory: no lock fails, and once
// the window is uncovered again it shows the whole screen as it was drawn, without a new drawing.
TEST_F(DesktopTest, SharedPixelsOutliveAResizeAndAreShownWholeAgain) {
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    const auto surface = ScreenLock();
    ASSERT_TRUE(surface);
    CoordinatesDraw(*surface);
    ScreenUnlock();
    int failedLocks = 0;
    const auto resized = [&](int w, int h) {
        if (Shell("xdotool windowsize " + window + " " + std::to_string(w) + " " +
                  std::to_string(h))
                .status != 0)
            return false;
        // Frames that change nothing, for half a second: the window's events come in between.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            MousePoll();
            MessagePump();
            if (!ScreenLock()) {
                ++failedLocks;
                continue;
            }
            ScreenUnlock(std::span<const ScreenRect>());
        }
        return true;
    };
    ASSERT_TRUE(resized(800, 600));
    ASSERT_TRUE(resized(1024, 768));
    EXPECT_EQ(failedLocks, 0);
    EXPECT_EQ(CoordinatesMissed(Screenshot()), 0u);
}

// SDL's window surface instead: a window given a new size gets new pixels, so the next lock fails
// once (what was drawn is gone), and once the window has the screen's size again, one more; what is
// drawn after that reaches the window.
TEST_F(DesktopTest, AWindowSurfaceMadeAnewFailsOneLockAndIsDrawnWholeAgain) {
    ASSERT_NO_FATAL_FAILURE(WindowStart("surface"));
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    ASSERT_TRUE(ScreenLock());
    ScreenUnlock();
    const auto resizedFailsOnce = [&](int w, int h) {
        if (Shell("xdotool windowsize " + window + " " + std::to_string(w) + " " +
                  std::to_string(h))
                .status != 0)
            return false;
        bool failed = false;
        const bool seen = WaitFor([&] {
            MousePoll();
            MessagePump();
            failed = !ScreenLock();
            if (!failed) ScreenUnlock(std::span<const ScreenRect>());
            return failed;
        });
        return seen && ScreenLock().has_value();
    };
    EXPECT_TRUE(resizedFailsOnce(800, 600));
    EXPECT_TRUE(resizedFailsOnce(1024, 768));
    const auto surface = ScreenLock();
    ASSERT_TRUE(surface);
    CoordinatesDraw(*surface);
    ScreenUnlock();
    EXPECT_EQ(CoordinatesMissed(Screenshot()), 0u);
}

// A plain SDL window of the suite's server, without the platform's backend.
class PlainWindowTest : public DesktopTest {
  protected:
    void SetUp() override {
        if (!startFailure.empty()) GTEST_FAIL() << startFailure;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdlWindow = SDL_CreateWindow("Deckhaven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     1024, 768, SDL_WINDOW_SHOWN);
        ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
        window = WindowId();
        ASSERT_FALSE(window.empty());
    }
    void TearDown() override {
        if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
        SDL_Quit();
    }

    SDL_Window* sdlWindow = nullptr;
};

// The shared pixels on their own: what is put reaches the window, and once the event pump has
// read what the server sent after it (here the put's own completion) drawing again needs no round
// trip.
class SharedPixelsTest : public PlainWindowTest {
  protected:
    void TearDown() override {
        pixels.reset();
        PlainWindowTest::TearDown();
    }
    // SDL's event pump until the server is known to be done with the pixels (false when it is
    // not within `milliseconds`).
    bool PumpedUntilFinished(int milliseconds = 3000) {
        return WaitFor(
            [&] {
                SDL_PumpEvents();
                return !pixels->Busy();
            },
            milliseconds);
    }
    ScreenSurface Surface() const { return {pixels->Pixels(), pixels->Pitch()}; }

    std::unique_ptr<X11SharedPixels> pixels;
};

TEST_F(SharedPixelsTest, PutsReachTheWindowAndThePumpSparesTheRoundTrip) {
    pixels = X11SharedPixels::Create(sdlWindow, 1024, 768);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->Width(), 1024u);
    EXPECT_EQ(pixels->Height(), 768u);
    EXPECT_FALSE(pixels->Busy());
    std::memset(pixels->Pixels(), 0, static_cast<size_t>(pixels->Pitch()) * 768);
    const ScreenRect whole{0, 0, 1024, 768};
    pixels->Put(std::span<const ScreenRect>(&whole, 1));
    EXPECT_TRUE(PumpedUntilFinished());
    pixels->PutsFinish();
    EXPECT_EQ(pixels->Waits(), 0u);

    // The pattern, put as two halves and drawn over at once: unless the flush happened to read
    // the server's answer already, this takes the round trip; either way the server is done.
    CoordinatesDraw(Surface());
    const ScreenRect halves[] = {{0, 0, 1024, 400}, {0, 400, 1024, 368}};
    pixels->Put(halves);
    pixels->PutsFinish();
    const uint64_t waits = pixels->Waits();
    EXPECT_LE(waits, 1u);
    EXPECT_FALSE(pixels->Busy());
    EXPECT_EQ(CoordinatesMissed(Screenshot()), 0u);

    // A put of one small rectangle shows just that.
    std::memset(pixels->Pixels(), 0xFF, 4);
    const ScreenRect corner{0, 0, 8, 8};
    pixels->Put(std::span<const ScreenRect>(&corner, 1));
    EXPECT_TRUE(PumpedUntilFinished());
    pixels->PutsFinish();
    std::vector<uint8_t> shot = Screenshot();
    ASSERT_EQ(shot.size(), 1024u * 768 * 3);
    EXPECT_EQ(shot[0], 255);
    EXPECT_EQ(shot[1], 255);
    EXPECT_EQ(shot[2], 255);
    EXPECT_EQ(CoordinatesMissed(shot), 1u);
    EXPECT_EQ(pixels->Waits(), waits);

    // While another client holds the server, a put is not carried out, and the pixels say so
    // however long the pump reads; once it lets go, the pump brings the news.
    void* grab = testing::ServerGrab(server->Display());
    ASSERT_NE(grab, nullptr);
    CoordinatesDraw(Surface());
    pixels->Put(std::span<const ScreenRect>(&corner, 1));
    const bool finishedWhileHeld = PumpedUntilFinished(300);
    testing::ServerRelease(grab);
    EXPECT_FALSE(finishedWhileHeld);
    EXPECT_TRUE(PumpedUntilFinished());
    EXPECT_EQ(pixels->Waits(), waits);
    shot = Screenshot();
    EXPECT_EQ(CoordinatesMissed(shot), 0u);
}

using X11InputWaitTest = PlainWindowTest;

// The wait of an idle frame sleeps out its deadline while the server says nothing, ends as soon as
// another client sends the window something, and is not started over an event that Xlib has
// already read from the connection.
TEST_F(X11InputWaitTest, EndsWhenTheServerSpeaksAndNotBefore) {
    const std::unique_ptr<X11InputWait> wait = X11InputWait::Create(sdlWindow);
    ASSERT_NE(wait, nullptr);
    const auto pumpedQuiet = [&] {
        return WaitFor([&] {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            return !wait->Pending();
        });
    };
    using End = X11InputWait::End;
    ASSERT_TRUE(pumpedQuiet());
    EXPECT_EQ(wait->WaitUntil(0, -1), End::Early);  // a deadline passed long ago: no sleep
    const uint64_t start = MonotonicNanoseconds();
    const End quiet = wait->WaitUntil(start + 50'000'000, -1);
    const uint64_t slept = MonotonicNanoseconds() - start;
    // Only something from the server may end it early, and then it is there to be read.
    if (quiet == End::Deadline) {
        EXPECT_GE(slept, 50'000'000u);
    } else {
        EXPECT_EQ(quiet, End::Server);
        EXPECT_TRUE(wait->Pending()) << slept;
    }

    ASSERT_TRUE(pumpedQuiet());
    ASSERT_TRUE(testing::WindowCloseRequestSend(server->Display(), std::stoul(window)));
    const uint64_t from = MonotonicNanoseconds();
    EXPECT_EQ(wait->WaitUntil(from + 20'000'000'000ull, -1), End::Server);
    EXPECT_LT(MonotonicNanoseconds() - from, 10'000'000'000ull);
    EXPECT_TRUE(wait->Pending());

    // The other descriptor ends it too, and says so.
    ASSERT_TRUE(pumpedQuiet());
    const int other = eventfd(1, EFD_CLOEXEC);
    ASSERT_GE(other, 0);
    const uint64_t woken = MonotonicNanoseconds();
    EXPECT_EQ(wait->WaitUntil(woken + 20'000'000'000ull, other), End::Other);
    EXPECT_LT(MonotonicNanoseconds() - woken, 10'000'000'000ull);
    close(other);
    ASSERT_TRUE(pumpedQuiet());

    // Xlib reads every event that came before a reply into its own queue: the connection is then
    // empty, but the event is still pending.
    ASSERT_TRUE(testing::WindowCloseRequestSend(server->Display(), std::stoul(window)));
    ASSERT_TRUE(testing::SdlConnectionSync(sdlWindow));
    EXPECT_TRUE(wait->Pending());
    bool closeSeen = false;
    EXPECT_TRUE(WaitFor([&] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
            closeSeen =
                closeSeen || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        return closeSeen;
    }));
    EXPECT_FALSE(wait->Pending());
}

// A server that shares no memory with its clients (like one across a network): the window falls
// back to SDL's own surface and shows what is drawn all the same.
class NoSharedMemoryDesktopTest : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        server = std::make_unique<Xvfb>();
        if (!server->Start(startFailure, "1024x768x24", "MIT-SHM")) return;
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DECKHAVEN_DEPTHS");
        unsetenv("DECKHAVEN_PRESENT");
    }
};

TEST_F(NoSharedMemoryDesktopTest, TheWindowFallsBackAndShowsWhatIsDrawn) {
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    EXPECT_EQ(X11SharedPixels::Create(other, 16, 16), nullptr);
    SDL_DestroyWindow(other);
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    const auto surface = ScreenLock();
    ASSERT_TRUE(surface);
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * 768);
    ScreenUnlock();
    const auto drawn = ScreenLock();
    ASSERT_TRUE(drawn);
    CoordinatesDraw(*drawn);
    const ScreenRect halves[] = {{0, 0, 1024, 384}, {0, 384, 1024, 384}};
    ScreenUnlock(halves);
    EXPECT_EQ(CoordinatesMissed(Screenshot()), 0u);
}

TEST_F(DesktopTest, PointerAndKeysFromTheXServer) {
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    ScreenUnlock();
    MouseState& mouse = MouseStateGet();
    ASSERT_EQ(Shell("xdotool mousemove --window " + window + " 300 200").status, 0);
    EXPECT_TRUE(WaitFor([&] {
        MousePoll();
        return mouse.x == 300 && mouse.y == 200;
    })) << mouse.x
        << "," << mouse.y;

    // A click lasts less than a frame; the press is still seen by one poll.
    ASSERT_EQ(Shell("xdotool click 1").status, 0);
    bool pressed = false;
    EXPECT_TRUE(WaitFor([&] {
        MousePoll();
        pressed = pressed || (mouse.buttons & kMouseButtonLeft) != 0;
        return pressed && mouse.buttons == 0;
    }));
    EXPECT_TRUE(pressed);

    // MouseSet moves the system pointer: X reports it at the same place.
    MouseSet(512, 400);
    const auto location = [] {
        return Shell("xdotool getmouselocation --shell 2>/dev/null").output;
    };
    EXPECT_TRUE(WaitFor([&] { return location().find("X=512\nY=400\n") != std::string::npos; }))
        << location();

    ASSERT_EQ(Shell("xdotool windowfocus --sync " + window + " key Escape space shift+a").status,
              0);
    std::vector<KeyPress> keys;
    EXPECT_TRUE(WaitFor([&] {
        MessagePump();
        while (auto key = KeyRead())
            keys.push_back(*key);
        return keys.size() >= 3 && KeyModifiersRead() == 0;
    }));
    EXPECT_EQ(keys, (std::vector<KeyPress>{{kScanEscape, 0}, {0, ' '}, {0, 'A'}}));
}

// The keypad's arrows arrive as the arrows' scan codes (the game's focus moves with either), and
// Ctrl is held while the key it goes with is read.
TEST_F(DesktopTest, KeypadArrowsAndCtrlFromTheXServer) {
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    ScreenUnlock();
    ASSERT_EQ(
        Shell("xdotool windowfocus --sync " + window + " key KP_Up KP_Left KP_End ctrl+a").status,
        0);
    std::vector<KeyPress> keys;
    std::vector<uint8_t> held;
    EXPECT_TRUE(WaitFor([&] {
        // One event a pump: the key is read before the release of Ctrl is pumped.
        MessagePump();
        if (auto key = KeyRead()) {
            keys.push_back(*key);
            held.push_back(KeyModifiersRead());
        }
        return keys.size() >= 4 && KeyModifiersRead() == 0;
    }));
    EXPECT_EQ(keys, (std::vector<KeyPress>{{kScanUp, 0}, {kScanLeft, 0}, {kScanEnd, 0}, {0, 'a'}}));
    EXPECT_EQ(held, (std::vector<uint8_t>{0, 0, 0, kModifierCtrl}));
}

TEST_F(DesktopTest, CloseRequestFromTheWindowManagerIsSeen) {
    // What a window manager sends when the close button is pressed: WM_PROTOCOLS /
    // WM_DELETE_WINDOW.
    ASSERT_TRUE(testing::WindowCloseRequestSend(server->Display(), std::stoul(window)));
    EXPECT_TRUE(WaitFor([] {
        MessagePump();
        return PlatformCloseRequested();
    }));
}

// A screen larger than the window, so that the pointer can leave it. Own server: the other tests
// rely on the window covering the whole screen.
class WideDesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        wide = std::make_unique<Xvfb>();
        if (!wide->Start(wideStartFailure, "1400x1000x24")) return;
        setenv("DISPLAY", wide->Display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DECKHAVEN_DEPTHS");
    }
    static void TearDownTestSuite() { wide.reset(); }
    void SetUp() override {
        if (!wideStartFailure.empty()) GTEST_FAIL() << wideStartFailure;
        PlatformBackendStart(BackendKind::Sdl);
        MouseStateReset();
        ASSERT_TRUE(MainWindowCreate({.windowed = true}));
        window = GameWindowFind("", 5000);
        ASSERT_FALSE(window.empty());
    }
    void TearDown() override {
        PlatformBackendStop();
        MouseStateReset();
    }

    static std::unique_ptr<Xvfb> wide;
    static std::string wideStartFailure;
    std::string window;
};
std::unique_ptr<Xvfb> WideDesktopTest::wide;
std::string WideDesktopTest::wideStartFailure;

// A drag that leaves the window and ends outside it: the window keeps getting the pointer while
// the button is held, the drawn pointer stops at the edge, and once the system pointer is back
// inside the drawn one must be exactly under it again.
TEST_F(WideDesktopTest, PointerBackFromADragOutsideTheWindowIsUnderTheSystemPointer) {
    ASSERT_TRUE(DisplayModeSet(1024, 768, 32));
    ScreenUnlock();
    MouseState& mouse = MouseStateGet();
    const auto moveTo = [&](int x, int y) {
        return Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                     std::to_string(y))
            .status;
    };
    const auto settlesAt = [&](int x, int y, uint16_t buttons) {
        return WaitFor([&] {
            MousePoll();
            return mouse.x == x && mouse.y == y && mouse.buttons == buttons;
        });
    };
    ASSERT_EQ(moveTo(900, 300), 0);
    ASSERT_TRUE(settlesAt(900, 300, 0)) << mouse.x << "," << mouse.y;
    ASSERT_EQ(Shell("xdotool mousedown 1").status, 0);
    ASSERT_TRUE(settlesAt(900, 300, kMouseButtonLeft)) << mouse.buttons;
    ASSERT_EQ(moveTo(1174, 350), 0);  // 150 beyond the right edge, the button still held
    EXPECT_TRUE(settlesAt(1024, 350, kMouseButtonLeft)) << mouse.x << "," << mouse.y;
    ASSERT_EQ(Shell("xdotool mouseup 1").status, 0);
    ASSERT_TRUE(WaitFor([&] {
        MousePoll();
        return mouse.buttons == 0;
    }));
    ASSERT_EQ(moveTo(1000, 300), 0);
    EXPECT_TRUE(settlesAt(1000, 300, 0)) << mouse.x << "," << mouse.y;
    ASSERT_EQ(moveTo(500, 200), 0);
    EXPECT_TRUE(settlesAt(500, 200, 0)) << mouse.x << "," << mouse.y;
}

// The program itself, started as the player starts it.
class ProgramTest : public DesktopTest {
  protected:
    void SetUp() override {
        if (!startFailure.empty()) GTEST_FAIL() << startFailure;
    }
    void TearDown() override {}

    // Closes the logo at start with a key, as a player who does not wait the three seconds for it.
    // The table does nothing with an x, should the key come after the logo closed by itself.
    static void LogoClose(const std::string& id) {
        ASSERT_EQ(Shell("xdotool windowfocus --sync " + id + " key x").status, 0);
    }

    // The table is on the screen (the window covers the 1024 x 768 X screen): green felt in the
    // client area, and above it a title bar that is neither black nor felt, with the status
    // line's text on it (pixels that differ from the bar's face in the same row). The colours of
    // the bar come from the window theme, so only these contrasts are checked.
    static bool TableShown(std::string& seen) {
        const std::vector<uint8_t>& shot = Screenshot();
        if (shot.size() != 1024u * 768 * 3) {
            seen = "no screenshot";
            return false;
        }
        const auto at = [&](int x, int y) {
            return &shot[(static_cast<size_t>(y) * 1024 + x) * 3];
        };
        const auto difference = [](const uint8_t* a, const uint8_t* b) {
            return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        };
        const auto green = [](const uint8_t* p) {
            return p[1] > 40 && p[1] > p[0] + 24 && p[1] > p[2] + 16;
        };
        const uint8_t black[3] = {0, 0, 0};
        const uint8_t* bar = at(512, 10);
        int textPixels = 0;
        for (int y = 3; y < 19; ++y) {
            for (int x = 8; x < 120; ++x)
                textPixels += difference(at(x, y), at(512, y)) > 48 ? 1 : 0;
        }
        const auto rgb = [](const uint8_t* p) {
            return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
        };
        const std::array<const uint8_t*, 3> felt = {at(200, 600), at(900, 100), at(10, 760)};
        seen = "bar " + rgb(bar) + ", text pixels " + std::to_string(textPixels) + ", felt " +
               rgb(felt[0]) + " " + rgb(felt[1]) + " " + rgb(felt[2]);
        return std::all_of(felt.begin(), felt.end(), green) && difference(bar, black) > 48 &&
               difference(bar, at(512, 40)) > 48 && textPixels > 20;
    }
};

TEST_F(ProgramTest, StartsLogsAndEndsWithZero) {
    const auto result = Shell(std::string(DECKHAVEN_PROGRAM) + " --window --frames 3");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.rfind("vQWin32-Game \"Deckhaven\" (", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(")\r\nInfo   : Programm erfolgreich beendet\r\n"),
              std::string::npos)
        << result.output;
}

// Without a frame limit the program shows the table and runs until Escape; so it does on a display
// that offers only 16 or only 15 bits (the fallbacks from 24 and 32).
TEST_F(ProgramTest, ShowsTheTableUntilEscape) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"window", {"--window"}, {}},
        {"16 bits only", {"--window"}, {"DECKHAVEN_DEPTHS=16"}},
        {"15 bits only", {"--window"}, {"DECKHAVEN_DEPTHS=15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningProgram program(c.arguments, c.environment);
        ASSERT_TRUE(program.Started());
        const std::string id = WindowId();
        ASSERT_FALSE(id.empty()) << "no window";
        LogoClose(id);
        std::string seen;
        EXPECT_TRUE(WaitFor([&] { return TableShown(seen); }, 10000)) << seen;
        // Well past a few frames (one every 1/60 s): the loop waits for the player.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(program.Running());
        ASSERT_EQ(Shell("xdotool windowfocus --sync " + id + " key Escape").status, 0);
        EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
        EXPECT_NE(program.Output().find(")\r\nInfo   : Programm erfolgreich beendet\r\n"),
                  std::string::npos);
    }
}

// A card dragged with the real pointer: in the deal of seed 1 the ace of clubs lies on the second
// work pile; dragged onto the first target pile, it shows there (its white face where the empty
// place's marker was) and has left the work pile (the felt shows through).
TEST_F(ProgramTest, ACardDraggedOntoATargetShowsThere) {
    RunningProgram program({"--window", "--seed", "1"}, {});
    ASSERT_TRUE(program.Started());
    const std::string id = WindowId();
    ASSERT_FALSE(id.empty()) << "no window";
    LogoClose(id);
    std::string seen;
    ASSERT_TRUE(WaitFor([&] { return TableShown(seen); }, 10000)) << seen;
    const auto pixel = [](const std::vector<uint8_t>& shot, int x, int y) {
        const uint8_t* p = &shot[(static_cast<size_t>(y) * 1024 + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto white = [](std::array<int, 3> p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; };
    // A corner of the target's face, and the middle of the ace's old place.
    constexpr int kTargetX = 478, kTargetY = 160, kSourceX = 283, kSourceY = 360;
    std::vector<uint8_t> before = Screenshot();
    ASSERT_EQ(before.size(), 1024u * 768 * 3);
    EXPECT_FALSE(white(pixel(before, kTargetX, kTargetY)));
    EXPECT_TRUE(white(pixel(before, kSourceX, kSourceY)));
    const std::string move = "xdotool mousemove --window " + id + " ";
    ASSERT_EQ(Shell(move + "280 300 sleep 0.3 mousedown 1 sleep 0.3").status, 0);
    for (const char* step : {"340 250", "400 200", "460 150", "515 100"})
        ASSERT_EQ(Shell(move + step + " sleep 0.1").status, 0);
    ASSERT_EQ(Shell("xdotool sleep 0.2 mouseup 1 sleep 0.1").status, 0);
    // Away from the cards, so that the pointer covers neither place.
    ASSERT_EQ(Shell(move + "700 600 sleep 0.3").status, 0);
    std::vector<uint8_t> after;
    EXPECT_TRUE(WaitFor(
        [&] {
            after = Screenshot();
            return after.size() == before.size() && white(pixel(after, kTargetX, kTargetY));
        },
        5000));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_FALSE(white(pixel(after, kSourceX, kSourceY)));
    ASSERT_EQ(Shell("xdotool windowfocus --sync " + id + " key Escape").status, 0);
    EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
}

TEST_F(ProgramTest, ACloseRequestEndsItWithZero) {
    RunningProgram program({"--window"}, {});
    ASSERT_TRUE(program.Started());
    const std::string id = WindowId();
    ASSERT_FALSE(id.empty()) << "no window";
    LogoClose(id);
    std::string seen;
    ASSERT_TRUE(WaitFor([&] { return TableShown(seen); }, 10000)) << seen;
    ASSERT_TRUE(testing::WindowCloseRequestSend(server->Display(), std::stoul(id)));
    EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
    EXPECT_NE(program.Output().find("Info   : Programm erfolgreich beendet\r\n"),
              std::string::npos);
}

// No depth of the four can be set: the main routine gives up at once, and the program says so and
// ends with a failure status instead of reporting success.
TEST_F(ProgramTest, WithoutAUsableDepthTheProgramFails) {
    RunningProgram program({"--window"}, {"DECKHAVEN_DEPTHS=8"});
    ASSERT_TRUE(program.Started());
    const std::optional<int> status = program.Wait(10000);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(program.Output().find(")\r\nFehler : Ein Fehler ist aufgetreten\r\n"),
              std::string::npos)
        << program.Output();
    EXPECT_EQ(program.Output().find("erfolgreich"), std::string::npos);
}

// The X server goes away under the running game (it shuts down, or crashes): the game ends at once
// with the error line and a failure status, instead of spinning for ever on a connection that is
// gone.
TEST(LostServerTest, TheGameEndsWhenItsXServerGoes) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "server shut down" : "server killed");
        Xvfb own;
        std::string reason;
        ASSERT_TRUE(own.Start(reason)) << reason;
        RunningProgram program({"--window"}, {"DISPLAY=" + own.Display()});
        ASSERT_TRUE(program.Started());
        ASSERT_FALSE(GameWindowFind(own.Display()).empty()) << "no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // playing, frame by frame
        ASSERT_TRUE(program.Running());
        own.EndWith(signal);
        const std::optional<int> status = program.Wait(2000);
        ASSERT_TRUE(status.has_value()) << "still running 2 s after its X server went";
        EXPECT_NE(*status, 0);
        const std::string output = program.Output();
        EXPECT_NE(output.find(")\r\nFehler : Ein Fehler ist aufgetreten\r\n"), std::string::npos)
            << output;
        EXPECT_EQ(output.find("erfolgreich"), std::string::npos) << output;
    }
}

// Full screen on a 1920 x 1080 X server, as the player starts the game, with a window manager
// (which makes the window as large as the screen) and without one (where it keeps its 1024 x 768):
// either way the whole table must be on the screen, scaled into the window as the X server has
// it, the rest of the window black. The table is the one the headless driver shows for seed 1.
class FullScreenTest : public ::testing::TestWithParam<bool> {
  protected:
    static constexpr int kScreenW = 1920, kScreenH = 1080, kModeW = 1024, kModeH = 768;
    // Where the pointer rests on the table (logical), and the cursor's box around it, left out.
    static constexpr int kPointerX = 700, kPointerY = 600, kCursorBox = 48;

    void TearDown() override {
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
        }
    }

    // Starts openbox on the display and waits until it manages the screen.
    bool ManagerStart(const std::string& display, std::string& reason) {
        const std::optional<pid_t> manager = WindowManagerStart(display, reason);
        if (!manager) return false;
        manager_ = *manager;
        return true;
    }

    pid_t manager_ = 0;
};

TEST_P(FullScreenTest, TheWholeTableIsShownInTheWindow) {
    const bool managed = GetParam();
    Xvfb own;
    std::string reason;
    ASSERT_TRUE(own.Start(reason, "1920x1080x24")) << reason;
    if (managed) {
        ASSERT_TRUE(ManagerStart(own.Display(), reason)) << reason;
    }
    const std::string on = "DISPLAY=" + own.Display() + " ";

    const auto table = Shell("/usr/bin/convert " DECKHAVEN_TABLE_PICTURE " -depth 8 rgb:-");
    ASSERT_EQ(table.output.size(), size_t{kModeW} * kModeH * 3) << "no expected table";
    const auto expected = [&](int x, int y) {
        return reinterpret_cast<const uint8_t*>(&table.output[(size_t{kModeW} * y + x) * 3]);
    };

    RunningProgram program({"--seed", "1"}, {"DISPLAY=" + own.Display(), "DECKHAVEN_DEPTHS=24"});
    ASSERT_TRUE(program.Started());
    const std::string id = GameWindowFind(own.Display());
    ASSERT_FALSE(id.empty()) << "no window";
    // The window manager makes it full screen in its own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The window as the X server has it.
    const auto geometry = Shell(on + "xdotool getwindowgeometry --shell " + id);
    const auto value = [&](const char* key) {
        const size_t at = geometry.output.find(std::string(key) + "=");
        return at == std::string::npos
                   ? -1
                   : std::atoi(geometry.output.c_str() + at + std::strlen(key) + 1);
    };
    const int wx = value("X"), wy = value("Y"), ww = value("WIDTH"), wh = value("HEIGHT");
    ASSERT_GT(ww, 0) << geometry.output;
    ASSERT_GT(wh, 0) << geometry.output;
    if (managed) {
        EXPECT_EQ(ww, kScreenW);
        EXPECT_EQ(wh, kScreenH);
    }
    // The mode's picture as large as the window allows, centred in it.
    const double scale =
        std::min(static_cast<double>(ww) / kModeW, static_cast<double>(wh) / kModeH);
    const int aw = static_cast<int>(kModeW * scale), ah = static_cast<int>(kModeH * scale);
    const int ax = wx + (ww - aw) / 2, ay = wy + (wh - ah) / 2;
    const auto screenOf = [&](int x, int y) {
        return std::array<int, 2>{ax + static_cast<int>((x + 0.5) * aw / kModeW),
                                  ay + static_cast<int>((y + 0.5) * ah / kModeH)};
    };

    // The logo closed with a key, the pointer resting where the driver's picture has it.
    ASSERT_EQ(Shell(on + "xdotool windowfocus --sync " + id + " key Return").status, 0);
    const auto rest = screenOf(kPointerX, kPointerY);
    ASSERT_EQ(
        Shell(on + "xdotool mousemove " + std::to_string(rest[0]) + " " + std::to_string(rest[1]))
            .status,
        0);

    // Below the title bar (its clock runs), away from the cursor, every 8th pixel: a shown pixel
    // must lie, channel by channel, within the colours of the table's pixels around the one it
    // stands for (the screen pixel may cover parts of its neighbours and mixes their colours).
    std::string seen;
    const auto tableShown = [&] {
        const std::vector<uint8_t>& shot = own.Picture();
        if (shot.size() != size_t{kScreenW} * kScreenH * 3) {
            seen = "no screenshot";
            return false;
        }
        const auto shown = [&](int x, int y) {
            return reinterpret_cast<const uint8_t*>(&shot[(size_t{kScreenW} * y + x) * 3]);
        };
        int samples = 0, wrong = 0;
        for (int y = 24; y < kModeH; y += 8) {
            for (int x = 4; x < kModeW; x += 8) {
                if (std::abs(x - kPointerX) < kCursorBox && std::abs(y - kPointerY) < kCursorBox)
                    continue;
                const auto at = screenOf(x, y);
                if (at[0] < 0 || at[1] < 0 || at[0] >= kScreenW || at[1] >= kScreenH) {
                    ++samples;
                    ++wrong;
                    continue;
                }
                const uint8_t* p = shown(at[0], at[1]);
                std::array<int, 3> low = {255, 255, 255}, high = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int ex = std::clamp(x + dx, 0, kModeW - 1);
                        const int ey = std::clamp(y + dy, 0, kModeH - 1);
                        const uint8_t* e = expected(ex, ey);
                        for (int c = 0; c < 3; ++c) {
                            low[c] = std::min<int>(low[c], e[c]);
                            high[c] = std::max<int>(high[c], e[c]);
                        }
                    }
                }
                bool match = true;
                for (int c = 0; c < 3; ++c)
                    match = match && p[c] + 2 >= low[c] && p[c] <= high[c] + 2;
                ++samples;
                wrong += match ? 0 : 1;
            }
        }
        // The bars beside or above the picture, inside the window, are black.
        int barsLit = 0;
        for (int y = wy; y < wy + wh; y += 16) {
            for (int x = wx; x < wx + ww; x += 16) {
                if (x >= ax && x < ax + aw && y >= ay && y < ay + ah) continue;
                const uint8_t* p = shown(x, y);
                barsLit += p[0] + p[1] + p[2] > 0 ? 1 : 0;
            }
        }
        seen = std::to_string(wrong) + " of " + std::to_string(samples) + " table samples wrong, " +
               std::to_string(barsLit) + " bar samples not black";
        return wrong * 100 <= samples && barsLit == 0;
    };
    EXPECT_TRUE(WaitFor(tableShown, 10000))
        << seen << " (window " << ww << " x " << wh << " at " << wx << ", " << wy << ")";
    ASSERT_EQ(Shell(on + "xdotool windowfocus --sync " + id + " key Escape").status, 0);
    EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, FullScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& managed) {
                             return managed.param ? "Openbox" : "BareServer";
                         });

// A command line the program cannot follow is refused before any window opens: status 2, the
// reason and the usage on standard error, nothing on standard output. "--help" and "--version"
// answer on standard output with status 0.
TEST(ProgramWithoutXTest, CommandLinesRefusedOrAnswered) {
    const std::string program = DECKHAVEN_PROGRAM;
    const char* refused[] = {"--frames 0",          "--frames 2x", "--frames -2",
                             "--frames 4294967298", "--frames",    "--seed x",
                             "--seed -1",           "--colour",    "--window extra"};
    for (const char* arguments : refused) {
        SCOPED_TRACE(arguments);
        const auto result = Shell("env -u DISPLAY SDL_VIDEODRIVER=dummy " + program + " " +
                                  arguments + " 2>&1 >/dev/null");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.output.find("usage: deckhaven"), std::string::npos) << result.output;
    }
    const auto help = Shell(program + " --help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: deckhaven", 0), 0u) << help.output;
    const auto version = Shell(program + " --version 2>/dev/null");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("Deckhaven ", 0), 0u) << version.output;
    // Nowhere to show the game: one line saying so, and a failure status.
    const auto nowhere =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + program + " 2>&1");
    EXPECT_NE(nowhere.status, 0);
    EXPECT_NE(nowhere.output.find("no display"), std::string::npos) << nowhere.output;
}

TEST(ProgramWithoutXTest, DummyDriverRunsAndAFailedStartEndsNonZero) {
    const std::string program = DECKHAVEN_PROGRAM;
    const auto dummy = Shell("env -u DISPLAY SDL_VIDEODRIVER=dummy " + program + " --frames 3");
    EXPECT_EQ(dummy.status, 0);
    EXPECT_NE(dummy.output.find("Info   : Programm erfolgreich beendet\r\n"), std::string::npos);
    const auto failed = Shell("env -u DISPLAY SDL_VIDEODRIVER=no-such-driver " + program);
    EXPECT_NE(failed.status, 0);
    EXPECT_EQ(failed.output, "Fehler : Ein Fehler ist aufgetreten\r\n");
    // Started as an installed copy (its settings file beside it, taken from the working folder)
    // where no card set lies: the game cannot be played, and says so.
    const auto noCards = Shell(
        "d=$(mktemp -d) && cp Duzodazev.CFG \"$d\"/ && cd \"$d\" && env -u DISPLAY "
        "SDL_VIDEODRIVER=dummy " +
        program + "; s=$?; rm -rf \"$d\"; exit $s");
    EXPECT_EQ(noCards.status, 1);
    EXPECT_NE(noCards.output.find(")\r\nFehler : Ein Fehler ist aufgetreten\r\n"),
              std::string::npos)
        << noCards.output;
}

}  // namespace
}  // namespace dh
