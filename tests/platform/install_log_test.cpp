// The install log's records, byte by byte, as the uninstaller reads them.
#include <gtest/gtest.h>

#include "platform/install_log.h"
#include "platform/strings.h"
#include "tests/platform/file_fixture.h"
#include "tests/platform/install_fixture.h"

namespace dh {
namespace {

using testing::InstallRecord;

class InstallLogTest : public testing::ScratchFolder {};

TEST_F(InstallLogTest, RecordsStripTheBaseFolderWithoutRegardToCase) {
    struct Case {
        const char* base;
        const char* path;
        const char* stored;
    } cases[] = {
        {"/home/p/Deckhaven/", "/home/p/Deckhaven/", ""},  // the folder itself: 01 00
        {"/home/p/Deckhaven/", "/home/p/Deckhaven/CARDS/Deckhaven.shc", "CARDS/Deckhaven.shc"},
        {"/home/p/Deckhaven/", "/home/p/Desktop/Deckhaven.desktop",
         "/home/p/Desktop/Deckhaven.desktop"},
        {"/home/p/deckhaven/", "/HOME/P/DECKHAVEN/CARDS/", "CARDS/"},
        {"/HOME/P/DECKHAVEN/", "/home/p/deckhaven/x", "x"},
        {"/home/p/Deckhaven/", "/home/p/Deckhave", "/home/p/Deckhave"},  // shorter than the base
        {"", "/anything", "/anything"},
        {"/ä/", "/ä/x", "x"},  // bytes above 127 compare as they stand
    };
    for (const Case& c : cases) {
        std::string upper = c.base;
        for (char& ch : upper)
            ch = AsciiUpper(ch);
        EXPECT_EQ(InstallLogRecord(upper, c.path), InstallRecord(c.stored))
            << c.base << " " << c.path;
    }
    EXPECT_EQ(InstallLogRecord("/B/", "/b/"), std::string("\x01\x00", 2));
}

TEST_F(InstallLogTest, FileHoldsTheRecordsInOrderAndNothingElse) {
    WriteText("log/uninstall.dat", "old contents that must go");
    auto log = InstallLog::Create("log/uninstall.dat", "/games/deckhaven/");
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->Add("/games/Deckhaven/deckhaven"));
    EXPECT_TRUE(log->Add("/games/Deckhaven/"));
    log->InstallLogAdd("/home/p/Desktop/Deckhaven.desktop");  // as FileCopy calls it
    EXPECT_TRUE(log->Close());
    EXPECT_EQ(ReadText("log/uninstall.dat"),
              InstallRecord("deckhaven") + InstallRecord("") +
                  InstallRecord("/home/p/Desktop/Deckhaven.desktop"));
}

// A rest of 255 bytes or more cannot be given in one length byte; it is left out and counted, and
// the records around it stay readable.
TEST_F(InstallLogTest, OverlongRestIsLeftOutAndTheChainStaysIntact) {
    const std::string base = "/g/";
    auto log = InstallLog::Create("uninstall.dat", base);
    ASSERT_TRUE(log);
    const std::string fits(254, 'a');
    const std::string tooLong(255, 'b');
    const std::string outsideTooLong = "/" + std::string(300, 'c');
    EXPECT_TRUE(log->Add("/g/first"));
    EXPECT_TRUE(log->Add(base + fits));
    EXPECT_FALSE(log->Add(base + tooLong));
    EXPECT_FALSE(log->Add(outsideTooLong));
    EXPECT_TRUE(log->Add("/g/last"));
    EXPECT_EQ(log->SkippedCount(), 2u);
    EXPECT_TRUE(log->Close());
    const std::string bytes = ReadText("uninstall.dat");
    EXPECT_EQ(bytes, InstallRecord("first") + InstallRecord(fits) + InstallRecord("last"));
    EXPECT_EQ(static_cast<uint8_t>(bytes[7]), 255u);  // the longest record's length byte
}

TEST_F(InstallLogTest, CreateFailsWhereNoFileCanBeMade) {
    WriteText("blocker", "a file where a folder would have to be");
    EXPECT_FALSE(InstallLog::Create("blocker/uninstall.dat", "/x/"));
}

}  // namespace
}  // namespace dh
