// The file layer on the disk: name mapping, create/open modes, positions and whole-file loads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

using testing::ReadAll;

class FileTest : public testing::ScratchFolder {};

TEST_F(FileTest, ProgramNamesFindFilesInAnyCaseBehindBackslashes) {
    WriteText("cards/Deckhaven.SHC", "set");
    WriteText("System/Fonts/Small.FNT", "font");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"CARDS\\deckhaven.shc", "set"},
        {"cards/Deckhaven.SHC", "set"},
        {"system\\FONTS\\small.fnt", "font"},
        {"./System\\Fonts\\Small.FNT", "font"},
        {"cards\\missing.shc", nullptr},
        {"nofolder\\Deckhaven.SHC", nullptr},
        {"cards", nullptr},  // a folder is no file
    };
    for (const Case& c : cases) {
        OpenFile file(FileOpenRead(c.name));
        if (c.expected == nullptr) {
            EXPECT_FALSE(file) << c.name;
        } else {
            ASSERT_TRUE(file) << c.name;
            EXPECT_LT(file.Handle(), kVirtualHandleFirst);
            EXPECT_EQ(ReadAll(file.Handle()), c.expected) << c.name;
        }
    }
}

TEST_F(FileTest, AbsolutePathsAreUsedAsGiven) {
    WriteText("abs.txt", "absolute");
    const std::string path = (root_ / "abs.txt").string();
    OpenFile file(FileOpenRead(path.c_str()));
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(file.Handle()), "absolute");
}

TEST_F(FileTest, CreateMakesFoldersAndTruncatesOrKeeps) {
    {
        OpenFile file(FileCreate("Save\\Games\\one.cfg", 0));
        ASSERT_TRUE(file);
        const std::string text = "0123456789";
        EXPECT_EQ(
            FileWrite(file.Handle(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
            10u);
    }
    EXPECT_EQ(ReadText("Save/Games/one.cfg"), "0123456789");
    {
        // Bit 16 keeps the existing file; -1 writes at the current position.
        OpenFile file(FileCreate("SAVE\\games\\ONE.cfg", kFileCreateOpenExisting));
        ASSERT_TRUE(file);
        const uint8_t ab[] = {'A', 'B'};
        EXPECT_EQ(FileWriteAt(file.Handle(), 4, ab), 2u);
        EXPECT_EQ(FileWriteAt(file.Handle(), -1, ab), 2u);
        EXPECT_EQ(FileSize(file.Handle()), 10u);
    }
    EXPECT_EQ(ReadText("Save/Games/one.cfg"), "0123ABAB89");
    // The folders were found in their existing case, not created again in another.
    EXPECT_FALSE(std::filesystem::exists("SAVE"));
    {
        OpenFile file(FileCreate("save\\games\\one.cfg", 0));
        ASSERT_TRUE(file);
        EXPECT_EQ(FileSize(file.Handle()), 0u);
    }
    EXPECT_EQ(ReadText("Save/Games/one.cfg"), "");
}

// A file that can be written but whose name cannot be unlinked: the new bytes must replace the old
// ones whole. Root may unlink in a read-only folder, so the case that works for every user is a
// name on /proc: /proc/self/fd/N leads to the file behind descriptor N, and /proc refuses the
// unlink whoever asks. The read-only folder is the everyday case; it only refuses other users.
TEST_F(FileTest, CreateEmptiesAFileItCannotDelete) {
    WriteText("proc.cfg", "OLDCONTENTLONG");
    WriteText("locked/folder.cfg", "OLDCONTENTLONG");
    const int held = open("proc.cfg", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"/proc/self/fd/" + std::to_string(held), "proc.cfg"}};
    ASSERT_EQ(chmod("locked", 0555), 0);
    if (geteuid() != 0) cases.emplace_back("locked\\folder.cfg", "locked/folder.cfg");
    for (const auto& [name, disk] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NE(unlink(name.c_str()), 0);  // the deletion really is refused
        {
            OpenFile file(FileCreate(name.c_str(), 0));
            ASSERT_TRUE(file);
            const uint8_t text[] = {'N', 'E', 'W'};
            EXPECT_EQ(FileWrite(file.Handle(), text), 3u);
        }
        EXPECT_EQ(ReadText(disk), "NEW");
    }
    close(held);
    chmod("locked", 0755);
}

// A FIFO or a device named like a picture is refused at once instead of blocking the open (a FIFO
// without a writer) or the first read.
TEST_F(FileTest, OpenRefusesFifosAndDevicesWithoutWaiting) {
    std::filesystem::create_directories("cards");
    ASSERT_EQ(mkfifo("cards/Pipe.bmp", 0644), 0);
    for (const char* name : {"CARDS\\pipe.bmp", "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(name);
        auto opening = std::async(std::launch::async, [name] { return FileOpenRead(name); });
        const bool answered =
            opening.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!answered) {
            // Release the blocked open by becoming its writer, so the test can end.
            const int writer = open("cards/Pipe.bmp", O_WRONLY | O_CLOEXEC);
            if (writer >= 0) close(writer);
        }
        EXPECT_TRUE(answered);
        const FileHandle handle = opening.get();
        EXPECT_EQ(handle, kNoFile);
        FileClose(handle);
    }
    // Opening an existing FIFO for writing is refused as well; a fresh create replaces it.
    EXPECT_EQ(FileCreate("cards\\pipe.bmp", kFileCreateOpenExisting), kNoFile);
    OpenFile created(FileCreate("cards\\pipe.bmp", 0));
    EXPECT_TRUE(created);
    EXPECT_TRUE(std::filesystem::is_regular_file("cards/Pipe.bmp"));
}

// A path typed for another platform's drive must not turn into a folder named "C:" here.
TEST_F(FileTest, NamesWithADrivePrefixAreRefused) {
    for (const char* name : {"C:\\Spiele\\x.txt", "c:\\Spiele\\x.txt", "C:x.txt"}) {
        SCOPED_TRACE(name);
        FolderPathCreate(name);
        EXPECT_EQ(FileCreate(name, 0), kNoFile);
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
    // A colon later in a name is an ordinary character.
    FolderPathCreate("Spiele:1\\x.txt");
    EXPECT_TRUE(std::filesystem::is_directory("Spiele:1"));
}

TEST_F(FileTest, FolderPathCreateStopsBeforeTheLastComponent) {
    FolderPathCreate("a\\b\\c\\file.txt");
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    EXPECT_FALSE(std::filesystem::exists("a/b/c/file.txt"));
    FolderPathCreate("x\\y");
    EXPECT_TRUE(std::filesystem::is_directory("x"));
    EXPECT_FALSE(std::filesystem::exists("x/y"));
}

TEST_F(FileTest, PositionsSizesAndReadsAt) {
    WriteText("data.bin", "abcdefghij");
    OpenFile file(FileOpenRead("data.bin"));
    ASSERT_TRUE(file);
    uint8_t buffer[4];
    EXPECT_EQ(FileReadAt(file.Handle(), 8, buffer), 2u);
    EXPECT_EQ(buffer[0], 'i');
    EXPECT_EQ(FileRead(file.Handle(), buffer), 0u);
    EXPECT_EQ(FileSeek(file.Handle(), -3, kSeekFromEnd), 7u);
    EXPECT_EQ(FileSeek(file.Handle(), 1, kSeekFromCurrent), 8u);
    EXPECT_EQ(FileSeek(file.Handle(), 1, 7), 0u);
    EXPECT_EQ(FileSize(file.Handle()), 10u);
    // A read-only handle transfers nothing when written.
    EXPECT_EQ(FileWrite(file.Handle(), buffer), 0u);
}

TEST_F(FileTest, ReadExactlyFailsShortAndBeyondThirtyTwoBits) {
    WriteText("data.bin", "abcdefghij");
    OpenFile file(FileOpenRead("data.bin"));
    ASSERT_TRUE(file);
    uint8_t two[2] = {};
    EXPECT_TRUE(FileReadExactly(file.Handle(), 8, two));
    EXPECT_EQ(two[0], 'i');
    EXPECT_EQ(two[1], 'j');
    uint8_t four[4] = {};
    EXPECT_FALSE(FileReadExactly(file.Handle(), 8, four));  // two bytes are left
    // Cut to 32 bits this position would read at 2.
    EXPECT_FALSE(FileReadExactly(file.Handle(), (uint64_t{1} << 32) + 2, two));
}

TEST_F(FileTest, UnknownHandlesTransferNothing) {
    uint8_t buffer[4];
    for (FileHandle handle :
         {kNoFile, FileHandle{999}, kVirtualHandleFirst, FileHandle{0xFFFFFFFF}}) {
        EXPECT_EQ(FileRead(handle, buffer), 0u);
        EXPECT_EQ(FileWrite(handle, buffer), 0u);
        EXPECT_EQ(FileSize(handle), 0u);
        FileClose(handle);
    }
}

TEST_F(FileTest, LoadDeleteAndMissingFiles) {
    WriteText("Whole.txt", "everything");
    MemBlock block = FileLoad("whole.TXT");
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.Data()), block.Size()), "everything");
    EXPECT_FALSE(FileLoad("absent.txt"));
    MemFailNextAllocations(1);
    EXPECT_FALSE(FileLoad("whole.txt"));
    FileDelete("WHOLE.txt");
    EXPECT_FALSE(std::filesystem::exists("Whole.txt"));
    FileDelete("whole.txt");  // a missing file is no error
}

TEST_F(FileTest, RenameReplacesInOneStepOrChangesNothing) {
    WriteText("Fresh.tmp", "new");
    WriteText("Kept.CFG", "old");
    // Both names are mapped: the replaced file keeps the name it had on disk.
    ASSERT_TRUE(FileRename("fresh.TMP", "kept.cfg"));
    EXPECT_EQ(ReadText("Kept.CFG"), "new");
    EXPECT_FALSE(std::filesystem::exists("Fresh.tmp"));
    EXPECT_FALSE(std::filesystem::exists("kept.cfg"));

    EXPECT_FALSE(FileRename("absent", "Kept.CFG"));
    EXPECT_EQ(ReadText("Kept.CFG"), "new");

    // A folder in the way is not replaced by a file, whoever runs the test.
    WriteText("Blocked/inside.txt", "x");
    EXPECT_FALSE(FileRename("Kept.CFG", "Blocked"));
    EXPECT_EQ(ReadText("Kept.CFG"), "new");
    EXPECT_EQ(ReadText("Blocked/inside.txt"), "x");

    EXPECT_FALSE(FileRename("C:\\Kept.CFG", "Moved"));
    EXPECT_FALSE(FileRename("Kept.CFG", "C:\\Moved"));
    EXPECT_EQ(ReadText("Kept.CFG"), "new");
}

TEST_F(FileTest, FlushNeedsAnOpenDiskFile) {
    OpenFile file(FileCreate("flushed.bin", 0));
    ASSERT_TRUE(file);
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_EQ(FileWrite(file.Handle(), bytes), 3u);
    EXPECT_TRUE(FileFlush(file.Handle()));
    EXPECT_FALSE(FileFlush(kNoFile));
    EXPECT_FALSE(FileFlush(FileHandle{999}));

    WriteBytes("container.bin", {9, 8, 7, 6});
    OpenFile container(FileOpenRead("container.bin"));
    ASSERT_TRUE(container);
    const auto entry = VirtualFileAdd(container.Handle(), 1, 2, "inner.bin");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(FileFlush(*entry));
    VirtualFileRemove(*entry);
}

TEST_F(FileTest, HandlesAreReusedAfterClose) {
    WriteText("f", "x");
    const FileHandle first = FileOpenRead("f");
    FileClose(first);
    const FileHandle second = FileOpenRead("f");
    EXPECT_EQ(first, second);
    FileClose(second);
}

}  // namespace
}  // namespace dh
