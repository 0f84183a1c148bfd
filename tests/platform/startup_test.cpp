// Start-up order, the log lines, the banner and the system records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/startup.h"

namespace dh {
namespace {

// Runs `body` with standard output captured into a pipe and returns what was written.
template <typename Body>
std::string CaptureOutput(Body&& body) {
    // Flushed first so that text buffered before the capture does not end up in the pipe.
    std::fflush(stdout);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const int saved = dup(STDOUT_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    // Only stdout now holds the write end, so once it is restored below the reader sees end of
    // file instead of blocking.
    close(pipeEnds[1]);
    // The pipe is read only after body returns, so what body writes must fit in the pipe's buffer,
    // or body blocks.
    body();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    return text;
}

PlatformOptions Headless() {
    PlatformOptions options;
    options.backend = BackendKind::Headless;
    return options;
}

class StartupTest : public ::testing::Test {
  protected:
    // The failure injections are global, so they are cleared for whatever test runs next.
    void TearDown() override {
        HeadlessWindowFail(false);
        HeadlessInputFail(false);
    }
};

TEST_F(StartupTest, NormalRunLogsBannerRunsGameAndEndsWithZero) {
    std::vector<std::string> steps;
    GraphicsStartHooks hooks;
    // Each hook appends its name, so steps records the order PlatformRun calls them in; the mouse
    // hook must get the global mouse state and present = 1.
    hooks.mouseStateBind = [&](MouseState& mouse, uint8_t present) {
        steps.push_back("mouse");
        EXPECT_EQ(&mouse, &MouseStateGet());
        EXPECT_EQ(present, 1);
    };
    hooks.frameBuffersAllocate = [&] {
        steps.push_back("buffers");
        return true;
    };
    hooks.fontIndexLoad = [&] { steps.push_back("fonts"); };
    hooks.toolkitSettingsLoad = [&] { steps.push_back("toolkit"); };
    hooks.cursorLoad = [&] { steps.push_back("cursor"); };
    hooks.frameTick = [](uintptr_t) {};
    hooks.windowRegistryCreate = [&] { steps.push_back("windows"); };
    int status = -1;
    const std::string out = CaptureOutput([&] {
        status = PlatformRun(Headless(), hooks, [&] {
            steps.push_back("game");
            // The game is entered with the tick source running and the frame handler registered.
            EXPECT_EQ(TickHandlerCount(), 1u);
            EXPECT_TRUE(TickManualAdvance(3));
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"mouse", "buffers", "fonts", "toolkit", "cursor",
                                               "windows", "game"}));
    // A normal run prints the banner and then the success line, each ending in CR LF.
    EXPECT_EQ(out, std::string(BannerText()) + "Info   : Programm erfolgreich beendet\r\n");
}

TEST_F(StartupTest, FailedStepsLogTheErrorAndEndNonZero) {
    struct Case {
        const char* what;
        bool windowFails;
        bool inputFails;
        bool buffersFail;
    } cases[] = {
        {"window", true, false, false},
        {"input", false, true, false},
        {"frame buffers", false, false, true},
    };
    for (const Case& c : cases) {
        HeadlessWindowFail(c.windowFails);
        HeadlessInputFail(c.inputFails);
        GraphicsStartHooks hooks;
        hooks.frameBuffersAllocate = [&] { return !c.buffersFail; };
        bool gameRan = false;
        int status = 0;
        const std::string out = CaptureOutput(
            [&] { status = PlatformRun(Headless(), hooks, [&] { return gameRan = true; }); });
        EXPECT_NE(status, 0) << c.what;
        EXPECT_FALSE(gameRan) << c.what;
        // A failure in the window, the input or the frame buffers gives only the error line; the
        // banner does not appear, unlike the case below where the game itself fails.
        EXPECT_EQ(out, "Fehler : Ein Fehler ist aufgetreten\r\n") << c.what;
    }
}

TEST_F(StartupTest, AMainRoutineThatFailsEndsWithTheErrorLine) {
    int status = 0;
    const std::string out = CaptureOutput(
        [&] { status = PlatformRun(Headless(), GraphicsStartHooks{}, [] { return false; }); });
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, std::string(BannerText()) + "Fehler : Ein Fehler ist aufgetreten\r\n");
}

TEST_F(StartupTest, ArgumentsChooseTheWindow) {
    const char* plain[] = {"deckhaven"};
    EXPECT_FALSE(PlatformOptionsParse(1, plain).window.windowed);
    // The unknown --other is passed over; --window anywhere sets windowed, and the backend is then
    // Sdl.
    const char* windowed[] = {"deckhaven", "--other", "--window"};
    EXPECT_TRUE(PlatformOptionsParse(3, windowed).window.windowed);
    EXPECT_EQ(PlatformOptionsParse(3, windowed).backend, BackendKind::Sdl);
}

TEST(BannerTest, DateInTheProgramsForm) {
    struct Case {
        const char* compilerDate;
        const char* banner;
    } cases[] = {
        {"Nov  4 2004", "vQWin32-Game \"Deckhaven\" (04.November 2004)\r\n"},
        {"Mar 15 2027", "vQWin32-Game \"Deckhaven\" (15.M\x84rz 2027)\r\n"},
        {"Dec 31 2026", "vQWin32-Game \"Deckhaven\" (31.Dezember 2026)\r\n"},
    };
    // The compiler date has the fixed "Mmm dd yyyy" form with a space-padded day; the banner
    // writes the day with two digits and the month by its German name.
    for (const Case& c : cases) {
        std::array<char, 80> out{};
        ASSERT_TRUE(BannerFormat(c.compilerDate, out)) << c.compilerDate;
        EXPECT_STREQ(out.data(), c.banner);
    }
    std::array<char, 80> out{};
    // Refused: an unknown month, a day padded with one space instead of two, which breaks the
    // fixed width, and a 20-byte buffer shorter than the banner.
    EXPECT_FALSE(BannerFormat("Foo  4 2004", out));
    EXPECT_FALSE(BannerFormat("Nov 4 2004", out));
    std::array<char, 20> small{};
    EXPECT_FALSE(BannerFormat("Nov  4 2004", small));
    EXPECT_EQ(std::string(BannerText()).rfind("vQWin32-Game \"Deckhaven\" (", 0), 0u);
}

TEST(LogTest, WritesExactlyTheTextAndSurvivesAClosedOutput) {
    EXPECT_EQ(CaptureOutput([] { LogText("abc\r\n"); }), "abc\r\n");
    // A reader that went away: the write fails and is ignored.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const int saved = dup(STDOUT_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    // With SIGPIPE ignored, the write fails with an error instead of ending the process; the test
    // passes by surviving.
    signal(SIGPIPE, SIG_IGN);
    LogText("nobody reads this\r\n");
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(pipeEnds[1]);
}

TEST(SystemRecordTest, ListInOrderWithCountAndMouseState) {
    const char* tags[] = {"vQGS", "CPUD", "GFXD", "MAUS", "BOOT", "FPUD"};
    // The records form a list that starts at vQGS, whose first four data bytes, little-endian,
    // count the five records after it.
    SystemRecord* record = SystemRecordFind("vQGS");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ReadU32Le(record->data, 0), 5u);
    uint32_t total = 0;
    for (const char* tag : tags) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(record->tag, 4), tag);
        EXPECT_EQ(SystemRecordFind(tag), record);
        if (std::string(tag) != "vQGS") total += record->length;
        record = record->next;
    }
    EXPECT_EQ(record, nullptr);
    EXPECT_GT(SystemRecordFind("vQGS")->length, total);
    // MAUS's data is the mouse state itself, not a copy of it.
    EXPECT_EQ(SystemRecordFind("MAUS")->data.data(), reinterpret_cast<uint8_t*>(&MouseStateGet()));
    EXPECT_EQ(SystemRecordFind("XXXX"), nullptr);
    // Lookup is case-sensitive.
    EXPECT_EQ(SystemRecordFind("maus"), nullptr);
}

}  // namespace
}  // namespace dh
