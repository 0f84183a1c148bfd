// The player tool `deckhaven-archive`, run as a program on small made-up executables.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/file_bytes.h"
#include "tools/archive/archive_format.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

void WriteFile(const fs::path& p, const Bytes& b) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

using dh::test::FileBytes;

// Runs the built tool through the shell with all output discarded. It gives the tool's exit
// status, or -1 when the tool did not exit normally, so tests compare exit codes only.
int RunTool(const std::string& args) {
    const std::string command =
        std::string(DECKHAVEN_ARCHIVE_TOOL) + " " + args + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ArchiveTool : public ::testing::Test {
  protected:
    // Each test gets a fresh directory named after the test, emptied first so that files left by
    // an earlier run cannot satisfy a check.
    void SetUp() override {
        dir = fs::path(DECKHAVEN_TEST_TMP) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Builds a made-up executable, a fixed program image with the archive appended, and writes it
    // as game in the test directory.
    fs::path MakeExe(const std::vector<dh::archive::FileData>& files) {
        Bytes exe = B("PROGRAM-IMAGE");
        const auto archive = dh::archive::ArchiveWrite(files);
        exe.insert(exe.end(), archive->begin(), archive->end());
        WriteFile(dir / "game", exe);
        return dir / "game";
    }
    fs::path dir;
};

TEST_F(ArchiveTool, ExtractWritesFilesAndRefusesEscapingNames) {
    const auto exe = MakeExe({{"CARDS\\KA.BMP", B("ace")},
                              {"..\\outside.txt", B("bad")},
                              {"/tmp/absolute.txt", B("bad")},
                              {"Back.bmp", B("table")}});
    // The escaping entries make the run fail as a whole, yet the safe entries are still written
    // under out, with the backslash in CARDS\KA.BMP becoming a directory.
    EXPECT_NE(RunTool("extract " + exe.string() + " " + (dir / "out").string()), 0);
    EXPECT_EQ(FileBytes(dir / "out" / "CARDS" / "KA.BMP"), B("ace"));
    EXPECT_EQ(FileBytes(dir / "out" / "Back.bmp"), B("table"));
    // The escaping file lands neither beside out nor inside it, so an escaping name is not written
    // anywhere under the test directory.
    EXPECT_FALSE(fs::exists(dir / "outside.txt"));
    EXPECT_FALSE(fs::exists(dir / "out" / "outside.txt"));
}

TEST_F(ArchiveTool, ReplaceKeepsTheProgramAndSwapsOneFile) {
    const auto exe = MakeExe({{"Back.bmp", B("old table")}, {"CARDS\\Back.BMP", B("back")}});
    WriteFile(dir / "new.bmp", B("new table!"));
    // The name back.BMP replaces Back.bmp and not CARDS\Back.BMP: the name is matched against
    // whole entry names with case ignored, as the checks below show.
    ASSERT_EQ(RunTool("replace " + exe.string() + " " + (dir / "game2").string() +
                      " back.BMP=" + (dir / "new.bmp").string()),
              0);
    const Bytes out = FileBytes(dir / "game2");
    const auto parsed = dh::archive::ArchiveParse(out);
    ASSERT_TRUE(parsed);
    // The program bytes in front of the archive, up to parsed->start, come through unchanged.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(parsed->start)),
              B("PROGRAM-IMAGE"));
    ASSERT_EQ(parsed->entries.size(), 2u);
    const auto first = dh::archive::ArchiveEntryBytes(out, *parsed, parsed->entries[0]);
    const auto second = dh::archive::ArchiveEntryBytes(out, *parsed, parsed->entries[1]);
    EXPECT_EQ(Bytes(first.begin(), first.end()), B("new table!"));
    EXPECT_EQ(Bytes(second.begin(), second.end()), B("back"));
    // An unknown name changes nothing.
    EXPECT_NE(RunTool("replace " + exe.string() + " " + (dir / "game3").string() +
                      " Nope.bmp=" + (dir / "new.bmp").string()),
              0);
    // When no entry matches, the failing run writes no output file at all.
    EXPECT_FALSE(fs::exists(dir / "game3"));
}

TEST_F(ArchiveTool, AttachTwiceLeavesOneArchive) {
    WriteFile(dir / "prog", B("PROGRAM"));
    const auto archive =
        dh::archive::ArchiveWrite(std::vector<dh::archive::FileData>{{"a", B("1")}});
    WriteFile(dir / "a.vqm", *archive);
    // The second attach gives the same bytes as the first, because an archive already behind the
    // program is replaced rather than followed by another one.
    ASSERT_EQ(RunTool("attach " + (dir / "prog").string() + " " + (dir / "a.vqm").string()), 0);
    ASSERT_EQ(RunTool("attach " + (dir / "prog").string() + " " + (dir / "a.vqm").string()), 0);
    Bytes expected = B("PROGRAM");
    expected.insert(expected.end(), archive->begin(), archive->end());
    EXPECT_EQ(FileBytes(dir / "prog"), expected);
    // A file that is not an archive is not attached.
    WriteFile(dir / "junk", B("not an archive"));
    // The refused attach leaves the program's bytes exactly as they were after the two good
    // attaches.
    EXPECT_NE(RunTool("attach " + (dir / "prog").string() + " " + (dir / "junk").string()), 0);
    EXPECT_EQ(FileBytes(dir / "prog"), expected);
}

TEST_F(ArchiveTool, ListFailsOnAFileWithoutArchive) {
    WriteFile(dir / "plain", B("just a program"));
    // A file with no archive behind it makes list fail, while the made-up executable below lists
    // successfully.
    EXPECT_NE(RunTool("list " + (dir / "plain").string()), 0);
    const auto exe = MakeExe({{"x", B("1")}});
    EXPECT_EQ(RunTool("list " + exe.string()), 0);
}

}  // namespace
