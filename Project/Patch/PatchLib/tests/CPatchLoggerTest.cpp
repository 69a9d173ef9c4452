/*
 * Drives the CPatchLogger singleton through its two outputs, the display callback and the daily
 * log file. A fixed clock and a collecting callback replace the real ones, so a test can compare
 * whole lines and file names. g_kShown and g_kNow are shared by the tests and reset in SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchTestFolder.h"

namespace
{
std::vector<std::string> g_kShown;
void ShowLine(const char* pcLine)
{
    // The text is copied into a string, so it stays valid whatever the logger does with its buffer
    // afterwards.
    g_kShown.push_back(pcLine);
}

SYSTEMTIME g_kNow;
void FixedClock(SYSTEMTIME* pkTime)
{
    *pkTime = g_kNow;
}
} // namespace

class CPatchLoggerTest : public PatchTestFolder
{
protected:
    void SetUp() override
    {
        PatchTestFolder::SetUp();
        g_kShown.clear();
        // SYSTEMTIME puts the day of the week before the day: 6 is the weekday and 3 the day of
        // the month, hence "2008.5.3" in the file name below.
        g_kNow = SYSTEMTIME{2008, 5, 6, 3, 9, 5, 7, 4};
        CPatchLogger::GetInstance().SetClock(FixedClock);
        CPatchLogger::GetInstance().SetDisplayCallback(ShowLine);
    }
    std::string LogFile(const char* pcName) { return Game() + "Bin/LogFile/" + pcName; }
};

TEST_F(CPatchLoggerTest, LinesReachTheCallbackExceptTestLines)
{
    CPatchLogger& kLog = CPatchLogger::GetInstance();
    kLog.Log(LOG_WORK, "File List Compare");
    kLog.Log(LOG_TEST, "hidden");
    kLog.Log(LOG_DOWNLOAD, "x.zip");
    EXPECT_EQ(g_kShown, (std::vector<std::string>{"LOG_WORK : File List Compare", "LOG_DOWNLOAD : x.zip"}));
    // File logging is off until switched on.
    EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/LogFile"));
}

TEST_F(CPatchLoggerTest, FileLinesCarryLevelAndTimeAndGoToTheDailyFile)
{
    CPatchLogger& kLog = CPatchLogger::GetInstance();
    kLog.SetFileLogging(true);
    kLog.Log(LOG_PATCH, "first");
    kLog.Log(LOG_TEST, "test line");
    // Moving the day from 3 to 4 is what sends the next line to another file.
    g_kNow.wDay = 4;
    g_kNow.wHour = 23;
    g_kNow.wMilliseconds = 999;
    kLog.Log(LOG_ERORR, "next day");

    // Numbers are written without padding: second 7 with millisecond 4 gives "7.4", not "7.004".
    // The test level, hidden from the callback, is written here.
    EXPECT_EQ(Read(LogFile("LogFile(2008.5.3).txt")), "LOG_PATCH\t9:h 5:m 7.4:s\tcontent :first\r\n"
                                                      "LOG_TEST\t9:h 5:m 7.4:s\tcontent :test line\r\n");
    EXPECT_EQ(Read(LogFile("LogFile(2008.5.4).txt")), "LOG_ERORR\t23:h 5:m 7.999:s\tcontent :next day\r\n");
}

TEST_F(CPatchLoggerTest, AssertionReportsAreErrorLines)
{
    PatchAssertReport("PackingMgr", 42, "pPack");
    ASSERT_EQ(g_kShown.size(), 1u);
    EXPECT_EQ(g_kShown[0], "LOG_ERORR : Log File : PackingMgr  LogLine : 42 Msg : pPack");
    EXPECT_STREQ(CPatchLogger::GetLevelName(4), "LOG_FILEDELETE");
    // A number without a level name gives an empty string, not null.
    EXPECT_STREQ(CPatchLogger::GetLevelName(9), "");
}
