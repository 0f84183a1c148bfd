// What the desktop tests share: a shell command's result, waiting for a condition, a private Xvfb,
// and the program started in the background as the player starts it (DECKHAVEN_PROGRAM names it).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/root_camera.h"

extern char** environ;

namespace dh::testing {
// desktop_x11.cpp, kept apart from Xlib's macros.
bool WindowManagerRunning(const std::string& display);
// The id (in decimal, as xdotool takes it) of the first viewable window named `name` on any screen
// of the display ("" for the DISPLAY of this process), or "" when there is none.
std::string VisibleWindowFind(const std::string& display, const std::string& name);
}  // namespace dh::testing

namespace dh {
namespace {

// Runs a shell command and returns its exit status and standard output.
struct CommandResult {
    int status;
    std::string output;
};
CommandResult Shell(const std::string& command) {
    CommandResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Asks the condition until it holds or the time is over. The pause between asks grows from 5 to
// 40 ms: many conditions take a screenshot, and asking every 5 ms would take the processor from
// the program that is being waited for.
template <typename Condition>
bool WaitFor(Condition&& condition, int milliseconds = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int pause = 5;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = pause < 40 ? pause * 2 : 40;
    }
    return condition();
}

// The id of the game's visible window on the display (the test's own DISPLAY when none is given),
// or "" when none shows within the time. Asked every few milliseconds as WaitFor does, in this
// process: xdotool's own --sync looks again only every half second, which every start of the
// program would wait out, and a shell and an xdotool started for each look cost more CPU than the
// rest of a desktop test's waiting.
inline std::string GameWindowFind(const std::string& display = "", int milliseconds = 10000) {
    std::string id;
    WaitFor(
        [&] {
            id = testing::VisibleWindowFind(display, "Deckhaven");
            return !id.empty();
        },
        milliseconds);
    return id;
}

// Starts openbox on the display and waits until it manages the screen: its process, or nothing
// with the reason in `reason` (a manager that started but did not take the screen is stopped).
inline std::optional<pid_t> WindowManagerStart(const std::string& display, std::string& reason) {
    if (access("/usr/bin/openbox", X_OK) != 0) {
        reason = "openbox is not installed (scripts/install-packages.sh desktop)";
        return std::nullopt;
    }
    const std::string variable = "DISPLAY=" + display;
    std::vector<char*> envp = {const_cast<char*>(variable.c_str())};
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    const char* argv[] = {"/usr/bin/openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t manager = 0;
    const int spawned = posix_spawn(&manager, argv[0], &actions, nullptr,
                                    const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        reason = "openbox could not be started";
        return std::nullopt;
    }
    if (!WaitFor([&] { return testing::WindowManagerRunning(display); }, 10000)) {
        kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
        reason = "openbox did not take the screen within 10 seconds";
        return std::nullopt;
    }
    return manager;
}

// A private X server; Xvfb picks a free display number and reports it through -displayfd once it
// accepts clients.
class Xvfb {
  public:
    // `without` names an extension the server leaves out, if any; `second` the size of a second
    // screen (display ":N.1"), if any.
    bool Start(std::string& reason, const char* screen = "1024x768x24",
               const char* without = nullptr, const char* second = nullptr) {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            reason = "Xvfb is not installed (scripts/install-packages.sh desktop)";
            return false;
        }
        int ends[2];
        if (pipe(ends) != 0) {
            reason = "no pipe";
            return false;
        }
        const std::string fd = std::to_string(ends[1]);
        std::vector<const char*> argv = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                         screen,          "-nolisten",  "tcp",      "-noreset"};
        if (without != nullptr) {
            argv.push_back("-extension");
            argv.push_back(without);
        }
        if (second != nullptr) {
            argv.push_back("-screen");
            argv.push_back("1");
            argv.push_back(second);
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr,
                                        const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (spawned != 0) {
            close(ends[0]);
            pid_ = 0;
            reason = "Xvfb could not be started";
            return false;
        }
        std::string number;
        pollfd wait{ends[0], POLLIN, 0};
        while (poll(&wait, 1, 5000) > 0) {
            char c;
            if (read(ends[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(ends[0]);
        if (number.empty()) {
            reason = "Xvfb did not report a display within 5 seconds";
            Stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void Stop() { EndWith(SIGTERM); }
    // Ends the server with the signal: SIGTERM shuts it down, SIGKILL makes it vanish as a crash.
    void EndWith(int signal) {
        camera_.reset();  // its connection closed while the server is still there
        if (pid_ > 0) {
            kill(pid_, signal);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    ~Xvfb() { Stop(); }
    const std::string& Display() const { return display_; }
    // The screen (the first one) as 8-bit RGB bytes, row by row; empty when there is none. The
    // bytes stay until the next picture: whoever keeps them beyond it copies them.
    const std::vector<uint8_t>& Picture() {
        if (camera_ == nullptr) camera_ = std::make_unique<testing::RootCamera>(display_);
        camera_->Take(picture_);
        return picture_;
    }

  private:
    pid_t pid_ = 0;
    std::string display_;
    std::unique_ptr<testing::RootCamera> camera_;
    std::vector<uint8_t> picture_;
};

// The program started in the background, its standard output on a pipe that is read once it has
// ended (its few log lines fit the pipe). A program still running when the object goes is killed,
// so a failing test cannot leave it behind.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
        std::vector<std::string> args = {DECKHAVEN_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);  // later entries lose to the earlier ones given here
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        output_ = ends[0];
    }
    ~RunningProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0 || status_.has_value(); }
    bool Running() {
        if (pid_ <= 0) return false;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
        pid_ = 0;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return false;
    }
    // The exit status once the program has ended; nothing if it is still running after the time.
    std::optional<int> Wait(int milliseconds) {
        WaitFor([this] { return !Running(); }, milliseconds);
        return status_;
    }
    // Everything written to standard output (after the end).
    std::string Output() {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while (output_ >= 0 && (got = read(output_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }

  private:
    pid_t pid_ = 0;
    std::optional<int> status_;
    int output_ = -1;
};

}  // namespace
}  // namespace dh
