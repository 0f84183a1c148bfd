// Start-up, shutdown and logging.
//
// The program's entry hands its arguments and its main routine to PlatformRun, which brings the
// platform up in a fixed order: the attached archive (its absence is not an error), the window,
// input and the tick source, then the graphics library. A failure of the window, input, tick or
// graphics step logs "Fehler : Ein Fehler ist aufgetreten" and ends with a non-zero status;
// otherwise the banner is logged and the game's main routine runs. When it reports a normal end
// (true), "Info   : Programm erfolgreich beendet" is logged and the status is 0; when it reports
// failure, the error line is logged and the status is non-zero.
//
// The graphics library sits above the platform, so its start-up steps come in as hooks; a hook
// that is not given is an empty step. Log lines are the program's own texts, each carrying its own
// CR LF; they go to standard output and a failed write is ignored.
//
// The system record list is a small static directory of tagged records through which the platform
// and the graphics library find shared state: "vQGS" (the head, with the count 5), "CPUD", "GFXD"
// (the display descriptor), "MAUS" (the MouseState), "BOOT" and "FPUD".
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/backend.h"
#include "platform/mouse.h"
#include "platform/ticks.h"

namespace dh {

// Writes the NUL-terminated text, exactly its bytes, to standard output; failures are ignored.
void LogText(const char* text);

inline constexpr char kLogFinished[] = "Info   : Programm erfolgreich beendet\r\n";
inline constexpr char kLogFailed[] = "Fehler : Ein Fehler ist aufgetreten\r\n";
// The banner: vQWin32-Game "Deckhaven" (DD.Month YYYY) with the build date, month in German as
// code page 437 bytes, and CR LF.
const char* BannerText();
// The same for a date in the compiler's __DATE__ form ("Nov  4 2004"); the result is written into
// `out` (NUL-terminated). False when the date cannot be read or `out` is too small.
bool BannerFormat(const char* compilerDate, std::span<char> out);

struct SystemRecord {
    char tag[4];
    uint32_t length;  // bytes of tag, length, link and data; for the head the whole list's
    SystemRecord* next;
    std::span<uint8_t> data;
};
// The first record with the four-byte tag, or null.
SystemRecord* SystemRecordFind(const char* tag);

// The graphics library's start-up steps, in their order. An empty hook is an empty step.
struct GraphicsStartHooks {
    std::function<void(MouseState& mouse, uint8_t present)> mouseStateBind;
    std::function<bool()> frameBuffersAllocate;  // the only step that can fail
    std::function<void()> fontIndexLoad;         // "System\vQ_GFX.IDX", its palette and fonts
    std::function<void()> toolkitSettingsLoad;   // "VarEdi.INI"
    std::function<void()> cursorLoad;
    TickHandler frameTick = nullptr;  // a counting handler with a period of 3 ticks
    uintptr_t frameTickContext = 0;
    std::function<void()> windowRegistryCreate;
};

struct PlatformOptions {
    BackendKind backend = BackendKind::Sdl;
    WindowOptions window;
};
// "--window" asks for a 1024 x 768 window instead of the whole screen; other arguments are ignored.
PlatformOptions PlatformOptionsParse(int argc, const char* const* argv);

// The start-up steps one by one (PlatformRun calls them in order).
bool ArchiveMountStep();
bool InputTimerStart();
bool GraphicsStart(const GraphicsStartHooks& hooks);

// Runs the whole start-up, the game's main routine and the end; returns the process exit status.
// The main routine returns true for a normal end, false when it failed.
int PlatformRun(const PlatformOptions& options, const GraphicsStartHooks& hooks,
                const std::function<bool()>& gameMain);

}  // namespace dh
