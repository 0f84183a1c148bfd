// The uninstaller's reading of its record and what it removes: only the installation and the
// installer's own menu entries, whatever the record says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/file_fixture.h"
#include "tests/platform/install_fixture.h"
#include "utils/uninstall.h"

namespace dh {
namespace {

// Builds record bytes the way the reader expects them: a length byte that counts the text plus its
// closing NUL, then the text, then the NUL. For example, {"a", ""} gives {2, 'a', 0, 1, 0}.
std::vector<uint8_t> Records(const std::vector<std::string>& texts) {
    std::vector<uint8_t> bytes;
    for (const std::string& text : texts) {
        bytes.push_back(static_cast<uint8_t>(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    return bytes;
}

TEST(UninstallRecordsTest, ReaderStopsAtTheFirstBrokenRecord) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<std::string> texts;
        bool whole;
        // The offset of the first byte of the record where reading stopped. It is checked only
        // when the list is not whole, and the texts read before that record are still returned.
        size_t damageOffset;
    } cases[] = {
        {{}, {}, true, 0},
        {{1, 0}, {""}, true, 0},
        {{2, 'a', 0, 1, 0}, {"a", ""}, true, 0},
        {{0}, {}, false, 0},                     // a length of 0 has no room for the NUL
        {{2, 'a', 0, 3, 'b'}, {"a"}, false, 3},  // cut short
        {{3, 'a', 'b'}, {}, false, 0},           // cut short before the NUL
        {{2, 'a', 'b', 1, 0}, {}, false, 0},     // no NUL where the length says
        {{3, 'a', 0, 0, 1, 0}, {}, false, 0},    // a NUL inside the text
        {{1, 0, 255}, {""}, false, 2},           // a length past the end
    };
    for (const Case& c : cases) {
        const auto list = UninstallRecordsRead(c.bytes);
        EXPECT_EQ(list.texts, c.texts);
        EXPECT_EQ(list.whole, c.whole);
        if (!c.whole) {
            EXPECT_EQ(list.damageOffset, c.damageOffset);
        }
    }
}

TEST(UninstallRecordsTest, JudgeAcceptsOnlyPlainInsideNamesAndTheInstallersEntries) {
    // The first list holds the installer's entry files and the second its entry folders, each
    // folder written with its trailing "/". Only these exact texts, and folders on the way to
    // them, pass as absolute records.
    const UninstallOutsidePaths outside{{"/h/Desktop/Deckhaven.desktop"}, {"/h/apps/Deckhaven/"}};
    using K = UninstallRecordKind;
    struct Case {
        std::string text;
        K kind;
        std::vector<std::string> components;
    } cases[] = {
        {"", K::InsideFolder, {}},
        {"CARDS/", K::InsideFolder, {"CARDS"}},
        {"CARDS/Deckhaven.shc", K::InsideFile, {"CARDS", "Deckhaven.shc"}},
        {"deckhaven", K::InsideFile, {"deckhaven"}},
        {"name with ..dots..", K::InsideFile, {"name with ..dots.."}},
        {"/h/Desktop/Deckhaven.desktop", K::OutsideFile, {}},
        {"/h/apps/Deckhaven/", K::OutsideFolder, {}},
        {"..", K::Refused, {}},
        {"../x", K::Refused, {}},
        {"CARDS/../../x", K::Refused, {}},
        {"a/..", K::Refused, {}},
        {"./x", K::Refused, {}},
        {"a//b", K::Refused, {}},
        {"a//", K::Refused, {}},
        {"/", K::Refused, {}},
        {"/h/Desktop/Other.desktop", K::Refused, {}},
        {"/h/Desktop/Deckhaven.desktop/", K::Refused, {}},
        {"/h/apps/Deckhaven", K::Refused, {}},  // the folder only with its "/"
        {"/h/apps/Deckhaven/../../etc/", K::Refused, {}},
        {"/etc/passwd", K::Refused, {}},
        {"x\ny", K::Refused, {}},
        // Folders the installer may have had to make on the way to its entries.
        {"/h/Desktop/", K::OutsideFolder, {}},
        {"/h/apps/", K::OutsideFolder, {}},
        {"/h/", K::OutsideFolder, {}},
        {"/h/Desk/", K::Refused, {}},
        {"/h/Desktop", K::Refused, {}},
        {"/h/./", K::Refused, {}},
        {"/h//", K::Refused, {}},
        {"/h/games/", K::Refused, {}},  // above no installation given here
    };
    // The rules the cases pin down: a relative text names something inside, with "" as the
    // installation itself and a trailing "/" marking a folder. Any empty, "." or ".." component or
    // a newline is refused, and components come back only for inside records.
    for (const Case& c : cases) {
        const auto record = UninstallRecordJudge(c.text, outside);
        EXPECT_EQ(record.kind, c.kind) << c.text;
        EXPECT_EQ(record.components, c.components) << c.text;
    }
    // Above the installation folder: only folders on its own way.
    const std::string installation = "/h/games/Deckhaven/";
    for (const auto& [text, kind] : std::vector<std::pair<std::string, K>>{
             {"/h/games/", K::OutsideFolder},
             {"/h/", K::OutsideFolder},
             {"/h/games/Deckhaven/", K::Refused},  // the installation is "" in its own record
             {"/h/games/Deckhaven/CARDS/", K::Refused},
             {"/h/gam/", K::Refused},
             {"/h/games/../", K::Refused},
         }) {
        // With the installation given as the third argument, the folders above it count as outside
        // folders too. The installation and anything in it may only be named relatively, so
        // absolute texts for them are refused.
        EXPECT_EQ(UninstallRecordJudge(text, outside, installation).kind, kind) << text;
    }
}

class UninstallTest : public testing::ScratchFolder {
  protected:
    // install_ ends in "/" so that record texts can be appended directly. The two files under
    // outside_ sit beside the installation and every test checks they survive.
    void SetUp() override {
        ScratchFolder::SetUp();
        install_ = (root_ / "Deckhaven/").string();
        outside_ = (root_ / "outside").string();
        std::filesystem::create_directories(install_);
        WriteText(outside_ + "/precious.txt", "keep");
        WriteText(outside_ + "/sub/deep.txt", "keep");
    }
    // The same bytes are written as uninstall.dat and handed to UninstallRun, so the run sees its
    // own record on disk and can remove or keep it.
    UninstallReport Run(const std::vector<std::string>& texts,
                        const UninstallOutsidePaths& paths = {}) {
        const auto bytes = Records(texts);
        WriteBytes(install_ + "uninstall.dat", bytes);
        return UninstallRun(install_, "uninstall.dat", bytes, paths);
    }
    // Read back by content as well as existence, so a file that was replaced or truncated through
    // a link also fails the check.
    void ExpectOutsideIntact() {
        EXPECT_EQ(ReadText(outside_ + "/precious.txt"), "keep");
        EXPECT_EQ(ReadText(outside_ + "/sub/deep.txt"), "keep");
    }

    std::string install_;
    std::string outside_;
};

TEST_F(UninstallTest, RemovesFilesThenFoldersNewestFirst) {
    WriteText(install_ + "deckhaven", "program");
    WriteText(install_ + "CARDS/a.shc", "a");
    WriteText(install_ + "Duzodazev.CFG", "settings");
    const std::string entry = (root_ / "desk/Deckhaven.desktop").string();
    const std::string menu = (root_ / "apps/Deckhaven/").string();
    WriteText(entry, "[Desktop Entry]\n");
    WriteText(menu + "Deckhaven.desktop", "[Desktop Entry]\n");
    // "" comes early in the record yet the installation still goes, because files are removed
    // first and folders afterwards, newest record first. "already-gone.txt" does not exist and
    // still leaves nothing in report.left.
    const auto report = Run({"deckhaven", "", "CARDS/a.shc", "CARDS/", "Duzodazev.CFG", entry,
                             menu + "Deckhaven.desktop", menu, "already-gone.txt"},
                            {{entry, menu + "Deckhaven.desktop"}, {menu}});
    EXPECT_TRUE(report.finished);
    EXPECT_TRUE(report.left.empty()) << report.left.front();
    EXPECT_FALSE(std::filesystem::exists(install_));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(std::filesystem::exists(menu));
    // Being a folder above an entry only lets a record name it; it does not add it, so an
    // unrecorded parent stays.
    EXPECT_TRUE(std::filesystem::exists(root_ / "apps"));  // never recorded, so never removed
    ExpectOutsideIntact();
}

// The folders the installer made above the installation and on the way to its entries go too,
// newest first, when they are empty; one that holds the player's files stays.
TEST_F(UninstallTest, FoldersMadeOnTheWayGoWhenEmpty) {
    const std::string above = (root_ / "games/").string();
    // install_ is moved below two folders the record names, so that Run passes the new
    // installation and "above" and "new/" are judged as folders on its way.
    install_ = above + "new/Deckhaven/";
    std::filesystem::create_directories(install_);
    WriteText(install_ + "deckhaven", "program");
    const std::string apps = (root_ / "data/apps/").string();
    const std::string menu = apps + "Deckhaven/";
    const std::string desk = (root_ / "desk/").string();
    WriteText(desk + "Deckhaven.desktop", "[Desktop Entry]\n");
    WriteText(menu + "Deckhaven.desktop", "[Desktop Entry]\n");
    WriteText(desk + "mine.txt", "the player's own");
    // The record lists folders in the order they were made, so data goes after apps and after the
    // menu folder, each only once it is empty.
    const auto report =
        Run({above, above + "new/", "deckhaven", "", desk, (root_ / "data/").string(), apps,
             desk + "Deckhaven.desktop", menu + "Deckhaven.desktop", menu},
            {{desk + "Deckhaven.desktop", menu + "Deckhaven.desktop"}, {menu}});
    EXPECT_FALSE(std::filesystem::exists(above));
    EXPECT_FALSE(std::filesystem::exists(root_ / "data"));
    EXPECT_EQ(ReadText(desk + "mine.txt"), "the player's own");
    EXPECT_FALSE(report.finished);
    ASSERT_EQ(report.left.size(), 1u);
    // The desk folder still holds mine.txt, so it is the only thing left and the run does not
    // finish.
    EXPECT_EQ(report.left[0], desk + ": not empty");
}

TEST_F(UninstallTest, FolderWithThePlayersOwnFilesStays) {
    WriteText(install_ + "deckhaven", "program");
    WriteText(install_ + "my-notes.txt", "mine");
    const auto report = Run({"deckhaven", ""});
    EXPECT_FALSE(report.finished);
    EXPECT_FALSE(std::filesystem::exists(install_ + "deckhaven"));
    EXPECT_EQ(ReadText(install_ + "my-notes.txt"), "mine");
    // The record goes even though the folder stays. Only a folder was left, and every file record
    // was dealt with.
    EXPECT_FALSE(std::filesystem::exists(install_ + "uninstall.dat"));
    ASSERT_EQ(report.left.size(), 1u);
    EXPECT_NE(report.left[0].find("not empty"), std::string::npos);
}

// A tampered record: ".." records, absolute paths elsewhere, and symbolic links planted in the
// installation that point out of it. Nothing outside goes, whatever the order.
TEST_F(UninstallTest, TamperedRecordRemovesNothingOutside) {
    // CARDS, linkdir and real/up are links leading out of the installation. Records that pass
    // through them must not reach outside_, whether they come before or after the records naming
    // the links.
    std::filesystem::create_directory_symlink(outside_, install_ + "CARDS");
    std::filesystem::create_directory_symlink(outside_ + "/sub", install_ + "linkdir");
    std::filesystem::create_symlink(outside_ + "/precious.txt", install_ + "link.txt");
    WriteText(install_ + "real/inner.txt", "x");
    std::filesystem::create_directory_symlink(outside_, install_ + "real/up");
    const std::string relativeUp = "../outside/precious.txt";
    const auto report = Run({
        relativeUp,
        "../outside/",
        "CARDS/../../outside/sub/deep.txt",
        outside_ + "/precious.txt",
        outside_ + "/sub/",
        "CARDS/precious.txt",
        "CARDS/sub/deep.txt",
        "CARDS/sub/",
        "real/up/precious.txt",
        "link.txt",
        "linkdir/",
        "linkdir/deep.txt",
        "CARDS/",
        "real/inner.txt",
        "real/",
        "",
    });
    EXPECT_FALSE(report.finished);
    ExpectOutsideIntact();
    EXPECT_TRUE(std::filesystem::exists(outside_ + "/sub"));
    // The planted link named by a file record is removed itself; a folder record that names a
    // link leaves it.
    EXPECT_FALSE(std::filesystem::is_symlink(install_ + "link.txt"));
    // A folder record does not remove a link, so linkdir stays. real/ then also stays because it
    // still holds real/up.
    EXPECT_TRUE(std::filesystem::is_symlink(install_ + "linkdir"));
    EXPECT_FALSE(std::filesystem::exists(install_ + "real/inner.txt"));
    // Not every file went, so the record stays for another run.
    EXPECT_TRUE(std::filesystem::exists(install_ + "uninstall.dat"));
}

TEST_F(UninstallTest, OutsideEntryThatIsNoRegularFileStays) {
    const std::string entry = (root_ / "desk/Deckhaven.desktop").string();
    std::filesystem::create_directories(root_ / "desk");
    // The path exactly matches a listed entry file, but it is a symbolic link and not a regular
    // file, so it is left in place and the run is reported unfinished.
    std::filesystem::create_symlink(outside_ + "/precious.txt", entry);
    const auto report = Run({entry}, {{entry}, {}});
    EXPECT_FALSE(report.finished);
    EXPECT_TRUE(std::filesystem::is_symlink(entry));
    ExpectOutsideIntact();
}

TEST_F(UninstallTest, DamagedRecordRemovesWhatCameBeforeTheDamageAndKeepsTheRecord) {
    WriteText(install_ + "a", "a");
    WriteText(install_ + "b", "b");
    auto bytes = Records({"a"});
    // A length of 9 runs past the end of the bytes, so reading stops at offset 3. Only "a" is
    // acted on, and the record is kept for another run.
    bytes.insert(bytes.end(), {9, 'b', 0});
    WriteBytes(install_ + "uninstall.dat", bytes);
    const auto report = UninstallRun(install_, "uninstall.dat", bytes, {});
    EXPECT_FALSE(report.finished);
    EXPECT_FALSE(std::filesystem::exists(install_ + "a"));
    EXPECT_TRUE(std::filesystem::exists(install_ + "b"));
    EXPECT_TRUE(std::filesystem::exists(install_ + "uninstall.dat"));
}

// The program itself: it finds its record beside itself, wherever it was started from, and its
// exit status tells whether it finished.
class UninstallProgramTest : public UninstallTest {
  protected:
    // The uninstaller copied into the installation and run there.
    int ProgramRun() {
        // The copy sits inside the installation under the name its own record lists, so a finished
        // run removes the uninstaller too.
        const std::string program = install_ + "deckhaven-uninstall";
        std::filesystem::copy_file(DECKHAVEN_UNINSTALLER, program);
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        return testing::ProgramRun(program);
    }
};

TEST_F(UninstallProgramTest, RemovesItsInstallationAndEndsWithZero) {
    WriteText(install_ + "deckhaven", "program");
    WriteBytes(install_ + "uninstall.dat", Records({"deckhaven", "deckhaven-uninstall", ""}));
    // The record names the program, the uninstaller and "", so exit status 0 here means every
    // record was handled and the whole folder went.
    EXPECT_EQ(ProgramRun(), 0);
    EXPECT_FALSE(std::filesystem::exists(install_));
}

TEST_F(UninstallProgramTest, TamperedRecordEndsNonZeroAndRemovesNothingOutside) {
    std::filesystem::create_directory_symlink(outside_, install_ + "CARDS");
    WriteBytes(install_ + "uninstall.dat",
               Records({"../outside/precious.txt", outside_ + "/sub/deep.txt", "CARDS/precious.txt",
                        "CARDS/sub/", ""}));
    // Status 1 reports an unfinished run. The links and outside paths must leave everything
    // outside, and the record also stays.
    EXPECT_EQ(ProgramRun(), 1);
    ExpectOutsideIntact();
    EXPECT_TRUE(std::filesystem::exists(install_ + "uninstall.dat"));
}

TEST_F(UninstallProgramTest, WithoutARecordNothingIsRemoved) {
    WriteText(install_ + "deckhaven", "program");
    // With no uninstall.dat beside the program there is nothing to judge, so it ends with 1 and
    // leaves the installation untouched.
    EXPECT_EQ(ProgramRun(), 1);
    EXPECT_TRUE(std::filesystem::exists(install_ + "deckhaven"));
}

}  // namespace
}  // namespace dh
