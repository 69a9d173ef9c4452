// The exception log (name, entry, guards), CAppLogFile, WriteLog and its literal form, and the file helpers.
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppLog.inl"
#include "CAppLogFile.h"
#include "TestFolder.h"

namespace
{
// Checks the logs through the files they leave on disk, mostly by comparing the full text. The
// logs use relative names, so the tests that write them make a scratch folder current first. This
// function stands in for the clock and returns one fixed time, which makes dated file names and
// time stamps predictable. A real memory fault is raised only in a forked child, whose exit status
// and log the parent then examines.
void December12(SYSTEMTIME* pkTime)
{
    *pkTime = SYSTEMTIME{};
    pkTime->wYear = 2026;
    pkTime->wMonth = 12;
    pkTime->wDay = 12;
    pkTime->wHour = 9;
    pkTime->wMinute = 5;
    pkTime->wSecond = 7;
}

// Fixes the log's clock for one scope. The destructor passes null, so December12 does not stay
// installed for later tests.
struct InjectedDate
{
    InjectedDate() { SetExceptLogTimeSource(December12); }
    ~InjectedDate() { SetExceptLogTimeSource(nullptr); }
};

// Raises a real access fault. The volatile store cannot be dropped, noinline keeps the call from
// being merged into a caller that passes a constant null, and the sanitizer is off so that it does
// not report the write first.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull(int* piTarget)
{
    *static_cast<volatile int*>(piTarget) = 1;
}
} // namespace

// The date goes in front of the first dot and the rest follows unchanged, so "a.b.c" becomes
// "a_20261212.b.c". A name without a dot still gets one at its end.
TEST(AppLogTest, DatedNamesSplitAtTheFirstDot)
{
    SYSTEMTIME kTime;
    December12(&kTime);
    const struct
    {
        const char* pcName;
        const char* pcDated;
    } akCases[] = {
        {"Except.txt", "Except_20261212.txt"},
        {"Except", "Except_20261212."},
        {"a.b.c", "a_20261212.b.c"},
    };
    for (const auto& kCase : akCases)
    {
        char acName[64];
        MakeDatedLogFileName(acName, sizeof(acName), kCase.pcName, kTime);
        EXPECT_STREQ(acName, kCase.pcDated);
    }
}

TEST(AppLogTest, ExceptionEntryIsWrittenByteForByte)
{
    TestFolder kFolder(true);
    InjectedDate kDate;
    EXCEPTION_RECORD kRecord{};
    kRecord.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    kRecord.ExceptionAddress = reinterpret_cast<void*>(uintptr_t(0x1234abcd));
    // Only two parameters are declared, yet the entry prints all fifteen slots; the other thirteen
    // are zero because the record was zero-initialised.
    kRecord.NumberParameters = 2;
    kRecord.ExceptionInformation[0] = 1;
    kRecord.ExceptionInformation[1] = 0x10;
    EXCEPTION_POINTERS kPointers{&kRecord, nullptr};
    EXPECT_EQ(
        WriteExceptLog("Except.txt", "Stage/CAppStageManager.cpp", 42, &kPointers, "void CAppStageManager::Update()"),
        EXCEPTION_EXECUTE_HANDLER);

    // A code without a known name is logged as "NO EXCEPT CODE", and this second entry is appended
    // to the same file.
    kRecord.ExceptionCode = 0x12345678;
    WriteExceptLog("Except.txt", "x.cpp", 7, &kPointers, "f");

    const std::string kExpected =
        "2026.12.12 09:05:07\tvoid CAppStageManager::Update()\n"
        "\tFile : Stage/CAppStageManager.cpp(42)\n"
        "\tAddress : 0x1234abcd\n"
        "\tExceptCode : 0xc0000005 [ EXCEPTION_ACCESS_VIOLATION ]\n"
        "\tInformation : 00000001 00000010 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
        "00000000 00000000 00000000 00000000 00000000\n"
        "2026.12.12 09:05:07\tf\n"
        "\tFile : x.cpp(7)\n"
        "\tAddress : 0x1234abcd\n"
        "\tExceptCode : 0x12345678 [ NO EXCEPT CODE ]\n"
        "\tInformation : 00000001 00000010 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
        "00000000 00000000 00000000 00000000 00000000\n";
    EXPECT_EQ(kFolder.ReadFile("Except_20261212.txt"), kExpected);
}

TEST(AppLogTest, GuardedFaultIsLoggedAndTheCallerGoesOn)
{
    TestFolder kFolder(true);
    // A fault that escapes the guard ends only the child, and the clock set there never reaches
    // the parent.
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        SetExceptLogTimeSource(December12);
        // The guard has to return false both after the fault and after the throw; if either call
        // returns true, the child exits with 1.
        const bool bReturned = AppGuardedCall("void Faulty()\n", "Faulty.cpp", 12, [] { WriteThroughNull(nullptr); });
        const bool bThrew = AppGuardedCall("void Throws()\n", "Throws.cpp", 13, [] { throw 5; });
        // Skips destructors, so the child's copy of kFolder does not delete the folder that the
        // parent is about to read.
        _exit(bReturned || bThrew ? 1 : 0);
    }
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    // False if a signal killed the child, which means that the fault got past the guard.
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 0);
    const std::string kLog = kFolder.ReadFile("Except_20261212.txt");
    // The name passed in ends with a line break of its own, hence the empty line before "File".
    EXPECT_NE(kLog.find("\tvoid Faulty()\n\n\tFile : Faulty.cpp(12)\n"), std::string::npos) << kLog;
    // The first value, 1, marks a write and the second is the address, here null.
    EXPECT_NE(kLog.find("[ EXCEPTION_ACCESS_VIOLATION ]\n\tInformation : 00000001 00000000 "), std::string::npos)
        << kLog;
    EXPECT_NE(kLog.find("\tvoid Throws()\n\n\tFile : Throws.cpp(13)\n"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("0xe06d7363 [ NO EXCEPT CODE ]"), std::string::npos) << kLog;
}

TEST(AppLogTest, LogFileWritesLinesWithCrLfOnlyOnceOpened)
{
    TestFolder kFolder(true);
    CAppLogFile kLog;
    // Before Open, Write returns false and does not even create the folder.
    EXPECT_FALSE(kLog.Write("%s", "never"));
    EXPECT_FALSE(kFolder.Exists("Logs"));

    kFolder.WriteFile("Logs/UIError.txt", "from the last run\r\n");
    kLog.Open("Logs", "UIError.txt");
    // Open removes the old file but makes no new one; that appears with the first Write.
    EXPECT_FALSE(kFolder.Exists("Logs/UIError.txt")); // every run starts a new log
    EXPECT_TRUE(kLog.Write("%s : %d", "first", 1));
    EXPECT_TRUE(kLog.Write("second"));
    // Read while kLog is still open, so a line must be in the file by the time Write returns.
    EXPECT_EQ(kFolder.ReadFile("Logs/UIError.txt"), "first : 1\r\nsecond\r\n");

    // Opening again while the file is held starts a new log in the same place.
    kLog.Open("Logs", "UIError.txt");
    EXPECT_FALSE(kFolder.Exists("Logs/UIError.txt"));
    EXPECT_TRUE(kLog.Write("third"));
    EXPECT_EQ(kFolder.ReadFile("Logs/UIError.txt"), "third\r\n");
}

TEST(AppLogTest, WriteLogAndAppendHelpers)
{
    TestFolder kFolder(true);
    WriteLog("CAppActorSkillController::AttachTextKeySoundEvent() : if(!pkTextKeyEvent)");
    // The literal form, a null text and a text past the line limit (cut) go into the same file in order.
    WriteLogLiteral("_GetLoginSystem()->Reset()");
    // Adds an empty line, seen as the doubled "\r\n" in the expected text.
    WriteLog(nullptr);
    // Cut to LINE_SIZE - 1 characters; the line ending is added after the cut and is not lost.
    const std::string kLong(CAppLogFile::LINE_SIZE + 100, 'z');
    WriteLog(kLong.c_str());
    // Must come before the file is read back below.
    FlushLog();
    EXPECT_TRUE(kFolder.ReadFile("Logs/Log.txt") ==
                "CAppActorSkillController::AttachTextKeySoundEvent() : if(!pkTextKeyEvent)\r\n"
                "_GetLoginSystem()->Reset()\r\n\r\n" +
                    std::string(CAppLogFile::LINE_SIZE - 1, 'z') + "\r\n");

    const std::string kPath = kFolder.Path("notes.txt");
    AppendTextToFile(kPath.c_str(), "a");
    // The append helpers add no line ending, so "a" and "2-b" join up.
    AppendFormatToFile(kPath.c_str(), "%d-%s", 2, "b");
    EXPECT_EQ(kFolder.ReadFile("notes.txt"), "a2-b");
    // A missing folder is not created, and the text is dropped without an exception.
    AppendTextToFile(kFolder.Path("no/such/folder/x.txt").c_str(), "skipped");
    EXPECT_FALSE(kFolder.Exists("no"));
}
