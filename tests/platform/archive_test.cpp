// The attached archive and the virtual file table in front of the disk.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

using testing::ArchiveBytes;
using testing::ArchiveFile;
using testing::ProgramWithArchive;
using testing::ReadAll;

// Fixture for the archive tests: each test that needs entries calls MountSample first, and Open
// reads a whole file by name, going through the virtual table before the disk.
class ArchiveTest : public testing::ScratchFolder {
  protected:
    // Mounts four entries, so VirtualFileCount is 4 right after this. Tests that add or remove
    // entries compare against that count.
    void MountSample() {
        // Shadowed.txt is also written to disk by some tests, to show that the archive entry wins.
        // The 100-byte entry leaves room for reads at and past the end.
        WriteBytes("program", ProgramWithArchive({
                                  {"Back.bmp", "archive back"},
                                  {"Cards\\BACK.BMP", "cards back"},
                                  {"System\\vQ_GFX.IDX", std::string(100, 'x')},
                                  {"Shadowed.txt", "from archive"},
                              }));
        ASSERT_TRUE(ArchiveMountFile("program"));
    }
    // Returns the marker "<missing>" when the open fails. The marker differs from every sample
    // entry's text, so a failed open never compares equal to real content.
    static std::string Open(const char* name) {
        OpenFile file(FileOpenRead(name));
        return file ? ReadAll(file.Handle()) : std::string("<missing>");
    }
};

TEST_F(ArchiveTest, MountedFilesOpenByNameAndReadWhole) {
    MountSample();
    EXPECT_EQ(VirtualFileCount(), 4u);
    EXPECT_EQ(Open("Back.bmp"), "archive back");
    EXPECT_EQ(Open("Cards\\BACK.BMP"), "cards back");
    EXPECT_EQ(Open("System\\vQ_GFX.IDX"), std::string(100, 'x'));
    EXPECT_EQ(Open("Nothing.bmp"), "<missing>");
    // Reads in small pieces cross no boundary into the neighbouring file's data.
    OpenFile file(FileOpenRead("Cards\\BACK.BMP"));
    // "cards back" is 10 bytes. Read in pieces of 3 it comes as 3, 3, 3 and then 1, and that last
    // short read must stop at the entry's end.
    EXPECT_EQ(ReadAll(file.Handle(), 3), "cards back");
    EXPECT_EQ(FileSize(file.Handle()), 10u);
}

TEST_F(ArchiveTest, NamesMatchAsTheTableSays) {
    MountSample();
    // Both disk files are written after the mount, so each case shows which layer the name
    // reached.
    WriteText("Shadowed.txt", "from disk");
    WriteText("Cards/BACK.BMP", "disk cards back");
    struct Case {
        const char* requested;
        const char* expected;
    } cases[] = {
        {"Shadowed.txt", "from archive"},  // the archive comes before the disk
        {"bACK.BMP", "archive back"},      // ASCII case folded
        {"Back", "archive back"},          // a beginning of the entry's name is enough
        {"cards\\back.bmp", "cards back"},
        {"Cards/BACK.BMP", "disk cards back"},  // "/" is not "\": goes to the disk
        {"", "from archive"},                   // the empty name matches the newest entry
        {"Back.bmpX", "<missing>"},             // longer than the entry's name
    };
    // Each request goes through the same Open, so only the name decides between archive, disk and
    // missing.
    for (const Case& c : cases)
        EXPECT_EQ(Open(c.requested), c.expected) << c.requested;
}

TEST_F(ArchiveTest, AddedEntryShadowsUntilRemoved) {
    MountSample();
    // Container bytes "headNEW!tail": offset 4 and size 4 select "NEW!", with bytes on both sides
    // that must not leak in.
    WriteBytes("cardset.dat", {'h', 'e', 'a', 'd', 'N', 'E', 'W', '!', 't', 'a', 'i', 'l'});
    OpenFile container(FileOpenRead("cardset.dat"));
    // Static, so the name outlives the entry, since the table keeps a pointer to the name.
    static const char kName[] = "Back.bmp";
    const auto added = VirtualFileAdd(container.Handle(), 4, 4, kName);
    ASSERT_TRUE(added);
    // The four mounted entries hold the numbers below this one, so the smallest free number is
    // kVirtualHandleFirst + 4.
    EXPECT_EQ(*added, kVirtualHandleFirst + 4);  // the smallest free number
    EXPECT_EQ(Open("back.bmp"), "NEW!");
    EXPECT_TRUE(VirtualFileRemove(*added));
    EXPECT_EQ(Open("back.bmp"), "archive back");
    // The number is already free, so a second removal is refused.
    EXPECT_FALSE(VirtualFileRemove(*added));
    EXPECT_EQ(VirtualFileCount(), 4u);
}

TEST_F(ArchiveTest, FreedHandleNumberIsReused) {
    MountSample();
    OpenFile first(FileOpenRead("Back.bmp"));
    // Release takes the handle out of the OpenFile so that it can be removed by number.
    const FileHandle freed = first.Release();
    ASSERT_TRUE(VirtualFileRemove(freed));
    static const char kName[] = "Again";
    // Container handle 1 with offset 0 and size 0: only the handle number it gets back matters
    // here.
    const auto again = VirtualFileAdd(1, 0, 0, kName);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, freed);
}

TEST_F(ArchiveTest, TwoOpensShareOneHandleAndPosition) {
    MountSample();
    const FileHandle a = FileOpenRead("Back.bmp");
    uint8_t bytes[7] = {};
    EXPECT_EQ(FileRead(a, bytes), 7u);
    const FileHandle b = FileOpenRead("back.bmp");
    EXPECT_EQ(a, b);
    // Virtual entries get numbers from kVirtualHandleFirst up, apart from disk handles.
    EXPECT_GE(a, kVirtualHandleFirst);
    EXPECT_EQ(FileRead(a, bytes), 7u);  // the second open put the position back to 0
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 7), "archive");
    FileClose(a);
    // Closing leaves the entry in place: it opens again.
    EXPECT_EQ(Open("Back.bmp"), "archive back");
}

// The entry is 100 bytes. FileReadAt at 90 gets only the last 10 of the 100 asked for.
TEST_F(ArchiveTest, ReadsAtTheEndAndBeyond) {
    MountSample();
    OpenFile file(FileOpenRead("System\\vQ_GFX.IDX"));
    uint8_t buffer[100];
    EXPECT_EQ(FileReadAt(file.Handle(), 90, buffer), 10u);
    // This returns 0 rather than 100, which shows that FileReadAt moved the position to 100, the
    // end.
    EXPECT_EQ(FileRead(file.Handle(), buffer), 0u);
    // Seeking past the end is allowed and reported as is. The read that follows finds nothing.
    EXPECT_EQ(FileSeek(file.Handle(), 500, kSeekFromStart), 500u);
    EXPECT_EQ(FileRead(file.Handle(), buffer), 0u);
    // From the end: 100 - 10 = 90. From the current position: 90 + 5 = 95, leaving 5 bytes to
    // read.
    EXPECT_EQ(FileSeek(file.Handle(), -10, kSeekFromEnd), 90u);
    EXPECT_EQ(FileSeek(file.Handle(), 5, kSeekFromCurrent), 95u);
    EXPECT_EQ(FileRead(file.Handle(), buffer), 5u);
}

TEST_F(ArchiveTest, UnknownSeekMethodChangesNothing) {
    MountSample();
    OpenFile file(FileOpenRead("Back.bmp"));
    EXPECT_EQ(FileSeek(file.Handle(), 8, kSeekFromStart), 8u);
    // Method 3 is none of the known ones: the call returns 0 and the position stays at 8. The read
    // then gives bytes 8 to 11 of "archive back", which are "back".
    EXPECT_EQ(FileSeek(file.Handle(), 2, 3), 0u);
    uint8_t buffer[16];
    const uint32_t got = FileRead(file.Handle(), buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "back");
}

TEST_F(ArchiveTest, CreateOnAVirtualNameDeletesTheDiskFileAndWritesNothing) {
    MountSample();
    WriteText("Shadowed.txt", "disk copy");
    // Creating under a virtual name hands back the entry's handle, not a new disk file.
    const FileHandle handle = FileCreate("Shadowed.txt", 0);
    EXPECT_GE(handle, kVirtualHandleFirst);
    const uint8_t bytes[] = {1, 2, 3};
    // Both write forms report 0 bytes, so the archive data cannot be changed through the handle.
    EXPECT_EQ(FileWrite(handle, bytes), 0u);
    EXPECT_EQ(FileWriteAt(handle, 0, bytes), 0u);
    FileClose(handle);
    EXPECT_FALSE(std::filesystem::exists("Shadowed.txt"));
    EXPECT_EQ(Open("Shadowed.txt"), "from archive");
}

TEST_F(ArchiveTest, MissingOrEmptyArchiveLeavesTheTableEmpty) {
    // A 5000-byte file with no archive appended is refused, as is a file that does not exist.
    WriteText("plain", std::string(5000, 'p'));
    EXPECT_FALSE(ArchiveMountFile("plain"));
    EXPECT_FALSE(ArchiveMountFile("no-such-file"));
    WriteBytes("empty", ProgramWithArchive({}));
    EXPECT_TRUE(ArchiveMountFile("empty"));
    EXPECT_EQ(VirtualFileCount(), 0u);
}

// Damaged archives: each is refused as a whole, the table stays empty and no read leaves the
// file (AddressSanitizer watches the directory block).
TEST_F(ArchiveTest, DamagedArchivesAreRefused) {
    // Layout used by the damage cases below. The archive begins at offset 1000 of the program. A
    // 15-byte header follows, then the 6 data bytes "1111" and "22", then the directory. The
    // header's words at +7 and +11 hold the directory's offset and size, as the walk test reads
    // them.
    const std::vector<ArchiveFile> files = {{"One.bmp", "1111"}, {"Two.bmp", "22"}};
    const auto good = ProgramWithArchive(files);
    const size_t start = 1000;
    const size_t directory = start + 15 + 6;
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"foreign trailer", [](Bytes& b) { b[b.size() - 8] = 'X'; }},
        {"foreign header", [&](Bytes& b) { b[start] = 'X'; }},
        {"distance past the file start", [](Bytes& b) { WriteU32Le(b, b.size() - 4, 0x7FFFFFFF); }},
        {"distance inside the trailer", [](Bytes& b) { WriteU32Le(b, b.size() - 4, 4); }},
        {"directory past the trailer", [&](Bytes& b) { WriteU32Le(b, start + 11, 1000); }},
        {"directory offset inside the header", [&](Bytes& b) { WriteU32Le(b, start + 7, 3); }},
        {"truncated directory", [&](Bytes& b) { WriteU32Le(b, start + 11, 30); }},
        {"entry length zero", [&](Bytes& b) { WriteU32Le(b, directory, 0); }},
        {"entry length below the fixed part", [&](Bytes& b) { WriteU32Le(b, directory, 21); }},
        {"entry running past the directory", [&](Bytes& b) { WriteU32Le(b, directory + 29, 200); }},
        {"name without terminator", [&](Bytes& b) { b[directory + 28] = 'x'; }},
        {"data past the end", [&](Bytes& b) { WriteU32Le(b, directory + 8, 100000); }},
        {"offset inside the header", [&](Bytes& b) { WriteU32Le(b, directory + 4, 2); }},
        {"offset plus size wrapping",
         [&](Bytes& b) {
             // In 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks in range. The mount must
             // still refuse this entry.
             WriteU32Le(b, directory + 4, 0xFFFFFFF0);
             WriteU32Le(b, directory + 8, 0x20);
         }},
    };
    // Each case damages its own fresh copy of good, so only one damage is tested at a time.
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        WriteBytes("damaged", bytes);
        EXPECT_FALSE(ArchiveMountFile("damaged")) << c.what;
        EXPECT_EQ(VirtualFileCount(), 0u) << c.what;
    }
    // The undamaged bytes mount with both entries, so each refusal above came from its damage
    // alone.
    WriteBytes("good", good);
    EXPECT_TRUE(ArchiveMountFile("good"));
    EXPECT_EQ(VirtualFileCount(), 2u);
}

TEST(ArchiveWalk, HandsOutEntriesInDirectoryOrderWithAbsoluteOffsets) {
    const auto archive = ArchiveBytes({{"A", "aa"}, {"Bee\\C.txt", "ccc"}});
    const uint32_t directoryOffset = ReadU32Le(archive, 7);
    const uint32_t directorySize = ReadU32Le(archive, 11);
    std::vector<std::pair<uint64_t, std::string>> seen;
    // The directory is passed on its own, with base 500 and an end that stops before the 8-byte
    // trailer. Each data offset is 500 plus 15 header bytes plus the earlier data: "A" starts at
    // 515 and, after its 2 bytes, "Bee\C.txt" at 517.
    EXPECT_TRUE(ArchiveDirectoryWalk(std::span(archive).subspan(directoryOffset, directorySize),
                                     500, 500 + archive.size() - 8, [&](const ArchiveEntry& entry) {
                                         seen.emplace_back(entry.offset, entry.name);
                                         // Entry sizes are 2 and then 3, which equals the count
                                         // seen so far plus one.
                                         EXPECT_EQ(entry.size, seen.size() + 1);
                                     }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(uint64_t{515}, std::string("A")));
    EXPECT_EQ(seen[1], std::make_pair(uint64_t{517}, std::string("Bee\\C.txt")));
}

TEST(ArchiveWalk, RunningProgramHasNoArchiveOrAValidOne) {
    // The test program carries no archive: the mount reports failure and adds nothing.
    EXPECT_FALSE(ArchiveMount());
    EXPECT_EQ(VirtualFileCount(), 0u);
}

}  // namespace
}  // namespace dh
