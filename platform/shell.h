// Shell integration: where the desktop and the application menu live, and how a program gets an
// entry in them.
//
// The installer thinks in the numbered special folders of its original platform (0x10 the user's
// desktop, 0x02 the user's start-menu programs, 0x19 and 0x17 their all-users forms) and in two
// folder kinds built on them: kind 1 the desktop, kind 2 the programs menu. Each kind asks for its
// all-users folder first and falls back to the user's own one. A user install on Linux has no
// all-users folders, so the fallback always answers:
//
//   0x10  the XDG desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs (in $XDG_CONFIG_HOME, else
//         ~/.config), with a leading $HOME expanded; else ~/Desktop
//   0x02  $XDG_DATA_HOME/applications, else ~/.local/share/applications
//
// Relative values of the XDG variables are ignored, as the base-directory rules ask. Folders are
// reported, never created; paths come without a trailing separator.
//
// A shortcut is a freedesktop desktop entry named by the kind's folder, the link name and
// ".desktop"; a link name may carry a sub-folder ("Deckhaven\Deckhaven"), which is created. The
// entry runs the target with its own folder as the working folder and shows the game's icon, a
// file installed beside the target. The target is the player's own input (it names the
// installation folder), so it is quoted and escaped by the desktop-entry rules for Exec and for
// string values: whatever it holds, the entry runs that one program and nothing else. Texts with
// control characters are refused outright, since no escape keeps a newline from starting a key of
// its own in every reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

class InstallLogHook;

inline constexpr uint32_t kSpecialFolderDesktop = 0x10;
inline constexpr uint32_t kSpecialFolderPrograms = 0x02;
inline constexpr uint32_t kSpecialFolderCommonDesktop = 0x19;
inline constexpr uint32_t kSpecialFolderCommonPrograms = 0x17;

inline constexpr uint32_t kFolderKindDesktop = 1;
inline constexpr uint32_t kFolderKindPrograms = 2;

// The folder of a special-folder number, not created; nothing for a number this platform has no
// folder for (the all-users folders among them) or when no home folder can be had.
std::optional<std::string> SpecialFolderGet(uint32_t number);

// The folder of the kind (all-users first, then the user's), "/" and the suffix with every "\"
// turned into "/". Nothing for a kind other than 1 or 2 or when neither folder can be had.
std::optional<std::string> SpecialFolderPath(uint32_t kind, std::string_view suffix);

// The name the icon has beside the program in an installation.
inline constexpr char kIconFileName[] = "deckhaven.png";

// The entry's Comment, what the program does, in UTF-8: `english` as the plain key and `german`
// as Comment[de], so that a desktop shows the player's own language. A desktop shows it as the
// entry's tooltip, and a comment that only repeats the name tells nothing (the validators warn
// about it). Empty texts leave their key out.
struct DesktopComment {
    std::string_view english;
    std::string_view german;
};

// Writes the desktop entry "<folder of kind>/<link name>.desktop" for `target` (an absolute path),
// creating the folders the link name needs, with the run bit set. The file name goes into `log`
// (when given) before the file is written, so that an uninstaller also finds a half-written one.
// False for a kind other than 1 or 2, a folder that cannot be had, a target that is not absolute,
// control characters in any of the texts, or a file that cannot be written (nothing is left then).
bool ShortcutCreate(uint32_t kind, std::string_view target, std::string_view linkName,
                    std::string_view displayName, const DesktopComment& comment,
                    InstallLogHook* log);

// ---- The desktop-entry text rules (exposed for the tests and the uninstaller) ----

// `text` as one quoted Exec argument: double quotes around it, a backslash before ", `, $ and \,
// and every % doubled; then the backslashes of the result doubled for the string-value layer.
std::string DesktopExecQuote(std::string_view text);
// `text` as a string value: backslash doubled, a leading blank written as \s.
std::string DesktopStringEscape(std::string_view text);
// The entry's whole text (the same bytes ShortcutCreate writes).
std::string DesktopEntryText(std::string_view target, std::string_view displayName,
                             const DesktopComment& comment);

// True when the text holds a byte below 0x20 or the byte 0x7F.
bool TextHasControl(std::string_view text);

}  // namespace dh
