// The desktop's folders and the desktop entries that start the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/shell.h"
#include "tests/platform/desktop_entry_reader.h"
#include "tests/platform/home_fixture.h"

namespace dh {
namespace {

// Each test gets a temporary home from TemporaryHome (home_, root_, WriteText, ReadText); UserDirs
// writes the user-dirs file under that home's .config.
class ShellTest : public testing::TemporaryHome {
  protected:
    void UserDirs(const std::string& text) { WriteText(home_ + "/.config/user-dirs.dirs", text); }
};

// The English and German texts that every entry must carry as Comment and Comment[de].
constexpr DesktopComment kComment{"Solitaire in nine variations", "Patiencen in neun Spielarten"};

using testing::RecordingLog;

TEST_F(ShellTest, DesktopFolderComesFromUserDirsWithHomeExpanded) {
    struct Case {
        const char* userDirs;  // nullptr: no file
        std::string expected;
    } cases[] = {
        {nullptr, home_ + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", home_ + "/Schreibtisch"},
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
         "XDG_DESKTOP_DIR=\"/srv/desk/\"\n",
         "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", home_ + "/My \"Desk\""},
        // A relative value, an unclosed quote and a look-alike variable mean nothing.
        {"XDG_DESKTOP_DIR=\"Desktop\"\n", home_ + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/open\n", home_ + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n", home_ + "/Desktop"},
        // The last assignment wins, as when a shell reads the file.
        {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", home_ + "/b"},
    };
    // The file is removed first so that no case sees the previous case's file; the trailing slash
    // of /srv/desk/ is dropped, and the link name is joined on with a slash.
    for (const Case& c : cases) {
        std::filesystem::remove(home_ + "/.config/user-dirs.dirs");
        if (c.userDirs != nullptr) UserDirs(c.userDirs);
        EXPECT_EQ(SpecialFolderGet(kSpecialFolderDesktop), c.expected)
            << (c.userDirs ? c.userDirs : "(no file)");
        EXPECT_EQ(SpecialFolderPath(kFolderKindDesktop, "Deckhaven"), c.expected + "/Deckhaven");
    }
}

TEST_F(ShellTest, UserDirsAreReadFromTheConfigHome) {
    // XDG_CONFIG_HOME, when set, takes the place of the home's .config, so the file under home_ is
    // ignored.
    const std::string config = (root_ / "config").string();
    WriteText(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Elsewhere\"\n");
    UserDirs("XDG_DESKTOP_DIR=\"$HOME/Ignored\"\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(SpecialFolderGet(kSpecialFolderDesktop), home_ + "/Elsewhere");
}

TEST_F(ShellTest, ProgramsFolderFollowsXdgDataHome) {
    EXPECT_EQ(SpecialFolderGet(kSpecialFolderPrograms), home_ + "/.local/share/applications");
    // The trailing slash in the data home does not double up before applications.
    setenv("XDG_DATA_HOME", (root_ / "data/").c_str(), 1);
    EXPECT_EQ(SpecialFolderGet(kSpecialFolderPrograms), (root_ / "data/applications").string());
    // A backslash in the link name becomes a subfolder.
    EXPECT_EQ(SpecialFolderPath(kFolderKindPrograms, "Deckhaven\\UnInstall Deckhaven"),
              (root_ / "data/applications/Deckhaven/UnInstall Deckhaven").string());
    setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored
    EXPECT_EQ(SpecialFolderGet(kSpecialFolderPrograms), home_ + "/.local/share/applications");
}

TEST_F(ShellTest, AllUsersFoldersAndOtherKindsGiveNothing) {
    // The all-users folders and other numbers give an empty result.
    for (uint32_t number : {kSpecialFolderCommonDesktop, kSpecialFolderCommonPrograms, 0x26u, 0u})
        EXPECT_FALSE(SpecialFolderGet(number)) << number;
    for (uint32_t kind : {0u, 3u, 0x10u})
        EXPECT_FALSE(SpecialFolderPath(kind, "x")) << kind;
    // Without HOME neither kind has a base folder, so both fail.
    unsetenv("HOME");
    EXPECT_FALSE(SpecialFolderPath(kFolderKindDesktop, "x"));
    EXPECT_FALSE(SpecialFolderPath(kFolderKindPrograms, "x"));
}

// The installation folder is the player's input: whatever it holds, the entry must start exactly
// the program in it, work in its folder and show the icon beside it.
TEST_F(ShellTest, EntryNamesTheTargetWhateverItsFolderHolds) {
    // Each folder holds characters that a shell, Exec quoting or field-code expansion would
    // otherwise act on: quotes, dollar signs, backquotes, backslashes, blanks, separators and
    // percent codes.
    const std::string folders[] = {
        "/opt/games/Deckhaven/",
        "/home/p/My Games/Deck \"haven\"/",
        "/home/p/$HOME `id` $(rm -rf ~)/",
        "/home/p/back\\slash/100% fun/",
        "/home/p/ leading blank/semi;colon & pipe|'quote'/",
        "/home/p/%f %u %%/",
    };
    for (const std::string& folder : folders) {
        const std::string target = folder + "deckhaven";
        RecordingLog log;
        ASSERT_TRUE(
            ShortcutCreate(kFolderKindDesktop, target, "Deckhaven", "Deckhaven", kComment, &log))
            << folder;
        const std::string file = home_ + "/Desktop/Deckhaven.desktop";
        // Exactly one file is recorded in the log, and that file is the entry.
        ASSERT_EQ(log.names, std::vector<std::string>{file});
        const auto keys = testing::DesktopEntryRead(ReadText(file));
        ASSERT_TRUE(keys) << folder;
        // DesktopExecSplit undoes the Exec quoting; the result must be the target alone, as one
        // argument, however its characters were escaped.
        const auto exec = testing::DesktopExecSplit(keys->at("Exec"));
        ASSERT_TRUE(exec) << keys->at("Exec");
        EXPECT_EQ(*exec, std::vector<std::string>{target}) << keys->at("Exec");
        // Path and Icon keep the folder as given, trailing slash included.
        EXPECT_EQ(keys->at("Path"), folder);
        EXPECT_EQ(keys->at("Icon"), folder + kIconFileName);
        EXPECT_EQ(keys->at("Type"), "Application");
        EXPECT_EQ(keys->at("Name"), "Deckhaven");
        EXPECT_EQ(keys->at("Categories"), "Game;CardGame;");
        EXPECT_EQ(keys->at("Comment"), kComment.english);
        EXPECT_EQ(keys->at("Comment[de]"), kComment.german);
        // "%" is refused as a destination before it reaches an entry (GLib's launcher will not
        // start one whose path holds it); every other folder gives an entry the validator takes.
        if (folder.find('%') == std::string::npos) {
            EXPECT_EQ(testing::DesktopEntryValidate(file), std::nullopt);
        }
        // The entry must be executable by its owner.
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    }
}

TEST_F(ShellTest, LinkNameWithFolderCreatesTheFolderInTheMenu) {
    RecordingLog log;
    // Under the programs kind, the part of the link name before the backslash becomes a folder
    // under applications, and the part after it names the file.
    ASSERT_TRUE(ShortcutCreate(
        kFolderKindPrograms, "/games/Deckhaven/deckhaven-uninstall",
        "Deckhaven\\UnInstall Deckhaven", "UnInstall Deckhaven",
        {"Removes Deckhaven and its entries", "Entfernt Deckhaven und seine Einträge"}, &log));
    const std::string file =
        home_ + "/.local/share/applications/Deckhaven/UnInstall Deckhaven.desktop";
    EXPECT_EQ(log.names, std::vector<std::string>{file});
    const auto keys = testing::DesktopEntryRead(ReadText(file));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->at("Name"), "UnInstall Deckhaven");
    EXPECT_EQ(keys->at("Comment"), "Removes Deckhaven and its entries");
    EXPECT_EQ(keys->at("Comment[de]"), "Entfernt Deckhaven und seine Einträge");
    EXPECT_EQ(testing::DesktopEntryValidate(file), std::nullopt);
    // The target is written in double quotes even though it holds no blanks.
    EXPECT_EQ(keys->at("Exec"), "\"/games/Deckhaven/deckhaven-uninstall\"");
    EXPECT_EQ(keys->at("Path"), "/games/Deckhaven/");
}

TEST_F(ShellTest, RefusedShortcutsWriteAndRecordNothing) {
    struct Case {
        uint32_t kind;
        const char* target;
        const char* link;
        const char* name;
    } cases[] = {
        {3, "/g/deckhaven", "Deckhaven", "Deckhaven"},
        {1, "g/deckhaven", "Deckhaven", "Deckhaven"},  // not absolute
        {1, "/g/deck\nhaven", "Deckhaven", "Deckhaven"},
        {1, "/g/deckhaven\n[Desktop Entry]\nExec=rm", "Deckhaven", "Deckhaven"},
        {1, "/g/deckhaven", "Deck\thaven", "Deckhaven"},
        {1, "/g/deckhaven", "Deckhaven", "Deck\rhaven"},
        {1, "/g/deck\x7fhaven", "Deckhaven", "Deckhaven"},
        {1, "/g/deckhaven", "", "Deckhaven"},
    };
    // Each case is refused: kind 3, a relative target, a newline (one of them followed by a second
    // group and an Exec line), a tab, carriage return or DEL in a field, or an empty link name;
    // nothing is recorded.
    for (const Case& c : cases) {
        RecordingLog log;
        EXPECT_FALSE(ShortcutCreate(c.kind, c.target, c.link, c.name, kComment, &log)) << c.target;
        EXPECT_TRUE(log.names.empty());
    }
    // No refused call may even create the Desktop folder.
    EXPECT_FALSE(std::filesystem::exists(home_ + "/Desktop"));
}

TEST_F(ShellTest, SymbolicLinkAtTheEntryNameIsNotFollowed) {
    WriteText("victim.txt", "keep");
    std::filesystem::create_directories(home_ + "/Desktop");
    // The entry's name is a symbolic link to root_/victim.txt; creation must fail rather than
    // write through it, and a nullptr log is accepted.
    std::filesystem::create_symlink(root_ / "victim.txt", home_ + "/Desktop/Deckhaven.desktop");
    EXPECT_FALSE(ShortcutCreate(kFolderKindDesktop, "/g/deckhaven", "Deckhaven", "Deckhaven",
                                kComment, nullptr));
    EXPECT_EQ(ReadText("victim.txt"), "keep");
}

}  // namespace
}  // namespace dh
