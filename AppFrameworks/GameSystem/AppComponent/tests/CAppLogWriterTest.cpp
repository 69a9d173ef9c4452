// The log writer: lines reach the file in order and unchanged through the writer thread, across ring wraps and
// lines longer than the ring; a new file starts after the old one got everything; a fault that ends the process
// still leaves every line in the file.
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CAppLogWriter.h"
#include "CrashReport.h"
#include "TestFolder.h"

namespace
{
__attribute__((noinline, no_sanitize("undefined"))) void FaultThroughNull(int* piTarget)
{
    *static_cast<volatile int*>(piTarget) = 1;
}

void LastWords(void* pvWriter)
{
    static_cast<CAppLogWriter*>(pvWriter)->WriteQueuedForCrash();
}

std::string NumberedLine(int i, int iSpread)
{
    return "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % iSpread), 'x');
}

// Lines of varying length (up to iSpread extra bytes); returns what the file must hold.
std::string WriteNumberedLines(CAppLogWriter& kWriter, int iCount, int iSpread)
{
    std::string kExpected;
    for (int i = 0; i < iCount; ++i)
    {
        const std::string kLine = NumberedLine(i, iSpread);
        kWriter.WriteLine(kLine.data(), kLine.size());
        kExpected += kLine + "\r\n";
    }
    return kExpected;
}
} // namespace

TEST(CAppLogWriterTest, LinesArriveInOrderAcrossWrapsAndOverlongLines)
{
    TestFolder kFolder;
    CAppLogWriter kWriter;
    kWriter.WriteLine("dropped while closed", 20);
    ASSERT_TRUE(kWriter.Open(kFolder.Path("Log.txt").c_str()));
    std::string kExpected = WriteNumberedLines(kWriter, 20000, 997);
    ASSERT_GT(kExpected.size(), 2 * CAppLogWriter::RING_SIZE);
    // A line longer than the ring goes through in pieces.
    const std::string kHuge(CAppLogWriter::RING_SIZE + 12345, 'h');
    kWriter.WriteLine(kHuge.data(), kHuge.size());
    kExpected += kHuge + "\r\n";
    kWriter.WriteLine("last", 4);
    kExpected += "last\r\n";
    kWriter.Flush();
    EXPECT_TRUE(kFolder.ReadFile("Log.txt") == kExpected);

    // Opening another file first finishes the old one.
    kWriter.WriteLine("tail of the first", 17);
    ASSERT_TRUE(kWriter.Open(kFolder.Path("Second.txt").c_str()));
    kWriter.WriteLine("first of the second", 19);
    EXPECT_TRUE(kFolder.ReadFile("Log.txt") == kExpected + "tail of the first\r\n");
    kWriter.Close();
    EXPECT_EQ(kFolder.ReadFile("Second.txt"), "first of the second\r\n");
    EXPECT_FALSE(kWriter.Open(nullptr));
    EXPECT_FALSE(kWriter.IsOpen());
}

TEST(CAppLogWriterTest, AFaultThatEndsTheProcessLeavesEveryLineInTheFile)
{
    TestFolder kFolder;
    const std::string kPath = kFolder.Path("Log.txt");
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        // With the crash report installed the fault ends the child by its signal, after the last words.
        CrashReportInstall(kFolder.Path("Crash.txt").c_str(), "crash");
        CAppLogWriter kWriter;
        if (!kWriter.Open(kPath.c_str()))
            _exit(3);
        CrashReportSetLastWords(&LastWords, &kWriter);
        WriteNumberedLines(kWriter, 20000, 97);
        kWriter.WriteLine("the last line before the fault", 30);
        FaultThroughNull(nullptr);
        _exit(4);
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(iChild, &iStatus, 0), iChild);
    ASSERT_TRUE(WIFSIGNALED(iStatus)) << iStatus;
    std::string kExpected;
    for (int i = 0; i < 20000; ++i)
        kExpected += NumberedLine(i, 97) + "\r\n";
    kExpected += "the last line before the fault\r\n";
    EXPECT_TRUE(kFolder.ReadFile("Log.txt") == kExpected);
    EXPECT_NE(kFolder.ReadFile("Crash.txt").find("SIGSEGV"), std::string::npos);
}
