#include "game/ui/install/install_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/cp437.h"
#include "game/ui/settings/player_files.h"
#include "platform/cp437_utf8.h"
#include "platform/install_log.h"
#include "platform/shell.h"

namespace dh {

namespace {

// What the entries say the programs do.
inline constexpr auto kGameCommentGerman = Cp437<"Patiencen in neun Spielarten">();
inline constexpr auto kGameCommentEnglish = Cp437<"Solitaire in nine variations">();
inline constexpr auto kUninstallCommentGerman = Cp437<"Entfernt Deckhaven und seine Einträge">();
inline constexpr auto kUninstallCommentEnglish = Cp437<"Removes Deckhaven and its entries">();

struct ShortcutPlan {
    uint32_t kind;
    const char* linkName;
    const char* program;
    const char* displayName;
    std::span<const uint8_t> commentGerman;
    std::span<const uint8_t> commentEnglish;
};
constexpr std::array<ShortcutPlan, 3> kShortcuts = {{
    {kFolderKindDesktop, "Deckhaven", kInstalledProgramName, "Deckhaven", kGameCommentGerman,
     kGameCommentEnglish},
    {kFolderKindPrograms, "Deckhaven/Deckhaven", kInstalledProgramName, "Deckhaven",
     kGameCommentGerman, kGameCommentEnglish},
    {kFolderKindPrograms, "Deckhaven/UnInstall Deckhaven", kInstalledUninstallerName,
     "UnInstall Deckhaven", kUninstallCommentGerman, kUninstallCommentEnglish},
}};

// Creates `folder` (absolute, ending with "/") and every missing folder above it, outermost first.
// The folders it made, in that order, each with its "/"; it stops at the first it cannot make.
std::vector<std::string> FoldersMake(const std::string& folder) {
    std::vector<std::string> made;
    for (size_t cut = folder.find('/', 1); cut != std::string::npos;
         cut = folder.find('/', cut + 1)) {
        const std::string prefix = folder.substr(0, cut + 1);
        struct stat info {};
        if (stat(prefix.c_str(), &info) == 0) continue;
        if (mkdir(prefix.c_str(), 0777) != 0) break;  // refused, or someone else's by now
        made.push_back(prefix);
    }
    return made;
}

void FoldersUnmake(const std::vector<std::string>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        rmdir(it->c_str());
}

// The folder's path with every symbolic link resolved, with its "/": the uninstaller knows its
// folder only that way (from /proc/self/exe) and removes the folders above it by that name.
std::string FolderReal(const std::string& folder) {
    std::array<char, PATH_MAX> real{};
    if (realpath(folder.c_str(), real.data()) == nullptr) return folder;
    return InstallDestinationNormal(real.data());
}

// Folders no installation belongs in, whoever runs it: they hold no files, only views of the
// running system.
constexpr std::array<std::string_view, 3> kPseudoFolders = {"/proc", "/sys", "/dev"};

bool InsidePseudoFolder(std::string_view path) {
    return std::any_of(kPseudoFolders.begin(), kPseudoFolders.end(), [&](std::string_view root) {
        return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/');
    });
}

// One copy step: the file or pattern, then the step's destination folder.
void CopyStep(const std::string& source, const std::string& destination,
              const FileCopyProgress& progress, InstallLog& log, bool recordFolder,
              InstallResult& result) {
    if (!FileCopy(source.c_str(), destination.c_str(), progress, &log)) ++result.stepsFailed;
    if (!recordFolder) return;
    InstallLogAdd(log, std::string_view(destination).substr(0, destination.find_last_of('/') + 1));
}

}  // namespace

std::string InstallDestinationNormal(std::string_view destination) {
    std::string path(destination);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

InstallDestinationProblem InstallDestinationCheck(std::string_view destination) {
    if (destination.empty()) return InstallDestinationProblem::Empty;
    if (!Utf8Valid(destination)) return InstallDestinationProblem::NotUtf8;
    if (Utf8CharacterCount(destination) > kInstallDestinationLimit)
        return InstallDestinationProblem::TooLong;
    if (TextHasControl(destination)) return InstallDestinationProblem::ControlCharacter;
    if (destination.find('%') != std::string_view::npos)
        return InstallDestinationProblem::PercentSign;
    std::string path = InstallDestinationNormal(destination);
    if (path.front() != '/') return InstallDestinationProblem::NotAbsolute;
    if (InsidePseudoFolder(path)) return InstallDestinationProblem::NotWritable;
    // The nearest part of the path that exists decides: the installation creates the rest in it.
    for (;;) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return InstallDestinationProblem::NotFolder;
            if (access(path.c_str(), W_OK | X_OK) != 0)
                return InstallDestinationProblem::NotWritable;
            return InstallDestinationProblem::None;
        }
        if (path == "/") return InstallDestinationProblem::NotWritable;
        path.erase(path.find_last_of('/') + 1);
    }
}

std::optional<std::string> InstallDefaultDestination() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return InstallDestinationNormal(data) + "Deckhaven/";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return InstallDestinationNormal(home) + ".local/share/Deckhaven/";
}

std::array<uint8_t, kSettingsHeaderSize> InstallSettingsBytes(Language language) {
    SettingsBlock block;
    block.TextLanguageSet(language);
    std::array<uint8_t, kSettingsHeaderSize> bytes{};
    std::copy_n(block.Bytes().begin(), kSettingsHeaderSize, bytes.begin());
    return bytes;
}

bool InstallSettingsWrite(const char* name, Language language) {
    const auto bytes = InstallSettingsBytes(language);
    // Installing again over a copy that has been played keeps its highscores and options: only
    // the language chosen now is written into it. The language byte lies before the scrambled
    // part, so the rest of the file stays readable.
    if (OpenFile kept(FileCreate(name, kFileCreateOpenExisting));
        kept && FileSize(kept.Handle()) == kSettingsSize) {
        const std::array<uint8_t, 1> chosen = {bytes[kSettingsLanguageOffset]};
        return FileWriteAt(kept.Handle(), kSettingsLanguageOffset, chosen) == chosen.size();
    }
    OpenFile file(FileCreate(name, 0));
    if (!file) return false;
    return FileWriteAt(file.Handle(), 0, bytes) == bytes.size();
}

InstallResult InstallRun(std::string_view destination, Language language,
                         const FileCopyProgress& progress, const InstallSources& sources) {
    InstallResult result;
    // The folder as the file layer will take it (an existing folder whose name differs from the
    // typed one only in letter case, doubled separators made single): the entries must name the
    // folder the files really go to, and the record must strip exactly that folder.
    const std::string base =
        InstallDestinationNormal(FileDiskPath(InstallDestinationNormal(destination).c_str()));
    const std::vector<std::string> above = FoldersMake(base);
    auto log = InstallLogCreate((base + kInstallRecordName).c_str(), base);
    if (!log) {
        FoldersUnmake(above);
        return result;
    }
    result.recordCreated = true;
    // The destination itself is recorded with the first copy step, as it always was.
    for (const std::string& folder : above) {
        if (folder != base) InstallLogAdd(*log, FolderReal(folder));
    }

    CopyStep(sources.program, base + kInstalledProgramName, progress, *log, true, result);
    CopyStep(sources.cards, base + "CARDS/*", progress, *log, true, result);
    CopyStep(sources.uninstaller, base + kInstalledUninstallerName, progress, *log, false, result);
    CopyStep(sources.icon, base + kIconFileName, progress, *log, false, result);

    const std::string settings = base + kSettingsFileName;
    if (InstallSettingsWrite(settings.c_str(), language)) {
        InstallLogAdd(*log, settings);
    } else {
        ++result.stepsFailed;
    }
    // The game's own files are not there yet; recorded now, the uninstaller removes them once
    // they are.
    for (const char* name : kPlayerFileNames) {
        InstallLogAdd(*log, base + name);
        InstallLogAdd(*log, base + name + kPlayerFileTemporarySuffix);
    }

    // A desktop or applications folder that is not there yet is made here, so that it is
    // recorded; the entries' own sub-folder is the menu folder recorded after them.
    for (const uint32_t kind : {kFolderKindDesktop, kFolderKindPrograms}) {
        if (auto folder = SpecialFolderPath(kind, "")) {
            for (const std::string& made : FoldersMake(*folder))
                InstallLogAdd(*log, made);
        }
    }
    for (const ShortcutPlan& shortcut : kShortcuts) {
        const std::string german = Cp437ToUtf8(shortcut.commentGerman);
        const std::string english = Cp437ToUtf8(shortcut.commentEnglish);
        if (!ShortcutCreate(shortcut.kind, base + shortcut.program, shortcut.linkName,
                            shortcut.displayName, DesktopComment{english, german}, &*log)) {
            ++result.stepsFailed;
        }
    }
    if (auto menu = SpecialFolderPath(kFolderKindPrograms, kInstallMenuFolder)) {
        InstallLogAdd(*log, *menu);
    } else {
        ++result.stepsFailed;
    }

    result.recordsLeftOut = log->SkippedCount();
    if (!InstallLogClose(*log)) ++result.stepsFailed;
    return result;
}

}  // namespace dh
