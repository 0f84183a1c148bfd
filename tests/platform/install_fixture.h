// What the installation tests share: the bytes of one install-record entry as the uninstaller
// reads it, and running a program of the build to its end.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>

extern char** environ;

namespace dh::testing {

// One record: L = length + 1, the text, a NUL.
inline std::string InstallRecord(std::string_view text) {
    std::string bytes(1, static_cast<char>(text.size() + 1));
    bytes += text;
    bytes += '\0';
    return bytes;
}

// Runs `program` without arguments in this environment; its exit status, or -1 when it could not
// be started or did not end normally.
inline int ProgramRun(const std::string& program) {
    pid_t child = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace dh::testing
