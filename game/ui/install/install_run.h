// The installation: what the first start copies and writes once the player has chosen a language
// and a destination.
//
// The destination gets, in this order: the uninstall record "uninstall.dat" (created first, so
// that everything after it can be recorded), the program, the card sets of CARDS/, the
// uninstaller, the game's icon, and a short settings file of 18 bytes (the magic, the options with
// the chosen language, the seed) that makes the installed copy start as the game in that language
// with the default highscores. Then three desktop entries: the game on the desktop, and in the
// application menu's "Deckhaven" folder the game and the uninstaller. The record lists, in the
// order of creation, each copied file, the folder of each copy step, the settings file, the
// entries and the menu folder; the uninstaller removes the files in that order and the folders
// newest first.
//
// A failing copy or entry does not stop the rest: an installation that lacks one card set still
// plays, and the record lists exactly what was made. Without the record, though, nothing is
// copied: an installation no uninstaller can remove is worse than none.
//
// Every folder the installation has to create is recorded too, in the order it was made, so that
// the uninstaller can take the installation away whole: the folders above the destination that
// did not exist yet (recorded before anything else, by their real path, which is how the
// uninstaller finds its own folder), and a desktop or applications folder the desktop entries
// needed (recorded before the entries). The uninstaller removes them newest first and only when
// they are empty.
//
// The destination is the player's own input. InstallDestinationCheck is the test the dialog runs
// before it calls InstallRun: at most 100 characters (the editor's length), UTF-8 (the dialog
// converts what the player typed from code page 437, so the folder is named by the characters the
// player saw), no control characters, no "%" (a desktop's launcher refuses the Exec line of a
// program whose path holds one), an absolute path, and a place the player can write (which keeps
// system folders out). InstallRun takes the folder as the file layer will ("\" as a separator,
// an existing folder found without regard to letter case), so that the desktop entries and the
// record name the folder the files really went to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/language.h"
#include "game/ui/settings/settings.h"
#include "platform/file.h"

namespace dh {

inline constexpr char kInstallRecordName[] = "uninstall.dat";
inline constexpr char kInstalledProgramName[] = "deckhaven";
inline constexpr char kInstalledUninstallerName[] = "deckhaven-uninstall";
inline constexpr char kInstallMenuFolder[] = "Deckhaven/";
// The longest destination the installation takes, in characters: the first-start dialog's editor
// holds this many.
inline constexpr size_t kInstallDestinationLimit = 100;

// Where the installation's files come from; names relative to the working folder or absolute.
struct InstallSources {
    std::string program = "/proc/self/exe";
    std::string cards = "CARDS/*";
    std::string uninstaller = "UTILS/deckhaven-uninstall";
    std::string icon = "deckhaven.png";
};

enum class InstallDestinationProblem : uint8_t {
    None,
    Empty,
    TooLong,  // more than kInstallDestinationLimit characters
    NotUtf8,
    ControlCharacter,
    PercentSign,
    NotAbsolute,
    NotFolder,    // the path, or the nearest part of it that exists, is a file
    NotWritable,  // a system folder, or any other the player cannot write
};
InstallDestinationProblem InstallDestinationCheck(std::string_view destination);

// $XDG_DATA_HOME (else ~/.local/share) + "/Deckhaven/"; nothing without a home folder.
std::optional<std::string> InstallDefaultDestination();

// The destination as the installation uses it: "\" turned into "/", one "/" at the end.
std::string InstallDestinationNormal(std::string_view destination);

// The first 18 bytes of a new player's settings block with the language set.
std::array<uint8_t, kSettingsHeaderSize> InstallSettingsBytes(Language language);
// Writes them as a file of exactly 18 bytes; false when it could not be written whole.
bool InstallSettingsWrite(const char* name, Language language);

struct InstallResult {
    bool recordCreated = false;   // false: nothing was installed (and no folder is left)
    uint32_t stepsFailed = 0;     // copies, the settings file and entries that failed
    uint32_t recordsLeftOut = 0;  // paths the uninstall record could not hold
    bool Complete() const { return recordCreated && stepsFailed == 0 && recordsLeftOut == 0; }
};

// Installs into `destination` (checked by the caller). `progress` is called for every copied file
// as FileCopy calls it.
InstallResult InstallRun(std::string_view destination, Language language,
                         const FileCopyProgress& progress,
                         const InstallSources& sources = InstallSources{});

}  // namespace dh
