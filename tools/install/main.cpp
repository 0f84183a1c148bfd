// deckhaven-first-settings: writes the short settings file an installation starts with (18 bytes:
// magic, options, seed), so that a staged or test copy of the game starts as the game and not as
// its installer.
//
//   deckhaven-first-settings FILE [german|english]
#include <cstdio>
#include <cstring>

#include "game/ui/install/install_run.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: deckhaven-first-settings FILE [german|english]\n");
        return 2;
    }
    dh::Language language = dh::Language::German;
    if (argc == 3) {
        if (std::strcmp(argv[2], "english") == 0) {
            language = dh::Language::English;
        } else if (std::strcmp(argv[2], "german") != 0) {
            std::fprintf(stderr, "deckhaven-first-settings: unknown language %s\n", argv[2]);
            return 2;
        }
    }
    if (!dh::InstallSettingsWrite(argv[1], language)) {
        std::fprintf(stderr, "deckhaven-first-settings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
