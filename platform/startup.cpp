#include "platform/startup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/bytes.h"
#include "platform/display.h"
#include "platform/file.h"

namespace dh {

namespace {

// The records' data. "GFXD" is a plain area the graphics library lays its display descriptor
// into; "CPUD", "BOOT" and "FPUD" are kept for the list's shape and never read.
alignas(16) std::array<uint8_t, 4> headData{};
alignas(16) std::array<uint8_t, 64> cpuData{};
alignas(16) std::array<uint8_t, 256> graphicsData{};
alignas(16) std::array<uint8_t, 64> bootData{};
alignas(16) std::array<uint8_t, 64> fpuData{};

constexpr uint32_t kRecordFixed = 4 + 4 + sizeof(void*);

struct RecordList {
    std::array<SystemRecord, 6> records;
    RecordList() {
        const std::span<uint8_t> mouseBytes(reinterpret_cast<uint8_t*>(&MouseStateGet()),
                                            sizeof(MouseState));
        records = {{
            {{'v', 'Q', 'G', 'S'}, 0, nullptr, headData},
            {{'C', 'P', 'U', 'D'}, 0, nullptr, cpuData},
            {{'G', 'F', 'X', 'D'}, 0, nullptr, graphicsData},
            {{'M', 'A', 'U', 'S'}, 0, nullptr, mouseBytes},
            {{'B', 'O', 'O', 'T'}, 0, nullptr, bootData},
            {{'F', 'P', 'U', 'D'}, 0, nullptr, fpuData},
        }};
        uint32_t total = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].length = kRecordFixed + static_cast<uint32_t>(records[i].data.size());
            records[i].next = i + 1 < records.size() ? &records[i + 1] : nullptr;
            total += records[i].length;
        }
        records[0].length = total;
        WriteU32Le(headData, 0, static_cast<uint32_t>(records.size() - 1));
    }
};

RecordList& Records() {
    static RecordList list;
    return list;
}

// A process started without standard output (or input or error) would hand those descriptor
// numbers to the first files it opens, and the log would then write into a card set. Keep them
// taken by /dev/null instead.
void StandardDescriptorsEnsure() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

}  // namespace

SystemRecord* SystemRecordFind(const char* tag) {
    for (SystemRecord* record = &Records().records[0]; record != nullptr; record = record->next) {
        if (std::memcmp(record->tag, tag, 4) == 0) return record;
    }
    return nullptr;
}

PlatformOptions PlatformOptionsParse(int argc, const char* const* argv) {
    PlatformOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) options.window.windowed = true;
    }
    return options;
}

bool ArchiveMountStep() {
    return ArchiveMount();
}

bool InputTimerStart() {
    Backend* backend = BackendActive();
    if (backend == nullptr || !backend->InputStart()) return false;
    // The real clock with a real window; the manual one that tests advance without.
    const TickSourceKind kind =
        PlatformBackendKind() == BackendKind::Sdl ? TickSourceKind::Thread : TickSourceKind::Manual;
    if (!TickInit(kind)) return false;
    MouseStateGet().present = 1;
    return true;
}

bool GraphicsStart(const GraphicsStartHooks& hooks) {
    SystemRecord* mouse = SystemRecordFind("MAUS");
    if (mouse != nullptr && hooks.mouseStateBind)
        hooks.mouseStateBind(MouseStateGet(), MouseStateGet().present);
    if (hooks.frameBuffersAllocate && !hooks.frameBuffersAllocate()) return false;
    if (hooks.fontIndexLoad) hooks.fontIndexLoad();
    if (hooks.toolkitSettingsLoad) hooks.toolkitSettingsLoad();
    if (hooks.cursorLoad) hooks.cursorLoad();
    if (hooks.frameTick != nullptr)
        TickCounterAdd(hooks.frameTick, kTickOwnerProgram, 3, hooks.frameTickContext);
    if (hooks.windowRegistryCreate) hooks.windowRegistryCreate();
    return true;
}

int PlatformRun(const PlatformOptions& options, const GraphicsStartHooks& hooks,
                const std::function<bool()>& gameMain) {
    StandardDescriptorsEnsure();
    signal(SIGPIPE, SIG_IGN);  // a log reader that went away must not end the game
    PlatformTerminationWatch();

    PlatformBackendStart(options.backend);
    ArchiveMountStep();  // without an archive the game goes on; its pictures then fail to load
    const bool started =
        MainWindowCreate(options.window) && InputTimerStart() && GraphicsStart(hooks);
    int status = 1;
    if (started) {
        LogText(BannerText());
        // A main routine that could not do its job (no display mode, no memory, no card set) must
        // not end as a success.
        if (gameMain()) {
            LogText(kLogFinished);
            status = 0;
        } else {
            LogText(kLogFailed);
        }
    } else {
        LogText(kLogFailed);
    }
    // Stop the tick thread before the window goes, so no handler runs during the teardown.
    TickShutdown();
    PlatformBackendStop();
    return status;
}

}  // namespace dh
