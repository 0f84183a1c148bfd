// Logging and the banner.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/startup.h"

namespace dh {

// Loops until all of the text is out, because write may take only part of it; an interrupted write
// is retried.
void LogText(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // no console, a closed pipe: the line goes nowhere
        text += written;
        left -= static_cast<size_t>(written);
    }
}

bool BannerFormat(const char* compilerDate, std::span<char> out) {
    static constexpr const char* kEnglish[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // German month names; März carries ä as the code page 437 byte 0x84.
    static constexpr const char* kGerman[] = {"Januar",    "Februar", "M\x84rz",  "April",
                                              "Mai",       "Juni",    "Juli",     "August",
                                              "September", "Oktober", "November", "Dezember"};
    // __DATE__ has the form "Mmm dd yyyy", always 11 characters, with a space in place of a
    // leading zero for one-digit days.
    if (std::strlen(compilerDate) != 11) return false;
    int month = -1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(compilerDate, kEnglish[i], 3) == 0) month = i;
    }
    // A space in the day's tens place becomes '0', so the banner always shows two day digits.
    const char d1 = compilerDate[4] == ' ' ? '0' : compilerDate[4];
    const char d2 = compilerDate[5];
    if (month < 0 || d1 < '0' || d1 > '3' || d2 < '0' || d2 > '9') return false;
    const int written =
        std::snprintf(out.data(), out.size(), "vQWin32-Game \"Deckhaven\" (%c%c.%s %.4s)\r\n", d1,
                      d2, kGerman[month], compilerDate + 7);
    // snprintf returns the length it wanted to write. A value not below the buffer size means the
    // line was cut, and that counts as failure.
    return written > 0 && static_cast<size_t>(written) < out.size();
}

const char* BannerText() {
    // Built once, on the first call. When the date cannot be formatted, the banner falls back to
    // the name alone.
    static const std::array<char, 80> banner = [] {
        std::array<char, 80> text{};
        if (!BannerFormat(__DATE__, text))
            std::snprintf(text.data(), text.size(), "vQWin32-Game \"Deckhaven\"\r\n");
        return text;
    }();
    return banner.data();
}

}  // namespace dh
