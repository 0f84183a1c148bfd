// The installation into a temporary home with its XDG folders, and the uninstaller that must
// leave that home exactly as it found it.
#include "game/ui/install/install_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "game/ui/settings/player_files.h"
#include "platform/shell.h"
#include "tests/file_bytes.h"
#include "tests/platform/desktop_entry_reader.h"
#include "tests/platform/home_fixture.h"
#include "tests/platform/install_fixture.h"

namespace dh {
namespace {

using testing::InstallRecord;

// Every path below `folder` with its kind, permissions, and for files their bytes.
std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto status = entry.symlink_status();
        std::string line = std::filesystem::relative(entry.path(), folder).string() + " " +
                           std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<int>(status.permissions()));
        if (status.type() == std::filesystem::file_type::regular) {
            line += " " + test::FileBytes<std::string>(entry.path());
        }
        entries.insert(line);
    }
    return entries;
}

using testing::ProgramRun;

// The game's own files, each with its save's temporary file, recorded after the settings file.
std::string PlayerFileRecords() {
    std::string records;
    for (const char* name : kPlayerFileNames)
        records +=
            InstallRecord(name) + InstallRecord(std::string(name) + kPlayerFileTemporarySuffix);
    return records;
}

class InstallTest : public testing::TemporaryHome {
  protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // A desktop session's home: its desktop and menu folders exist, named by the XDG settings.
        setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        WriteText(home_ + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        std::filesystem::create_directories(home_ + "/Schreibtisch");
        std::filesystem::create_directories(home_ + "/data/applications");
        WriteText(home_ + "/Schreibtisch/notes.txt", "the player's own");

        const std::string source = (root_ / "source/").string();
        WriteText(source + "game", "#!/bin/sh\necho the game\n");
        std::filesystem::permissions(source + "game", std::filesystem::perms(0755));
        WriteText(source + "CARDS/Deckhaven.shc", "built-in set");
        WriteText(source + "CARDS/FourColour.dat", std::string(70000, 'c'));
        WriteText(source + "icon.png", "\x89PNG icon");
        sources_.program = source + "game";
        sources_.cards = source + "CARDS/*";
        sources_.uninstaller = DECKHAVEN_UNINSTALLER;
        sources_.icon = source + "icon.png";
    }

    InstallSources sources_;
};

TEST_F(InstallTest, InstallsEverythingAndTheUninstallerLeavesTheHomeAsItWas) {
    const auto before = Listing(home_);
    // Blanks, quotes and a dollar sign in the player's folder, typed without the final separator.
    const std::string destination = home_ + "/Deck \"haven\" $HOME";
    ASSERT_EQ(InstallDestinationCheck(destination), InstallDestinationProblem::None);
    std::vector<std::string> copied;
    const InstallResult result = InstallRun(
        destination, Language::English,
        [&](uint32_t done, uint32_t total, const char* source) {
            if (done == 0 && total == 0) copied.emplace_back(source);
        },
        sources_);
    ASSERT_TRUE(result.Complete());
    const std::string base = destination + "/";

    // The program stays runnable; the other files arrive as they were.
    EXPECT_EQ(ReadText(base + "deckhaven"), ReadText(sources_.program));
    struct stat info {};
    ASSERT_EQ(stat((base + "deckhaven").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    EXPECT_EQ(ReadText(base + "CARDS/FourColour.dat"), std::string(70000, 'c'));
    EXPECT_EQ(ReadText(base + "deckhaven-uninstall"), ReadText(DECKHAVEN_UNINSTALLER));
    EXPECT_EQ(ReadText(base + kIconFileName), "\x89PNG icon");
    EXPECT_EQ(copied.size(), 5u);

    // The short settings file: the defaults of a new player, in English.
    const std::string settings = ReadText(base + "Duzodazev.CFG");
    EXPECT_EQ(settings,
              std::string("vQSH\x01\x00\x01\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 18));
    SettingsBlock loaded;
    SettingsLoad(loaded, (base + "Duzodazev.CFG").c_str());
    EXPECT_EQ(loaded.TextLanguage(), Language::English);

    // The entries start the installed programs, whatever the folder's name holds.
    const std::string menu = home_ + "/data/applications/Deckhaven/";
    // Each says what its program does, in English and (as UTF-8, from code page 437) in German.
    const std::string game = "Solitaire in nine variations";
    const std::string spiel = "Patiencen in neun Spielarten";
    const std::string removes = "Removes Deckhaven and its entries";
    const std::string entfernt = "Entfernt Deckhaven und seine Eintr\xC3\xA4ge";
    struct Entry {
        std::string file;
        std::string program;
        std::string name;
        std::string comment;
        std::string german;
    } entries[] = {
        {home_ + "/Schreibtisch/Deckhaven.desktop", base + "deckhaven", "Deckhaven", game, spiel},
        {menu + "Deckhaven.desktop", base + "deckhaven", "Deckhaven", game, spiel},
        {menu + "UnInstall Deckhaven.desktop", base + "deckhaven-uninstall", "UnInstall Deckhaven",
         removes, entfernt},
    };
    for (const Entry& entry : entries) {
        const auto keys = testing::DesktopEntryRead(ReadText(entry.file));
        ASSERT_TRUE(keys) << entry.file;
        EXPECT_EQ(testing::DesktopExecSplit(keys->at("Exec")),
                  std::optional(std::vector<std::string>{entry.program}));
        EXPECT_EQ(keys->at("Path"), base);
        EXPECT_EQ(keys->at("Icon"), base + kIconFileName);
        EXPECT_EQ(keys->at("Name"), entry.name);
        EXPECT_EQ(keys->at("Comment"), entry.comment);
        EXPECT_EQ(keys->at("Comment[de]"), entry.german);
        EXPECT_EQ(testing::DesktopEntryValidate(entry.file), std::nullopt);
    }

    // The record, byte by byte: in the order of creation, inside paths relative to the folder.
    const std::string head = InstallRecord("deckhaven") + InstallRecord("");
    const std::string tail = InstallRecord("CARDS/") + InstallRecord("deckhaven-uninstall") +
                             InstallRecord(kIconFileName) + InstallRecord("Duzodazev.CFG") +
                             PlayerFileRecords() + InstallRecord(entries[0].file) +
                             InstallRecord(entries[1].file) + InstallRecord(entries[2].file) +
                             InstallRecord(menu);
    // The card sets come in the order the folder lists them.
    const std::string cardsA =
        InstallRecord("CARDS/Deckhaven.shc") + InstallRecord("CARDS/FourColour.dat");
    const std::string cardsB =
        InstallRecord("CARDS/FourColour.dat") + InstallRecord("CARDS/Deckhaven.shc");
    const std::string record = ReadText(base + "uninstall.dat");
    EXPECT_TRUE(record == head + cardsA + tail || record == head + cardsB + tail);

    EXPECT_EQ(ProgramRun(base + "deckhaven-uninstall"), 0);
    EXPECT_EQ(Listing(home_), before);
}

// Nothing of the way to the destination exists: the folders above it, the desktop folder and the
// applications folder are made by the installation. Each is recorded in the order it was made (the
// ones above the destination first, by their real path, the desktop's before the entries), and the
// uninstaller takes them all away again.
TEST_F(InstallTest, FoldersItHadToCreateAreRecordedAndRemoved) {
    std::filesystem::remove_all(home_ + "/Schreibtisch");
    std::filesystem::remove_all(home_ + "/data");
    const auto before = Listing(home_);
    const std::string base = home_ + "/new/deeper/Deckhaven/";
    const InstallResult result = InstallRun(base, Language::German, nullptr, sources_);
    ASSERT_TRUE(result.Complete());

    const std::string real = std::filesystem::canonical(home_).string() + "/";
    const std::string record = ReadText(base + "uninstall.dat");
    const std::string above = InstallRecord(real + "new/") + InstallRecord(real + "new/deeper/");
    EXPECT_EQ(record.substr(0, above.size()), above);
    const std::string menu = home_ + "/data/applications/Deckhaven/";
    const std::string tail =
        InstallRecord("Duzodazev.CFG") + PlayerFileRecords() +
        InstallRecord(home_ + "/Schreibtisch/") + InstallRecord(home_ + "/data/") +
        InstallRecord(home_ + "/data/applications/") +
        InstallRecord(home_ + "/Schreibtisch/Deckhaven.desktop") +
        InstallRecord(menu + "Deckhaven.desktop") +
        InstallRecord(menu + "UnInstall Deckhaven.desktop") + InstallRecord(menu);
    ASSERT_GE(record.size(), tail.size());
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail);

    EXPECT_EQ(ProgramRun(base + "deckhaven-uninstall"), 0);
    EXPECT_EQ(Listing(home_), before);
}

TEST_F(InstallTest, WithoutItsRecordNothingIsInstalled) {
    WriteText(home_ + "/blocked", "a file where the folder would go");
    const InstallResult result =
        InstallRun(home_ + "/blocked/Deckhaven", Language::German, nullptr, sources_);
    EXPECT_FALSE(result.recordCreated);
    EXPECT_FALSE(result.Complete());
    EXPECT_FALSE(std::filesystem::exists(home_ + "/Schreibtisch/Deckhaven.desktop"));
}

TEST_F(InstallTest, MissingPiecesAreCountedAndTheRestIsInstalled) {
    sources_.icon = (root_ / "source/no-icon.png").string();
    const std::string destination = home_ + "/Deckhaven/";
    const InstallResult result = InstallRun(destination, Language::German, nullptr, sources_);
    EXPECT_TRUE(result.recordCreated);
    EXPECT_EQ(result.stepsFailed, 1u);
    EXPECT_TRUE(std::filesystem::exists(destination + "deckhaven"));
    EXPECT_TRUE(std::filesystem::exists(home_ + "/Schreibtisch/Deckhaven.desktop"));
    EXPECT_EQ(ReadText(destination + "Duzodazev.CFG").size(), 18u);
}

// The file layer takes an existing folder whose name differs only in letter case, and makes a
// doubled separator single; the entries must name that folder, or they would start a program that
// is not there, and the record must hold its files relative to it.
TEST_F(InstallTest, EntriesNameTheFolderTheFilesWentTo) {
    std::filesystem::create_directories(home_ + "/games/deckhaven");
    const InstallResult result =
        InstallRun(home_ + "/Games//DeckHaven", Language::German, nullptr, sources_);
    ASSERT_TRUE(result.Complete());
    const std::string base = home_ + "/games/deckhaven/";
    EXPECT_TRUE(std::filesystem::exists(base + "deckhaven"));
    const auto keys =
        testing::DesktopEntryRead(ReadText(home_ + "/Schreibtisch/Deckhaven.desktop"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(testing::DesktopExecSplit(keys->at("Exec")),
              std::optional(std::vector<std::string>{base + "deckhaven"}));
    // Inside paths are recorded relative to it.
    EXPECT_EQ(ReadText(base + "uninstall.dat").substr(0, 13),
              InstallRecord("deckhaven") + InstallRecord(""));
}

TEST_F(InstallTest, DestinationChecks) {
    WriteText(home_ + "/a-file", "x");
    using P = InstallDestinationProblem;
    // A folder in the home whose whole path is `count` characters, "ä" after the home.
    const auto umlauts = [this](size_t count) {
        std::string path = home_ + "/";
        for (size_t i = path.size(); i < count; ++i)
            path += "\xC3\xA4";
        return path;
    };
    struct Case {
        std::string destination;
        P expected;
    } cases[] = {
        {home_ + "/Deckhaven/", P::None},
        {home_ + "/new/deeper/Deckhaven", P::None},  // created by the installation
        {home_ + "\\Deckhaven\\", P::None},
        {"", P::Empty},
        {"/" + std::string(100, 'x'), P::TooLong},
        // The limit counts characters, as the line holds them: an umlaut is one.
        {umlauts(100), P::None},
        {umlauts(101), P::TooLong},
        {home_ + "/Sp\x84le/", P::NotUtf8},  // code page 437 as it was typed
        {home_ + "/Sp\xC3", P::NotUtf8},
        {home_ + "/100%/", P::PercentSign},
        {home_ + "/%f/", P::PercentSign},
        {home_ + "/Deck\nhaven/", P::ControlCharacter},
        {home_ + "/Deck\thaven/", P::ControlCharacter},
        {"Deckhaven/", P::NotAbsolute},
        {"~/Deckhaven/", P::NotAbsolute},
        {home_ + "/a-file/Deckhaven/", P::NotFolder},
        {"/proc/self/Deckhaven/", P::NotWritable},
        {"/sys/Deckhaven", P::NotWritable},
        {"/dev", P::NotWritable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallDestinationCheck(c.destination), c.expected) << c.destination;

    // A folder the player cannot write (root writes everywhere, so only for other users).
    if (geteuid() != 0) {
        std::filesystem::create_directories(home_ + "/locked");
        std::filesystem::permissions(home_ + "/locked", std::filesystem::perms(0555));
        EXPECT_EQ(InstallDestinationCheck(home_ + "/locked/Deckhaven/"), P::NotWritable);
        EXPECT_EQ(InstallDestinationCheck("/usr/Deckhaven/"), P::NotWritable);
        std::filesystem::permissions(home_ + "/locked", std::filesystem::perms(0755));
    }
}

TEST_F(InstallTest, DefaultDestinationFollowsXdgDataHome) {
    EXPECT_EQ(InstallDefaultDestination(), home_ + "/data/Deckhaven/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(InstallDefaultDestination(), home_ + "/.local/share/Deckhaven/");
    unsetenv("HOME");
    EXPECT_FALSE(InstallDefaultDestination());
}

TEST(InstallSettingsTest, ShortFileCarriesTheLanguage) {
    for (const Language language : {Language::German, Language::English}) {
        const auto bytes = InstallSettingsBytes(language);
        SettingsBlock expected;
        expected.TextLanguageSet(language);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.Bytes().begin()));
        EXPECT_EQ(bytes[6], language == Language::English ? 1 : 0);
    }
}

// Installing again over a copy that has been played: the highscores stay, the language is the one
// chosen now. A short file is written anew.
TEST_F(InstallTest, AnExistingSettingsFileKeepsItsHighscores) {
    const std::string name = home_ + "/" + kSettingsFileName;
    SettingsBlock played;
    ASSERT_TRUE(played.HighscoreScoreSet(Variation::Spider1, 0, 5000));
    ASSERT_TRUE(SettingsSave(played, 1234, name.c_str()));
    ASSERT_TRUE(InstallSettingsWrite(name.c_str(), Language::English));
    SettingsBlock loaded;
    ASSERT_TRUE(SettingsLoad(loaded, name.c_str()));
    EXPECT_EQ(loaded.TextLanguage(), Language::English);
    EXPECT_EQ(loaded.HighscoreScore(Variation::Spider1, 0), 5000u);

    const std::string shortName = home_ + "/short.CFG";
    ASSERT_TRUE(InstallSettingsWrite(shortName.c_str(), Language::German));
    ASSERT_TRUE(InstallSettingsWrite(shortName.c_str(), Language::English));
    SettingsBlock fresh;
    EXPECT_FALSE(SettingsLoad(fresh, shortName.c_str()));  // 18 bytes: the options only
    EXPECT_EQ(fresh.TextLanguage(), Language::English);
}

}  // namespace
}  // namespace dh
