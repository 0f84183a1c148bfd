// The game scaled to the screen, as the player starts it: full screen on X servers of 1920 x 1080
// and 3840 x 2160 (a private Xvfb for each, started when a case first needs it), with openbox
// managing the screen and without any window manager. The picture must be the driver's table for
// seed 1 scaled by an independent resampler (ImageMagick: every pixel enlarged 8 times, then
// reduced with a box filter, which is area-weighted scaling), centred with black bars; a press on a
// card's centre on the screen must lift that card; and switching to a window and back with F11 in
// the middle of a drag, and a resized window, must keep the game where it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/area_scale.h"
#include "tests/file_bytes.h"
#include "tests/platform/desktop_process.h"
#include "tests/platform/scaled_compare.h"

namespace dh {
namespace {

using testing::Comparison;
using testing::kCursorBox;
using testing::kModeH;
using testing::kModeW;
using testing::kRestX;
using testing::kRestY;
using testing::Placement;
using testing::ScaledCompare;
using testing::ScreenSize;

// The deal of seed 1: the ace of clubs lies on the second work pile (its face at kAce), the first
// target pile is empty (kTarget lies on its face once the ace is there).
constexpr int kAceX = 280, kAceY = 300, kAceFaceX = 283, kAceFaceY = 360;
constexpr int kTargetX = 515, kTargetY = 100, kTargetFaceX = 478, kTargetFaceY = 160;

constexpr ScreenSize kScreens[] = {{1920, 1080}, {3840, 2160}};

class ScalingTest : public ::testing::Test {
  protected:
    // The program runs in a folder of its own, an installed copy's settings file and card sets
    // beside it, so that what it remembers of its window stays there and every case starts
    // without an options file.
    static void SetUpTestSuite() {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DECKHAVEN_DEPTHS");
        unsetenv("DECKHAVEN_PRESENT");
        char here[4096];
        if (getcwd(here, sizeof here) == nullptr) return;
        home = here;
        char folder[] = "/tmp/deckhaven-scaling-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        own = folder;
        Shell("cp '" + home + "/Duzodazev.CFG' '" + own + "/' && ln -s '" + home + "/CARDS' '" +
              own + "/CARDS'");
        if (chdir(own.c_str()) != 0) own.clear();
    }
    static void TearDownTestSuite() {
        for (auto& server : servers)
            server.reset();
        if (!own.empty() && chdir(home.c_str()) == 0) Shell("rm -rf '" + own + "'");
    }
    void SetUp() override {
        ASSERT_FALSE(own.empty()) << "no folder of its own for the program";
        std::remove("Deckhaven.ini");
    }
    void TearDown() override {
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
            manager_ = 0;
        }
    }

    // The display of a server of the screen size kScreens[screen]; empty when it cannot start.
    static std::string DisplayOf(int screen, std::string& reason) {
        std::unique_ptr<Xvfb>& server = servers[screen];
        if (server == nullptr) {
            server = std::make_unique<Xvfb>();
            const std::string size = std::to_string(kScreens[screen].w) + "x" +
                                     std::to_string(kScreens[screen].h) + "x24";
            if (!server->Start(reason, size.c_str())) {
                server.reset();
                return {};
            }
        }
        return server->Display();
    }

    // openbox on the screen, until the case ends.
    bool ManagerStart(const std::string& display, std::string& reason) {
        const std::optional<pid_t> manager = WindowManagerStart(display, reason);
        if (!manager) return false;
        manager_ = *manager;
        return true;
    }

    // The program's window and where the picture lies in it, once the window has the size asked.
    static std::optional<Placement> PlacementWhen(const std::string& display, const std::string& id,
                                                  int w, int h) {
        Placement p;
        const bool sized = WaitFor(
            [&] {
                // xwininfo gives the position on the screen also of a window that a manager
                // has put into a frame of its own.
                const auto geometry = Shell("DISPLAY=" + display + " xwininfo -id " + id);
                const auto value = [&](const char* key) {
                    const size_t at = geometry.output.find(key);
                    return at == std::string::npos
                               ? -1
                               : std::atoi(geometry.output.c_str() + at + std::strlen(key));
                };
                p.x = value("Absolute upper-left X:");
                p.y = value("Absolute upper-left Y:");
                p.w = value("Width:");
                p.h = value("Height:");
                return p.w == w && p.h == h;
            },
            10000);
        if (!sized) return std::nullopt;
        p.area = ScaledAreaOf(kModeW, kModeH, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        return p;
    }

    // The driver's table scaled to the picture's size by ImageMagick. Enlarging the table eightfold
    // costs ImageMagick seconds, so each size is made once and kept in the build folder for the
    // other shards and later runs (until the table's picture changes). The shards start together
    // and often want the same size: one makes it while the others wait on a lock of the folder,
    // and it is written under a name of its own and renamed, so that no reader sees half a file.
    static const std::string& ExpectedOf(int w, int h) {
        static std::map<std::pair<int, int>, std::string> made;
        auto& picture = made[{w, h}];
        if (!picture.empty()) return picture;
        namespace fs = std::filesystem;
        const fs::path kept = fs::path(DECKHAVEN_SCALED_CACHE) /
                              (std::to_string(w) + "x" + std::to_string(h) + ".rgb");
        const size_t size = size_t(w) * size_t(h) * 3;
        std::error_code error;
        fs::create_directories(kept.parent_path(), error);
        const int lock =
            open((kept.parent_path() / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (lock >= 0) flock(lock, LOCK_EX);
        if (fs::file_size(kept, error) == size &&
            fs::last_write_time(kept, error) >= fs::last_write_time(DECKHAVEN_TABLE_PICTURE)) {
            picture = test::FileBytes<std::string>(kept);
        }
        if (picture.size() != size) {
            picture = Shell("/usr/bin/convert " DECKHAVEN_TABLE_PICTURE
                            " -filter point -resize 800% -filter box -resize " +
                            std::to_string(w) + "x" + std::to_string(h) + "! -depth 8 rgb:-")
                          .output;
            const fs::path written = kept.string() + "." + std::to_string(getpid());
            {
                std::ofstream out(written, std::ios::binary);
                out.write(picture.data(), static_cast<std::streamsize>(picture.size()));
            }
            fs::rename(written, kept, error);
        }
        if (lock >= 0) close(lock);  // which also releases the lock
        return picture;
    }

    // Closes the logo with Return and rests the pointer on the table, until the screen shows the
    // driver's table scaled (a Return that comes before the logo is up is lost: then again).
    static bool LogoClose(const std::string& display, const std::string& id, ScreenSize screen,
                          const Placement& p, Comparison& seen);

    // The screen of the server of that display, until its next screenshot.
    static const std::vector<uint8_t>& Screenshot(const std::string& display) {
        for (const auto& server : servers) {
            if (server != nullptr && server->Display() == display) return server->Picture();
        }
        static const std::vector<uint8_t> none;
        return none;
    }

    pid_t manager_ = 0;
    static std::array<std::unique_ptr<Xvfb>, 2> servers;
    static std::string home, own;
};
std::array<std::unique_ptr<Xvfb>, 2> ScalingTest::servers;
std::string ScalingTest::home;
std::string ScalingTest::own;

std::string MoveTo(std::array<int, 2> at) {
    return "xdotool mousemove " + std::to_string(at[0]) + " " + std::to_string(at[1]);
}

bool ScalingTest::LogoClose(const std::string& display, const std::string& id, ScreenSize screen,
                            const Placement& p, Comparison& seen) {
    const std::string on = "DISPLAY=" + display + " ";
    const std::string& expected = ExpectedOf(p.area.w, p.area.h);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (Shell(on + "xdotool windowfocus --sync " + id + " key Return sleep 0.3").status != 0)
            return false;
        if (Shell(on + MoveTo(p.ScreenOfFrame(kRestX, kRestY))).status != 0) return false;
        if (WaitFor(
                [&] {
                    seen = ScaledCompare(Screenshot(display), expected, screen, p);
                    return seen.Good();
                },
                3000))
            return true;
    }
    return false;
}

bool FaceWhite(const std::vector<uint8_t>& shot, ScreenSize screen, std::array<int, 2> at) {
    if (shot.size() != size_t(screen.w) * size_t(screen.h) * 3) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(&shot[(size_t(screen.w) * at[1] + at[0]) * 3]);
    return p[0] > 225 && p[1] > 225 && p[2] > 225;
}

struct FullScreenCase {
    int screen;
    bool managed;
};

class FullScreenScalingTest : public ScalingTest,
                              public ::testing::WithParamInterface<FullScreenCase> {};

// Full screen: the table scaled, centred, black around it; then the ace dragged with the real
// pointer from its pile to the target pile, through the screen positions of their centres.
TEST_P(FullScreenScalingTest, TheTableIsScaledAndACardPressedOnItsCentreIsLifted) {
    const FullScreenCase c = GetParam();
    const ScreenSize screen = kScreens[c.screen];
    std::string reason;
    const std::string display = DisplayOf(c.screen, reason);
    ASSERT_FALSE(display.empty()) << reason;
    if (c.managed) {
        ASSERT_TRUE(ManagerStart(display, reason)) << reason;
    } else {
        ASSERT_FALSE(testing::WindowManagerRunning(display));
    }
    const std::string on = "DISPLAY=" + display + " ";
    RunningProgram program({"--fullscreen", "--seed", "1"}, {"DISPLAY=" + display});
    ASSERT_TRUE(program.Started());
    const std::string id = GameWindowFind(display);
    ASSERT_FALSE(id.empty()) << "no window";
    const std::optional<Placement> p = PlacementWhen(display, id, screen.w, screen.h);
    ASSERT_TRUE(p) << "the window did not take the whole screen";

    Comparison seen;
    ASSERT_TRUE(LogoClose(display, id, screen, *p, seen)) << seen.Describe();

    const auto ace = p->ScreenOfFrame(kAceX, kAceY);
    const auto target = p->ScreenOfFrame(kTargetX, kTargetY);
    ASSERT_EQ(Shell(on + MoveTo(ace) + " sleep 0.3 mousedown 1 sleep 0.3").status, 0);
    for (int step = 1; step <= 4; ++step) {
        const std::array<int, 2> at = {ace[0] + (target[0] - ace[0]) * step / 4,
                                       ace[1] + (target[1] - ace[1]) * step / 4};
        ASSERT_EQ(Shell(on + MoveTo(at) + " sleep 0.1").status, 0);
    }
    ASSERT_EQ(Shell(on + "xdotool sleep 0.2 mouseup 1 sleep 0.1").status, 0);
    ASSERT_EQ(Shell(on + MoveTo(p->ScreenOfFrame(kRestX, kRestY)) + " sleep 0.3").status, 0);
    std::vector<uint8_t> shot;
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = Screenshot(display);
            return FaceWhite(shot, screen, p->ScreenOfFrame(kTargetFaceX, kTargetFaceY));
        },
        5000))
        << "the ace is not on the target";
    EXPECT_FALSE(FaceWhite(shot, screen, p->ScreenOfFrame(kAceFaceX, kAceFaceY)))
        << "the ace is still on its pile";
    ASSERT_EQ(Shell(on + "xdotool windowfocus --sync " + id + " key Escape").status, 0);
    EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenScalingTest,
                         ::testing::Values(FullScreenCase{0, false}, FullScreenCase{0, true},
                                           FullScreenCase{1, false}, FullScreenCase{1, true}),
                         [](const ::testing::TestParamInfo<FullScreenCase>& one) {
                             return std::string(one.param.screen == 0 ? "Hd" : "Uhd") +
                                    (one.param.managed ? "Openbox" : "BareServer");
                         });

class SwitchScalingTest : public ScalingTest, public ::testing::WithParamInterface<bool> {};

// F11 in the middle of a drag: the game goes on in a 1024 x 768 window with the card still held,
// and the card dropped there lands. A window made larger shows the same table scaled, and F11
// brings back full screen with the card where it was dropped.
TEST_P(SwitchScalingTest, FullScreenAndWindowSwitchKeepTheGame) {
    const bool managed = GetParam();
    const ScreenSize screen = kScreens[0];
    std::string reason;
    const std::string display = DisplayOf(0, reason);
    ASSERT_FALSE(display.empty()) << reason;
    if (managed) {
        ASSERT_TRUE(ManagerStart(display, reason)) << reason;
    }
    const std::string on = "DISPLAY=" + display + " ";
    RunningProgram program({"--fullscreen", "--seed", "1"}, {"DISPLAY=" + display});
    ASSERT_TRUE(program.Started());
    const std::string id = GameWindowFind(display);
    ASSERT_FALSE(id.empty()) << "no window";
    std::optional<Placement> p = PlacementWhen(display, id, screen.w, screen.h);
    ASSERT_TRUE(p) << "the window did not take the whole screen";
    Comparison seen;
    ASSERT_TRUE(LogoClose(display, id, screen, *p, seen)) << seen.Describe();

    // The ace lifted in full screen, then F11 with the button held.
    const auto ace = p->ScreenOfFrame(kAceX, kAceY);
    ASSERT_EQ(Shell(on + MoveTo(ace) + " sleep 0.3 mousedown 1 sleep 0.3").status, 0);
    ASSERT_EQ(Shell(on + MoveTo({ace[0] + 20, ace[1] - 20}) + " sleep 0.2").status, 0);
    ASSERT_EQ(Shell(on + "xdotool key F11").status, 0);
    p = PlacementWhen(display, id, kModeW, kModeH);
    ASSERT_TRUE(p) << "F11 did not make a 1024 x 768 window";
    const auto target = p->ScreenOfFrame(kTargetX, kTargetY);
    ASSERT_EQ(Shell(on + MoveTo({target[0] - 40, target[1] + 40}) + " sleep 0.2").status, 0);
    ASSERT_EQ(Shell(on + MoveTo(target) + " sleep 0.3 mouseup 1 sleep 0.2").status, 0);
    ASSERT_EQ(Shell(on + MoveTo(p->ScreenOfFrame(kRestX, kRestY)) + " sleep 0.3").status, 0);
    std::vector<uint8_t> shot;
    EXPECT_TRUE(WaitFor(
        [&] {
            shot = Screenshot(display);
            return FaceWhite(shot, screen, p->ScreenOfFrame(kTargetFaceX, kTargetFaceY));
        },
        5000))
        << "the ace dropped in the window is not on the target";
    EXPECT_FALSE(FaceWhite(shot, screen, p->ScreenOfFrame(kAceFaceX, kAceFaceY)));
    // The ace shown on the target and no longer where it was dealt, in the placement of now.
    const auto aceOnTarget = [&] {
        return WaitFor(
            [&] {
                shot = Screenshot(display);
                return FaceWhite(shot, screen, p->ScreenOfFrame(kTargetFaceX, kTargetFaceY)) &&
                       !FaceWhite(shot, screen, p->ScreenOfFrame(kAceFaceX, kAceFaceY));
            },
            5000);
    };

    // A larger window: the same table, scaled into it.
    ASSERT_EQ(Shell(on + "xdotool windowsize " + id + " 1500 1000").status, 0);
    p = PlacementWhen(display, id, 1500, 1000);
    ASSERT_TRUE(p) << "the window was not resized";
    EXPECT_TRUE(aceOnTarget()) << "the resized window does not show the ace on the target";

    // Full screen again.
    ASSERT_EQ(Shell(on + "xdotool windowfocus --sync " + id + " key F11").status, 0);
    p = PlacementWhen(display, id, screen.w, screen.h);
    ASSERT_TRUE(p) << "F11 did not bring back full screen";
    EXPECT_TRUE(aceOnTarget()) << "full screen again does not show the ace on the target";
    ASSERT_EQ(Shell(on + "xdotool windowfocus --sync " + id + " key Escape").status, 0);
    EXPECT_EQ(program.Wait(10000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SwitchScalingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& managed) {
                             return managed.param ? "Openbox" : "BareServer";
                         });

// The window's way is remembered: full screen switched to a window and resized, the next run opens
// that window; "--fullscreen" wins over it for one run, without being remembered.
TEST_F(ScalingTest, TheWindowsWayIsRememberedAndTheCommandLineWins) {
    const ScreenSize screen = kScreens[0];
    std::string reason;
    const std::string display = DisplayOf(0, reason);
    ASSERT_FALSE(display.empty()) << reason;
    const std::string on = "DISPLAY=" + display + " ";
    // One run: the window found at the size, the logo closed, then what `play` does, then Escape.
    const auto run = [&](std::vector<std::string> arguments, int w, int h, const auto& play) {
        arguments.insert(arguments.end(), {"--seed", "1"});
        RunningProgram program(arguments, {"DISPLAY=" + display});
        if (!program.Started()) return std::string("not started");
        const std::string id = GameWindowFind(display);
        if (id.empty()) return std::string("no window");
        const std::optional<Placement> p = PlacementWhen(display, id, w, h);
        if (!p) return "not " + std::to_string(w) + " x " + std::to_string(h);
        Comparison seen;
        if (!LogoClose(display, id, screen, *p, seen)) return "no table: " + seen.Describe();
        const std::string played = play(id);
        if (!played.empty()) return played;
        Shell(on + "xdotool windowfocus --sync " + id + " key Escape");
        if (program.Wait(10000) != std::optional<int>(0)) return std::string("no clean end");
        return std::string();
    };
    const auto nothing = [](const std::string&) { return std::string(); };
    EXPECT_EQ(run({}, screen.w, screen.h,
                  [&](const std::string& id) {
                      Shell(on + "xdotool key F11");
                      if (!PlacementWhen(display, id, kModeW, kModeH)) return std::string("no F11");
                      Shell(on + "xdotool windowsize " + id + " 1300 900");
                      if (!PlacementWhen(display, id, 1300, 900)) return std::string("no resize");
                      return std::string();
                  }),
              "");
    EXPECT_EQ(run({}, 1300, 900, nothing), "") << "the window was not remembered";
    EXPECT_EQ(run({"--fullscreen"}, screen.w, screen.h, nothing), "");
    EXPECT_EQ(run({}, 1300, 900, nothing), "") << "the command line's choice was remembered";
}

}  // namespace
}  // namespace dh
